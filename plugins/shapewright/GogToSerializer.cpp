#include "plugins/shapewright/GogToSerializer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "core/String.h"
#include "gog/GOGFileLoader.h"
#include "plugins/shapewright/KeptGog.h"
#include "plugins/shapewright/Serializer.h"
#include "pluginutils/LoadProgress.h"
#include "pluginutils/PUDrawPoint.h"

namespace OverlayEditor
{
namespace
{
constexpr double kDegToRad = 0.017453292519943295;

// An annotation read by the editor: recognised by its type.
class GogText : public CPGOGText
{
public:
  GogText(const std::string& text, CPGOGFile* file) : CPGOGText(text, file) {}
  ~GogText() override;
};

GogText::~GogText() = default;

// The library's own objects, except that a file starts at the reference point
// (0, 0, 0) and annotations are GogText.
class GogFactory : public GOGFactory
{
public:
  ~GogFactory() override;
  void getRefLLA(double* lla) override
  {
    lla[0] = 0.0;
    lla[1] = 0.0;
    lla[2] = 0.0;
  }
  korvCore::DatumConvert* getDatumConvert() override { return nullptr; }
  CPGOGPoints* makePoints(GOG::PointType kind, CPGOGFile* file) override { return base_.makePoints(kind, file); }
  CPGOGText* makeText(const std::string& text, CPGOGFile* file) override { return new GogText(text, file); }
  CPGOGCircle* makeCircle(CPGOGFile* file) override { return base_.makeCircle(file); }
  CPGOGArc* makeArc(CPGOGFile* file) override { return base_.makeArc(file); }
  CPGOGEllipsoid* makeEllipsoid(CPGOGFile* file) override { return base_.makeEllipsoid(file); }
  CPGOGCylinder* makeCylinder(CPGOGFile* file) override { return base_.makeCylinder(file); }
  CPGOGCone* makeCone(CPGOGFile* file) override { return base_.makeCone(file); }
  LatLonAltBox* makeBox(CPGOGFile* file) override { return base_.makeBox(file); }

private:
  GOGBaseFactory base_;
};

GogFactory::~GogFactory() = default;

// The reader's stop query for one load; the one it replaced (a load around this one)
// is put back after it.
class StopQueryScope
{
public:
  explicit StopQueryScope(GOGFileLoader::StopQuery query) : outer_(GOGFileLoader::setStopQuery(std::move(query))) {}
  ~StopQueryScope() { GOGFileLoader::setStopQuery(std::move(outer_)); }
  StopQueryScope(const StopQueryScope&) = delete;
  StopQueryScope& operator=(const StopQueryScope&) = delete;

private:
  GOGFileLoader::StopQuery outer_;
};

// The reader's line observer for one load, the one it replaced put back after it.
class LineObserverScope
{
public:
  explicit LineObserverScope(GOGFileLoader::LineObserver observer)
    : outer_(GOGFileLoader::setLineObserver(std::move(observer)))
  {
  }
  ~LineObserverScope() { GOGFileLoader::setLineObserver(std::move(outer_)); }
  LineObserverScope(const LineObserverScope&) = delete;
  LineObserverScope& operator=(const LineObserverScope&) = delete;

private:
  GOGFileLoader::LineObserver outer_;
};

// A line the reader acted on whose keyword may say what the editor's shapes do not hold.
struct TakenLine
{
  std::uint64_t number;
  std::string keyword;   // lower case
  std::string argument;  // the first, lower case
  std::string text;      // its tokens joined by blanks
};

// The lines of one block (and the file keywords read since the block before it, which
// apply to it; and the last "fontsize" before it, which holds until another), and the
// file's objects it made: from objectsBegin up to objectsEnd.
struct BlockLines
{
  std::size_t objectsBegin;
  std::size_t objectsEnd;
  std::vector<TakenLine> lines;
};

bool mayBeUnheld(const std::string& keyword)
{
  static const char* const kKeywords[] = {"points", "linesegs", "verticaldatum", "innerradius", "fontsize"};
  for (const char* word : kKeywords)
    if (keyword == word)
      return true;
  return false;
}

// Whether an annotation's font description ("arialbd.ttf 12") has a size the editor
// holds: none, or a whole number of an int (the editor's font size is one).
bool fontSizeHeld(const std::string& description)
{
  std::istringstream words(description);
  std::string name;
  double size = 0.0;
  if (!(words >> name) || !(words >> size))
    return true;
  return std::isfinite(size) && size == std::floor(size) && size >= INT_MIN && size <= INT_MAX;
}

// What of an object the editor holds, read from these lines, its shapes cannot hold:
// each such line told once (`told`: the lines told for the objects before).
void reportUnheld(const CPGOGObject& object, const std::vector<TakenLine>& lines, std::set<std::uint64_t>& told,
                  GogToSerializer::LeftOut& leftOut)
{
  bool innerRadius = false;
  if (const auto* arc = dynamic_cast<const CPGOGArc*>(&object))
    innerRadius = !arc->records.empty() && arc->records[0].innerRadius != 0.0;
  else if (const auto* circle = dynamic_cast<const CPGOGCircle*>(&object))
    innerRadius = !circle->records.empty() && circle->records[0].innerRadius != 0.0;
  else if (const auto* cylinder = dynamic_cast<const CPGOGCylinder*>(&object))
    innerRadius = !cylinder->records.empty() && cylinder->records[0].innerRadius != 0.0;
  const bool fontSize = object.kind == GOG::KIND_ANNOTATION && !fontSizeHeld(object.fontName);
  for (const TakenLine& line : lines)
  {
    bool unheld = false;
    if (line.keyword == "points")
      unheld = object.kind == GOG::KIND_POINTS;  // comes back as a line
    else if (line.keyword == "linesegs")
      unheld = object.kind == GOG::KIND_LINESEGS;  // comes back as one line through all points
    else if (line.keyword == "verticaldatum")
      // The editor converts no altitude: the text's altitudes would be saved as if of none.
      unheld = line.argument == "egm1984" || line.argument == "egm1996" || line.argument == "egm2008";
    else if (line.keyword == "innerradius")
      unheld = innerRadius;
    else if (line.keyword == "fontsize")
      unheld = fontSize;
    if (unheld && told.insert(line.number).second)
      leftOut.addUnheldLine(line.number, line.text);
  }
}

struct FilePoint
{
  double x;
  double y;
  double z;
  bool operator==(const FilePoint& o) const { return x == o.x && y == o.y && z == o.z; }
};

FilePoint pointOf(const CPGOGPoints& points, std::size_t i)
{
  return FilePoint{points.points[3 * i], points.points[3 * i + 1], points.points[3 * i + 2]};
}

// Four points that a rectangle of the corners P0 and P2 writes back exactly: P1 with
// P0's latitude (north) and P2's longitude (east), P3 the other way round, both at
// the mean altitude of P0 and P2. A polygon that merely has axis-parallel sides
// (collinear points, the other winding, other altitudes) stays a polygon: a
// rectangle would not give its points back.
bool isRectangle(const CPGOGPoints& points, bool relative)
{
  if (points.points.size() != 12)
    return false;
  const FilePoint p0 = pointOf(points, 0);
  const FilePoint p1 = pointOf(points, 1);
  const FilePoint p2 = pointOf(points, 2);
  const FilePoint p3 = pointOf(points, 3);
  const double altitude = (p0.z + p2.z) / 2.0;
  // Absolute files hold latitude first, relative files east first.
  const FilePoint a = relative ? FilePoint{p2.x, p0.y, altitude} : FilePoint{p0.x, p2.y, altitude};
  const FilePoint b = relative ? FilePoint{p0.x, p2.y, altitude} : FilePoint{p2.x, p0.y, altitude};
  return p1 == a && p3 == b;
}

Serializer::ShapeType shapeTypeOf(const CPGOGObject& object, bool relative)
{
  switch (object.kind)
  {
  case GOG::KIND_POINTS: return Serializer::SHAPE_POINTS;
  case GOG::KIND_LINE: return Serializer::SHAPE_LINE;
  case GOG::KIND_LINESEGS: return Serializer::SHAPE_LINE_SEGMENTS;
  case GOG::KIND_POLYGON:
  {
    const auto* points = dynamic_cast<const CPGOGPoints*>(&object);
    if (points == nullptr)
      return Serializer::SHAPE_NONE;
    return isRectangle(*points, relative) ? Serializer::SHAPE_RECTANGLE : Serializer::SHAPE_POLYGON;
  }
  case GOG::KIND_ANNOTATION:
    return dynamic_cast<const CPGOGText*>(&object) != nullptr ? Serializer::SHAPE_ANNOTATION : Serializer::SHAPE_NONE;
  case GOG::KIND_CIRCLE:
  {
    const auto* circle = dynamic_cast<const CPGOGCircle*>(&object);
    if (circle == nullptr)
      return Serializer::SHAPE_NONE;
    if (!circle->records.empty() && circle->records[0].semiMajor == circle->records[0].semiMinor)
      return Serializer::SHAPE_CIRCLE;
    return Serializer::SHAPE_ELLIPSE;
  }
  case GOG::KIND_ARC: return dynamic_cast<const CPGOGArc*>(&object) != nullptr ? Serializer::SHAPE_ARC : Serializer::SHAPE_NONE;
  case GOG::KIND_CYLINDER:
  case GOG::KIND_CONE:
    if (dynamic_cast<const CPGOGCylinder*>(&object) == nullptr)
      return Serializer::SHAPE_NONE;
    return object.kind == GOG::KIND_CONE ? Serializer::SHAPE_CONE : Serializer::SHAPE_CYLINDER;
  case GOG::KIND_ELLIPSOID:
  {
    const auto* ellipsoid = dynamic_cast<const CPGOGEllipsoid*>(&object);
    if (ellipsoid == nullptr || ellipsoid->records.empty())
      return Serializer::SHAPE_NONE;
    const CPGOG3DData& first = ellipsoid->records[0];
    if (first.sphere)
      return first.wholeBody ? Serializer::SHAPE_SPHERE : Serializer::SHAPE_HEMISPHERE;
    // What the reader makes of "ellipsoid" (whole) and "hemisphere" (not whole).
    return first.wholeBody ? Serializer::SHAPE_ELLIPSOID : Serializer::SHAPE_HEMISPHERE;
  }
  default: return Serializer::SHAPE_NONE;
  }
}

void reportLeftOut(const CPGOGObject& object, GogToSerializer::LeftOut& leftOut)
{
  if (object.kind == GOG::KIND_LATLONALTBOX)
    leftOut.add("lat/lon/alt box", "lat/lon/alt boxes");
  else if (object.kind == GOG::KIND_ELLIPSOID && dynamic_cast<const CPGOGEllipsoid*>(&object) != nullptr)
    leftOut.add("ellipsoid without size", "ellipsoids without size");
  else
    leftOut.add("object of unknown kind", "objects of unknown kind");
}

// The name the reader gives an object of the kind that its text does not name ("circles",
// "lines"): that of a new object of the kind, asked once. Empty for annotations, whose name
// is their text, and for kinds the editor does not hold.
const std::string& unnamedName(int kind)
{
  static const std::map<int, std::string> names = [] {
    GOGBaseFactory factory;
    std::map<int, std::string> made;
    const auto keep = [&made](CPGOGObject* object) {
      const std::unique_ptr<CPGOGObject> owned(object);
      made[owned->kind] = owned->name;
    };
    keep(factory.makePoints(GOG::POINT_TYPE_POINTS, nullptr));
    keep(factory.makePoints(GOG::POINT_TYPE_LINE, nullptr));
    keep(factory.makePoints(GOG::POINT_TYPE_LINESEGS, nullptr));
    keep(factory.makePoints(GOG::POINT_TYPE_POLYGON, nullptr));
    keep(factory.makeCircle(nullptr));
    keep(factory.makeArc(nullptr));
    keep(factory.makeEllipsoid(nullptr));
    keep(factory.makeCylinder(nullptr));
    keep(factory.makeCone(nullptr));
    return made;
  }();
  static const std::string none;
  const auto found = names.find(kind);
  return found != names.end() ? found->second : none;
}

korvCore::Vec3 scaled(double first, double second, double third, double scale)
{
  return korvCore::Vec3(first * scale, second * scale, third);
}
}

// ---------------------------------------------------------------------------
// LeftOut

void GogToSerializer::LeftOut::add(const std::string& kind, const std::string& kinds)
{
  for (Entry& entry : counts_)
  {
    if (entry.kind == kind)
    {
      ++entry.count;
      return;
    }
  }
  counts_.push_back(Entry{kind, kinds, 1});
}

int GogToSerializer::LeftOut::total() const
{
  int sum = 0;
  for (const Entry& entry : counts_)
    sum += entry.count;
  return sum;
}

std::vector<std::pair<std::string, int>> GogToSerializer::LeftOut::counts() const
{
  std::vector<std::pair<std::string, int>> out;
  for (const Entry& entry : counts_)
    out.emplace_back(entry.kind, entry.count);
  return out;
}

void GogToSerializer::LeftOut::setLineErrors(std::uint64_t count, std::vector<std::string> first)
{
  lineErrors_ = count;
  firstLineErrors_ = std::move(first);
}

void GogToSerializer::LeftOut::addUnheldLine(std::uint64_t line, const std::string& text)
{
  ++unheldLines_;
  if (firstUnheldLines_.size() < GOGFileLoader::ERRORS_KEPT)
    firstUnheldLines_.push_back(korvCore::quotedForMessage("Line " + std::to_string(line) + ": " + text));
}

std::string GogToSerializer::LeftOut::describe() const
{
  std::ostringstream text;
  for (std::size_t i = 0; i < counts_.size(); ++i)
  {
    if (i != 0)
      text << ", ";
    text << counts_[i].count << " " << (counts_[i].count == 1 ? counts_[i].kind : counts_[i].kinds);
  }
  return text.str();
}

// ---------------------------------------------------------------------------
// GogToSerializer

constexpr int GogToSerializer::STREAM_ERROR;
constexpr int GogToSerializer::STOPPED;
static_assert(GogToSerializer::STOPPED == GOGFileLoader::STOPPED, "a stopped reading is the reader's status");

GogToSerializer::GogToSerializer() = default;

GogToSerializer::~GogToSerializer() = default;

int GogToSerializer::load(Serializer& serializer, std::istream& stream, unsigned long platformId,
                          const std::string& fileName, LeftOut* leftOut, PluginUtils::LoadProgress* progress,
                          std::vector<std::string>* comments) const
{
  if (leftOut != nullptr)
    leftOut->clear();
  if (!stream)
    return STREAM_ERROR;
  CPGOGFile file(PluginUtils::DEFAULT_FONT);
  GogFactory factory;
  int status = 0;
  std::vector<BlockLines> blocks;
  {
    // The reader asks the progress how far it may go.
    std::optional<StopQueryScope> asking;
    if (progress != nullptr)
      asking.emplace([progress](const GOGFileLoader::Progress& at) { return !progress->keepReading(at.bytes); });
    // The lines that may say what the shapes do not hold, block by block.
    std::vector<TakenLine> pending;
    // The font size is the file's until another is read: the last one applies to every
    // annotation after it, in later blocks too.
    std::optional<TakenLine> fontSize;
    std::size_t objectsBefore = 0;  // the file's objects at the end of the block before
    std::string keyword;
    LineObserverScope watching([&](std::uint64_t line, const GOGFileLoader::Tokens& tokens) {
      if (tokens.empty())
        return;
      keyword = korvCore::lowerCase(tokens[0]);
      if (keyword == "end")
      {
        const std::size_t objects = file.objects.size();
        if (fontSize && objects > objectsBefore &&
            std::none_of(pending.begin(), pending.end(), [](const TakenLine& l) { return l.keyword == "fontsize"; }))
          pending.push_back(*fontSize);
        if (!pending.empty())
          blocks.push_back(BlockLines{objectsBefore, objects, std::move(pending)});
        pending.clear();
        objectsBefore = objects;
        return;
      }
      if (!mayBeUnheld(keyword))
        return;
      std::string text;
      for (const std::string& token : tokens)
        text += (text.empty() ? "" : " ") + token;
      pending.push_back(TakenLine{line, keyword, tokens.size() > 1 ? korvCore::lowerCase(tokens[1]) : std::string(),
                                  std::move(text)});
      if (keyword == "fontsize")
        fontSize = pending.back();
    });
    status = file.loadWithFac(stream, platformId != 0, fileName, &factory);
  }
  if (status != 0)
    return status;
  // A read error part of the way would give a part of the file as if it were all.
  if (stream.bad())
    return STREAM_ERROR;
  if (leftOut != nullptr)
  {
    leftOut->setLineErrors(file.errorCount, file.firstErrors);
    // Only comments: the editor holds none of them, and Save would leave an empty overlay.
    if (file.objects.empty() && !file.comments.empty())
      leftOut->setCommentsOnly(file.comments.size());
  }
  if (comments != nullptr)
    *comments = file.comments;
  std::size_t block = 0;
  std::set<std::uint64_t> told;
  for (std::size_t i = 0; i < file.objects.size(); ++i)
  {
    const CPGOGObject* object = file.objects[i];
    if (object == nullptr)
      continue;
    if (!serializeOneGog(serializer, *object, platformId))
    {
      if (leftOut != nullptr)
        reportLeftOut(*object, *leftOut);
      continue;
    }
    while (block < blocks.size() && blocks[block].objectsEnd <= i)
      ++block;
    if (leftOut != nullptr && block < blocks.size() && blocks[block].objectsBegin <= i)
      reportUnheld(*object, blocks[block].lines, told, *leftOut);
  }
  return 0;
}

bool GogToSerializer::serializeOneGog(Serializer& serializer, const CPGOGObject& object, unsigned long platformId) const
{
  const Serializer::ShapeType type = shapeTypeOf(object, platformId != 0);
  if (type == Serializer::SHAPE_NONE)
    return false;

  serializer.beginShape(type, platformId);
  // An object the text does not name keeps the shape's own name (the editor numbers it).
  const std::string& unnamed = unnamedName(object.kind);
  serializer.setItemName(!unnamed.empty() && object.name == unnamed ? std::string() : object.name);
  serializer.setLineColor(object.lineColor.red(), object.lineColor.green(), object.lineColor.blue(),
                          object.lineColor.alpha());
  serializer.setLineWidth(object.lineWidth);

  const double s = platformId != 0 ? 1.0 : kDegToRad;
  switch (type)
  {
  case Serializer::SHAPE_POINTS:
  case Serializer::SHAPE_LINE:
  case Serializer::SHAPE_LINE_SEGMENTS:
  case Serializer::SHAPE_POLYGON:
  {
    const auto& points = static_cast<const CPGOGPoints&>(object);
    for (std::size_t i = 0; i + 2 < points.points.size(); i += 3)
      serializer.addPoint(scaled(points.points[i], points.points[i + 1], points.points[i + 2], s));
    break;
  }
  case Serializer::SHAPE_RECTANGLE:
  {
    const auto& points = static_cast<const CPGOGPoints&>(object);
    serializer.addCorner(scaled(points.points[0], points.points[1], points.points[2], s));
    serializer.addCorner(scaled(points.points[6], points.points[7], points.points[8], s));
    break;
  }
  case Serializer::SHAPE_CIRCLE:
  case Serializer::SHAPE_ELLIPSE:
    for (const CPGOGCircleData& r : static_cast<const CPGOGCircle&>(object).records)
    {
      serializer.addPoint(scaled(r.first, r.second, r.third, s));
      serializer.setMajorRadius(r.semiMajor);
      serializer.setMinorRadius(r.semiMinor);
    }
    break;
  case Serializer::SHAPE_ARC:
    for (const CPGOGArcData& r : static_cast<const CPGOGArc&>(object).records)
    {
      serializer.addPoint(scaled(r.first, r.second, r.third, s));
      serializer.setMajorRadius(r.semiMajor);
      serializer.setMinorRadius(r.semiMinor);
      // The reader wraps a start written below 0 (an arc across north) into [0, 2 pi):
      // the clockwise sweep from start to end is kept by starting one turn earlier.
      const double turn = 6.283185307179586;
      serializer.setStartEndAngles(r.startAngle > r.endAngle ? r.startAngle - turn : r.startAngle, r.endAngle);
    }
    break;
  case Serializer::SHAPE_CYLINDER:
  case Serializer::SHAPE_CONE:
    for (const CPGOGCylData& r : static_cast<const CPGOGCylinder&>(object).records)
    {
      serializer.addPoint(scaled(r.first, r.second, r.third, s));
      serializer.setMajorRadius(r.semiMajor);
      serializer.setMinorRadius(r.semiMinor);
      serializer.setStartEndAngles(r.startAngle, r.endAngle);
      serializer.setHeight(2.0 * r.halfHeight);
    }
    break;
  case Serializer::SHAPE_ANNOTATION:
  {
    const auto& text = static_cast<const CPGOGText&>(object);
    serializer.addPoint(scaled(text.position[0], text.position[1], text.position[2], s));
    serializer.setFontName(text.fontName);
    break;
  }
  case Serializer::SHAPE_SPHERE:
  case Serializer::SHAPE_HEMISPHERE:
  case Serializer::SHAPE_ELLIPSOID:
    for (const CPGOG3DData& r : static_cast<const CPGOGEllipsoid&>(object).records)
    {
      serializer.addPoint(scaled(r.first, r.second, r.third, s));
      serializer.setMajorRadius(r.axis1);
      serializer.setMinorRadius(r.axis2);
      // An ellipsoid's third semi-axis is half its height; spheres and hemispheres
      // take their size from the radii.
      if (!r.sphere && r.wholeBody)
        serializer.setHeight(2.0 * r.axis3);
    }
    break;
  default: break;
  }

  // Lines pass their fill colour and filled flag too: a free-draw stroke keeps the fill
  // colour it was written with, a filled line stays one.
  serializer.setFilled(object.filled);
  serializer.setFillColor(object.fillColor.red(), object.fillColor.green(), object.fillColor.blue(),
                          object.fillColor.alpha());
  serializer.setVisible(object.drawFlag);
  serializer.setKept(std::make_shared<const KeptGog>(object));
  serializer.endShape();
  return true;
}
}
