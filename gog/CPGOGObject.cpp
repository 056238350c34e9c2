/*
 * Implements the attributes common to GOG objects and the records and extents of the single
 * shapes. Adding a circle, arc, ellipsoid or cylinder stores its record and grows the object's six
 * extents, which start with low above high so that the first figure replaces them. Absolute
 * figures get their horizontal extents from one offset point converted out of a local tangent
 * plane; relative ones add and subtract plain lengths. Boxes work in two stages: addBox only
 * stores, and finishProcessing traces edges and grows the extents, so it has to run after the last
 * addBox. CPGOGFile collects the results through getExtents.
 */
#include "gog/CPGOGObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "gog/FontGLFonts.h"
#include "gog/Hemisphere.h"

// Each word holds alpha, blue, green and red from the top byte down: 0xff0080ff is opaque with
// blue 00, green 80 and red ff, which gives orange.
const OpenGLColor cpGogDefaultColor[8] = {
    OpenGLColor(0x00000000u),  // unused
    OpenGLColor(0xffffff00u),  // color1 cyan
    OpenGLColor(0xff0000ffu),  // color2 red
    OpenGLColor(0xff00ff00u),  // color3 green
    OpenGLColor(0xffff0000u),  // color4 blue
    OpenGLColor(0xff00ffffu),  // color5 yellow
    OpenGLColor(0xff0080ffu),  // color6 orange
    OpenGLColor(0xffffffffu),  // color7 white
};

FontGLFontList* gFontList = nullptr;

// Each bit stands for a piece of the line, drawn when set: 0xEEEE is 1110 four times, three pieces
// drawn and one left out, and 0xAAAA draws every other piece. An unknown style gets the solid
// pattern.
std::uint16_t GOG::lineStipplePattern(int lineStyle)
{
  switch (lineStyle)
  {
    case LINE_STYLE_DASHED:
      return 0xEEEE;
    case LINE_STYLE_DOTTED:
      return 0xAAAA;
    default:
      return 0xFFFF;
  }
}

namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kMetresToFeet = 3.28084;
// Not the exact inverse of kMetresToFeet: the product is about 0.9999999992, so an altitude taken
// to feet and back is close but not equal. Do not compare such values with ==.
constexpr double kFeetToMetres = 0.30479999;

// A longitude brought into [0, 360).
double wrap360(double value)
{
  if (value >= 0.0 && value < 360.0)
    return value;
  // fmod keeps the sign, so -10 stays -10 and needs the added turn to become 350; 370 becomes 10.
  double wrapped = std::fmod(value, 360.0);
  if (wrapped < 0.0)
    wrapped += 360.0;
  return wrapped;
}

// Grows the extents of an absolute shape centred at (lat, lon, alt) (degrees, degrees,
// metres) by its tangent-plane reach (x east, y north, metres) and returns the
// altitude of the offset point in feet.
double growAbsolute(CPGOGObject& object, double lat, double lon, double alt, double x, double y, double z)
{
  double offLat = 0.0;
  double offLon = 0.0;
  double offAltFeet = 0.0;
  // One point, offset east and north at once, is enough: its distances from the centre in latitude
  // and longitude are applied to both sides.
  convertTanPlane2LLA(lat, lon, alt, x, y, z, offLat, offLon, offAltFeet);
  const double dLat = std::fabs(lat - offLat);
  const double dLon = std::fabs(lon - offLon);
  object.minFirst = std::min(object.minFirst, lat - dLat);
  object.maxFirst = std::max(object.maxFirst, lat + dLat);
  // Wrapping comes before the comparison, so around 0 degrees the low end can exceed the high one:
  // centre 359.9 with a reach of 0.3 gives 359.6 and 0.2. CPGOGFile::recalculateBounds takes such
  // a pair as the whole circle. Latitudes stay unclamped here, as that method clamps them.
  object.minSecond = std::min(object.minSecond, wrap360(lon - dLon));
  object.maxSecond = std::max(object.maxSecond, wrap360(lon + dLon));
  return offAltFeet;
}

// Each value is compared with its own end only, so the caller has to pass the lower one first.
void growRange(double& low, double& high, double lowValue, double highValue)
{
  low = std::min(low, lowValue);
  high = std::max(high, highValue);
}

