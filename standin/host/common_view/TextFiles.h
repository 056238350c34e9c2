#ifndef KORV_STANDIN_HOST_COMMON_VIEW_TEXTFILES_H
#define KORV_STANDIN_HOST_COMMON_VIEW_TEXTFILES_H

// The host's own small text files (preferences, hot keys): whole-file reads with a
// size limit, writes that replace the file only once the new text is complete, and
// the escaping of fields that are separated by tabs, one record per line.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace korvCore
{
struct FileReadRecord;
}

namespace korvStandin
{
// Reads the whole file as every reader opens one (korvCore::InputFile: what is no
// regular file, a named pipe or a device, is refused by name at once); false with a
// one-line reason for an empty path, a missing, unreadable or not regular file
// ("cannot open \"PATH\": it is a named pipe, not a file"), or one larger than
// `maxBytes`. The record, when given, says what was read.
bool readTextFile(const std::string& path, std::string& text, std::string& error,
                  std::size_t maxBytes = 4u << 20, korvCore::FileReadRecord* record = nullptr);
// Writes the file whole or not at all (korvCore::writeFileWhole: a temporary beside
// `path`, every write checked, renamed over it); on any failure the old file stays
// as it was and `error` names the file and the reason.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);
// The same for a text written piece by piece into the stream `write` is given.
bool writeFileWith(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& error);

// Tab-separated fields with '\\', '\t', '\n' and '\r' escaped.
std::string joinFields(const std::vector<std::string>& fields);
// False for an unknown escape or a trailing backslash.
bool splitFields(const std::string& line, std::vector<std::string>& fields);
// The lines of a text without their line ends ("\n" or "\r\n").
std::vector<std::string> splitLines(const std::string& text);
}

#endif
