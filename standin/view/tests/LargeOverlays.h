#ifndef KORV_STANDIN_VIEW_TESTS_LARGEOVERLAYS_H
#define KORV_STANDIN_VIEW_TESTS_LARGEOVERLAYS_H

// GOG text of overlays whose drawing must stay bounded: a ring of a million points and
// a star whose every edge crosses nearly all the others. The numbers are written as a
// file has them, whatever the locale.

#include <cmath>
#include <string>

#include "core/NumberText.h"

namespace largeOverlays
{
constexpr double kPi = 3.14159265358979323846;

// A polygon of a million points around 36.5 N 75.5 W: 24 MB of GOG text.
inline std::string ring()
{
  std::string text = "version 2\nstart\npoly\n3d name R\n";
  const int n = 1000000;
  for (int i = 0; i < n; ++i)
    text += "ll " + korvCore::realText(36.5 + 0.4 * std::sin(2 * kPi * i / n), 'f', 6) + " " +
            korvCore::realText(-75.5 + 0.4 * std::cos(2 * kPi * i / n), 'f', 6) + "\n";
  return text + "linecolor red\nend\n";
}

// A polygon of 20,001 points 0.3 degrees about (lat, lon), each edge crossing nearly
// all the others; `head` follows `poly`, `tail` comes before `end`.
inline std::string star(double lat, double lon, const std::string& head, const std::string& tail)
{
  std::string text = "version 2\nstart\npoly\n" + head;
  const int n = 20001, step = 10000;
  for (int i = 0; i < n; ++i)
  {
    const double a = 2 * kPi * (static_cast<long>(i) * step % n) / n;
    text += "ll " + korvCore::realText(lat + 0.3 * std::cos(a), 'f', 6) + " " +
            korvCore::realText(lon + 0.3 * std::sin(a), 'f', 6) + "\n";
  }
  return text + tail + "end\n";
}
}  // namespace largeOverlays

#endif
