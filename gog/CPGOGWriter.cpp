// GOG text of files and objects. Every kind writes its blocks as "start", the object's
// comment lines, its own lines, the shared attribute lines and "end"; every line ends
// with a newline and a flush. Coordinates and sizes are written as stored (degrees and
// metres), with ten significant digits (the box writer leaves the stream's precision
// as it finds it); angles in degrees with the object's angle precision; colours as
// OpenGLColor::toString. The reader reads the text back.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "core/Angle.h"
#include "core/Constants.h"
#include "core/GeoConstants.h"
#include "core/NumberText.h"
#include "core/UnitContext.h"
#include "core/UnitContextFormatter.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/Hemisphere.h"
#include "utils/UnitConvenienceFunctions.h"

namespace
{
constexpr std::streamsize kPrecision = 10;

// Whether two axes describe a circle (they differ by less than a thousandth).
bool isCircular(double a, double b)
{
  return std::fabs(a - b) / std::max(a, b) < 0.001;
}

// The size lines of a circle-like shape: none for two zero axes or a negative one,
// "radius" for a circle, else both semi-axes.
void writeRadius(std::ostream& out, double semiMajor, double semiMinor)
{
  if ((semiMajor == 0.0 && semiMinor == 0.0) || semiMajor < 0.0 || semiMinor < 0.0)
    return;
  if (isCircular(semiMajor, semiMinor))
  {
    out << "radius " << semiMajor << std::endl;
    return;
  }
  out << "semimajoraxis " << semiMajor << std::endl;
  out << "semiminoraxis " << semiMinor << std::endl;
}

// A position line: the world's keyword and the three values.
void writePosition(std::ostream& out, bool relative, const char* relativeKeyword, const char* absoluteKeyword,
                   double first, double second, double third)
{
  out << (relative ? relativeKeyword : absoluteKeyword) << " " << first << " " << second << " " << third
      << std::endl;
}

void writeCenter(std::ostream& out, const CPGOGObject& object, double first, double second, double third)
{
  writePosition(out, object.relative, "centerxy", "centerll", first, second, third);
}

// Angles in degrees, fixed with the object's decimals (never a negative zero).
class AngleText
{
public:
  explicit AngleText(unsigned int precision) : formatter_(&context_) { context_.setGenericPrecision(precision); }
  std::string operator()(double radians) const
  {
    return formatter_.formatDouble(UTILS::unitsConvertValue(UTILS::UNITS_RADIANS, UTILS::UNITS_DEGREES, radians));
  }

private:
  korvCore::UnitContextAdapter context_;
  korvCore::UnitContextFormatter formatter_;
};

// An angle's text as the reader will take it, in degrees.
double readBack(const std::string& text) { return korvCore::cLocaleStrtod(text.c_str()); }
bool inOneTurn(double degrees) { return degrees >= 0.0 && degrees < 360.0; }
// True when the reader takes two angles (degrees) as the same.
bool sameAngle(double degrees, double other)
{
  return korvCore::areAnglesEqual(degrees * korvCore::DEG2RAD, other * korvCore::DEG2RAD, 1e-6);
}

// True for a sweep of nothing: no turn at all between the two angles, or none as written.
bool noSweep(double start, double end, const std::string& startText, const std::string& endText)
{
  return std::fabs(end - start) <= 1e-6 || startText == endText;
}

// An arc's sweep. The arc is drawn from its start to its end as they stand, and the reader
// brings "angleStart" and "angleEnd" into [0, 360) and refuses an end equal to the start; so
// the two lines are written only where they read back as they stand. Otherwise the sweep is
// written as the reader makes one: a forward sweep (a whole turn, one across 360) by
// "angleDeg" from its start, one whose start lies below 0 (an arc across north, as the
// overlay editor writes it) by a negative "angleDeg" back from its end; a sweep of nothing by
// its end before its start, while the start is still the arc's 0 (and not at all when both
// are 0, the arc's own).
void writeArcSweep(std::ostream& out, const AngleText& angle, double start, double end)
{
  const std::string startText = angle(start);
  const std::string endText = angle(end);
  const double s = readBack(startText);
  const double e = readBack(endText);
  if (noSweep(start, end, startText, endText))
  {
    if (sameAngle(s, 0.0))
      out << "angleStart " << startText << std::endl;
    else
      out << "angleEnd " << endText << std::endl << "angleStart " << startText << std::endl;
    return;
  }
  const bool asTheyStand = inOneTurn(s) && inOneTurn(e) && !sameAngle(s, e);
  if (!asTheyStand && e > s && e - s <= 360.0)
  {
    if (inOneTurn(s))
    {
      out << "angleStart " << startText << std::endl << "angleDeg " << angle(end - start) << std::endl;
      return;
    }
    if (inOneTurn(e))
    {
      out << "angleStart " << endText << std::endl << "angleDeg " << angle(start - end) << std::endl;
      return;
    }
  }
  out << "angleStart " << startText << std::endl << "angleEnd " << endText << std::endl;
}
}

// ---------------------------------------------------------------------------
// Shared lines

