// OpenGL drawing of GOG files and objects, in the geographic frame: x longitude (or
// the x offset of a relative file), y latitude (or y), z altitude in metres; "flat"
// puts everything on z = 0 for map views. Every GL and GLU call goes through the GL
// table (GLFunctions.h). Shapes are unit circles scaled to their semi-axes, the angle
// measured from north (+y) towards east (+x).

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <FTGL/ftgl.h>

#include "core/Angle.h"
#include "core/String.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/FontGLFonts.h"
#include "gog/GLFunctions.h"
#include "gog/Hemisphere.h"

namespace
{
constexpr double kFeetFactor = 0.30479999;
constexpr double kCircleStep = 0.03490658503988659;    // 2 degrees
constexpr double kCylinderStep = 0.16110731556870733;  // 2 pi / 39
constexpr int kCircleVertices = 180;
constexpr int kSweepVertices = 40;
// At most this many cells along each side of a box face.
constexpr std::size_t kMaxFaceCells = 512;

// Pushes the model-view matrix and applies the object's fixed orientation about its
// reference point.
void pushOrientation(const CPGOGObject& object, bool flat)
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PushMatrix();
  const double alt = flat ? 0.0 : object.refAlt + object.offsetAlt;
  if (flat)
    g.Scaled(1.0, 1.0, 0.0);
  g.Translated(object.refLon, object.refLat, alt);
  g.Rotated(object.offsetRoll, 0.0, 1.0, 0.0);
  g.Rotated(object.offsetPitch, 1.0, 0.0, 0.0);
  g.Rotated(object.offsetCourse, 0.0, 0.0, 1.0);
  g.Translated(-object.refLon, -object.refLat, -alt);
}

// Pushes the attributes of a shape and sets its colour, widths, stipple and polygon mode.
void pushShapeState(const CPGOGObject& object)
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PushAttrib(GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
  const OpenGLColor c = object.lineColor;
  g.Color4ub(c.red(), c.green(), c.blue(), c.alpha());
  g.LineWidth(static_cast<float>(object.lineWidth));
  g.PointSize(static_cast<float>(object.lineWidth));
  g.Enable(GL_LINE_STIPPLE);
  g.LineStipple(GOG::LINE_STIPPLE_FACTOR, GOG::lineStipplePattern(object.lineStyle));
  g.PolygonMode(GL_FRONT_AND_BACK, object.filled ? GL_FILL : GL_LINE);
}

void popState()
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PopAttrib();
  g.PopMatrix();
}

// Pushes the matrix of one record: translated to its centre and scaled so that the
// unit circle is the shape. verticalOffset (metres) is the tangent-plane height of
// the absolute scale's offset point.
void pushRecord(const CPGOGFile* file, const CPGOGObject& object, bool flat, double first, double second,
                double third, double semiMajor, double semiMinor, double verticalOffset)
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PushMatrix();
  const double z = flat ? 0.0 : third;
  const double modulated = file ? file->modulatePoint(second) : second;
  if (object.relative)
  {
    g.Translated(first, modulated, z);
    g.Scaled(semiMajor, semiMinor, 1.0);
    return;
  }
  g.Translated(modulated, first, z);
  double lat = 0.0, lon = 0.0, altFeet = 0.0;
  convertTanPlane2LLA(first, second, third * kFeetFactor, semiMajor, semiMinor, verticalOffset, lat, lon, altFeet);
  g.Scaled(std::fabs(second - lon), std::fabs(first - lat), 1.0);
}

void unitVertex(double angle)
{
  GOG::gl().Vertex3d(std::sin(angle), std::cos(angle), 0.0);
}

