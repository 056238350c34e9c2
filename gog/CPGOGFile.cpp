/*
 * Keeps one GOG overlay in memory: owns its objects, tracks the area they cover and supplies the
 * default factory for library shapes. A load sets the coordinate units, then runs the reader,
 * which adds objects and ends in finishLoad, where the extents are recomputed. The first unit
 * decides whether horizontal values are angles to be wrapped or plain lengths. For absolute files
 * with valid bounds the longitude getters do not return the stored extent but one resolved around
 * the date line or the modulation range.
 */
#include "gog/CPGOGFile.h"

#include <cfloat>
#include <cmath>
#include <iostream>
#include <utility>

#include "gog/CPGOGPoints.h"
#include "gog/FontGLFonts.h"
#include "gog/GLFunctions.h"
#include "gog/GOGFileLoader.h"

namespace
{
// A value of more than 180 in magnitude brought into (-180, 180].
double wrap180(double value)
{
  if (std::fabs(value) <= 180.0)
    return value;
  // Values between 180 and 360 need only the subtraction below: 270 gives -90. Others are first
  // reduced to [0, 360): -270 becomes 90, and 540 becomes 180, which stays.
  if (value < 0.0 || value >= 360.0)
  {
    value = std::fmod(value, 360.0);
    if (value < 0.0)
      value += 360.0;
  }
  if (value > 180.0)
    value -= 360.0;
  return value;
}

double clampLatitude(double value)
{
  return value < -90.0 ? -90.0 : value > 90.0 ? 90.0 : value;
}
}

// ---------------------------------------------------------------------------
// Factories

GOGFactory::~GOGFactory() = default;

GOGBaseFactory::~GOGBaseFactory() = default;

void GOGBaseFactory::getRefLLA(double* lla)
{
  if (!lla)
    return;
  lla[0] = 22.1194392;
  lla[1] = -159.9194988;
  lla[2] = 0.0;
}

korvCore::DatumConvert* GOGBaseFactory::getDatumConvert()
{
  return nullptr;
}

CPGOGPoints* GOGBaseFactory::makePoints(GOG::PointType kind, CPGOGFile*)
{
  return new CPGOGPoints(kind);
}

CPGOGText* GOGBaseFactory::makeText(const std::string& text, CPGOGFile* file)
{
  return new CPGOGText(text, file);
}

CPGOGCircle* GOGBaseFactory::makeCircle(CPGOGFile*)
{
  return new CPGOGCircle;
}

CPGOGArc* GOGBaseFactory::makeArc(CPGOGFile*)
{
  return new CPGOGArc;
}

CPGOGEllipsoid* GOGBaseFactory::makeEllipsoid(CPGOGFile*)
{
  return new CPGOGEllipsoid;
}

CPGOGCylinder* GOGBaseFactory::makeCylinder(CPGOGFile*)
{
  return new CPGOGCylinder;
}

CPGOGCone* GOGBaseFactory::makeCone(CPGOGFile*)
{
  return new CPGOGCone;
}

LatLonAltBox* GOGBaseFactory::makeBox(CPGOGFile* file)
{
  // The kind of box is fixed here from the file's units, so load_ has to set them before the
  // reader runs. Without a file the box is absolute.
  return new LatLonAltBox(file && file->isRelativeGOGFile());
}

// ---------------------------------------------------------------------------
// CPGOGFile

CPGOGFile::CPGOGFile(const std::string& font)
  : fontList(new FontGLFontList),
    fontName(font),
    modulationMin(-DBL_MAX),
    modulationMax(DBL_MAX),
    minDrawnX(DBL_MAX),
    maxDrawnX(-DBL_MAX),
    minDrawnY(DBL_MAX),
    maxDrawnY(-DBL_MAX),
    minDrawnZ(DBL_MAX),
    maxDrawnZ(-DBL_MAX)
{
}

CPGOGFile::~CPGOGFile()
{
  // This is the owning list. The entries of texts are in it too, so texts is only cleared;
  // deleting through it would free them twice.
  for (CPGOGObject* object : objects)
    delete object;
  objects.clear();
  texts.clear();
  if (displayList != 0)
    GOG::gl().DeleteLists(displayList, 1);
  if (ownsFontList)
    delete fontList;
}

