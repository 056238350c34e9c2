#ifndef KORV_STANDIN_HOST_COMMON_VIEW_FOXSETTINGSFILE_H
#define KORV_STANDIN_HOST_COMMON_VIEW_FOXSETTINGSFILE_H

// FOX's own settings file of this user (~/.foxrc/<vendor>/<application>: where the
// plug-ins' FOX windows were, the folders their file dialogs remember, emitcheck's
// settings). FOX would read it with its parser as it starts and write it with its
// writer, which checks no write; the host reads and writes it through these instead:
//  - a UTF-8 byte-order mark an editor put in front is skipped before FOX's parser
//    sees the text (the parser would refuse every line of the first section);
//  - a file there of which FOX's parser drops or changes an entry is not written
//    over, as one that is no settings file at all;
//  - a save keeps every line of the file there that it does not change, byte for byte
//    (a person's comments, blank lines, spacing, quoting, line ends, order), and writes
//    only the lines of the entries the run changed, as FOX's writer writes them (made
//    by it in memory); the new text is read back with FOX's parser and compared with
//    the settings both ways, and only then written whole (korvCore::writeFileWhole), so
//    a failed write keeps the old file and says why (a full disk, a size limit).
// Only in a build with FOX.

#include <functional>
#include <string>
#include <vector>

#include "core/FileReadRecord.h"

namespace FX
{
class FXSettings;
}

namespace korvStandin
{
// The file FOX keeps the settings of `application` by `vendor` in, below `home`; ""
// when `home` is empty (FOX keeps none then).
std::string foxSettingsPath(const std::string& home, const std::string& vendor, const std::string& application);

// Whether `text` (the file's bytes, a byte-order mark in front left out) reads whole
// with FOX's parser. FOX's own parser (FX::FXSettings::parseFile) reads it, and what
// it kept is compared with what every line says, read as a person who wrote it
// means it: each line blank, a comment ('#' or ';'), a "[section]" or a "key=value"
// after a section, blanks around a key and an unquoted value left out, a quoted
// value with its escapes. Whole when FOX keeps each entry the lines give (the last
// line of a key in its section), with the value the line holds, and no other. Else
// `why` names the first line whose entry FOX drops or reads otherwise (a line that
// is none of those forms, or holds a NUL byte, is named as such).
bool foxSettingsReadWhole(const std::string& text, std::string& why);

// Reads `text` into `settings` with FOX's own parser, a UTF-8 byte-order mark at its
// start skipped; `mark`: the entries are the user's own (FOX writes those back). False,
// with the reason, when the text could not be handed to the parser.
bool parseFoxSettings(FX::FXSettings& settings, const std::string& text, bool mark, std::string& error);

// Writes `settings` as a settings file at `path` (FX::FXSettings::unparseFile); false
// when it could not. Tests put another writer in its place.
typedef std::function<bool(FX::FXSettings& settings, const std::string& path)> FoxSettingsWriter;

// One of the user's entries: its section, key and value.
struct FoxSettingsEntry
{
  std::string section, key, value;
};

// What this run read of the user's settings file: the file's bytes as read and the
// record of the read (korvCore::FileReadRecord), against which a save tells whether
// another run changed the file since.
struct FoxSettingsRead
{
  bool taken = false;  // read (a missing file is read as empty)
  std::string text;
  korvCore::FileReadRecord record;
  // Once this run saved: the user's entries it held then, against which its next save
  // tells what it changed since (until then, the entries of `text`).
  bool saved = false;
  std::vector<FoxSettingsEntry> held;
};

// Reads the settings file at `path` as every file is read (korvCore::readFileWhole: a
// named pipe, a device or a folder there is refused by name at once, never waited on);
// a missing file reads as empty. False, with a sentence for a person, when there is one
// that cannot be read.
bool readFoxSettingsFile(const std::string& path, FoxSettingsRead& read, std::string& error);

// Writes the user's entries of `settings` (its marked ones) to `path`, whole or not at
// all. A file at `path` that is not a regular file, or that does not read whole
// (foxSettingsReadWhole), is kept as it is. False with a sentence for a person in
// `error` when the file was not written.
// - Every line of the file there is kept as it is but those of the entries that change:
//   an entry given another value has its line (its last one) written as FOX's writer
//   (or `writer`) writes it, keeping its line end; an entry removed loses its lines,
//   and a "[section]" line whose entries all went goes too; an entry added goes after
//   the last entry of its section, a new section at the end of the file. A file that
//   would not change is not written.
// - With `read` (what this run read of the file as it started, or last wrote): the
//   entries this run changed since (added, given another value, removed) are made on
//   the file as it is now, every other entry keeping the file's value; where another
//   run changed the file since, `notice` says so. `read` is then what was written.
// - An entry FOX's own writer cannot write so that its parser reads it back (a value
//   whose line would pass the 2,000 bytes the parser reads, a DEL byte) is left out and
//   named in `notice` with the cause; the others are written.
bool saveFoxSettings(FX::FXSettings& settings, const std::string& path, std::string& error,
                     const FoxSettingsWriter& writer = nullptr, FoxSettingsRead* read = nullptr,
                     std::string* notice = nullptr);
}

#endif
