// GOG text of files and objects. Every kind writes its blocks as "start", the object's
// comment lines, its own lines, the shared attribute lines and "end"; every line ends
// with a newline and a flush. Coordinates, sizes, heights and offsets are written as
// stored (degrees, and lengths and altitudes in the units the object was read in, or
// metres: BlockUnits) in the shortest form that reads back as the same double
// (std::to_chars, whatever the locale), in plain decimals as a person writes them;
// angles in degrees with the object's angle precision, or with more decimals where that
// many would not read back as the same kind of sweep; colours as OpenGLColor::toString.
// Every line written is one the reader takes, and what it reads is the object written.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/Angle.h"
#include "core/Constants.h"
#include "core/GeoConstants.h"
#include "core/UnitContext.h"
#include "core/UnitContextFormatter.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/GOGReadBack.h"
#include "gog/Hemisphere.h"
#include "utils/UnitConvenienceFunctions.h"

namespace
{
// The stream precision the writer leaves behind, as callers have known it.
constexpr std::streamsize kPrecision = 10;
// A sweep of nothing (radians): below it the reader and the drawing take two angles as one.
constexpr double kNoSweep = 1e-6;
// The most decimals an angle is written with.
constexpr unsigned int kMostDecimals = 15;
// The most sweeps chained to write one sector of many turns (each line of a file read
// moves an angle by one turn at most: one of more is none the reader made).
constexpr double kMostChainedSweeps = 100000.0;

// A number of a GOG line: the shortest text that reads back as the same double, written
// as a person writes it ("500000", "0.00001"): in plain decimals from a ten-millionth up
// to 1e21, with an exponent only beyond (where plain decimals would run to dozens of
// digits).
struct Number
{
  double value;
};

// Plain decimals from here up to kMostPlain (exclusive), and for 0.
constexpr double kLeastPlain = 1e-7;
constexpr double kMostPlain = 1e21;

std::ostream& operator<<(std::ostream& out, Number number)
{
  char text[64];
  const double size = std::fabs(number.value);
  const bool plain = size == 0.0 || (size >= kLeastPlain && size < kMostPlain);
  std::to_chars_result written = plain
                                     ? std::to_chars(text, text + sizeof text, number.value, std::chars_format::fixed)
                                     : std::to_chars(text, text + sizeof text, number.value);
  if (written.ec != std::errc())
    written = std::to_chars(text, text + sizeof text, number.value);
  return out.write(text, written.ptr - text);
}

// ---------------------------------------------------------------------------
// Units

// The units of one object's block as it is written: its lengths (radii, axes, relative
// x and y) and altitudes (the third coordinate, heights, offsets, extrusions, box
// altitudes) in the object's units where every value of the kind has a text there that
// the reader reads back as the same metres, else in metres. A value is a number of
// metres read from a text of `divisor` times it (a "majoraxis" is twice the semi-axis
// read, a "height" twice the half height): the text is the shortest that reads back so.
class BlockUnits
{
public:
  BlockUnits(int range, int altitude) : range_(named(range)), altitude_(named(altitude)) {}

  bool metres() const { return range_ == UTILS::UNITS_METERS && altitude_ == UTILS::UNITS_METERS; }
  int range() const { return range_; }
  int altitude() const { return altitude_; }
  // Whether a value of the kind had no text in the unit (and was written in metres).
  bool rangeMissed() const { return rangeMissed_; }
  bool altitudeMissed() const { return altitudeMissed_; }
  // The name the block's unit line gives the unit.
  static std::string name(int unit)
  {
    if (unit == UTILS::UNITS_METERS)
      return "meters";
    return UTILS::unitsGetTypeAbbrevStringNoNull(static_cast<UTILS::UnitType_t>(unit));
  }

  void writeLength(std::ostream& out, double metres, double divisor) const
  {
    write(out, metres, divisor, range_, rangeMissed_);
  }
  void writeAltitude(std::ostream& out, double metres, double divisor) const
  {
    write(out, metres, divisor, altitude_, altitudeMissed_);
  }

private:
  // Metres for a unit that is no length or whose name would not read back as it.
  static int named(int unit)
  {
    const auto type = static_cast<UTILS::UnitType_t>(unit);
    if (unit == UTILS::UNITS_METERS || UTILS::unitsGetClass(type) != UTILS::UNITS_CLASS_DISTANCE)
      return UTILS::UNITS_METERS;
    return UTILS::unitsGetTypeFromString(name(unit).c_str()) == type ? unit : UTILS::UNITS_METERS;
  }

  static void write(std::ostream& out, double metres, double divisor, int unit, bool& missed);

