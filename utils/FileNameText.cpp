/*
 * Treats file names and quoted words as plain strings. Both comparison functions rest on one
 * normalising helper, so they agree on what counts as the same name. Path building hands its
 * extension step to the extension change. The random word is the one part with shared state, the C
 * library's generator.
 */
#include "utils/FileNameText.h"

#include <algorithm>
#include <cstdlib>

#include "core/Constants.h"

namespace UTILS
{
namespace
{
std::string normalisedName(const std::string& name)
{
  std::string text = name;
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::size_t first = text.find_first_not_of(korvCore::STR_WHITE_SPACE_CHARS);
  // An empty or all-blank text ends here, because npos is no valid start for substr.
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = text.find_last_not_of(korvCore::STR_WHITE_SPACE_CHARS);
  return text.substr(first, last - first + 1);
}
}

std::string removeExtension(const std::string& name)
{
  return name.substr(0, name.rfind('.'));
}

void changeExtension(std::string* out, const std::string& name, const std::string& extension)
{
  if (out == nullptr || name.empty())
    return;
  *out = name.substr(0, name.rfind('.')) + extension;
}

bool compareFileNames(const std::string& first, const std::string& second)
{
  return normalisedName(first) == normalisedName(second);
}

bool compareFileName2List(const std::vector<std::string>& names, const std::string& name)
{
  return std::any_of(names.begin(), names.end(),
                     [&name](const std::string& element) { return compareFileNames(element, name); });
}

std::string genFilename(const std::string& directory, const std::string& name, const std::string& extension)
{
  std::string path = directory.empty() ? name : directory + "/" + name;
  // path is input and output at once. That works because changeExtension builds the whole new text
  // before assigning it to *out.
  if (!extension.empty())
    changeExtension(&path, path, extension);
  return path;
}

std::string removeOneLayerOfQuotes(const std::string& text)
{
  // The length test must come first: a lone quote is both first and last character, and size() - 2
  // would wrap around.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

void removeOneLayerOfQuotes(std::vector<std::string>& texts)
{
  for (std::string& text : texts)
    text = removeOneLayerOfQuotes(text);
}

std::string generateRandomString(unsigned long length, unsigned int seed)
{
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  std::srand(seed);
  std::string word;
  word.reserve(length);
  // 62 counts the 26 + 26 + 10 characters and leaves out the terminating null of the array.
  for (unsigned long i = 0; i < length; ++i)
    word.push_back(alphabet[std::rand() % 62]);
  return word;
}
}