bool CPGOGFile::operator==(const CPGOGFile& other) const
{
  if (objects.size() != other.objects.size())
    return false;
  for (std::size_t i = 0; i < objects.size(); ++i)
  {
    if (!(*objects[i] == *other.objects[i]))
      return false;
  }
  return true;
}

int CPGOGFile::loadAbsoluteGOGFile(std::istream& in, const std::string& name)
{
  if (!objects.empty())
  {
    std::cerr << "ERROR GOG File already loaded; cannot load another GOG file." << std::endl;
    return 1;
  }
  const int result = load_(in, false, name, nullptr);
  if (result != 0)
    std::cerr << "ERROR: Could not load GOG file " << name << std::endl;
  return result;
}

int CPGOGFile::loadRelativeGOGFile(std::istream& in, const std::string& name)
{
  if (!objects.empty())
  {
    std::cerr << "ERROR GOG File already loaded; cannot load another GOG file." << std::endl;
    return 1;
  }
  const int result = load_(in, true, name, nullptr);
  if (result != 0)
    std::cerr << "ERROR: Could not load GOG file " << name << std::endl;
  return result;
}

int CPGOGFile::loadWithFac(std::istream& in, bool relative, const std::string& name, GOGFactory* factory)
{
  return load_(in, relative, name, factory);
}

int CPGOGFile::load_(std::istream& in, bool relative, const std::string& name, GOGFactory* factory)
{
  fileName = name;
  // Set before the reader runs, because makeBox and recalculateBounds both ask isRelativeGOGFile.
  // The units belong to the whole file, so they also apply to objects that were there before
  // loadWithFac appended more.
  firstCoordUnits = secondCoordUnits = relative ? UTILS::UNITS_METERS : UTILS::UNITS_DEGREES;
  altitudeUnits = UTILS::UNITS_METERS;
  GOGFileLoader loader(fileName, this, relative);
  return loader.load(factory, in);
}

void CPGOGFile::finishLoad(int clean, int faulty)
{
  cleanBlocks = clean;
  faultyBlocks = faulty;
  displayListStale = true;
  recalculateBounds();
}

void CPGOGFile::recalculateBounds()
{
  minDrawnX = minDrawnY = minDrawnZ = DBL_MAX;
  maxDrawnX = maxDrawnY = maxDrawnZ = -DBL_MAX;
  const bool relative = isRelativeGOGFile();
  for (const CPGOGObject* object : objects)
  {
    double lowX = 0, highX = 0, lowY = 0, highY = 0, lowZ = 0, highZ = 0;
    object->getExtents(&lowX, &highX, &lowY, &highY, &lowZ, &highZ);
    if (!relative)
    {
      // An object that never got a point still has DBL_MAX as its low and -DBL_MAX as its high
      // end. It counts as the whole globe in latitude and longitude, but its altitudes stay reset,
      // so a file with nothing else still has no valid bounds.
      if (lowX > highX)
      {
        lowX = -90.0;
        highX = 90.0;
      }
      else
      {
        lowX = clampLatitude(wrap180(lowX));
        highX = clampLatitude(wrap180(highX));
      }
      if (lowY > highY)
      {
        lowY = -180.0;
        highY = 180.0;
      }
      else
      {
        // Wrapping can reverse a pair: 170 to 190 becomes 170 to -170. The stored low end may then
        // exceed the high end, which getMinMaxLongitudes_ resolves.
        lowY = wrap180(lowY);
        highY = wrap180(highY);
      }
    }
    minDrawnX = std::fmin(minDrawnX, lowX);
    maxDrawnX = std::fmax(maxDrawnX, highX);
    minDrawnY = std::fmin(minDrawnY, lowY);
    maxDrawnY = std::fmax(maxDrawnY, highY);
    minDrawnZ = std::fmin(minDrawnZ, lowZ);
    maxDrawnZ = std::fmax(maxDrawnZ, highZ);
  }
}

void CPGOGFile::addGog(CPGOGObject* object)
{
  objects.push_back(object);
}

void CPGOGFile::addText(CPGOGObject* object)
{
  texts.push_back(object);
}

bool CPGOGFile::isRelativeGOGFile() const
{
  return UTILS::unitsGetClass(firstCoordUnits) == UTILS::UNITS_CLASS_DISTANCE;
}