  int range_;
  int altitude_;
  mutable bool rangeMissed_ = false;
  mutable bool altitudeMissed_ = false;
};

// The units of the object being written on this thread; none (metres) outside a block.
thread_local const BlockUnits* currentUnits = nullptr;

class UnitsScope
{
public:
  explicit UnitsScope(const BlockUnits& units) : outer_(currentUnits) { currentUnits = &units; }
  ~UnitsScope() { currentUnits = outer_; }
  UnitsScope(const UnitsScope&) = delete;
  UnitsScope& operator=(const UnitsScope&) = delete;

private:
  const BlockUnits* outer_;
};

// A length or an altitude of a line, in the block's unit.
struct Length
{
  double metres;
  double divisor = 1.0;
};
struct Altitude
{
  double metres;
  double divisor = 1.0;
};

std::ostream& operator<<(std::ostream& out, Length length)
{
  if (currentUnits == nullptr)
    return out << Number{length.metres * length.divisor};
  currentUnits->writeLength(out, length.metres, length.divisor);
  return out;
}

std::ostream& operator<<(std::ostream& out, Altitude altitude)
{
  if (currentUnits == nullptr)
    return out << Number{altitude.metres * altitude.divisor};
  currentUnits->writeAltitude(out, altitude.metres, altitude.divisor);
  return out;
}

void BlockUnits::write(std::ostream& out, double metres, double divisor, int unit, bool& missed)
{
  // Nothing is nothing in every unit.
  if (unit == UTILS::UNITS_METERS || missed || !std::isfinite(metres) || metres == 0.0)
  {
    out << Number{metres * divisor};
    return;
  }
  const auto type = static_cast<UTILS::UnitType_t>(unit);
  // What the reader makes of a number of the unit.
  const auto read = [type, divisor](double value) {
    return UTILS::unitsConvertValue(type, UTILS::UNITS_METERS, value / divisor);
  };
  const double factor = UTILS::unitsConvertValue(type, UTILS::UNITS_METERS, 1.0);
  // The numbers that read back as the metres lie next to the quotient: the shortest text
  // of any of them.
  std::string best;
  double value = metres * divisor / factor;
  for (int step = 0; step < 4; ++step)
    value = std::nextafter(value, -HUGE_VAL);
  for (int step = 0; step < 9; ++step, value = std::nextafter(value, HUGE_VAL))
  {
    if (read(value) != metres)
      continue;
    std::ostringstream text;
    text << Number{value};
    if (best.empty() || text.str().size() < best.size())
      best = text.str();
  }
  if (best.empty())
  {
    // None: the block is written again with this kind of value in metres.
    missed = true;
    out << Number{metres * divisor};
    return;
  }
  out << best;
}

// Writes an object's blocks in its units, or, where a value of a kind has no text in its
// unit, again with that kind in metres.
template <class Body>
void writeInUnits(const CPGOGObject& object, std::ostream& out, Body body)
{
  const BlockUnits units(object.rangeUnits, object.altitudeUnits);
  if (units.metres())
  {
    const UnitsScope scope(units);
    body(out);
    return;
  }
  std::ostringstream text;
  {
    const UnitsScope scope(units);
    body(text);
  }
  if (!units.rangeMissed() && !units.altitudeMissed())
  {
    out << text.str();
    out.precision(text.precision());
    out.flush();
    return;
  }
  const BlockUnits fallback(units.rangeMissed() ? UTILS::UNITS_METERS : units.range(),
                            units.altitudeMissed() ? UTILS::UNITS_METERS : units.altitude());
  const UnitsScope scope(fallback);
  body(out);
}

// Whether two axes describe a circle (they differ by less than a thousandth).
bool isCircular(double a, double b)
{
  return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b)) < 0.001;
}

// The size lines of a circle-like shape: none for two zero axes, "radius" for a circle,
// else both semi-axes. A negative size is written as it is: the reader takes it back.
void writeRadius(std::ostream& out, double semiMajor, double semiMinor)
{
  if (semiMajor == 0.0 && semiMinor == 0.0)
    return;
  if (isCircular(semiMajor, semiMinor))
  {
    out << "radius " << Length{semiMajor} << std::endl;
    return;
  }
  out << "semimajoraxis " << Length{semiMajor} << std::endl;
  out << "semiminoraxis " << Length{semiMinor} << std::endl;
}

// A position line: the world's keyword and the three values.
void writePosition(std::ostream& out, bool relative, const char* relativeKeyword, const char* absoluteKeyword,
                   double first, double second, double third)
{
  out << (relative ? relativeKeyword : absoluteKeyword) << " ";
  // Relative x and y are lengths; latitudes and longitudes degrees.
  if (relative)
    out << Length{first} << " " << Length{second};
  else
    out << Number{first} << " " << Number{second};
  out << " " << Altitude{third} << std::endl;
}

