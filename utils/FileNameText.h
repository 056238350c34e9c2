#ifndef KORV_UTILS_FILENAMETEXT_H
#define KORV_UTILS_FILENAMETEXT_H

// File names and quoted words as plain text: nothing here touches the file
// system. Names are byte strings.

#include <string>
#include <vector>

namespace UTILS
{
// The name without its last '.' and what follows it; the whole name when it has
// no '.'. Separators are not looked at: "dir.d/file" gives "dir".
std::string removeExtension(const std::string& name);

// *out becomes the name up to its last '.' (the whole name without one) followed
// by `extension` as given: the extension carries its own '.', and an empty one
// removes the old extension. An empty name leaves *out unchanged.
void changeExtension(std::string* out, const std::string& name, const std::string& extension);

// True when the two names are equal byte for byte after backslashes become '/'
// and blanks, line feeds, carriage returns and tabs are trimmed from both ends.
// Letter case, "." / ".." segments and repeated separators all count.
bool compareFileNames(const std::string& first, const std::string& second);

// True when compareFileNames(element, name) holds for some element of the list.
bool compareFileName2List(const std::vector<std::string>& names, const std::string& name);

// `name`, or `directory` + "/" + `name` when the directory is not empty; with a
// non-empty extension, that path with its extension replaced as changeExtension
// does ("out", "track", ".csv" give "out/track.csv").
std::string genFilename(const std::string& directory, const std::string& name, const std::string& extension);

// The text without its first and last characters when it has at least two, the
// first is ' or " and the last is the same character; otherwise the text.
std::string removeOneLayerOfQuotes(const std::string& text);
// The same for every element, in place.
void removeOneLayerOfQuotes(std::vector<std::string>& texts);

// `length` characters drawn from
// "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890" by the C
// library's rand() after srand(seed): the same seed gives the same word. It
// reseeds the process-wide generator, so it is not for concurrent use.
std::string generateRandomString(unsigned long length, unsigned int seed);
}

#endif
