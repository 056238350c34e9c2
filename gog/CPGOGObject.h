#ifndef KORV_GOG_CPGOGOBJECT_H
#define KORV_GOG_CPGOGOBJECT_H

// The in-memory model of GOG overlay shapes: the abstract CPGOGObject and its kinds
// (annotations, circles and ellipses, arcs, ellipsoids, cylinders, cones and
// latitude/longitude/altitude boxes; point lists are in CPGOGPoints.h), their
// geometry records and the shared colour table.
//
// An object lives in one of two coordinate worlds, chosen by its file:
// - absolute: positions are geodetic latitude and longitude (degrees) and an
//   altitude; sizes are metres on the tangent plane at each centre;
// - relative: positions are x (east), y (north), z (up) in metres from the file's
//   origin; nothing is converted.
// "First, second, third coordinate" below means latitude, longitude, altitude in an
// absolute object and x, y, z in a relative one. After a load every altitude, x, y,
// z and size is in metres; arc and cylinder angles are radians, clockwise from north.
//
// The class layout and the order of the virtual operations are a contract with the
// overlay editor, which makes these objects through its own factory: keep them.
// Objects are not copyable; the file that holds them owns them.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gog/OpenGLColor.h"

class BitmapGLFont;
class CPGOGFile;
class FontGLFontList;
class Hemisphere;

namespace GOG
{
// Kind codes, fixed by an object's class and constructor.
enum ObjectKind : int
{
  KIND_POINTS = 1,
  KIND_LINE = 2,
  KIND_LINESEGS = 3,
  KIND_POLYGON = 4,
  KIND_ANNOTATION = 5,
  KIND_CIRCLE = 6,  // circle or ellipse
  KIND_ARC = 7,
  KIND_ELLIPSOID = 8,  // ellipsoid, sphere or hemisphere
  KIND_CYLINDER = 9,
  KIND_LATLONALTBOX = 10,
  KIND_CONE = 11
};

// The four point-list kinds (their values are the kind codes).
enum PointType : int
{
  POINT_TYPE_POINTS = 1,
  POINT_TYPE_LINE = 2,
  POINT_TYPE_LINESEGS = 3,
  POINT_TYPE_POLYGON = 4
};

enum LineStyle : int
{
  LINE_STYLE_SOLID = 0,
  LINE_STYLE_DASHED = 1,
  LINE_STYLE_DOTTED = 2
};

// A line of a style is drawn with this OpenGL line stipple: each bit of the pattern
// stands for LINE_STIPPLE_FACTOR pixels; a solid line (or a style not known) has every
// bit set.
constexpr int LINE_STIPPLE_FACTOR = 4;
std::uint16_t lineStipplePattern(int lineStyle);

// Bits of an object's follow flags: which attitude of the host platform it follows.
enum FollowFlag : int
{
  FOLLOW_COURSE = 1,
  FOLLOW_PITCH = 2,
  FOLLOW_ROLL = 4
};
}

// The numbered GOG colours: entry n (1 to 7) is what GOG text calls "color" n:
// cyan, red, green, blue, yellow, orange, white, all opaque. Entry 0 is unused
// (transparent black). Entry 2, opaque red, is every object's default line and fill
// colour.
extern const OpenGLColor cpGogDefaultColor[8];

// The font list new objects attach to; null unless a program sets it.
extern FontGLFontList* gFontList;

// The geodetic position of a tangent-plane offset: reference latitude and longitude
// (degrees) and altitude (metres), offsets x east, y north, z up (metres) in the
// X-East tangent plane of the reference. Fills latitude and longitude in degrees and
// the altitude in FEET (metres x 3.28084).
void convertTanPlane2LLA(const double& refLat, const double& refLon, const double& refAlt, const double& x,
                         const double& y, const double& z, double& lat, double& lon, double& altFeet);

// A call interface of one argument; the slots are the two destructors, then the call.
template <class Arg, class Result>
class unary_fun
{
public:
  virtual ~unary_fun() = default;
  virtual Result operator()(Arg arg) = 0;
};

// One point: first, second, third coordinate.
struct CPGOGPointData
{
  double first;
  double second;
  double third;
};

// Transform of a box point into a GL vertex (reads the point, writes three doubles).
using GOGVertexTransform = unary_fun<std::pair<const CPGOGPointData*, double*>, void>;