void writeCenter(std::ostream& out, const CPGOGObject& object, double first, double second, double third)
{
  writePosition(out, object.relative, "centerxy", "centerll", first, second, third);
}

// ---------------------------------------------------------------------------
// Angles

double toDegrees(double radians)
{
  return UTILS::unitsConvertValue(UTILS::UNITS_RADIANS, UTILS::UNITS_DEGREES, radians);
}

// Angles in degrees, fixed with a number of decimals (never a negative zero).
class AngleText
{
public:
  explicit AngleText(unsigned int decimals) : formatter_(&context_) { context_.setGenericPrecision(decimals); }
  // The text of an angle in radians.
  std::string operator()(double radians) const { return degrees(toDegrees(radians)); }
  std::string degrees(double degrees) const { return formatter_.formatDouble(degrees); }

private:
  korvCore::UnitContextAdapter context_;
  korvCore::UnitContextFormatter formatter_;
};

// An angle's text as the reader will take it, in degrees.
double readBack(const std::string& text)
{
  double value = 0.0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+')
    ++first;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

// An angle (degrees) brought into [0, 360), as the reader brings "angleStart" and "angleEnd".
double wrapDegrees(double value) { return korvCore::angFixDegrees(value, korvCore::ANGLEEXTENTS_TWOPI); }

bool inOneTurn(double degrees) { return degrees >= 0.0 && degrees < 360.0; }
// True when the reader takes two angles (degrees) as the same.
bool sameAngle(double degrees, double other)
{
  return korvCore::areAnglesEqual(degrees * korvCore::DEG2RAD, other * korvCore::DEG2RAD, kNoSweep);
}

// The angle lines of one record, as written.
enum class AngleKeyword
{
  START,
  END,
  SWEEP
};
struct AngleLine
{
  AngleKeyword keyword;
  std::string text;
  bool operator==(const AngleLine& other) const { return keyword == other.keyword && text == other.text; }
};
using AngleLines = std::vector<AngleLine>;

// What the reader makes of the angle lines, from the shape's starting angles (degrees):
// the start and end it stores, in radians. False when it would refuse a line, and when it
// would bring an "angleStart" or "angleEnd" into [0, 360): what it reads would then be
// saved otherwise the next time.
bool readAngles(const AngleLines& lines, double start, double end, double& startRadians, double& endRadians)
{
  for (const AngleLine& line : lines)
  {
    const double value = readBack(line.text);
    if (line.keyword != AngleKeyword::SWEEP && !inOneTurn(value))
      return false;
    switch (line.keyword)
    {
      case AngleKeyword::START:
        start = wrapDegrees(value);
        break;
      case AngleKeyword::END:
        end = start;
        if (sameAngle(wrapDegrees(value), start))
          return false;
        end = wrapDegrees(value);
        break;
      case AngleKeyword::SWEEP:
        end = start;
        if (value == 0.0 || std::fabs(value) > 360.0)
          return false;
        if (std::fabs(value) < 1e-6)
        {
          end = start + 360.0;
        }
        else if (value < 0.0)
        {
          end = start;
          start += value;
        }
        else
        {
          end = start + value;
        }
        break;
    }
  }
  startRadians = start * korvCore::DEG2RAD;
  endRadians = end * korvCore::DEG2RAD;
  return true;
}

// How close (radians) angles written with the object's decimals come back: one step of
// them (a sweep read back from two texts), and the rounding of degrees to radians.
double angleTolerance(unsigned int decimals, double radians)
{
  return std::pow(10.0, -static_cast<double>(decimals)) * korvCore::DEG2RAD + 1e-12 * std::max(1.0, std::fabs(radians));
}

}  // namespace

namespace gogReadBack
{
namespace
{
// Radians apart, the smaller way round.
double turnApart(double a, double b)
{
  const double d = std::fmod(std::fabs(a - b), korvCore::TWO_PI);
  return std::min(d, korvCore::TWO_PI - d);
}

// Whether the lines read back as a shape drawn the same. An arc is drawn as the line (or,
// filled, the sector) from its start to its end, a cylinder's or cone's base as the sector
// between its two angles: the same when the sweeps are within the tolerance and start from
// the same direction within it, either way round (either way draws the same). An arc of no
// sweep draws nothing, a cylinder of none (its angles the same direction) the whole circle:
// it reads back as one.
bool sameDrawing(double start, double end, double startAfter, double endAfter, double tolerance, bool cylinder)
{
  const auto none = [cylinder](double a, double b) {
    return cylinder ? korvCore::areAnglesEqual(a, b, kNoSweep) : std::fabs(b - a) <= kNoSweep;
  };
  const bool nothing = none(start, end);
  if (nothing != none(startAfter, endAfter))
    return false;
  if (nothing)
    return cylinder || turnApart(start, startAfter) <= tolerance;
  return std::fabs(std::fabs(end - start) - std::fabs(endAfter - startAfter)) <= tolerance &&
         turnApart(std::min(start, end), std::min(startAfter, endAfter)) <= tolerance;
}
}  // namespace

bool sameArc(double start, double end, double startAfter, double endAfter, double tolerance)
{
  return sameDrawing(start, end, startAfter, endAfter, tolerance, false);
}

bool sameSector(double start, double end, double startAfter, double endAfter, double tolerance)
{
  return sameDrawing(start, end, startAfter, endAfter, tolerance, true);
}
}  // namespace gogReadBack