// The values of one densified box edge, from `from` (included) towards `to`
// (excluded), adding the step each time (LatLonAltBox::edgeStep), and an edge whose
// step no longer moves its value stops: no box can exhaust memory or hang.
template <class Append>
void traceEdge(double from, double to, Append append)
{
  const double step = LatLonAltBox::edgeStep(to - from);
  for (double value = from; value < to;)
  {
    append(value);
    const double next = value + step;
    // Far from zero a step can be smaller than the spacing of doubles: 1e17 + 0.001 is 1e17 again.
    // Without this test the loop would append the same point forever.
    if (!(next > value))
      break;
    value = next;
  }
}

// The points traceEdge traces for a span (give or take one from rounding); an edge whose span
// is beyond a double has its first point only.
std::size_t edgeCount(double span)
{
  // Written as a negation so that NaN is turned away too. A zero span has a zero step and would
  // divide 0 by 0 below.
  if (!(span > 0.0))
    return 0;
  const double steps = std::ceil(span / LatLonAltBox::edgeStep(span));
  // An infinite span has an infinite step, and their quotient is NaN, which must not be cast to an
  // integer. traceEdge appends one point for such an edge, hence the 1.
  return std::isfinite(steps) ? static_cast<std::size_t>(steps) : 1;
}
}

// The reference altitude goes in as metres, but the resulting altitude comes out in feet; angles
// are degrees on both sides, though the converter returns radians. The outputs are written after
// the inputs have been read, so a caller may use the same variables for both.
void convertTanPlane2LLA(const double& refLat, const double& refLon, const double& refAlt, const double& x,
                         const double& y, const double& z, double& lat, double& lon, double& altFeet)
{
  korvCore::CoordinateConverter converter;
  converter.setReferenceOriginDegrees(refLat, refLon, refAlt);
  const korvCore::Coordinate tangent(korvCore::COORD_SYS_XEAST, korvCore::Vec3(x, y, z), 0.0);
  korvCore::Coordinate geodetic;
  converter.convert(tangent, geodetic, korvCore::COORD_SYS_LLA);
  lat = geodetic.position().x() * kRadToDeg;
  lon = geodetic.position().y() * kRadToDeg;
  altFeet = geodetic.position().z() * kMetresToFeet;
}

// ---------------------------------------------------------------------------
// CPGOGObject

CPGOGObject::CPGOGObject(int kind)
  : kind(kind),
    minFirst(DBL_MAX),
    maxFirst(-DBL_MAX),
    minSecond(DBL_MAX),
    maxSecond(-DBL_MAX),
    minThird(DBL_MAX),
    maxThird(-DBL_MAX),
    lineColor(cpGogDefaultColor[2]),
    fillColor(cpGogDefaultColor[2])
{
  // Takes the global list as it is at this moment; a later change of gFontList does not reach
  // objects that already exist.
  setFontList(gFontList);
}

CPGOGObject::~CPGOGObject() = default;

bool CPGOGObject::operator==(const CPGOGObject& other) const
{
  // Coordinates, extents, comments and fonts are not part of this comparison. Numbers must match
  // exactly, without a tolerance.
  return kind == other.kind && depthBuffer == other.depthBuffer && relativeToGround == other.relativeToGround &&
         tessellate == other.tessellate && greatCircle == other.greatCircle && extrude == other.extrude &&
         extrudeHeightSet == other.extrudeHeightSet && extrudeHeight == other.extrudeHeight &&
         lineColor == other.lineColor && fillColor == other.fillColor && lineWidth == other.lineWidth &&
         pointSize == other.pointSize && lineStyle == other.lineStyle && filled == other.filled &&
         outline == other.outline && followFlags == other.followFlags && billboard == other.billboard &&
         name == other.name;
}

void CPGOGObject::addPoint(double, double, double, bool)
{
}

// Hands out the values as stored, so the caller has to expect low above high, from an object
// without figures or a longitude range across 0 degrees. A null pointer skips that value.
void CPGOGObject::getExtents(double* lowFirst, double* highFirst, double* lowSecond, double* highSecond,
                             double* lowThird, double* highThird) const
{
  if (lowFirst)
    *lowFirst = minFirst;
  if (highFirst)
    *highFirst = maxFirst;
  if (lowSecond)
    *lowSecond = minSecond;
  if (highSecond)
    *highSecond = maxSecond;
  if (lowThird)
    *lowThird = minThird;
  if (highThird)
    *highThird = maxThird;
}