// The transform of boxes: x longitude, y latitude, z altitude (0 when flat).
class DrawPt : public GOGVertexTransform
{
public:
  explicit DrawPt(bool flat) : flat_(flat) {}
  void operator()(std::pair<const CPGOGPointData*, double*> point) override;

private:
  bool flat_;
};

// Sends points through a transform to glVertex3dv.
class DrawFromTran
{
public:
  explicit DrawFromTran(GOGVertexTransform& transform) : transform_(transform) {}
  void operator()(const CPGOGPointData& point) const;

private:
  GOGVertexTransform& transform_;
};

// One circle or ellipse. Sizes in metres; absolute circles carry inner radius 0.
struct CPGOGCircleData
{
  double first;
  double second;
  double third;
  double semiMajor;
  double semiMinor;
  double innerRadius;
};

// One arc: angles in radians, clockwise from north.
struct CPGOGArcData
{
  double first;
  double second;
  double third;
  double startAngle;
  double endAngle;
  double semiMajor;
  double semiMinor;
  double innerRadius;
};

// One ellipsoid, sphere or hemisphere: the horizontal semi-axes and the vertical one.
struct CPGOG3DData
{
  double first;
  double second;
  double third;
  double axis1;
  double axis2;
  double axis3;
  bool sphere;     // declared a sphere
  bool wholeBody;  // false for a hemisphere
};

// One cylinder or cone: angles in radians, half the height in metres.
struct CPGOGCylData
{
  double first;
  double second;
  double third;
  double startAngle;
  double endAngle;
  double semiMajor;
  double semiMinor;
  double innerRadius;
  double halfHeight;
};

class CPGOGObject
{
public:
  // Every field at its default, attached to gFontList.
  explicit CPGOGObject(int kind);
  CPGOGObject(const CPGOGObject&) = delete;
  CPGOGObject& operator=(const CPGOGObject&) = delete;

  // Slot 0: writes the attribute lines of a block; returns the stream.
  virtual std::ostream& writePrefs(std::ostream& out) const;
  // Slots 1 and 2.
  virtual ~CPGOGObject();
  // Slot 3: attribute equality: kind, depth buffer, altitude mode, tessellate, great
  // circle, extrusion (a NaN height equals nothing), colours, line width, point size,
  // line style, filled, outline, follow flags, billboard and name. Geometry, position,
  // orientation, draw flag, priority, fonts, comments and extents are not compared.
  virtual bool operator==(const CPGOGObject& other) const;
  // Slot 4: writes the object's blocks as GOG text.
  virtual void writeTo(std::ostream& out) const = 0;
  // Slot 5: adds a point (first, second, third coordinate); the base does nothing.
  virtual void addPoint(double first, double second, double third, bool skipRepeated);
  // Slot 6: copies the extents (lowest and highest first, second and third
  // coordinate) into the pointers that are not null.
  virtual void getExtents(double* lowFirst, double* highFirst, double* lowSecond, double* highSecond,
                          double* lowThird, double* highThird) const;
  // Slot 7: draws the object with OpenGL; flat puts everything on z = 0.
  virtual void draw(const CPGOGFile* file, bool flat) const = 0;
  // Slot 8.
  virtual void setDraw(bool draw);
  // Slot 9.
  virtual void setName(std::string name);
  // Slot 10: called once, at the end of the object's block: the relative flag takes
  // the file's state; the reference point becomes (0, 0, 0) in a relative object,
  // else the given latitude, longitude (degrees) and altitude (metres).
  virtual void finishProcessing(bool relative, double lat, double lon, double alt);

  bool operator!=(const CPGOGObject& other) const { return !(*this == other); }

  // Stores the list (borrowed), nothing else.
  void setFontList(FontGLFontList* list);
  // Stores the description ("arialbd.ttf 8") and, with a font list attached, keeps
  // the list's bitmap font of it (which may be null).
  void setFontName(const std::string& description);
  // Decimals of written angles.
  void setAngleUnitsPrecision(unsigned int precision);