namespace
{
using gogReadBack::sameArc;
using gogReadBack::sameSector;

// The forms angle lines are tried in, for each number of decimals.
enum class SweepForm
{
  AS_IT_STANDS,  // the record's angles
  TURNED,        // both a whole number of turns away, the lower in [0, 360)
  REVERSED,      // from the end to the start, so turned
  LONG,          // a sweep of more than a turn (only)
  CHAIN          // any sector, made as the reader makes one of a chain of sweeps
};

// A sweep of more than a turn (and less than two), from the lower angle, turned into
// [0, 360): "angleDeg" takes at most one, so the upper angle is made as a whole turn on from
// itself less one, and the start then set below it ("angleStart" leaves the end as it is);
// the reader makes such sweeps of a sweep and a later start. Nothing for other sweeps.
AngleLines longSweepLines(unsigned int decimals, double start, double end)
{
  double low = std::min(start, end);
  double high = std::max(start, end);
  if (high - low <= korvCore::TWO_PI)
    return {};
  const double turns = std::floor(low / korvCore::TWO_PI) * korvCore::TWO_PI;
  low -= turns;
  high -= turns;
  const AngleText angle(decimals);
  return {{AngleKeyword::START, angle(high - korvCore::TWO_PI)},
          {AngleKeyword::SWEEP, angle(korvCore::TWO_PI)},
          {AngleKeyword::START, angle(low)}};
}

// Any sector (the last resort): its upper angle brought into [0, 360) as the start, and
// the end that far below it made of a chain of sweeps back from 0 ("angleDeg" moves the
// start back by at most a turn and leaves the end where the start was), as the reader
// makes sectors of many turns of several sweeps and a later start.
AngleLines chainLines(unsigned int decimals, double start, double end)
{
  const double top = wrapDegrees(toDegrees(std::max(start, end)));
  const double bottom = top - toDegrees(std::fabs(end - start));
  if (!(bottom > -360.0 * kMostChainedSweeps))
    return {};
  const AngleText angle(decimals);
  AngleLines lines{{AngleKeyword::START, angle.degrees(0.0)}};
  double at = 0.0;
  while (at - bottom > 360.0)
  {
    lines.push_back({AngleKeyword::SWEEP, angle.degrees(-360.0)});
    at -= 360.0;
  }
  if (at > bottom)
    lines.push_back({AngleKeyword::SWEEP, angle.degrees(bottom - at)});
  else
    lines.back() = {AngleKeyword::START, angle.degrees(bottom)};
  lines.push_back({AngleKeyword::SWEEP, angle.degrees(-1.0)});
  lines.push_back({AngleKeyword::START, angle.degrees(top)});
  return lines;
}

// An arc's angle lines with `decimals` decimals. The arc is drawn from its start to its end
// as they stand, and the reader brings "angleStart" and "angleEnd" into [0, 360) and refuses
// an end equal to the start; so the two lines are written only where they read back as they
// stand. Otherwise the sweep is written as the reader makes one: a forward sweep (a whole
// turn, one across 360) by "angleDeg" from its start, one whose start lies below 0 (an arc
// across north, as the overlay editor writes it) by a negative "angleDeg" back from its end;
// a sweep of nothing by its start twice, the end before the start, while the start is still
// the arc's 0 (and the start alone when it is 0, the arc's own; just below 360, where the
// end would be refused as the arc's 0 and the start alone would read back as a sweep of a
// whole turn back to 0, the start set, swept back from and set again, which leaves both
// angles there). Arcs the reader cannot take
// back as they stand (both angles below 0, or one that runs back across north, which it
// makes of several sweeps in a row) are drawn the same turned, or reversed.
AngleLines arcLines(unsigned int decimals, double start, double end, SweepForm form)
{
  if (form == SweepForm::LONG)
    return longSweepLines(decimals, start, end);
  if (form == SweepForm::CHAIN)
    return chainLines(decimals, start, end);
  if (form == SweepForm::REVERSED)
    std::swap(start, end);
  if (form != SweepForm::AS_IT_STANDS)
  {
    const double turns = std::floor(std::min(start, end) / korvCore::TWO_PI) * korvCore::TWO_PI;
    start -= turns;
    end -= turns;
  }
  const AngleText angle(decimals);
  const std::string startText = angle(start);
  const double s = readBack(startText);
  if (std::fabs(end - start) <= kNoSweep)
  {
    if (!sameAngle(s, 0.0))
      return {{AngleKeyword::END, startText}, {AngleKeyword::START, startText}};
    if (wrapDegrees(s) < 180.0)
      return {{AngleKeyword::START, startText}};
    return {{AngleKeyword::START, startText}, {AngleKeyword::SWEEP, angle.degrees(-1.0)},
            {AngleKeyword::START, startText}};
  }
  const std::string endText = angle(end);
  const double e = readBack(endText);
  const bool asTheyStand = inOneTurn(s) && inOneTurn(e) && !sameAngle(s, e);
  // A sweep of up to a whole turn, as written ("angleDeg" takes no more).
  const std::string sweepText = angle(end - start);
  if (!asTheyStand && e > s && readBack(sweepText) <= 360.0)
  {
    if (inOneTurn(s))
      return {{AngleKeyword::START, startText}, {AngleKeyword::SWEEP, sweepText}};
    if (inOneTurn(e))
      return {{AngleKeyword::START, endText}, {AngleKeyword::SWEEP, angle(start - end)}};
  }
  return {{AngleKeyword::START, startText}, {AngleKeyword::END, endText}};
}

// A cylinder's or cone's angle lines with `decimals` decimals. The start is written brought
// into [0, 360), where the reader brings it, so a second save writes what the first did. A
// sweep that runs back is written by its end, which reads back as it stands (a negative
// "angleDeg" would read back from the other end), or else reversed, forwards from its end,
// which draws the same sector. A sweep of nothing is drawn as the whole turn, and is written
// so ("angleDeg 0" is refused when read).
AngleLines cylinderLines(unsigned int decimals, double start, double end, SweepForm form)
{
  if (form == SweepForm::LONG)
    return longSweepLines(decimals, start, end);
  if (form == SweepForm::CHAIN)
    return chainLines(decimals, start, end);
  const AngleText angle(decimals);
  if (form == SweepForm::TURNED)
    return {};
  if (std::fabs(end - start) <= kNoSweep)
    return {{AngleKeyword::START, angle.degrees(wrapDegrees(toDegrees(start)))},
            {AngleKeyword::SWEEP, angle(korvCore::TWO_PI)}};
  if (end < start && form == SweepForm::AS_IT_STANDS)
    return {{AngleKeyword::START, angle(start)}, {AngleKeyword::END, angle(end)}};
  if (end < start)
    std::swap(start, end);
  return {{AngleKeyword::START, angle.degrees(wrapDegrees(toDegrees(start)))},
          {AngleKeyword::SWEEP, angle(end - start)}};
}

// The angle lines of a record: in the first of the forms that reads back as the same
// sweep, with the object's decimals where they do, else with the fewest more that do (a
// sliver of a sweep stays one, however near its two angles' texts come). False (and no
// lines) when none do.
template <class Lines, class Same>
bool firstLinesThatReadBack(unsigned int precision, double start, double end, double readerStart, double readerEnd,
                            Lines lines, Same same, AngleLines& found)
{
  const double tolerance = angleTolerance(precision, std::max(std::fabs(start), std::fabs(end)));
  for (const SweepForm form :
       {SweepForm::AS_IT_STANDS, SweepForm::TURNED, SweepForm::REVERSED, SweepForm::LONG, SweepForm::CHAIN})
  {
    for (unsigned int decimals = precision; decimals <= std::max(precision, kMostDecimals); ++decimals)
    {
      AngleLines written = lines(decimals, start, end, form);
      double startAfter = 0.0, endAfter = 0.0;
      if (!written.empty() && readAngles(written, readerStart, readerEnd, startAfter, endAfter) &&
          same(start, end, startAfter, endAfter, tolerance))
      {
        found = std::move(written);
        return true;
      }
    }
  }
  return false;
}

// The most times the lines are chosen again for the angles as they read back.
constexpr int kMostChoices = 4;

// The angle lines of a record (firstLinesThatReadBack), chosen again for the angles as
// they will read back: the lines the shape read back would be saved with, where they still
// read back as the record's sweep, so that a second save writes what the first did (the
// first lines for "angleDeg -.005 / angleDeg 8" read back as 0 to 8, which is written as a
// start and an end). Each choice is checked against the record itself, not only against
// the angles it was chosen for: a chain of choices, each within a step of the one before,
// could drift from the record by more. False when no form reads back.
template <class Lines, class Same>
bool chosenLines(unsigned int precision, double start, double end, double readerStart, double readerEnd,
                 Lines lines, Same same, AngleLines& chosen)
{
  if (!firstLinesThatReadBack(precision, start, end, readerStart, readerEnd, lines, same, chosen))
    return false;
  const double tolerance = angleTolerance(precision, std::max(std::fabs(start), std::fabs(end)));
  for (int i = 0; i < kMostChoices; ++i)
  {
    double startAfter = 0.0, endAfter = 0.0;
    readAngles(chosen, readerStart, readerEnd, startAfter, endAfter);
    AngleLines again;
    if (!firstLinesThatReadBack(precision, startAfter, endAfter, readerStart, readerEnd, lines, same, again) ||
        again == chosen)
      break;
    if (!readAngles(again, readerStart, readerEnd, startAfter, endAfter) ||
        !same(start, end, startAfter, endAfter, tolerance))
      break;
    chosen = std::move(again);
  }
  return true;
}

// Whether lines are saved again as they are: the angles they read back as choose them.
template <class Lines, class Same>
bool savedAgainAsTheyAre(unsigned int precision, const AngleLines& written, double readerStart, double readerEnd,
                         Lines lines, Same same)
{
  double startAfter = 0.0, endAfter = 0.0;
  AngleLines again;
  return readAngles(written, readerStart, readerEnd, startAfter, endAfter) &&
         chosenLines(precision, startAfter, endAfter, readerStart, readerEnd, lines, same, again) && again == written;
}

// The angle lines of a record (chosenLines), or, where the angles those read back as would
// be saved otherwise, the first lines that read back as the record's sweep and are saved
// again as they are: the start and the sweep each rounded to the decimals, the sweep to at
// least one step of them. A sliver whose two angles round to texts a step or two apart
// at its first save ("angleStart 194.54537 / angleEnd 194.55480": 194.545 to 194.555,
// then 194.54 to 194.56 at the second) is so written 194.55 to 194.56 at once. As the
// record stands with the object's decimals when no form reads back.
template <class Lines, class Same>
AngleLines sweepLines(unsigned int precision, double start, double end, double readerStart, double readerEnd,
                      Lines lines, Same same)
{
  AngleLines chosen;
  if (!chosenLines(precision, start, end, readerStart, readerEnd, lines, same, chosen))
    return lines(precision, start, end, SweepForm::AS_IT_STANDS);
  if (std::fabs(end - start) <= kNoSweep ||
      savedAgainAsTheyAre(precision, chosen, readerStart, readerEnd, lines, same))
    return chosen;
  const double tolerance = angleTolerance(precision, std::max(std::fabs(start), std::fabs(end)));
  for (unsigned int decimals = precision; decimals <= std::max(precision, kMostDecimals); ++decimals)
  {
    const double step = std::pow(10.0, -static_cast<double>(decimals));
    const double startDegrees = readBack(AngleText(decimals)(start));
    const double sweep = toDegrees(end - start);
    const double steps = std::max(1.0, std::round(std::fabs(sweep) / step));
    const double endDegrees = startDegrees + std::copysign(steps * step, sweep);
    for (const SweepForm form :
         {SweepForm::AS_IT_STANDS, SweepForm::TURNED, SweepForm::REVERSED, SweepForm::LONG, SweepForm::CHAIN})
    {
      AngleLines written =
          lines(decimals, startDegrees * korvCore::DEG2RAD, endDegrees * korvCore::DEG2RAD, form);
      double startAfter = 0.0, endAfter = 0.0;
      if (!written.empty() && readAngles(written, readerStart, readerEnd, startAfter, endAfter) &&
          same(start, end, startAfter, endAfter, tolerance) &&
          savedAgainAsTheyAre(precision, written, readerStart, readerEnd, lines, same))
        return written;
    }
  }
  return chosen;
}

void writeAngleLines(std::ostream& out, const AngleLines& lines)
{
  static const char* const kKeywords[] = {"angleStart ", "angleEnd ", "angleDeg "};
  for (const AngleLine& line : lines)
    out << kKeywords[static_cast<int>(line.keyword)] << line.text << std::endl;
}
}

