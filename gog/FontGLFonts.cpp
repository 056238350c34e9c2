/*
 * Finds a TrueType file for a face, converts point sizes to FTGL face sizes, and hands out cached
 * scale and bitmap fonts. A request by description is split into face and size and passed to the
 * face-and-size overload, which normalises both, searches its vector and makes a font only on a
 * miss. The list owns the fonts, so returned pointers die with it.
 */
#include "gog/FontGLFonts.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <FTGL/ftgl.h>

#include "core/String.h"
#include "gog/ScaleGLFont.h"
#include "utils/FileBase.h"
#include "utils/FontUtils.h"

namespace
{
// Splits a normalised description at its last blank into the face and the size.
void splitDescription(const std::string& description, std::string& face, int& size)
{
  const std::string name = UTILS::getTrueTypeFontName(description);
  const std::size_t blank = name.rfind(' ');
  face = name.substr(0, blank);
  // Text that is not a number reads as 0, which the getters then turn into 12; "arialbd.ttf 8"
  // gives the face "arialbd.ttf" and 8.
  const long value = std::strtol(name.c_str() + blank + 1, nullptr, 10);
  size = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
}

std::vector<std::string>& glFallbackFontFolders()
{
  // Handed out by mutable reference: a change affects later lookups, not fonts already made.
  static std::vector<std::string> folders{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                          "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
  return folders;
}

std::string locateGlFontFile(const std::string& faceName)
{
  const std::string onPath = UTILS::fontLocateFontInPath(faceName, nullptr);
  if (!onPath.empty())
    return onPath;
  // Only the weight is read from the stem, so a folder name containing "bold" does not count.
  std::string stem = faceName.substr(faceName.rfind('/') == std::string::npos ? 0 : faceName.rfind('/') + 1);
  stem = korvCore::lowerCase(stem);
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".ttf") == 0)
    stem.resize(stem.size() - 4);
  const bool bold =
      stem.find("bold") != std::string::npos || (stem.size() > 2 && stem.compare(stem.size() - 2, 2, "bd") == 0);
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const std::string& folder : glFallbackFontFolders())
  {
    const std::string candidate = folder + "/" + file;
    if (UTILS::fileIsFile(candidate))
      return candidate;
  }
  return std::string();
}

unsigned int glFontFaceSize(int pointSize)
{
  const double faceSize = 1.333 * pointSize;
  if (!(faceSize > 0.0))
    return 0;
  // The bound is tested before the cast, because converting an out-of-range double is undefined. 8
  // points give 10.664, hence 10.
  return faceSize < double(UINT_MAX) ? static_cast<unsigned int>(faceSize) : UINT_MAX;
}

BitmapGLFont::BitmapGLFont(const std::string& faceName, int size)
  : faceName_(faceName), size_(size < 1 ? 12 : size)
{
  const std::string path = locateGlFontFile(faceName_);
  if (path.empty())
  {
    std::cerr << "BitmapGLFont(): Unable to locate ttf file: <" << faceName_ << ">" << std::endl;
    return;
  }
  try
  {
    font_ = new FTBitmapFont(path.c_str());
    if (font_->Error() != 0 || !font_->FaceSize(glFontFaceSize(size_), 72))
    {
      std::cerr << "BitmapGLFont(): Unable to create font: <" << faceName_ << ">" << std::endl;
      delete font_;
      font_ = nullptr;
    }
  }
  catch (...)
  {
    // If the FTGL constructor itself threw, font_ is still null and the delete does nothing.
    std::cerr << "BitmapGLFont(): Unable to create font, unknown error: <" << faceName_ << ">" << std::endl;
    delete font_;
    font_ = nullptr;
  }
}

BitmapGLFont::~BitmapGLFont()
{
  delete font_;
}

FontGLFontList::FontGLFontList() = default;

FontGLFontList::~FontGLFontList()
{
  for (ScaleGLFont* font : scaleFonts_)
    delete font;
  for (BitmapGLFont* font : bitmapFonts_)
    delete font;
}

ScaleGLFont* FontGLFontList::getGLScaleFont(const std::string& faceName, int size)
{
  const std::string face = UTILS::getTrueTypeFontFace(faceName);
  if (size <= 0)
    size = 12;
  for (ScaleGLFont* font : scaleFonts_)
  {
    if (font->faceName() == face && font->size() == size)
      return font;
  }
  // The unique_ptr frees the font if push_back throws; ownership passes to the list only once the
  // pointer is stored.
  std::unique_ptr<ScaleGLFont> font(new ScaleGLFont(face, size));
  scaleFonts_.push_back(font.get());
  return font.release();
}

BitmapGLFont* FontGLFontList::getGLBitmapFont(const std::string& faceName, int size)
{
  const std::string face = UTILS::getTrueTypeFontFace(faceName);
  // Must match the constructor's own replacement and come before the search: otherwise a request
  // for size 0 would never equal the stored 12, and each one would add another font.
  if (size < 1)
    size = 12;
  for (BitmapGLFont* font : bitmapFonts_)
  {
    if (font->faceName() == face && font->size() == size)
      return font;
  }
  std::unique_ptr<BitmapGLFont> font(new BitmapGLFont(face, size));
  bitmapFonts_.push_back(font.get());
  return font.release();
}

ScaleGLFont* FontGLFontList::getGLScaleFont(const std::string& description)
{
  std::string face;
  int size = 0;
  splitDescription(description, face, size);
  return getGLScaleFont(face, size);
}

BitmapGLFont* FontGLFontList::getGLBitmapFont(const std::string& description)
{
  std::string face;
  int size = 0;
  splitDescription(description, face, size);
  return getGLBitmapFont(face, size);
}