  // Fields, in this order.
  int kind;
  // Extents; each lowest starts at the largest finite double, each highest at its
  // negative, so that the first record sets them. Absolute longitudes lie in [0, 360)
  // for shapes and boxes, as stored for point lists.
  double minFirst;
  double maxFirst;
  double minSecond;
  double maxSecond;
  double minThird;
  double maxThird;
  // Fixed orientation (degrees) and height (metres) applied when following a platform.
  double offsetCourse = 0.0;
  double offsetPitch = 0.0;
  double offsetRoll = 0.0;
  double offsetAlt = 0.0;
  bool relative = false;  // finished as part of a relative file
  bool depthBuffer = true;
  bool relativeToGround = false;  // altitudes relative to (or clamped to) the terrain
  bool tessellate = false;
  bool greatCircle = false;  // lines follow great circles instead of rhumb lines
  bool extrude = false;
  bool extrudeHeightSet = false;
  double extrudeHeight = 0.0;  // metres
  bool drawFlag = true;        // cleared by "off"
  OpenGLColor lineColor;
  OpenGLColor fillColor;
  int lineWidth = 1;
  int pointSize = 1;
  int lineStyle = GOG::LINE_STYLE_SOLID;
  bool filled = false;
  bool outline = true;
  int followFlags = 0;  // GOG::FollowFlag bits
  bool billboard = false;
  std::string name;      // an annotation keeps its text here
  std::string priority;  // as written, never interpreted
  // Reference point: latitude, longitude (degrees), altitude (metres).
  double refLat = 22.1194392;
  double refLon = -159.9194988;
  double refAlt = 0.0;
  FontGLFontList* fontList = nullptr;  // borrowed
  BitmapGLFont* bitmapFont = nullptr;  // borrowed: the last font looked up
  std::string fontName = "arialbd.ttf 8";
  std::vector<std::string> comments;  // comment lines of the block, verbatim
  unsigned int anglePrecision = 2;
  // The units (UTILS::UnitType_t codes; 20 metres) the block's lengths and altitudes were
  // read in, and are written in: each value with the text that reads back as it there
  // (metres for a kind of value where one has none).
  int rangeUnits = 20;
  int altitudeUnits = 20;

protected:
  // Writes each comment line and a line end.
  void writeComments_(std::ostream& out) const;
};

// An annotation: its text is the object's name.
class CPGOGText : public CPGOGObject
{
public:
  // The name is the text, or "text" when it is empty.
  CPGOGText(const std::string& text, CPGOGFile* file);
  ~CPGOGText() override;

  void writeTo(std::ostream& out) const override;
  // Sets the position (the flag is ignored).
  void addPoint(double first, double second, double third, bool skipRepeated) override;
  void draw(const CPGOGFile* file, bool flat) const override;

  // Sets the position; both extents of each coordinate become its value.
  void setPosition(double first, double second, double third);

  double position[3] = {0.0, 0.0, 0.0};
  CPGOGFile* file;  // borrowed: the file the annotation belongs to
};

// Circles and ellipses.
class CPGOGCircle : public CPGOGObject
{
public:
  CPGOGCircle();
  ~CPGOGCircle() override;

  void writeTo(std::ostream& out) const override;
  void draw(const CPGOGFile* file, bool flat) const override;

  // Append one record and grow the extents; sizes in metres, centre as first,
  // second, third coordinate. An absolute circle keeps no inner radius.
  void addEllipseAbsolute(double semiMajor, double semiMinor, double lat, double lon, double alt);
  void addEllipseRelative(double semiMajor, double semiMinor, double x, double y, double z, double innerRadius);

  std::vector<CPGOGCircleData> records;
};

class CPGOGArc : public CPGOGObject
{
public:
  CPGOGArc();
  ~CPGOGArc() override;

  void writeTo(std::ostream& out) const override;
  void draw(const CPGOGFile* file, bool flat) const override;

  // Append one record (angles in degrees, stored in radians) and grow the extents.
  void addArcAbsolute(double startDegrees, double endDegrees, double semiMajor, double semiMinor, double first,
                      double second, double third, double innerRadius);
  void addArcRelative(double startDegrees, double endDegrees, double semiMajor, double semiMinor, double first,
                      double second, double third, double innerRadius);

  std::vector<CPGOGArcData> records;
};

// Ellipsoids, spheres and hemispheres.
class CPGOGEllipsoid : public CPGOGObject
{
public:
  // The drawable of one record: its centre, flags and mesh.
  class Sphere
  {
  public:
    explicit Sphere(const CPGOG3DData& record);
    ~Sphere();
    Sphere(const Sphere&) = delete;
    Sphere& operator=(const Sphere&) = delete;

    // Draws the mesh in the current GL frame.
    void draw() const;

    double center[3];
    bool sphere;
    bool wholeBody;
    std::unique_ptr<Hemisphere> hemisphere;  // from the three semi-axes and the whole-body flag
  };

  CPGOGEllipsoid();
  ~CPGOGEllipsoid() override;