// ---------------------------------------------------------------------------
// Shared lines

std::ostream& CPGOGObject::writePrefs(std::ostream& out) const
{
  out << "rangeUnits " << BlockUnits::name(currentUnits != nullptr ? currentUnits->range() : UTILS::UNITS_METERS)
      << std::endl;
  out << "altitudeUnits "
      << BlockUnits::name(currentUnits != nullptr ? currentUnits->altitude() : UTILS::UNITS_METERS) << std::endl;
  // A name line without a name would not read back (a box has none of its own).
  if (!name.empty())
    out << "3d name " << name << std::endl;
  if (!drawFlag)
    out << "off" << std::endl;
  // Points always say their size; other kinds when it is not the default.
  if (kind == GOG::KIND_POINTS || pointSize != 1)
    out << "pointsize " << pointSize << std::endl;
  if (lineColor != cpGogDefaultColor[2])
    out << "linecolor hex " << lineColor.toString() << std::endl;
  if (fillColor != lineColor)
    out << "fillcolor hex " << fillColor.toString() << std::endl;
  if (lineWidth != 1)
    out << "linewidth " << lineWidth << std::endl;
  if (lineStyle == GOG::LINE_STYLE_DASHED)
    out << "linestyle dashed" << std::endl;
  else if (lineStyle == GOG::LINE_STYLE_DOTTED)
    out << "linestyle dotted" << std::endl;
  if (filled)
    out << "filled true" << std::endl;
  // Points keep their outline flag too: the reader sets it on every kind.
  if (!outline)
    out << "outline false" << std::endl;
  if (followFlags & (GOG::FOLLOW_COURSE | GOG::FOLLOW_PITCH | GOG::FOLLOW_ROLL))
  {
    out << "3d follow ";
    if (followFlags & GOG::FOLLOW_COURSE)
      out << "c";
    if (followFlags & GOG::FOLLOW_PITCH)
      out << "p";
    if (followFlags & GOG::FOLLOW_ROLL)
      out << "r";
    out << std::endl;
  }
  if (offsetCourse != 0.0)
    out << "3d offsetCourse " << Number{offsetCourse} << std::endl;
  if (offsetPitch != 0.0)
    out << "3d offsetPitch " << Number{offsetPitch} << std::endl;
  if (offsetRoll != 0.0)
    out << "3d offsetRoll " << Number{offsetRoll} << std::endl;
  if (offsetAlt != 0.0)
    out << "3d offsetAlt " << Altitude{offsetAlt} << std::endl;
  out << "depthBuffer " << (depthBuffer ? "true" : "false") << std::endl;
  if (relativeToGround)
    out << "altitudeMode relativetoground" << std::endl;
  if (tessellate)
    out << "tessellate true" << std::endl;
  if (greatCircle)
    out << "lineprojection greatcircle" << std::endl;
  if (billboard)
    out << "3d billboard true" << std::endl;
  // After "altitudeUnits meters": the height is in metres.
  if (extrude || extrudeHeightSet)
  {
    out << "extrude " << (extrude ? "true" : "false");
    if (extrudeHeightSet)
      out << " " << Altitude{extrudeHeight};
    out << std::endl;
  }
  // An annotation writes its priority with its font lines.
  if (!priority.empty() && kind != GOG::KIND_ANNOTATION)
    out << "priority " << priority << std::endl;
  return out;
}