void drawCircle(bool filled)
{
  const GOG::GLFunctions& g = GOG::gl();
  g.Begin(filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
  for (int i = 0; i < kCircleVertices; ++i)
    unitVertex(i * kCircleStep);
  g.End();
}

// kSweepVertices vertices from start to end in equal steps, both ends included.
void sweepVertices(double start, double end)
{
  const double step = (end - start) / (kSweepVertices - 1);
  for (int i = 0; i < kSweepVertices; ++i)
    unitVertex(i == kSweepVertices - 1 ? end : start + i * step);
}

// Tessellator callbacks: through the GL table.
void GLAPIENTRY tessBegin(GLenum mode)
{
  GOG::gl().Begin(mode);
}

void GLAPIENTRY tessVertex(void* vertex)
{
  GOG::gl().Vertex3dv(static_cast<const double*>(vertex));
}

void GLAPIENTRY tessEnd()
{
  GOG::gl().End();
}

// New vertices where a polygon crosses itself; they live until the polygon is done.
void GLAPIENTRY tessCombine(GLdouble coords[3], void* [4], GLfloat [4], void** out, void* polygonData)
{
  auto* made = static_cast<std::deque<std::vector<double>>*>(polygonData);
  made->emplace_back(coords, coords + 3);
  *out = made->back().data();
}

void GLAPIENTRY tessError(GLenum)
{
}

struct Float3
{
  float v[3];
};

Float3 float3(double x, double y, double z)
{
  return Float3{{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}};
}

// Where the segment from `from` to `to` leaves the window [low, high] (span = high -
// low) when it crosses the seam: the edge it crosses, the opposite edge where it comes
// back, and the interpolated y and z there.
struct SeamCrossing
{
  double edge;
  double opposite;
  double y;
  double z;
};

SeamCrossing crossSeam(const CPGOGPoints::GlVertex& from, const CPGOGPoints::GlVertex& to, double low, double high)
{
  const double span = high - low;
  const bool decreasing = to.x < from.x;
  const double unwrapped = to.x + (decreasing ? span : -span);
  const double edge = decreasing ? high : low;
  double t = (unwrapped != from.x) ? (edge - from.x) / (unwrapped - from.x) : 0.0;
  t = std::min(1.0, std::max(0.0, t));
  return SeamCrossing{edge, decreasing ? low : high, from.y + t * (to.y - from.y), from.z + t * (to.z - from.z)};
}
}

// ---------------------------------------------------------------------------
// Box transforms

void DrawPt::operator()(std::pair<const CPGOGPointData*, double*> point)
{
  point.second[0] = point.first->second;
  point.second[1] = point.first->first;
  point.second[2] = flat_ ? 0.0 : point.first->third;
}

void DrawFromTran::operator()(const CPGOGPointData& point) const
{
  double vertex[3] = {0.0, 0.0, 0.0};
  transform_(std::make_pair(&point, vertex));
  GOG::gl().Vertex3dv(vertex);
}

// ---------------------------------------------------------------------------
// The file

void CPGOGFile::drawGOG(bool rebuild, bool flat, bool drawTexts)
{
  if (!drawFlag)
    return;
  if (!bitmapFont)
    setFontName(fontName);
  const GOG::GLFunctions& g = GOG::gl();

  bool build = true;
  if (rebuild || displayListStale)
  {
    if (displayList != 0)
      g.DeleteLists(displayList, 1);
    displayList = 0;
    displayListStale = false;
  }
  else if (displayList != 0)
  {
    g.CallList(displayList);
    build = false;
  }
  if (build)
  {
    displayList = g.GenLists(1);
    g.NewList(displayList, GL_COMPILE_AND_EXECUTE);
    for (const CPGOGObject* object : objects)
    {
      if (object->kind != GOG::KIND_ANNOTATION)
        object->draw(this, flat);
    }
    g.EndList();
  }
  if (drawTexts)
  {
    for (const CPGOGObject* text : texts)
      text->draw(this, flat);
  }
}

// ---------------------------------------------------------------------------
// Kinds

