#ifndef KORV_GOG_CPGOGFILE_H
#define KORV_GOG_CPGOGFILE_H

// One GOG overlay file in memory: its objects, the comment lines that stood outside
// any block, the units of its stored coordinates, its font and the extent of its
// objects; and the object factory through which the GOG reader makes objects.
//
// A file is absolute (horizontal coordinates are latitude and longitude in degrees)
// or relative (x and y in metres from a reference point), as its first coordinate
// unit says. Altitudes are metres after any load. The overlay editor loads GOG text
// through loadWithFac with a factory of its own and then walks `objects`: that
// operation, the factory interface and the object list are its contract with this
// library.
//
// Main thread only; drawing needs the caller's GL context.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "gog/CPGOGObject.h"
#include "gog/OpenGLColor.h"
#include "utils/UnitConvenienceFunctions.h"

namespace korvCore
{
class DatumConvert;
}

class CPGOGCircle;
class CPGOGArc;
class CPGOGEllipsoid;
class CPGOGCylinder;
class CPGOGCone;
class CPGOGPoints;
class CPGOGText;
class LatLonAltBox;

// Makes the objects of a load. Each make operation returns a new object, owned by the
// caller; the file argument is the file the object will belong to.
class GOGFactory
{
public:
  virtual ~GOGFactory();
  // Fills latitude, longitude (degrees) and altitude (metres) of the default
  // reference point (three doubles).
  virtual void getRefLLA(double* lla) = 0;
  // The vertical-datum converter, or null (then datum keywords change nothing).
  virtual korvCore::DatumConvert* getDatumConvert() = 0;
  virtual CPGOGPoints* makePoints(GOG::PointType kind, CPGOGFile* file) = 0;
  virtual CPGOGText* makeText(const std::string& text, CPGOGFile* file) = 0;
  virtual CPGOGCircle* makeCircle(CPGOGFile* file) = 0;
  virtual CPGOGArc* makeArc(CPGOGFile* file) = 0;
  virtual CPGOGEllipsoid* makeEllipsoid(CPGOGFile* file) = 0;
  virtual CPGOGCylinder* makeCylinder(CPGOGFile* file) = 0;
  virtual CPGOGCone* makeCone(CPGOGFile* file) = 0;
  virtual LatLonAltBox* makeBox(CPGOGFile* file) = 0;
};

// The library's own objects, around the reference point 22.1194392, -159.9194988, 0
// with no datum converter.
class GOGBaseFactory : public GOGFactory
{
public:
  ~GOGBaseFactory() override;
  void getRefLLA(double* lla) override;
  korvCore::DatumConvert* getDatumConvert() override;
  CPGOGPoints* makePoints(GOG::PointType kind, CPGOGFile* file) override;
  CPGOGText* makeText(const std::string& text, CPGOGFile* file) override;
  CPGOGCircle* makeCircle(CPGOGFile* file) override;
  CPGOGArc* makeArc(CPGOGFile* file) override;
  CPGOGEllipsoid* makeEllipsoid(CPGOGFile* file) override;
  CPGOGCylinder* makeCylinder(CPGOGFile* file) override;
  CPGOGCone* makeCone(CPGOGFile* file) override;
  // A box in the file's world (relative when the file is).
  LatLonAltBox* makeBox(CPGOGFile* file) override;
};

class CPGOGFile
{
public:
  // An empty file with that font description ("arialbd.ttf 14": a font file and a
  // size) and a font list of its own.
  explicit CPGOGFile(const std::string& fontName = "arialbd.ttf 8");
  // Deletes the objects, the display list and an owned font list.
  virtual ~CPGOGFile();
  // Same number of objects, each equal (CPGOGObject::operator==) to the one at the
  // same place. Comments, names, units and fonts are not compared.
  virtual bool operator==(const CPGOGFile& other) const;
  bool operator!=(const CPGOGFile& other) const { return !(*this == other); }
  CPGOGFile(const CPGOGFile&) = delete;
  CPGOGFile& operator=(const CPGOGFile&) = delete;

  // Read GOG text into an empty file: absolute (degrees) or relative (metres).
  // 1 with "ERROR GOG File already loaded; cannot load another GOG file." on standard
  // error when the file already holds objects; otherwise the reader's result (0, or 3
  // when a block could not be replayed). Errors inside the text are reported line by
  // line on standard error and counted (cleanBlocks, faultyBlocks), not failures.
  int loadAbsoluteGOGFile(std::istream& in, const std::string& fileName);
  int loadRelativeGOGFile(std::istream& in, const std::string& fileName);
  // Reads GOG text with the factory (null: the library's own) and appends what it
  // finds, also to a file that already holds objects. Writes no message of its own.
  int loadWithFac(std::istream& in, bool relative, const std::string& fileName, GOGFactory* factory);