void CPGOGObject::setDraw(bool draw)
{
  drawFlag = draw;
}

void CPGOGObject::setName(std::string newName)
{
  name = std::move(newName);
}

void CPGOGObject::finishProcessing(bool isRelative, double lat, double lon, double alt)
{
  relative = isRelative;
  if (isRelative)
  {
    // A relative object ignores the reference passed in, since its coordinates are already offsets
    // in metres.
    refLat = 0.0;
    refLon = 0.0;
    refAlt = 0.0;
  }
  else
  {
    refLat = lat;
    refLon = lon;
    refAlt = alt;
  }
}

void CPGOGObject::setFontList(FontGLFontList* list)
{
  // bitmapFont is not touched and still belongs to the former list. Whoever swaps lists has to
  // clear it and call setFontName again, as CPGOGFile::setFontList does.
  fontList = list;
}

void CPGOGObject::setFontName(const std::string& description)
{
  // The description is kept even without a list, so that the font can be looked up once there is
  // one. CPGOGFile::setFontList passes the object's own fontName; that self-assignment leaves the
  // string unchanged.
  fontName = description;
  if (fontList)
    bitmapFont = fontList->getGLBitmapFont(description);
}

void CPGOGObject::setAngleUnitsPrecision(unsigned int precision)
{
  anglePrecision = precision;
}

void CPGOGObject::writeComments_(std::ostream& out) const
{
  for (const std::string& line : comments)
    out << line << std::endl;
}

// ---------------------------------------------------------------------------
// CPGOGText

CPGOGText::CPGOGText(const std::string& text, CPGOGFile* owner) : CPGOGObject(GOG::KIND_ANNOTATION), file(owner)
{
  // The text lives in name, which operator== compares, so annotations with different texts are
  // unequal.
  name = text.empty() ? "text" : text;
}

CPGOGText::~CPGOGText() = default;

void CPGOGText::addPoint(double first, double second, double third, bool)
{
  setPosition(first, second, third);
}

void CPGOGText::setPosition(double first, double second, double third)
{
  position[0] = first;
  position[1] = second;
  position[2] = third;
  // An annotation has a single position, so the extents are replaced and not grown: after several
  // points the last one counts.
  minFirst = maxFirst = first;
  minSecond = maxSecond = second;
  minThird = maxThird = third;
}

// ---------------------------------------------------------------------------
// CPGOGCircle

CPGOGCircle::CPGOGCircle() : CPGOGObject(GOG::KIND_CIRCLE)
{
  name = "circles";
}

CPGOGCircle::~CPGOGCircle() = default;

void CPGOGCircle::addEllipseAbsolute(double semiMajor, double semiMinor, double lat, double lon, double alt)
{
  records.push_back(CPGOGCircleData{lat, lon, alt, semiMajor, semiMinor, 0.0});
  // The semi-major axis is taken as the reach east and the semi-minor as the reach north. The
  // returned feet are dropped because the figure is flat and its altitude range is just alt.
  growAbsolute(*this, lat, lon, alt, semiMajor, semiMinor, 0.0);
  growRange(minThird, maxThird, alt, alt);
}

void CPGOGCircle::addEllipseRelative(double semiMajor, double semiMinor, double x, double y, double z,
                                     double innerRadius)
{
  records.push_back(CPGOGCircleData{x, y, z, semiMajor, semiMinor, innerRadius});
  growRange(minFirst, maxFirst, x - semiMajor, x + semiMajor);
  growRange(minSecond, maxSecond, y - semiMinor, y + semiMinor);
  growRange(minThird, maxThird, z, z);
}

// ---------------------------------------------------------------------------
// CPGOGArc

CPGOGArc::CPGOGArc() : CPGOGObject(GOG::KIND_ARC)
{
  name = "arcs";
}

CPGOGArc::~CPGOGArc() = default;