void CPGOGText::draw(const CPGOGFile* drawingFile, bool flat) const
{
  const CPGOGFile* owner = drawingFile ? drawingFile : file;
  if (!owner || !owner->bitmapFont)
    return;
  const GOG::GLFunctions& g = GOG::gl();
  pushOrientation(*this, flat);
  g.PushAttrib(GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
  g.Color4ub(lineColor.red(), lineColor.green(), lineColor.blue(), lineColor.alpha());
  g.LineWidth(static_cast<float>(lineWidth));
  g.PointSize(static_cast<float>(lineWidth));
  g.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const double z = flat ? 0.0 : position[2];
  if (relative)
    g.Translated(position[0], owner->modulatePoint(position[1]), z);
  else
    g.Translated(owner->modulatePoint(position[1]), position[0], z);
  g.RasterPos2i(0, 0);
  // FTGL reads the text as UTF-8 and fails on bytes that are not (an older file's
  // Latin-1 or Windows-1252 text): it gets the text made valid, the object keeps it
  // as read (and writes it back so).
  if (FTBitmapFont* font = owner->bitmapFont->ftglFont())
    font->Render(korvCore::drawableUtf8(name).c_str());
  popState();
}

void CPGOGCircle::draw(const CPGOGFile* file, bool flat) const
{
  pushOrientation(*this, flat);
  pushShapeState(*this);
  for (const CPGOGCircleData& r : records)
  {
    pushRecord(file, *this, flat, r.first, r.second, r.third, r.semiMajor, r.semiMinor, 0.0);
    drawCircle(filled);
    GOG::gl().PopMatrix();
  }
  popState();
}

void CPGOGArc::draw(const CPGOGFile* file, bool flat) const
{
  const GOG::GLFunctions& g = GOG::gl();
  pushOrientation(*this, flat);
  pushShapeState(*this);
  for (const CPGOGArcData& r : records)
  {
    pushRecord(file, *this, flat, r.first, r.second, r.third, r.semiMajor, r.semiMinor, 0.0);
    g.Begin(filled ? GL_TRIANGLE_FAN : GL_LINE_STRIP);
    if (filled)
      g.Vertex3d(0.0, 0.0, 0.0);
    sweepVertices(r.startAngle, r.endAngle);
    g.End();
    g.PopMatrix();
  }
  popState();
}

void CPGOGCylinder::draw(const CPGOGFile* file, bool flat) const
{
  const GOG::GLFunctions& g = GOG::gl();
  pushOrientation(*this, flat);
  pushShapeState(*this);
  for (const CPGOGCylData& r : records)
  {
    pushRecord(file, *this, flat, r.first, r.second, r.third, r.semiMajor, r.semiMinor,
               0.5 * r.halfHeight * kFeetFactor);
    // Only the base is drawn: a whole circle, or the sector from the centre.
    g.Begin(filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
    if (korvCore::areAnglesEqual(r.startAngle, r.endAngle, 1e-6))
    {
      for (int i = 0; i < kSweepVertices; ++i)
        unitVertex(r.startAngle + i * kCylinderStep);
    }
    else
    {
      g.Vertex3d(0.0, 0.0, 0.0);
      sweepVertices(r.startAngle, r.endAngle);
      g.Vertex3d(0.0, 0.0, 0.0);
    }
    g.End();
    g.PopMatrix();
  }
  popState();
}

void CPGOGEllipsoid::draw(const CPGOGFile* file, bool flat) const
{
  if (flat)
    drawFlat(file);
  else
    drawSpheres();
}

void CPGOGEllipsoid::drawFlat(const CPGOGFile* file) const
{
  pushOrientation(*this, true);
  pushShapeState(*this);
  for (const CPGOG3DData& r : records)
  {
    pushRecord(file, *this, true, r.first, r.second, r.third, r.axis1, r.axis2, 0.5 * r.axis3 * kFeetFactor);
    drawCircle(filled);
    GOG::gl().PopMatrix();
  }
  popState();
}

void CPGOGEllipsoid::drawSpheres() const
{
  // Each body at its centre, with the object's orientation and line colour, in a
  // matrix of its own. An absolute body's metres become degrees of longitude and
  // latitude at its centre, as the flat shapes are scaled.
  const GOG::GLFunctions& g = GOG::gl();
  pushOrientation(*this, false);
  pushShapeState(*this);
  for (const std::unique_ptr<Sphere>& body : spheres)
  {
    g.PushMatrix();
    const Hemisphere& mesh = *body->hemisphere;
    if (relative)
    {
      g.Translated(body->center[0], body->center[1], body->center[2]);
    }
    else
    {
      const double lat = body->center[0];
      const double lon = body->center[1];
      g.Translated(lon, lat, body->center[2]);
      double offLat = 0.0, offLon = 0.0, altFeet = 0.0;
      convertTanPlane2LLA(lat, lon, body->center[2] * kFeetFactor, mesh.axis1(), mesh.axis2(), 0.0, offLat, offLon,
                          altFeet);
      const double scaleX = mesh.axis1() != 0.0 ? std::fabs(lon - offLon) / mesh.axis1() : 1.0;
      const double scaleY = mesh.axis2() != 0.0 ? std::fabs(lat - offLat) / mesh.axis2() : 1.0;
      g.Scaled(scaleX, scaleY, 1.0);
    }
    body->draw();
    g.PopMatrix();
  }
  popState();
}

void CPGOGEllipsoid::Sphere::draw() const
{
  if (hemisphere)
    hemisphere->draw();
}

void LatLonAltBox::draw(const CPGOGFile*, bool flat) const
{
  DrawPt transform(flat);
  drawInternal(flat, transform);
}

void LatLonAltBox::drawInternal(bool flat, GOGVertexTransform& transform) const
{
  if (!internals)
    return;
  const GOG::GLFunctions& g = GOG::gl();
  if (filled)
  {
    g.Color4ub(fillColor.red(), fillColor.green(), fillColor.blue(), fillColor.alpha());
    internals->draw(flat, false, transform);
  }
  if (outline)
  {
    g.Color4ub(lineColor.red(), lineColor.green(), lineColor.blue(), lineColor.alpha());
    internals->draw(flat, true, transform);
  }
}

namespace
{
// Every k-th value of the edge and its last one, so that at most kMaxFaceCells
// values remain (the faces' cells; edges keep every point).
std::vector<double> faceSamples(const std::vector<CPGOGPointData>& edge, double CPGOGPointData::*member)
{
  std::vector<double> values;
  const std::size_t n = edge.size();
  if (n == 0)
    return values;
  std::size_t step = 1;
  if (n > kMaxFaceCells)
    step = (n - 1 + (kMaxFaceCells - 3)) / (kMaxFaceCells - 2);
  values.reserve(std::min(n, kMaxFaceCells));
  for (std::size_t i = 0; i < n; i += step)
    values.push_back(edge[i].*member);
  if ((n - 1) % step != 0)
    values.push_back(edge[n - 1].*member);
  return values;
}

// A horizontal face as one quad strip per latitude band.
void drawFace(const DrawFromTran& emit, const std::vector<double>& lats, const std::vector<double>& lons,
              double altitude)
{
  const GOG::GLFunctions& g = GOG::gl();
  for (std::size_t band = 0; band + 1 < lats.size(); ++band)
  {
    g.Begin(GL_QUAD_STRIP);
    for (double lon : lons)
    {
      emit(CPGOGPointData{lats[band], lon, altitude});
      emit(CPGOGPointData{lats[band + 1], lon, altitude});
    }
    g.End();
  }
}

// A wall from the lower to the upper altitude along the points (latitude, longitude).
void drawWall(const DrawFromTran& emit, const std::vector<std::pair<double, double>>& points, double lower,
              double upper)
{
  const GOG::GLFunctions& g = GOG::gl();
  g.Begin(GL_QUAD_STRIP);
  for (const auto& p : points)
  {
    emit(CPGOGPointData{p.first, p.second, lower});
    emit(CPGOGPointData{p.first, p.second, upper});
  }
  g.End();
}
}

void InternalsLL::draw(bool flat, bool edges, GOGVertexTransform& transform) const
{
  const GOG::GLFunctions& g = GOG::gl();
  const DrawFromTran emit(transform);
  for (const Visuals& box : visuals)
  {
    // A box without extent in latitude or longitude has no edge points: nothing.
    if (box.north == box.south || box.east == box.west || box.westEdge.empty() || box.northEdge.empty())
      continue;
    if (!edges)
    {
      std::vector<double> lats = faceSamples(box.westEdge, &CPGOGPointData::first);
      lats.push_back(box.north);
      std::vector<double> lons = faceSamples(box.northEdge, &CPGOGPointData::second);
      lons.push_back(box.east);
      drawFace(emit, lats, lons, box.upper);
      if (flat)
        continue;
      drawFace(emit, lats, lons, box.lower);
      std::vector<std::pair<double, double>> west, east, north, south;
      for (double lat : lats)
      {
        west.emplace_back(lat, box.west);
        east.emplace_back(lat, box.east);
      }
      for (double lon : lons)
      {
        north.emplace_back(box.north, lon);
        south.emplace_back(box.south, lon);
      }
      drawWall(emit, west, box.lower, box.upper);
      drawWall(emit, east, box.lower, box.upper);
      drawWall(emit, north, box.lower, box.upper);
      drawWall(emit, south, box.lower, box.upper);
      continue;
    }

    // Edges: a ring at each altitude, then the four vertical corners.
    for (double altitude : {box.lower, box.upper})
    {
      g.Begin(GL_LINE_STRIP);
      for (const CPGOGPointData& p : box.westEdge)
        emit(CPGOGPointData{p.first, box.west, altitude});
      for (const CPGOGPointData& p : box.northEdge)
        emit(CPGOGPointData{box.north, p.second, altitude});
      emit(CPGOGPointData{box.north, box.east, altitude});
      for (auto p = box.westEdge.rbegin(); p != box.westEdge.rend(); ++p)
        emit(CPGOGPointData{p->first, box.east, altitude});
      for (auto p = box.northEdge.rbegin(); p != box.northEdge.rend(); ++p)
        emit(CPGOGPointData{box.south, p->second, altitude});
      g.End();
    }
    g.Begin(GL_LINES);
    const double corners[4][2] = {
        {box.north, box.west}, {box.south, box.west}, {box.north, box.east}, {box.south, box.east}};
    for (const auto& corner : corners)
    {
      emit(CPGOGPointData{corner[0], corner[1], box.lower});
      emit(CPGOGPointData{corner[0], corner[1], box.upper});
    }
    g.End();
  }
}

// ---------------------------------------------------------------------------
// Point lists

void CPGOGPoints::rotate_(bool flat) const
{
  pushOrientation(*this, flat);
}

void CPGOGPoints::applyLineProperties_(const CPGOGFile*) const
{
  const GOG::GLFunctions& g = GOG::gl();
  g.Color4ub(lineColor.red(), lineColor.green(), lineColor.blue(), lineColor.alpha());
  g.LineWidth(static_cast<float>(lineWidth));
  g.PointSize(static_cast<float>(pointSize));
  g.Enable(GL_LINE_STIPPLE);
  g.LineStipple(GOG::LINE_STIPPLE_FACTOR, GOG::lineStipplePattern(lineStyle));
}

void CPGOGPoints::prepareGeometry_(const CPGOGFile* file, bool flat, std::vector<GlVertex>& vertices) const
{
  vertices.clear();
  if (!pointArray || valueCount % 3 != 0)
    return;
  vertices.reserve(pointCount);
  for (unsigned int i = 0; i < pointCount; ++i)
  {
    const double* p = pointArray + 3 * i;
    const double z = flat ? 0.0 : p[2];
    if (relative)
      vertices.push_back(GlVertex{static_cast<float>(p[0]), static_cast<float>(file ? file->modulatePoint(p[1]) : p[1]),
                                  static_cast<float>(z)});
    else
      vertices.push_back(GlVertex{static_cast<float>(file ? file->modulatePoint(p[1]) : p[1]),
                                  static_cast<float>(p[0]), static_cast<float>(z)});
  }
}

void CPGOGPoints::drawGeometry_(const std::vector<GlVertex>& vertices, unsigned int primitive) const
{
  if (vertices.empty())
    return;
  const GOG::GLFunctions& g = GOG::gl();
  g.Begin(primitive);
  for (const GlVertex& v : vertices)
    g.Vertex3fv(&v.x);
  g.End();
}

void CPGOGPoints::drawGeographicLine_(const std::vector<GlVertex>& vertices, double low, double high) const
{
  if (vertices.empty())
    return;
  const GOG::GLFunctions& g = GOG::gl();
  const double span = high - low;
  const bool wholeWorld = std::fabs(span - 360.0) < 1e-6;
  g.Begin(GL_LINE_STRIP);
  g.Vertex3fv(&vertices[0].x);
  for (std::size_t i = 1; i < vertices.size(); ++i)
  {
    const GlVertex& from = vertices[i - 1];
    const GlVertex& to = vertices[i];
    if (std::fabs(static_cast<double>(to.x) - from.x) > 0.5 * span)
    {
      if (!wholeWorld)
      {
        const SeamCrossing seam = crossSeam(from, to, low, high);
        const Float3 out = float3(seam.edge, seam.y, seam.z);
        const Float3 in = float3(seam.opposite, seam.y, seam.z);
        g.Vertex3fv(out.v);
        g.End();
        g.Begin(GL_LINE_STRIP);
        g.Vertex3fv(in.v);
      }
      else
      {
        g.End();
        g.Begin(GL_LINE_STRIP);
      }
    }
    g.Vertex3fv(&to.x);
  }
  g.End();
}

void CPGOGPoints::drawGeographicLineSegs_(const std::vector<GlVertex>& vertices, double low, double high) const
{
  if (vertices.empty())
    return;
  const GOG::GLFunctions& g = GOG::gl();
  const double span = high - low;
  const bool wholeWorld = std::fabs(span - 360.0) < 1e-6;
  g.Begin(GL_LINES);
  for (std::size_t i = 0; i + 1 < vertices.size(); i += 2)
  {
    const GlVertex& from = vertices[i];
    const GlVertex& to = vertices[i + 1];
    if (std::fabs(static_cast<double>(to.x) - from.x) <= 0.5 * span)
    {
      g.Vertex3fv(&from.x);
      g.Vertex3fv(&to.x);
      continue;
    }
    if (wholeWorld)
    {
      // The crossing is not drawn: two segments of no length.
      g.Vertex3fv(&from.x);
      g.Vertex3fv(&from.x);
      g.Vertex3fv(&to.x);
      g.Vertex3fv(&to.x);
      continue;
    }
    const SeamCrossing seam = crossSeam(from, to, low, high);
    const Float3 out = float3(seam.edge, seam.y, seam.z);
    const Float3 in = float3(seam.opposite, seam.y, seam.z);
    g.Vertex3fv(&from.x);
    g.Vertex3fv(out.v);
    g.Vertex3fv(in.v);
    g.Vertex3fv(&to.x);
  }
  g.End();
}

void CPGOGPoints::drawPolygon_(const CPGOGFile* file, bool flat) const
{
  if (!pointArray || pointCount == 0)
    return;
  const GOG::GLFunctions& g = GOG::gl();
  GLUtesselator* tess = g.NewTess();
  if (!tess)
    return;
  g.TessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void (*)()>(&tessBegin));
  g.TessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void (*)()>(&tessVertex));
  g.TessCallback(tess, GLU_TESS_END, reinterpret_cast<void (*)()>(&tessEnd));
  g.TessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&tessCombine));
  g.TessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<void (*)()>(&tessError));
  if (!filled)
    g.TessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_TRUE);

  // The vertices and any made where the outline crosses itself stay in place until
  // the polygon is done.
  std::vector<double> copies(3 * static_cast<std::size_t>(pointCount));
  std::deque<std::vector<double>> made;
  g.TessBeginPolygon(tess, &made);
  g.TessBeginContour(tess);
  for (unsigned int i = 0; i < pointCount; ++i)
  {
    const double* p = pointArray + 3 * i;
    double* v = &copies[3 * static_cast<std::size_t>(i)];
    if (relative)
    {
      v[0] = p[0];
      v[1] = file ? file->modulatePoint(p[1]) : p[1];
    }
    else
    {
      v[0] = p[1];  // polygon longitudes are not wrapped into the modulation range
      v[1] = p[0];
    }
    v[2] = flat ? 0.0 : p[2];
    g.TessVertex(tess, v, v);
  }
  g.TessEndContour(tess);
  g.TessEndPolygon(tess);
  g.DeleteTess(tess);
}

void CPGOGPoints::draw(const CPGOGFile* file, bool flat) const
{
  const GOG::GLFunctions& g = GOG::gl();
  rotate_(flat);
  g.PushAttrib(GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
  applyLineProperties_(file);
  if (kind == GOG::KIND_POLYGON)
  {
    drawPolygon_(file, flat);
  }
  else
  {
    std::vector<GlVertex> vertices;
    prepareGeometry_(file, flat, vertices);
    double low = -180.0;
    double high = 180.0;
    if (file && file->modulationMin != -DBL_MAX && file->modulationMax != DBL_MAX)
    {
      low = file->modulationMin;
      high = file->modulationMax;
    }
    if (kind == GOG::KIND_POINTS)
      drawGeometry_(vertices, GL_POINTS);
    else if (kind == GOG::KIND_LINE)
    {
      if (relative)
        drawGeometry_(vertices, GL_LINE_STRIP);
      else
        drawGeographicLine_(vertices, low, high);
    }
    else if (kind == GOG::KIND_LINESEGS)
    {
      if (relative)
        drawGeometry_(vertices, GL_LINES);
      else
        drawGeographicLineSegs_(vertices, low, high);
    }
  }
  popState();
}
