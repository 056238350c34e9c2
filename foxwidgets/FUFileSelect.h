#ifndef KORV_FOXWIDGETS_FUFILESELECT_H
#define KORV_FOXWIDGETS_FUFILESELECT_H

// File and directory dialogs that remember, per purpose, the directory the user last
// worked in, and prompt loops that ask again until a readable file or a writable name
// is chosen. A remembered directory is a string entry of the owner's FOX application
// registry under a (section, key) the caller chooses; a null key neither restores nor
// remembers. Every dialog is modal and runs on the GUI thread. File dialogs open with
// the keyboard in their name field: a typed name or whole path and Return (or OK)
// chooses it, several files too ("a.csv" "/data/b.csv", names in quotes).
//
// Pattern lists are FOX's: one line per entry, "Description (pattern,pattern)".
// A file-box style word carries the view mode of the file list between calls (the
// bits 0x00800000 mini icons and 0x01000000 big icons; both clear: details).

#include <string>
#include <vector>

#include "foxwidgets/FoxBase.h"

namespace FX
{
class FXApp;
}

namespace UTILS
{
// One existing file. True after OK with the path in `result`; false after Cancel or
// with a null `result`/`owner` (`result` untouched).
bool FURegFileOpen(std::string* result, FX::FXWindow* owner, const char* key, const FX::FXString& patterns,
                   const char* title, unsigned int* fileBoxStyle = nullptr, const char* section = nullptr,
                   int* patternIndex = nullptr, int initialPattern = 0);
// Several existing files, appended to the emptied `results` in the dialog's order
// (typed ones in the order typed; a typed name that is no file is named in a message
// and the dialog stays open; a typed folder is opened). The folder remembered is
// that of the files. True after OK (possibly with none), false after Cancel
// (`results` empty).
bool FURegFileOpenMult(std::vector<std::string>* results, FX::FXWindow* owner, const char* key,
                       const FX::FXString& patterns, const char* title, unsigned int* fileBoxStyle = nullptr,
                       const char* section = nullptr, int* patternIndex = nullptr);
// Any name; a non-empty `result` is proposed (a name in the folder the dialog starts
// in, or a path in its own folder). `patternText` receives the chosen pattern line.
// True after OK with the path in `result`; false after Cancel.
bool FURegFileSave(std::string* result, FX::FXWindow* owner, const char* key, const FX::FXString& patterns,
                   const char* title, unsigned int* fileBoxStyle = nullptr, const char* section = nullptr,
                   FX::FXString* patternText = nullptr, int* patternIndex = nullptr);
// A directory. Null section, key and title stand for "SETTINGS", "LastDirectory" and
// "Find Directory"; the default key is read but never written. 0 when a directory
// was chosen (in `result`), 1 after Cancel or with a null `result`/`owner`.
int FURegGetDirectory(FX::FXString* result, FX::FXWindow* owner, const char* key = nullptr,
                      const char* title = nullptr, const char* section = nullptr);
// Makes the entry (section, key) hold a usable path: keeps an entry naming an
// existing file or directory (true) unless `force`; else writes the value of the
// environment variable `envVariable` (empty when unset) followed by `subPath` (false).
bool setDefaultRegDirectory(FX::FXWindow* owner, const FX::FXString& section, const FX::FXString& key,
                            const FX::FXString& envVariable, const FX::FXString& subPath, bool force = false);
// True unless the entry (section, key) of `app`'s registry names an existing directory.
bool initialDirectoryRegistrySettingNeeded(FX::FXApp* app, const char* section, const char* key);

// Prompt loops: the dialogs above until the choice passes or the user cancels. The
// result is emptied on entry; false (with an empty result) after Cancel.
bool FURegGetReadableFile(std::string* result, FX::FXWindow* owner, const char* key, const FX::FXString& patterns,
                          const char* title, unsigned int* fileBoxStyle = nullptr, const char* section = nullptr,
                          int* patternIndex = nullptr, int initialPattern = 0);
// True as soon as at least one chosen file is readable; the unreadable ones are named
// in one message.
bool FURegGetReadableFileMult(std::vector<std::string>* results, FX::FXWindow* owner, const char* key,
                              const FX::FXString& patterns, const char* title, unsigned int* fileBoxStyle = nullptr,
                              const char* section = nullptr, int* patternIndex = nullptr);
// With `appendExtension`, a name that does not match the chosen pattern line gets
// that line's first extension. `title` is also the caption of the overwrite question.
// A non-empty `result` on entry is proposed (as FURegFileSave proposes it); after No
// to a question (the name used, overwriting) the dialog comes back with the path the
// person chose, in its folder, as the dialog took it.
bool FURegGetWritableFile(FX::FXWindow* owner, std::string* result, const char* key, const FX::FXString& patterns,
                          bool appendExtension = true, const char* title = "Save File",
                          unsigned int* fileBoxStyle = nullptr, const char* section = nullptr,
                          int* patternIndex = nullptr, bool confirmOverwrite = true);

// True when a file can be written at `path` (its directory exists and is writable;
// an existing item is a writable plain file, and, with `confirmOverwrite`, the user
// agrees to overwrite it). Tells the user why not. Null arguments or an empty path:
// false without a message.
bool FUCheckWritableFilename(FX::FXWindow* owner, const char* path, const char* title,
                             bool confirmOverwrite = true);
bool FUIsWritable(const FX::FXString& path);
}

// The patterns of one pattern line: the text between its last '(' and last ')', or
// the whole line when it has no such pair.
FX::FXString FUGetPatterns_(const FX::FXString& patternText);
// The first extension of a pattern list, with its dot ("*.prefs,*.pre" -> ".prefs"),
// or empty when the first pattern has no plain extension.
FX::FXString FUFirstExtension_(const FX::FXString& pattern);

#endif
