/*
 * Turns colour texts into packed numbers, and fractions or positions into colours on a blue-to-red
 * ramp. The generator passes a running position to getColorForArrayPos(), which maps it to a
 * fraction and then to a ramp colour. Colour texts take a separate path, through number parsing or
 * the name table.
 */
#include "utils/ColorBase.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <string>

#include "core/String.h"
#include "core/ValidNumber.h"
#include "utils/StringConvert.h"

namespace UTILS
{
namespace
{
struct NamedColor
{
  const char* name;
  std::uint32_t bgr;  // 0x00BBGGRR
};

constexpr NamedColor kNamedColors[] = {
    {"blue", 0xFF0000},     {"lightblue", 0xFF8080},   {"red", 0x0000FF},       {"lightred", 0x8080FF},
    {"green", 0x00FF00},    {"lightgreen", 0x80FF80},  {"white", 0xFFFFFF},     {"yellow", 0x00FFFF},
    {"lightyellow", 0x80FFFF}, {"purple", 0xFF00FF},   {"magenta", 0x8500FF},   {"cyan", 0xFFFF00},
    {"black", 0x000000},    {"brown", 0x105050},       {"lightbrown", 0x20A0A0}, {"orange", 0x0080FF},
    {"lightorange", 0x80C0FF}, {"gray", 0x808080},
};

constexpr std::uint32_t kOrange = 0x0080FF;
}

std::uint32_t colorGetColorInt(const char* text, bool halfAlpha)
{
  const std::string lower = korvCore::lowerCase(text ? text : "");
  const std::uint32_t alpha = halfAlpha ? 0x80000000u : 0xFF000000u;
  // Refusing '-' before the number tests keeps negative numbers away from the unsigned
  // conversions.
  if (lower.empty() || lower.find('-') != std::string::npos)
  {
    std::cerr << "ERROR:  Input color value not valid, using default" << std::endl;
    return alpha | kOrange;
  }
  if (lower.find("0x") != std::string::npos)
    return stringConvertHexToUInt(lower);
  if (korvCore::stringIsRealNumber(lower, true, true))
    return stringConvertToUInt(lower);
  for (const NamedColor& color : kNamedColors)
    if (lower == color.name)
      return alpha | color.bgr;
  std::cerr << "ERROR:  Input color value <" << lower << "> not valid, using default" << std::endl;
  return alpha | kOrange;
}

void colorGetPercentColor(double fraction, unsigned char* rgba)
{
  if (rgba == nullptr)
    return;
  rgba[3] = 128;
  if (!(fraction > 0.0))  // NaN too
    fraction = 0.0;
  if (fraction > 1.0)
    fraction = 1.0;
  if (fraction == 0.0)
  {
    rgba[0] = 0;
    rgba[1] = 0;
    rgba[2] = 255;
    return;
  }
  // The ramp has four legs of 256 steps, each moving one channel. For 0.6, n is 614, so k is 1 and
  // e is 102, giving (102, 255, 0). A fraction of 1 gives n = 1024 and k = 3, the default case.
  const int n = static_cast<int>(std::floor(1024.0 * fraction));
  auto set = [rgba](int r, int g, int b) {
    rgba[0] = static_cast<unsigned char>(r);
    rgba[1] = static_cast<unsigned char>(g);
    rgba[2] = static_cast<unsigned char>(b);
  };
  if (n < 256)
  {
    set(0, n, 255);
    return;
  }
  const int k = (n - 256) / 256;
  const int e = (n - 256) % 256;
  switch (k)
  {
  case 0:
    set(0, 255, 255 - e);
    break;
  case 1:
    set(e, 255, 0);
    break;
  case 2:
    set(255, 255 - e, 0);
    break;
  default:
    set(255, 0, 0);
    break;
  }
}

double getPctColorForArrayPos(std::uint32_t position)
{
  if (position == 0)
    return 0.0;
  if (position == 1)
    return 1.0;
  // p = floor(log2(position - 1)), exactly.
  const std::uint64_t m = position - 1;
  int p = 0;
  while ((m >> (p + 1)) != 0)
    ++p;
  // Level p covers the odd multiples of 1/2^(p+1), and d counts within the level. Even d gives a
  // fraction from the low end, odd d its mirror image from the high end. For p = 2, positions 5 to
  // 8 give 1/8, 7/8, 3/8 and 5/8.
  const double half = std::ldexp(1.0, -(p + 1));
  const double i = position;
  const double d = i - 1.0 - std::ldexp(1.0, p);
  if (p > 0 && (static_cast<std::uint64_t>(d) & 1u) != 0)
    return half * (std::ldexp(1.0, p + 1) + std::ldexp(1.0, p) - i + 1.0);
  return half * (d + 1.0);
}

void getColorForArrayPos(std::uint32_t position, unsigned char* rgba)
{
  colorGetPercentColor(getPctColorForArrayPos(position), rgba);
}

void UniqueColorGenerator::getNewColor(unsigned char* rgba)
{
  if (rgba == nullptr)
    return;
  getColorForArrayPos(next_++, rgba);
  // Replaces the ramp's half-transparent alpha of 128.
  rgba[3] = 255;
}

std::uint32_t UniqueColorGenerator::getNewColorAsRgba()
{
  unsigned char rgba[4] = {0, 0, 0, 0};
  getNewColor(rgba);
  // Each shifted byte is widened first, since 255 << 24 would overflow an int.
  return static_cast<std::uint32_t>(rgba[0]) << 24 | static_cast<std::uint32_t>(rgba[1]) << 16 |
         static_cast<std::uint32_t>(rgba[2]) << 8 | rgba[3];
}

bool hasValidDesktopColorDepth() { return true; }
}
