#ifndef KORV_GOG_FONTGLFONTS_H
#define KORV_GOG_FONTGLFONTS_H

// The GL font cache of a GOG file and its screen-aligned raster fonts.
//
// Fonts are named by a description: a TrueType file name and a point size separated
// by a blank ("arialbd.ttf 8"). The file is looked up on the utility library's font
// path (KORVID_FONTPATH, ...); a face that is not there is drawn, without a word,
// in a system font of its weight (locateGlFontFile). Every FTGL face size is the point size times 1.333,
// truncated, at 72 dpi (12 points give a face size of 15).
//
// Fonts live as long as the list that made them: each distinct face and size is made
// once per list, also when making it failed (such a font draws nothing and measures
// 0, and asking again reports nothing new). Failures are single lines on standard
// error. Main thread only.

#include <string>
#include <vector>

class FTBitmapFont;
class ScaleGLFont;

// The file to draw the face `faceName` ("arialbd.ttf") with: the face on the font
// path; else the system's stand-in of the same weight, DejaVu Sans, bold for a bold
// face (a name with "bold", or one ending in "bd" before ".ttf": arialbd.ttf), looked
// for in the system font folders. Empty when neither is there.
std::string locateGlFontFile(const std::string& faceName);
// The folders looked in for the stand-in font, in order (Debian's and a few usual
// others); tests put others in their place.
std::vector<std::string>& glFallbackFontFolders();

// The FTGL face size (at 72 dpi) of a point size: 1.333 x the size, truncated (12
// gives 15); sizes too large for any face give the largest unsigned value, which
// FTGL refuses.
unsigned int glFontFaceSize(int pointSize);

// A raster font of one face and size (FTGL bitmap font).
class BitmapGLFont
{
public:
  // Locates the face file and makes its FTGL bitmap font; on a failure the font is
  // still made, without an FTGL font. A size below 1 is taken as 12.
  BitmapGLFont(const std::string& faceName, int size);
  virtual ~BitmapGLFont();
  BitmapGLFont(const BitmapGLFont&) = delete;
  BitmapGLFont& operator=(const BitmapGLFont&) = delete;

  // The FTGL font, or null when it could not be made.
  FTBitmapFont* ftglFont() const { return font_; }
  const std::string& faceName() const { return faceName_; }
  int size() const { return size_; }

private:
  FTBitmapFont* font_ = nullptr;
  std::string faceName_;
  int size_ = 12;
};

// Owns every scale and bitmap font it has made, in creation order.
class FontGLFontList
{
public:
  FontGLFontList();
  virtual ~FontGLFontList();
  FontGLFontList(const FontGLFontList&) = delete;
  FontGLFontList& operator=(const FontGLFontList&) = delete;

  // The scale font of the face and size: the face becomes the file name of a
  // description (UTILS::getTrueTypeFontFace), a size of 0 or less becomes 12; the
  // font already made for them, else a new one. Never null.
  virtual ScaleGLFont* getGLScaleFont(const std::string& faceName, int size);
  // The same for bitmap fonts. Never null.
  virtual BitmapGLFont* getGLBitmapFont(const std::string& faceName, int size);

  // The font of a description: one whose lower-cased form holds no ".ttf " stands for
  // "arial.ttf 12"; it is split at its last blank into the face and the size.
  ScaleGLFont* getGLScaleFont(const std::string& description);
  BitmapGLFont* getGLBitmapFont(const std::string& description);

  const std::vector<ScaleGLFont*>& scaleFonts() const { return scaleFonts_; }
  const std::vector<BitmapGLFont*>& bitmapFonts() const { return bitmapFonts_; }

private:
  std::vector<ScaleGLFont*> scaleFonts_;
  std::vector<BitmapGLFont*> bitmapFonts_;
};

#endif