void CPGOGArc::addArcAbsolute(double startDegrees, double endDegrees, double semiMajor, double semiMinor,
                              double first, double second, double third, double innerRadius)
{
  // Angles arrive in degrees and are stored in radians: 90 becomes about 1.5708.
  records.push_back(CPGOGArcData{first, second, third, startDegrees * korvCore::DEG2RAD, endDegrees * korvCore::DEG2RAD, semiMajor,
                                 semiMinor, innerRadius});
  // The angles do not enter the extents, so even a short arc reports the box of its full ellipse.
  growAbsolute(*this, first, second, third, semiMajor, semiMinor, 0.0);
  growRange(minThird, maxThird, third, third);
}

void CPGOGArc::addArcRelative(double startDegrees, double endDegrees, double semiMajor, double semiMinor,
                              double first, double second, double third, double innerRadius)
{
  records.push_back(CPGOGArcData{first, second, third, startDegrees * korvCore::DEG2RAD, endDegrees * korvCore::DEG2RAD, semiMajor,
                                 semiMinor, innerRadius});
  growRange(minFirst, maxFirst, first - semiMajor, first + semiMajor);
  growRange(minSecond, maxSecond, second - semiMinor, second + semiMinor);
  growRange(minThird, maxThird, third, third);
}

// ---------------------------------------------------------------------------
// CPGOGEllipsoid

CPGOGEllipsoid::Sphere::Sphere(const CPGOG3DData& record)
  : center{record.first, record.second, record.third},
    sphere(record.sphere),
    wholeBody(record.wholeBody),
    hemisphere(new Hemisphere(record.axis1, record.axis2, record.axis3, record.wholeBody))
{
}

CPGOGEllipsoid::Sphere::~Sphere() = default;

CPGOGEllipsoid::CPGOGEllipsoid() : CPGOGObject(GOG::KIND_ELLIPSOID)
{
  name = "ellipsoid";
}

CPGOGEllipsoid::~CPGOGEllipsoid() = default;

void CPGOGEllipsoid::addSphere_(const CPGOG3DData& record)
{
  // The body is built before either list changes, so a failure in its constructor leaves both as
  // they were. Records and spheres are appended in step: the same index means the same figure.
  std::unique_ptr<Sphere> sphere(new Sphere(record));
  records.push_back(record);
  spheres.push_back(std::move(sphere));
}

void CPGOGEllipsoid::addEllipsoidAbsolute(bool sphere, bool wholeBody, double axis1, double axis2, double axis3,
                                          double first, double second, double third)
{
  addSphere_(CPGOG3DData{first, second, third, axis1, axis2, axis3, sphere, wholeBody});
  const double offAltFeet = growAbsolute(*this, first, second, third, axis1, axis2, axis3);
  // The offset altitude is in feet and has to return to metres before it is compared with third. A
  // flat tangent plane rises above the curved ground away from its centre, so dAlt comes out
  // slightly larger than axis3.
  const double dAlt = std::fabs(third - kFeetToMetres * offAltFeet);
  growRange(minThird, maxThird, third - dAlt, third + dAlt);
}

void CPGOGEllipsoid::addEllipsoidRelative(bool sphere, bool wholeBody, double axis1, double axis2, double axis3,
                                          double first, double second, double third)
{
  addSphere_(CPGOG3DData{first, second, third, axis1, axis2, axis3, sphere, wholeBody});
  growRange(minFirst, maxFirst, first - axis1, first + axis1);
  growRange(minSecond, maxSecond, second - axis2, second + axis2);
  growRange(minThird, maxThird, third - axis3, third + axis3);
}

// ---------------------------------------------------------------------------
// CPGOGCylinder and CPGOGCone

CPGOGCylinder::CPGOGCylinder() : CPGOGObject(GOG::KIND_CYLINDER)
{
  name = "cylinders";
}

CPGOGCylinder::~CPGOGCylinder() = default;

void CPGOGCylinder::addCylinderAbsolute(const CPGOGCylData& record)
{
  records.push_back(record);
  const double offAltFeet = growAbsolute(*this, record.first, record.second, record.third, record.semiMajor,
                                         record.semiMinor, 2.0 * record.halfHeight);
  // The record's altitude is the base of the cylinder, and the top is that of the offset point,
  // brought back from feet to metres.
  growRange(minThird, maxThird, record.third, kFeetToMetres * offAltFeet);
}

