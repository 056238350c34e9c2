/*
 * Stands in for OpenGL and GLU in tests by supplying a function table whose entries note their
 * calls instead of drawing. The entries are lambdas without captures, so they reach the recorder
 * through the file-wide pointer current, which the constructor sets and the destructor clears.
 * Most entries append a name and arguments to the call list; vertices go to a counter and to the
 * open primitive instead. Tests then query the recorder by call name, and clear starts a new
 * recording without reinstalling the table.
 */
#include "gog/tests/GLRecorder.h"

#include <utility>

namespace gogTest
{
namespace
{
// Null while no recorder is alive; the table's functions then record nothing. Use one recorder at
// a time, since a later one takes over this pointer and nulls it when destroyed.
GLRecorder* current = nullptr;

void rec(const char* name, std::vector<double> args = {})
{
  if (current)
    current->record(name, std::move(args));
}

// Fake GLU objects: distinct addresses, owned by the recorder's functions.
struct FakeQuadric
{
  int unused = 0;
};
struct FakeTess
{
  int unused = 0;
};

// Starts at 1 because OpenGL's glGenLists returns 0 for failure. It is not reset by clear or by a
// new recorder, so list numbers do not repeat between them.
unsigned int nextList = 1;

GOG::GLFunctions recordingTable()
{
  GOG::GLFunctions t{};
  t.Begin = [](unsigned int mode) {
    if (current)
      current->begin(mode);
    rec("Begin", {double(mode)});
  };
  t.End = [] {
    if (current)
      current->end();
    rec("End");
  };
  // The vertex entries skip rec, so searching the calls for "Vertex3d" finds nothing; look in the
  // primitives or the vertex count.
  t.Vertex3d = [](double x, double y, double z) {
    if (current)
      current->vertex(x, y, z);
  };
  t.Vertex3dv = [](const double* v) {
    if (current)
      current->vertex(v[0], v[1], v[2]);
  };
  t.Vertex3fv = [](const float* v) {
    if (current)
      current->vertex(v[0], v[1], v[2]);
  };
  t.Normal3fv = [](const float* n) { rec("Normal3fv", {n[0], n[1], n[2]}); };
  t.Color4ub = [](unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    rec("Color4ub", {double(r), double(g), double(b), double(a)});
  };
  t.LineWidth = [](float w) { rec("LineWidth", {w}); };
  t.PointSize = [](float s) { rec("PointSize", {s}); };
  t.Enable = [](unsigned int c) { rec("Enable", {double(c)}); };
  t.Disable = [](unsigned int c) { rec("Disable", {double(c)}); };
  t.LineStipple = [](int factor, unsigned short pattern) { rec("LineStipple", {double(factor), double(pattern)}); };
  t.PolygonMode = [](unsigned int face, unsigned int mode) { rec("PolygonMode", {double(face), double(mode)}); };
  t.PolygonOffset = [](float f, float u) { rec("PolygonOffset", {f, u}); };
  t.PushMatrix = [] { rec("PushMatrix"); };
  t.PopMatrix = [] { rec("PopMatrix"); };
  t.Translated = [](double x, double y, double z) { rec("Translated", {x, y, z}); };
  t.Rotated = [](double a, double x, double y, double z) { rec("Rotated", {a, x, y, z}); };
  t.Scaled = [](double x, double y, double z) { rec("Scaled", {x, y, z}); };
  t.PushAttrib = [](unsigned int mask) { rec("PushAttrib", {double(mask)}); };
  t.PopAttrib = [] { rec("PopAttrib"); };
  t.TexEnvi = [](unsigned int target, unsigned int name, int value) {
    rec("TexEnvi", {double(target), double(name), double(value)});
  };
  t.RasterPos2i = [](int x, int y) { rec("RasterPos2i", {double(x), double(y)}); };
  t.GenLists = [](int range) -> unsigned int {
    // Reserves a block of numbers: with nextList at 1, a range of 3 returns 1, records {3, 1} and
    // leaves 4 for the next request.
    const unsigned int list = nextList;
    nextList += static_cast<unsigned int>(range);
    rec("GenLists", {double(range), double(list)});
    return list;
  };
  t.NewList = [](unsigned int list, unsigned int mode) { rec("NewList", {double(list), double(mode)}); };
  t.EndList = [] { rec("EndList"); };
  // Only the call is noted: the list's contents are not replayed, so its vertices are not counted
  // again.
  t.CallList = [](unsigned int list) { rec("CallList", {double(list)}); };
  t.DeleteLists = [](unsigned int list, int range) { rec("DeleteLists", {double(list), double(range)}); };
  t.NewQuadric = []() -> GLUquadric* {
    rec("NewQuadric");
    return reinterpret_cast<GLUquadric*>(new FakeQuadric);
  };
  // The pointer must come from NewQuadric above, as it is cast back to the type allocated there.
  t.DeleteQuadric = [](GLUquadric* q) {
    rec("DeleteQuadric");
    delete reinterpret_cast<FakeQuadric*>(q);
  };
  t.Sphere = [](GLUquadric*, double radius, int slices, int stacks) {
    rec("Sphere", {radius, double(slices), double(stacks)});
  };
  t.NewTess = []() -> GLUtesselator* {
    rec("NewTess");
    return reinterpret_cast<GLUtesselator*>(new FakeTess);
  };
  t.DeleteTess = [](GLUtesselator* tess) {
    rec("DeleteTess");
    delete reinterpret_cast<FakeTess*>(tess);
  };
  // The callback is dropped and never invoked, so a tessellated polygon shows up as Tess calls
  // only, without primitives or counted vertices.
  t.TessCallback = [](GLUtesselator*, unsigned int which, void (*)()) { rec("TessCallback", {double(which)}); };
  t.TessProperty = [](GLUtesselator*, unsigned int which, double value) { rec("TessProperty", {double(which), value}); };
  t.TessBeginPolygon = [](GLUtesselator*, void*) { rec("TessBeginPolygon"); };
  t.TessBeginContour = [](GLUtesselator*) { rec("TessBeginContour"); };
  t.TessVertex = [](GLUtesselator*, double* location, void*) {
    rec("TessVertex", {location[0], location[1], location[2]});
  };
  t.TessEndContour = [](GLUtesselator*) { rec("TessEndContour"); };
  t.TessEndPolygon = [](GLUtesselator*) { rec("TessEndPolygon"); };
  return t;
}
}

GLRecorder::GLRecorder() : table_(recordingTable())
{
  // Set before the table is installed, so that calls arriving through it already find this
  // recorder; the destructor undoes the two steps in reverse.
  current = this;
  scope_ = new GOG::ScopedGLFunctions(table_);
}

GLRecorder::~GLRecorder()
{
  delete scope_;
  current = nullptr;
}

GLRecorder* GLRecorder::active()
{
  return current;
}

std::vector<GLCall> GLRecorder::named(const std::string& name) const
{
  std::vector<GLCall> found;
  for (const GLCall& call : calls_)
  {
    if (call.name == name)
      found.push_back(call);
  }
  return found;
}

std::size_t GLRecorder::count(const std::string& name) const
{
  std::size_t n = 0;
  for (const GLCall& call : calls_)
  {
    if (call.name == name)
      ++n;
  }
  return n;
}

void GLRecorder::clear()
{
  calls_.clear();
  primitives_.clear();
  // Vertices that follow a clear inside a Begin/End pair are still counted, but belong to no
  // primitive until the next begin.
  inPrimitive_ = false;
  vertices_ = 0;
}

void GLRecorder::record(const char* name, std::vector<double> args)
{
  calls_.push_back(GLCall{name, std::move(args)});
}

void GLRecorder::begin(unsigned int mode)
{
  primitives_.push_back(GLPrimitive{mode, {}});
  inPrimitive_ = true;
}

void GLRecorder::end()
{
  inPrimitive_ = false;
}

void GLRecorder::vertex(double x, double y, double z)
{
  // Counted even outside a primitive: three vertices between Begin and End and one after them give
  // a count of 4 and one primitive of 3.
  ++vertices_;
  if (inPrimitive_ && !primitives_.empty())
    primitives_.back().vertices.push_back({x, y, z});
}
}