double CPGOGFile::getMinDrawnY() const
{
  // These cases must bypass the wrap: metres are not angles, and DBL_MAX would be folded into an
  // ordinary-looking longitude.
  if (isRelativeGOGFile() || hasNoValidBounds_())
    return minDrawnY;
  double low = 0, high = 0;
  getMinMaxLongitudes_(low, high);
  return low;
}

double CPGOGFile::getMaxDrawnY() const
{
  if (isRelativeGOGFile() || hasNoValidBounds_())
    return maxDrawnY;
  double low = 0, high = 0;
  getMinMaxLongitudes_(low, high);
  return high;
}

bool CPGOGFile::hasNoValidBounds_() const
{
  return minDrawnX == DBL_MAX || minDrawnY == DBL_MAX || minDrawnZ == DBL_MAX || maxDrawnX == -DBL_MAX ||
         maxDrawnY == -DBL_MAX || maxDrawnZ == -DBL_MAX;
}

bool CPGOGFile::shouldApplyModulation() const
{
  return !isRelativeGOGFile() && modulationMin != -DBL_MAX && modulationMax != DBL_MAX;
}

double CPGOGFile::modulatePoint(double longitude) const
{
  return shouldApplyModulation() ? modulatePoint_(longitude, modulationMin, modulationMax) : longitude;
}

// The result runs from low up to, but not including, high: with -180 and 180, 190 gives fmod(370,
// 360) = 10 and so -170, while 180 gives -180. fmod keeps the sign of its first argument, hence
// the added span: -200 gives -20, then 340, then 160. The range must not be empty, since a zero
// span yields NaN.
double CPGOGFile::modulatePoint_(double value, double low, double high) const
{
  const double span = high - low;
  double r = std::fmod(value - low, span);
  if (r < 0.0)
    r += span;
  return low + r;
}

void CPGOGFile::getMinMaxLongitudes_(double& minimum, double& maximum) const
{
  double low = -180.0;
  double high = 180.0;
  double half = 180.0;
  if (shouldApplyModulation())
  {
    low = modulationMin;
    high = modulationMax;
    half = 0.5 * (high - low);
  }
  const double a = modulatePoint_(minDrawnY, low, high);
  const double b = modulatePoint_(maxDrawnY, low, high);
  // A gap of more than half the range, before or after wrapping, is taken as crossing the seam.
  // Stored 170 and -170 differ by 340, so the result is -180 to 180. With a modulation range of 0
  // to 360, stored -10 and 10 differ by only 20 but wrap to 350 and 10, so the second test picks 0
  // to 360.
  if (std::fabs(maxDrawnY - minDrawnY) > half || std::fabs(b - a) > half || (a == b && maxDrawnY != minDrawnY))
  {
    minimum = low;
    maximum = high;
  }
  else
  {
    minimum = a;
    maximum = b;
  }
  if (minimum > maximum)
    std::swap(minimum, maximum);
}

bool CPGOGFile::hasFollowCourse() const
{
  for (const CPGOGObject* object : objects)
  {
    if (object->followFlags & GOG::FOLLOW_COURSE)
      return true;
  }
  return false;
}

OpenGLColor CPGOGFile::getCurrentColor() const
{
  return objects.empty() ? OpenGLColor(0u) : objects.front()->lineColor;
}

void CPGOGFile::setModulationRange(double minimum, double maximum)
{
  modulationMin = minimum;
  modulationMax = maximum;
}

void CPGOGFile::setFontName(const std::string& description)
{
  if (!fontList)
    return;
  bitmapFont = fontList->getGLBitmapFont(description);
  fontName = description;
  for (const CPGOGObject* object : objects)
  {
    if (object->kind == GOG::KIND_ANNOTATION)
    {
      displayListStale = true;
      break;
    }
  }
}

void CPGOGFile::setFontList(FontGLFontList* list)
{
  // Handing the file its own list changes nothing (deleting it would leave the file
  // with a deleted list).
  if (list == fontList)
    return;
  if (ownsFontList)
    delete fontList;
  fontList = list;
  // Keeps the destructor from deleting the borrowed list, which the caller has to keep alive while
  // the file uses it.
  ownsFontList = false;
  // Fonts of the old list are gone with it: look them up again in the new one.
  bitmapFont = nullptr;
  for (CPGOGObject* object : objects)
  {
    if (object->kind != GOG::KIND_ANNOTATION)
      continue;
    object->setFontList(list);
    object->bitmapFont = nullptr;
    if (list)
      object->setFontName(object->fontName);
  }
}