  // Called by the reader at the end of every load: stores the block counts, marks the
  // display list stale and recomputes the extents.
  void finishLoad(int clean, int faulty);
  // The six extents from the objects: absolute latitudes wrapped and clamped to
  // [-90, 90], absolute longitudes wrapped into (-180, 180], relative ones raw.
  void recalculateBounds();
  // Appends the object; the file owns it from now on.
  void addGog(CPGOGObject* object);
  // Appends an annotation (also given to addGog) to the text list.
  void addText(CPGOGObject* object);

  // True when the first coordinate unit is a length unit.
  bool isRelativeGOGFile() const;
  double getMinDrawnX() const { return minDrawnX; }
  double getMaxDrawnX() const { return maxDrawnX; }
  // The longitude extent (the date-line rule of getMinMaxLongitudes_) of an absolute
  // file with valid bounds; otherwise the stored values.
  double getMinDrawnY() const;
  double getMaxDrawnY() const;
  // True when any extent still holds its reset value.
  bool hasNoValidBounds_() const;
  // True for an absolute file whose modulation range is set.
  bool shouldApplyModulation() const;
  // The longitude wrapped into the modulation range when it applies, else unchanged.
  double modulatePoint(double longitude) const;
  // low + (value - low) mod (high - low), the remainder taken non-negative.
  double modulatePoint_(double value, double low, double high) const;
  // The drawn longitude extent: the whole range (modulation range, else -180..180)
  // when the stored extent spans more than half of it, else the two wrapped values,
  // in order.
  void getMinMaxLongitudes_(double& minimum, double& maximum) const;
  // True when an object follows the platform's course.
  bool hasFollowCourse() const;
  // The line colour of the first object, or the word 0 without objects.
  OpenGLColor getCurrentColor() const;

  // Sets the longitude modulation range (degrees) of drawing; the pair
  // (-DBL_MAX, +DBL_MAX) unsets it.
  void setModulationRange(double minimum, double maximum);

  // The file font: its bitmap font from the font list, the description stored, and
  // the display list marked stale when the file holds annotations. Nothing at all
  // without a font list.
  void setFontName(const std::string& description);
  // Takes a borrowed font list (an owned one is deleted first) and hands it to every
  // annotation; fonts looked up in the old list are looked up again in the new one.
  void setFontList(FontGLFontList* list);

  // Writes the comment lines, then every object's blocks.
  void writeTo(std::ostream& out) const;
  // Draws the objects (a display list caches all but the annotations) and, with
  // drawTexts, the annotations. rebuild makes the display list anew.
  void drawGOG(bool rebuild, bool flat, bool drawTexts);

  // Members, in this order.
  std::string fileName;    // name given to the last load (messages)
  bool drawFlag = true;    // false: drawing does nothing
  int cleanBlocks = 0;     // blocks of the last load without a reported error
  int faultyBlocks = 0;    // blocks of the last load during which an error was reported
  std::uint64_t errorCount = 0;          // errors reported by the last load
  std::vector<std::string> firstErrors;  // the first of them: "Line 12: Unknown command: the line"
  bool loadStopped = false;              // the last load ended early: its stop query said so
  std::vector<std::string> comments;   // lines outside any block, as read
  unsigned int displayList = 0;        // owned GL display list; 0 none
  std::vector<CPGOGObject*> objects;   // owned, in the order the reader finished them
  std::vector<CPGOGObject*> texts;     // the annotations, also in objects
  bool displayListStale = false;
  FontGLFontList* fontList;
  bool ownsFontList = true;
  BitmapGLFont* bitmapFont = nullptr;  // of fontList, for fontName
  std::string fontName;
  double modulationMin;  // -DBL_MAX: unset
  double modulationMax;  // +DBL_MAX: unset
  UTILS::UnitType_t firstCoordUnits = UTILS::UNITS_DEGREES;
  UTILS::UnitType_t secondCoordUnits = UTILS::UNITS_DEGREES;
  UTILS::UnitType_t altitudeUnits = UTILS::UNITS_FEET;  // every load sets metres
  double minDrawnX;
  double maxDrawnX;
  double minDrawnY;
  double maxDrawnY;
  double minDrawnZ;
  double maxDrawnZ;

private:
  int load_(std::istream& in, bool relative, const std::string& name, GOGFactory* factory);
};

#endif