void CPGOGCylinder::addCylinderRelative(const CPGOGCylData& record)
{
  records.push_back(record);
  growRange(minFirst, maxFirst, record.first - record.semiMajor, record.first + record.semiMajor);
  growRange(minSecond, maxSecond, record.second - record.semiMinor, record.second + record.semiMinor);
  // Upwards only, by the full height: a base at 100 with a halfHeight of 25 gives 100 to 150.
  growRange(minThird, maxThird, record.third, record.third + 2.0 * record.halfHeight);
}

CPGOGCone::CPGOGCone()
{
  // Assigned in the body because the base constructor has already set a kind of its own.
  kind = GOG::KIND_CONE;
  shapeKeyword = "cone";
  name = "cones";
}

CPGOGCone::~CPGOGCone() = default;

// ---------------------------------------------------------------------------
// LatLonAltBox

LatLonAltBox::Values::Values(double n, double s, double e, double w, double lo, double up)
  : north(std::max(n, s)), south(std::min(n, s)), east(std::max(e, w)), west(std::min(e, w)),
    lower(std::min(lo, up)), upper(std::max(lo, up))
{
}

LatLonAltBox::Internals::~Internals() = default;

double LatLonAltBox::edgeStep(double span)
{
  // A tenth of the span when the span is below 0.01, else 0.001; an edge longer than
  // MAX_EDGE_POINTS thousandths is spaced evenly by MAX_EDGE_POINTS points.
  if (span / 0.001 < 10.0)
    return span / 10.0;
  return std::max(0.001, span / MAX_EDGE_POINTS);
}

// Counts the two edges that finishProcessing traces, the north and the west one, so the size of a
// box can be known before it is built.
std::size_t LatLonAltBox::edgePoints(const Values& box)
{
  return edgeCount(box.east - box.west) + edgeCount(box.north - box.south);
}

LatLonAltBox::LatLonAltBox(bool relative) : CPGOGObject(GOG::KIND_LATLONALTBOX), relativeBox(relative)
{
}

LatLonAltBox::~LatLonAltBox() = default;

// The Values constructor has sorted each pair. Longitudes 170 and 190 therefore span 20 degrees
// across the date line, while 170 and -170 become west -170 and east 170, a span of 340.
void LatLonAltBox::addBox(const Values& box)
{
  boxes.push_back(box);
}

void LatLonAltBox::finishProcessing(bool isRelative, double lat, double lon, double alt)
{
  if (boxes.empty())
  {
    std::cerr << "Extruded polygon specified with too few points" << std::endl;
    // Leaves before the base class step, so the reference, extents and internals stay as they
    // were.
    return;
  }
  // Built aside and handed over at the end, so an exception while tracing leaves the former
  // internals in place. A second call traces all stored boxes again and replaces the result.
  std::unique_ptr<InternalsLL> processed(new InternalsLL);
  CPGOGObject::finishProcessing(isRelative, lat, lon, alt);

  for (const Values& box : boxes)
  {
    InternalsLL::Visuals visuals{box.north, box.south, box.east, box.west, box.lower, box.upper, {}, {}};
    // Room for every point at once: an edge may have thousands.
    visuals.northEdge.reserve(edgeCount(box.east - box.west) + 1);
    visuals.westEdge.reserve(edgeCount(box.north - box.south) + 1);
    // The far end is left out: from 10 to 10.005 the step is about 0.0005, which gives some ten
    // points and none at 10.005. A box without width gets no north edge points. Both edges lie at
    // the lower altitude.
    if (box.east > box.west)
      traceEdge(box.west, box.east,
                [&](double lonValue) { visuals.northEdge.push_back(CPGOGPointData{box.north, lonValue, box.lower}); });
    if (box.north > box.south)
      traceEdge(box.south, box.north,
                [&](double latValue) { visuals.westEdge.push_back(CPGOGPointData{latValue, box.west, box.lower}); });
    processed->visuals.push_back(std::move(visuals));

    growRange(minFirst, maxFirst, box.south, box.north);
    growRange(minThird, maxThird, box.lower, box.upper);
    // Decided by the flag given at construction, not by isRelative. Metres must not be wrapped
    // like angles.
    if (relativeBox)
    {
      growRange(minSecond, maxSecond, box.west, box.east);
    }
    else
    {
      minSecond = std::min({minSecond, wrap360(box.west), wrap360(box.east)});
      maxSecond = std::max(maxSecond, wrap360(box.east));
    }
  }
  internals = std::move(processed);
}

InternalsLL::~InternalsLL() = default;