// ---------------------------------------------------------------------------
// Kinds

void CPGOGCircle::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    out.precision(kPrecision);
    for (const CPGOGCircleData& record : records)
    {
      // Every record is written, also one without a size (no size line) or with a negative
      // axis: the reader takes each back as it was.
      const double a = record.semiMajor;
      const double b = record.semiMinor;
      out << "start" << std::endl;
      writeComments_(out);
      out << ((a == 0.0 && b == 0.0) || isCircular(a, b) ? "circle" : "ellipse") << std::endl;
      writeCenter(out, *this, record.first, record.second, record.third);
      writeRadius(out, a, b);
      if (record.innerRadius != 0.0)
        out << "innerRadius " << Length{record.innerRadius} << std::endl;
      writePrefs(out);
      out << "end" << std::endl;
    }
  });
}

void CPGOGEllipsoid::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    out.precision(kPrecision);
    for (const std::unique_ptr<Sphere>& body : spheres)
    {
      const Hemisphere& mesh = *body->hemisphere;
      out << "start" << std::endl;
      writeComments_(out);
      out << (!body->wholeBody ? "hemisphere" : body->sphere ? "sphere" : "ellipsoid") << std::endl;
      writeCenter(out, *this, body->center[0], body->center[1], body->center[2]);
      if (body->sphere)
      {
        // The radius line also gives the vertical axis, unless a height follows it.
        writeRadius(out, mesh.axis1(), mesh.axis2());
        const bool radiusLine = mesh.axis1() != 0.0 && isCircular(mesh.axis1(), mesh.axis2());
        if (mesh.axis3() != (radiusLine ? mesh.axis1() : 0.0))
          out << "height " << Altitude{mesh.axis3(), 2.0} << std::endl;
      }
      else
      {
        out << "majoraxis " << Length{mesh.axis1(), 2.0} << std::endl;
        out << "minoraxis " << Length{mesh.axis2(), 2.0} << std::endl;
        out << "height " << Altitude{mesh.axis3(), 2.0} << std::endl;
      }
      writePrefs(out);
      out << "end" << std::endl;
    }
  });
}