  void writeTo(std::ostream& out) const override;
  void draw(const CPGOGFile* file, bool flat) const override;

  // Append one record and its sphere and grow the extents; semi-axes in metres.
  void addEllipsoidAbsolute(bool sphere, bool wholeBody, double axis1, double axis2, double axis3, double first,
                            double second, double third);
  void addEllipsoidRelative(bool sphere, bool wholeBody, double axis1, double axis2, double axis3, double first,
                            double second, double third);

  // Every record as a circle in the flat frame.
  void drawFlat(const CPGOGFile* file) const;
  // Every sphere's mesh at its centre.
  void drawSpheres() const;

  std::vector<CPGOG3DData> records;
  std::vector<std::unique_ptr<Sphere>> spheres;  // one per record, same order

private:
  void addSphere_(const CPGOG3DData& record);
};

class CPGOGCylinder : public CPGOGObject
{
public:
  CPGOGCylinder();
  ~CPGOGCylinder() override;

  void writeTo(std::ostream& out) const override;
  void draw(const CPGOGFile* file, bool flat) const override;

  // Append one record (angles already in radians) and grow the extents.
  void addCylinderAbsolute(const CPGOGCylData& record);
  void addCylinderRelative(const CPGOGCylData& record);

  std::vector<CPGOGCylData> records;
  std::string shapeKeyword = "cylinder";  // "cone" in a CPGOGCone
};

// A cylinder written and drawn as a cone.
class CPGOGCone : public CPGOGCylinder
{
public:
  CPGOGCone();
  ~CPGOGCone() override;
};

class LatLonAltBox : public CPGOGObject
{
public:
  // One box: north, south, east, west (degrees, or metres in a relative object) and
  // the lower and upper altitude (metres).
  struct Values
  {
    // Sorts each pair: north the larger of the first two, east the larger of the
    // next two, lower the smaller of the last two.
    Values(double north, double south, double east, double west, double lower, double upper);

    double north;
    double south;
    double east;
    double west;
    double lower;
    double upper;
  };

  // The boxes as processed when the object is finished (slots: the two destructors,
  // writeTo, draw).
  class Internals
  {
  public:
    virtual ~Internals();
    // One "latLonAltBox" line per box.
    virtual void writeTo(std::ostream& out) const = 0;
    // Faces (edges false) or edges (edges true) of every box, each vertex through the
    // transform.
    virtual void draw(bool flat, bool edges, GOGVertexTransform& transform) const = 0;
  };

  // Most points of one traced edge (the north and the west edge of each box are traced
  // for drawing): a longer edge is spaced more widely.
  static constexpr double MAX_EDGE_POINTS = 3600.0;
  // The step between the traced points of an edge of `span` (degrees, or metres).
  static double edgeStep(double span);
  // The points traced for a box's two edges (at most 2 * MAX_EDGE_POINTS + 2).
  static std::size_t edgePoints(const Values& box);

  explicit LatLonAltBox(bool relative);
  ~LatLonAltBox() override;

  void writeTo(std::ostream& out) const override;
  void draw(const CPGOGFile* file, bool flat) const override;
  // Builds the processed boxes; with no box it reports "Extruded polygon specified
  // with too few points" on standard error and keeps none.
  void finishProcessing(bool relative, double lat, double lon, double alt) override;
  // Slot 11: faces in the fill colour when filled, edges in the line colour when
  // outlined.
  virtual void drawInternal(bool flat, GOGVertexTransform& transform) const;
  // Slot 12: appends a copy.
  virtual void addBox(const Values& box);

  std::unique_ptr<Internals> internals;  // null until finished
  bool relativeBox;                      // the world given at construction
  std::vector<Values> boxes;
};

// The processed boxes of a LatLonAltBox: bounds and densified north and west edges.
class InternalsLL : public LatLonAltBox::Internals
{
public:
  // One box: its bounds, the west-edge points (west longitude, latitudes from south
  // upwards, below north) and the north-edge points (north latitude, longitudes from
  // west eastwards, below east), both at the lower altitude.
  struct Visuals
  {
    double north;
    double south;
    double east;
    double west;
    double lower;
    double upper;
    std::vector<CPGOGPointData> westEdge;
    std::vector<CPGOGPointData> northEdge;
  };

  ~InternalsLL() override;
  void writeTo(std::ostream& out) const override;
  void draw(bool flat, bool edges, GOGVertexTransform& transform) const override;

  std::vector<Visuals> visuals;
};

#endif