std::ostream& CPGOGObject::writePrefs(std::ostream& out) const
{
  out << "rangeUnits meters" << std::endl;
  out << "altitudeUnits meters" << std::endl;
  // A name line without a name would not read back (a box has none of its own).
  if (!name.empty())
    out << "3d name " << name << std::endl;
  if (!drawFlag)
    out << "off" << std::endl;
  if (kind == GOG::KIND_POINTS)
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
  if (!outline && kind != GOG::KIND_POINTS)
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
    out << "3d offsetCourse " << offsetCourse << std::endl;
  if (offsetPitch != 0.0)
    out << "3d offsetPitch " << offsetPitch << std::endl;
  if (offsetRoll != 0.0)
    out << "3d offsetRoll " << offsetRoll << std::endl;
  if (offsetAlt != 0.0)
    out << "3d offsetAlt " << offsetAlt << std::endl;
  out << "depthBuffer " << (depthBuffer ? "true" : "false") << std::endl;
  if (relativeToGround)
    out << "altitudeMode relativetoground" << std::endl;
  if (tessellate)
    out << "tessellate true" << std::endl;
  if (greatCircle)
    out << "lineprojection greatcircle" << std::endl;
  if (billboard)
    out << "3d billboard true" << std::endl;
  return out;
}

// ---------------------------------------------------------------------------
// Kinds

void CPGOGCircle::writeTo(std::ostream& out) const
{
  out.precision(kPrecision);
  for (const CPGOGCircleData& record : records)
  {
    const double a = record.semiMajor;
    const double b = record.semiMinor;
    if ((a == 0.0 && b == 0.0) || a < 0.0 || b < 0.0)
      continue;
    out << "start" << std::endl;
    writeComments_(out);
    out << (isCircular(a, b) ? "circle" : "ellipse") << std::endl;
    writeCenter(out, *this, record.first, record.second, record.third);
    writeRadius(out, a, b);
    writePrefs(out);
    out << "end" << std::endl;
  }
}

void CPGOGEllipsoid::writeTo(std::ostream& out) const
{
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
      out << "radius " << mesh.axis3() << std::endl;
    }
    else
    {
      out << "majoraxis " << 2.0 * mesh.axis1() << std::endl;
      out << "minoraxis " << 2.0 * mesh.axis2() << std::endl;
      out << "height " << 2.0 * mesh.axis3() << std::endl;
    }
    writePrefs(out);
    out << "end" << std::endl;
  }
}

void CPGOGCylinder::writeTo(std::ostream& out) const
{
  out.precision(kPrecision);
  const AngleText angle(anglePrecision);
  for (const CPGOGCylData& record : records)
  {
    out << "start" << std::endl;
    writeComments_(out);
    out << shapeKeyword << std::endl;
    writeCenter(out, *this, record.first, record.second, record.third);
    const std::string startText = angle(record.startAngle);
    const std::string endText = angle(record.endAngle);
    out << "angleStart " << startText << std::endl;
    // A sweep that runs back is written by its end, which reads back as it stands (a
    // negative "angleDeg" would read back from the other end). A sweep of nothing is
    // drawn as the whole turn, and is written so ("angleDeg 0" is refused when read).
    if (record.endAngle < record.startAngle)
      out << "angleEnd " << endText << std::endl;
    else if (noSweep(record.startAngle, record.endAngle, startText, endText))
      out << "angleDeg " << angle(korvCore::TWO_PI) << std::endl;
    else
      out << "angleDeg " << angle(record.endAngle - record.startAngle) << std::endl;
    writeRadius(out, record.semiMajor, record.semiMinor);
    out << "height " << 2.0 * record.halfHeight << std::endl;
    writePrefs(out);
    out << "end" << std::endl;
  }
}

void CPGOGArc::writeTo(std::ostream& out) const
{
  out.precision(kPrecision);
  const AngleText angle(anglePrecision);
  for (const CPGOGArcData& record : records)
  {
    out << "start" << std::endl;
    writeComments_(out);
    out << "arc" << std::endl;
    writeCenter(out, *this, record.first, record.second, record.third);
    writeRadius(out, record.semiMajor, record.semiMinor);
    if (record.innerRadius != 0.0)
      out << "innerRadius " << record.innerRadius << std::endl;
    writeArcSweep(out, angle, record.startAngle, record.endAngle);
    writePrefs(out);
    out << "end" << std::endl;
  }
}

void CPGOGText::writeTo(std::ostream& out) const
{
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
}

void CPGOGPoints::writeTo(std::ostream& out) const
{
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
}

void LatLonAltBox::writeTo(std::ostream& out) const
{
  // Without processed boxes there is nothing to write.
  if (!internals)
    return;
  out << "start" << std::endl;
  writeComments_(out);
  internals->writeTo(out);
  writePrefs(out);
  out << "end" << std::endl;
}

void InternalsLL::writeTo(std::ostream& out) const
{
  for (const Visuals& box : visuals)
  {
    out << "latLonAltBox " << box.north << " " << box.south << " " << box.west << " " << box.east << " "
        << box.lower << " " << box.upper << std::endl;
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
    // Every object of a file starts from the writer's precision: the box writer keeps the
    // stream's, which the object before it would otherwise choose.
    out.precision(kPrecision);
    object->writeTo(out);
  }
}
