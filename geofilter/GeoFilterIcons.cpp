/*
 * Builds icons pixel by pixel from character pictures: each public function passes one to draw,
 * which allocates the icon and colours it through colorOf. The down arrow reuses the up arrow's
 * picture, so editing that changes both.
 */
#include "geofilter/GeoFilterIcons.h"

#include <fox-1.6/fx.h>

namespace geoFilterIcons
{
namespace
{
constexpr int SIZE = 13;

// One character a pixel: '.' transparent, '#' dark outline, 'o' fill, 'y' wood,
// 'p' pencil tip, 'r' eraser.
using Picture = const char* const[SIZE];

// Needs SIZE full rows of SIZE characters, since draw reads picture[y][x] without checking
// lengths.
const Picture UP_ARROW = {
    ".............", "......#......", ".....#o#.....", "....#ooo#....", "...#ooooo#...", "..#ooooooo#..",
    ".#ooooooooo#.", "#####ooo#####", "....#ooo#....", "....#ooo#....", "....#ooo#....", "....#####....",
    ".............",
};

const Picture EDIT = {
    "..........##.", ".........#rr#", "........#orr#", ".......#yyo#.", "......#yyy#..", ".....#yyy#...",
    "....#yyy#....", "...#yyy#.....", "..#yyy#......", "..#yy#.......", ".#pp#........", ".#p#.........",
    ".##..........",
};

FX::FXColor colorOf(char c)
{
  switch (c)
  {
    case '#':
      return FXRGBA(32, 32, 32, 255);
    case 'o':
      return FXRGBA(64, 112, 192, 255);
    case 'y':
      return FXRGBA(232, 184, 48, 255);
    case 'p':
      return FXRGBA(96, 96, 96, 255);
    case 'r':
      return FXRGBA(224, 112, 112, 255);
    default:
      return FXRGBA(0, 0, 0, 0);
  }
}

FX::FXIcon* draw(FX::FXApp* app, Picture picture, bool upsideDown)
{
  // With no pixel data given, IMAGE_OWNED makes FOX allocate the buffer that setPixel fills;
  // IMAGE_KEEP retains it after create().
  auto* icon = new FX::FXIcon(app, nullptr, 0, FX::IMAGE_OWNED | FX::IMAGE_KEEP, SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
  {
    // Upside down, the arrow's tip in row 1 lands in row 13 - 1 - 1 = 11.
    for (int x = 0; x < SIZE; ++x)
      icon->setPixel(x, upsideDown ? SIZE - 1 - y : y, colorOf(picture[y][x]));
  }
  return icon;
}
}

FX::FXIcon* newUpArrowIcon(FX::FXApp* app) { return draw(app, UP_ARROW, false); }
FX::FXIcon* newDownArrowIcon(FX::FXApp* app) { return draw(app, UP_ARROW, true); }
FX::FXIcon* newEditIcon(FX::FXApp* app) { return draw(app, EDIT, false); }
}