void CPGOGCylinder::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    out.precision(kPrecision);
    for (const CPGOGCylData& record : records)
    {
      out << "start" << std::endl;
      writeComments_(out);
      out << shapeKeyword << std::endl;
      writeCenter(out, *this, record.first, record.second, record.third);
      // A cylinder starts as the whole turn from 0.
      writeAngleLines(out, sweepLines(anglePrecision, record.startAngle, record.endAngle, 0.0, 360.0, cylinderLines,
                                      sameSector));
      writeRadius(out, record.semiMajor, record.semiMinor);
      if (record.innerRadius != 0.0)
        out << "innerRadius " << Length{record.innerRadius} << std::endl;
      out << "height " << Altitude{record.halfHeight, 2.0} << std::endl;
      writePrefs(out);
      out << "end" << std::endl;
    }
  });
}

void CPGOGArc::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    out.precision(kPrecision);
    for (const CPGOGArcData& record : records)
    {
      out << "start" << std::endl;
      writeComments_(out);
      out << "arc" << std::endl;
      writeCenter(out, *this, record.first, record.second, record.third);
      writeRadius(out, record.semiMajor, record.semiMinor);
      if (record.innerRadius != 0.0)
        out << "innerRadius " << Length{record.innerRadius} << std::endl;
      // An arc starts with both angles at 0.
      writeAngleLines(out,
                      sweepLines(anglePrecision, record.startAngle, record.endAngle, 0.0, 0.0, arcLines, sameArc));
      writePrefs(out);
      out << "end" << std::endl;
    }
  });
}

