#ifndef KORV_UTILS_COLORBASE_H
#define KORV_UTILS_COLORBASE_H

// Colours: colour texts of configuration files, a blue-to-red ramp and a
// generator of colours that stay far apart.
//
// Three layouts meet here:
// - colorGetColorInt returns 0xAABBGGRR (alpha in the high byte, red in the low);
// - the ramp fills a caller's array of four bytes: red, green, blue, alpha;
// - UniqueColorGenerator::getNewColorAsRgba returns 0xRRGGBBAA.

#include <cstdint>

namespace UTILS
{
// The colour a text names, as 0xAABBGGRR:
// - a text holding "0x" (any case): its hexadecimal value, all four bytes as
//   written (the flag is ignored);
// - a decimal number (surrounding white space and '+' allowed): that number;
// - one of blue, lightblue, red, lightred, green, lightgreen, white, yellow,
//   lightyellow, purple, magenta, cyan, black, brown, lightbrown, orange,
//   lightorange, gray (any letter case) with alpha 0xFF, or 0x80 when halfAlpha
//   is set.
// Anything else gives orange with that alpha and one "ERROR:  " line on standard
// error (a null or empty text, or one with a '-', gives the line without the text).
std::uint32_t colorGetColorInt(const char* text, bool halfAlpha);

// Fills red, green, blue, alpha with the ramp colour of the fraction (clamped to
// [0, 1]; NaN counts as 0): 0 blue, 0.25 cyan, 0.5 green, 0.75 yellow, 1 red;
// alpha 128. A null array is ignored.
void colorGetPercentColor(double fraction, unsigned char* rgba);

// Fractions that keep successive positions far apart: 0, 1, 1/2, 1/4, 3/4, 1/8,
// 7/8, 3/8, 5/8, 1/16, ...
double getPctColorForArrayPos(std::uint32_t position);

// colorGetPercentColor(getPctColorForArrayPos(position), rgba).
void getColorForArrayPos(std::uint32_t position, unsigned char* rgba);

// Hands out opaque ramp colours for positions 1, 2, 3, ...: red, green, cyan,
// yellow, ... One generator belongs to one caller.
class UniqueColorGenerator
{
public:
  UniqueColorGenerator() = default;

  // Fills red, green, blue, alpha (255) with the next colour; a null array takes
  // nothing.
  void getNewColor(unsigned char* rgba);
  // The next colour as 0xRRGGBBAA (the first is 0xFF0000FF).
  std::uint32_t getNewColorAsRgba();

private:
  std::uint32_t next_ = 1;
};

// Always true: every display this runs on has enough colours.
bool hasValidDesktopColorDepth();
}

#endif
