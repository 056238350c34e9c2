#ifndef KORV_UTILS_FONTUTILS_H
#define KORV_UTILS_FONTUTILS_H

// Font descriptions ("arial.ttf 12": a TrueType file name, a blank and a point
// size), the font directory, locating a font file in it, short PostScript-style
// names and the display name of a font file (FreeType).

#include <string>

namespace UTILS
{
// The default font file, "arial.ttf", and description, "arial.ttf 12".
extern const std::string CF_DEFAULT_FONT;
extern const std::string CF_DEFAULT_FONT_AND_SIZE;

// Weight code: 1 bold, any other value medium.
enum EWeight : int
{
  FONT_WEIGHT_MEDIUM = 0,
  FONT_WEIGHT_BOLD = 1
};

// Slant code: 1 oblique, 2 italic, any other value roman.
enum ESlant : int
{
  FONT_SLANT_ROMAN = 0,
  FONT_SLANT_OBLIQUE = 1,
  FONT_SLANT_ITALIC = 2
};

// The description as given when it names a TrueType file and a size (its
// lower-case form holds ".ttf "), else CF_DEFAULT_FONT_AND_SIZE.
std::string getTrueTypeFontName(const std::string& description);

// The TrueType file of the description: its first word when it holds ".ttf "
// (case-insensitive), the description itself when it holds ".ttf" only, else
// CF_DEFAULT_FONT.
std::string getTrueTypeFontFace(const std::string& description);

// family, "-bold" or "-medium", "-italic", "-oblique" or "-roman", then "-" and
// ten times the size ("arial", bold, roman, 12 give "arial-bold-roman-120").
std::string fontFormShortPostScriptName(const std::string& family, EWeight weight, ESlant slant, int size);

// The font directory, or a ':'-separated list of them: KORVID_FONTPATH as it
// stands; else KORVID_DIR + "/data/fonts"; else WINDIR + "\Fonts"; else "./Fonts"
// when it is a directory; else "./". A variable that is set but empty applies.
std::string fontGetFontPath();

// The first directory of fontGetFontPath() (backslashes read as '/', empty
// pieces skipped) that holds a regular file of that name (links followed): its
// full path, also stored in *fullPath when fullPath is not null. "" (and
// *fullPath unchanged) when none does.
std::string fontLocateFontInPath(const std::string& fileName, std::string* fullPath);

// The family name of face 0 of the font file, followed by a blank and the style
// name unless the style is "Regular" ("DejaVu Sans Bold"); "" for a null name or
// a file FreeType cannot open.
std::string fontGetFontName(const char* fontFile);
}

#endif