void CPGOGText::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    out.precision(kPrecision);
    out << "start" << std::endl;
    writeComments_(out);
    out << "annotation " << name << std::endl;
    writePosition(out, relative, "xy", "ll", position[0], position[1], position[2]);
    // The font description's first two words: the font file and the size.
    std::string words[2];
    int count = 0;
    std::size_t start = fontName.find_first_not_of(korvCore::STR_WHITE_SPACE_CHARS);
    while (start != std::string::npos && count < 2)
    {
      const std::size_t end = fontName.find_first_of(korvCore::STR_WHITE_SPACE_CHARS, start);
      words[count++] = fontName.substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? end : fontName.find_first_not_of(korvCore::STR_WHITE_SPACE_CHARS, end);
    }
    if (count >= 1)
      out << "fontname " << words[0] << std::endl;
    if (count >= 2)
      out << "fontsize " << words[1] << std::endl;
    if (!priority.empty())
      out << "priority " << priority << std::endl;
    writePrefs(out);
    out << "end" << std::endl;
  });
}

void CPGOGPoints::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    out.precision(kPrecision);
    static const char* const kKeywords[] = {"points", "points", "line", "linesegs", "polygon"};
    out << "start" << std::endl;
    writeComments_(out);
    out << kKeywords[(kind >= GOG::KIND_POINTS && kind <= GOG::KIND_POLYGON) ? kind : GOG::KIND_POINTS] << std::endl;
    for (unsigned int i = 0; i < pointCount; ++i)
    {
      const double* point = getPoint_(i);
      writePosition(out, relative, "xy", "ll", point[0], point[1], point[2]);
    }
    writePrefs(out);
    out << "end" << std::endl;
  });
}

void LatLonAltBox::writeTo(std::ostream& target) const
{
  writeInUnits(*this, target, [this](std::ostream& out) {
    // Without processed boxes there is nothing to write.
    if (!internals)
      return;
    out << "start" << std::endl;
    writeComments_(out);
    internals->writeTo(out);
    writePrefs(out);
    out << "end" << std::endl;
  });
}

void InternalsLL::writeTo(std::ostream& out) const
{
  // The stream's precision is left as it is found.
  for (const Visuals& box : visuals)
  {
    out << "latLonAltBox " << Number{box.north} << " " << Number{box.south} << " " << Number{box.west} << " "
        << Number{box.east} << " " << Altitude{box.lower} << " " << Altitude{box.upper} << std::endl;
  }
}

// ---------------------------------------------------------------------------
// The file

void CPGOGFile::writeTo(std::ostream& out) const
{
  for (const std::string& line : comments)
    out << line << std::endl;
  for (const CPGOGObject* object : objects)
  {
    // Every object of a file leaves the writer's precision on the stream (numbers are
    // written in their shortest form whatever it is).
    out.precision(kPrecision);
    object->writeTo(out);
  }
}
