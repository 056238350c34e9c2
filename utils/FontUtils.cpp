/*
 * Picks font file names out of descriptions, finds such files on disk and asks FreeType for their
 * display names. The description functions only look at text, so a face they return need not
 * exist. Locating a file takes the directory list chosen from the environment and tries its pieces
 * in order. The display-name lookup opens and closes its own FreeType library on each call, so no
 * font state is kept between calls.
 */
#include "utils/FontUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/Constants.h"
#include "core/String.h"
#include "utils/FileBase.h"

namespace UTILS
{
const std::string CF_DEFAULT_FONT = "arial.ttf";
const std::string CF_DEFAULT_FONT_AND_SIZE = "arial.ttf 12";

std::string getTrueTypeFontName(const std::string& description)
{
  if (!description.empty() && korvCore::lowerCase(description).find(".ttf ") != std::string::npos)
    return description;
  return CF_DEFAULT_FONT_AND_SIZE;
}

std::string getTrueTypeFontFace(const std::string& description)
{
  if (description.empty())
    return CF_DEFAULT_FONT;
  const std::string lower = korvCore::lowerCase(description);
  if (lower.find(".ttf ") != std::string::npos)
  {
    // The first blank-separated word of the trimmed description.
    const std::size_t first = description.find_first_not_of(korvCore::STR_WHITE_SPACE_CHARS);
    // The ".ttf " match guarantees a non-blank character, so first is a valid position. For "
    // Arial.ttf 12" first is 2, end is 11 and the word is "Arial.ttf".
    const std::size_t end = description.find(' ', first);
    const std::string word = description.substr(first, end == std::string::npos ? std::string::npos : end - first);
    // Only ' ' ends the word, so a tab or line end may still cling to it and is cut off here.
    const std::size_t last = word.find_last_not_of(korvCore::STR_WHITE_SPACE_CHARS);
    return word.substr(0, last + 1);
  }
  if (lower.find(".ttf") != std::string::npos)
    return description;
  return CF_DEFAULT_FONT;
}

std::string fontFormShortPostScriptName(const std::string& family, EWeight weight, ESlant slant, int size)
{
  std::string name = family;
  name += weight == FONT_WEIGHT_BOLD ? "-bold" : "-medium";
  name += slant == FONT_SLANT_ITALIC ? "-italic" : (slant == FONT_SLANT_OBLIQUE ? "-oblique" : "-roman");
  // The size is widened before the multiplication so that a large int cannot overflow.
  name += "-" + std::to_string(static_cast<long long>(size) * 10);
  return name;
}

std::string fontGetFontPath()
{
  if (const char* path = std::getenv("KORVID_FONTPATH"))
    return path;
  if (const char* dir = std::getenv("KORVID_DIR"))
    return std::string(dir) + "/data/fonts";
  if (const char* windows = std::getenv("WINDIR"))
    return std::string(windows) + "\\Fonts";
  if (fileIsDirectory("./Fonts"))
    return "./Fonts";
  return "./";
}

std::string fontLocateFontInPath(const std::string& fileName, std::string* fullPath)
{
  std::string list = fontGetFontPath();
  for (char& c : list)
    if (c == '\\')
      c = '/';
  std::size_t begin = 0;
  // The last piece has no ':' after it, so end becomes size() and begin then passes it, which ends
  // the loop. "/a::/b" gives pieces starting at 0, 3 and 4, the middle one empty.
  while (begin <= list.size())
  {
    std::size_t end = list.find(':', begin);
    if (end == std::string::npos)
      end = list.size();
    if (end > begin)
    {
      const std::string candidate = list.substr(begin, end - begin) + "/" + fileName;
      if (fileIsFile(candidate))
      {
        if (fullPath != nullptr)
          *fullPath = candidate;
        return candidate;
      }
    }
    begin = end + 1;
  }
  return std::string();
}

std::string fontGetFontName(const char* fontFile)
{
  if (fontFile == nullptr)
    return std::string();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return std::string();
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile, 0, &face) != 0)
  {
    FT_Done_FreeType(library);
    return std::string();
  }
  // Both names belong to the face and may be null, so they are copied into strings before the face
  // is released.
  std::string name = face->family_name ? face->family_name : "";
  const std::string style = face->style_name ? face->style_name : "";
  if (style != "Regular")
    name += " " + style;
  // The face goes before its library, since closing the library destroys the faces still open in
  // it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return name;
}
}
