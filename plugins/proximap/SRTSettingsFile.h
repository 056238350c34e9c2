#ifndef KORV_PLUGINS_PROXIMAP_SRTSETTINGSFILE_H
#define KORV_PLUGINS_PROXIMAP_SRTSETTINGSFILE_H

// The text of the smart range tool's settings files, in the form of FOX 1.6's
// settings files (FX::FXSettings), read and written here rather than by FOX's own
// parseFile and unparseFile: those take a file name, report no write error, stop at
// a UTF-8 byte-order mark and print a warning for every line they cannot read.
//
// Written form, as FOX writes it: for each section with entries "[NAME]" on a line,
// then one "KEY=VALUE" line per entry and an empty line; sections and entries in
// the order of FOX's dictionaries. A value is written as it is unless it holds a
// byte below 0x20 or above 0x7E, a quote, an apostrophe or a backslash, or begins
// or ends with a blank; it is then quoted, with \n \t \r \a \b \v \f \\ \" \'
// and \xHH escapes. Unlike FOX's writer, DEL (0x7F) is escaped too (FOX writes it
// raw, and its reader, which ends a value at a control character, then reads the
// value back cut there), and a value longer than FOX's line buffer is written whole.
//
// Read form, as FOX 1.6 reads it: blanks before a line's first character are
// skipped; empty lines and lines starting with '#' or ';' are comments; "[NAME]"
// opens a section (anything after the ']' is ignored); "KEY=VALUE" is an entry of
// the section open then, the key's trailing blanks dropped; the value starts at its
// first character that is no blank and ends before the line's first control
// character; a value starting with a quote is unquoted (the escapes above, octal
// \ooo and \xH too), another one loses its trailing blanks. A later entry of the
// same key replaces an earlier one. Lines are split at LF, so CR LF line ends and
// a missing last line end read the same.

#include <map>
#include <string>
#include <vector>

namespace FX
{
class FXSettings;
}

namespace srtSettingsFile
{
// A line that is no comment, section or entry.
struct BadLine
{
  int line;          // from 1
  std::string text;  // the line as read (without its line end)
  std::string why;
};

// Every marked entry of `settings` as FOX writes it.
std::string unparse(const FX::FXSettings& settings);

// What a file holds: section name -> key -> value. FOX's reader takes an empty
// section name or key as well, which FOX's writers refuse.
typedef std::map<std::string, std::map<std::string, std::string>> Sections;

// Reads `text` into `sections`, as FOX's parseFile reads it into its settings; the
// lines it cannot read are appended to `bad`. A UTF-8 byte-order mark at the start
// is skipped.
void parse(const std::string& text, Sections& sections, std::vector<BadLine>& bad);

// Why `text` cannot be a settings file: "" when it may be one (it is text: no NUL
// byte), else a short reason.
std::string notTextReason(const std::string& text);
}

#endif
