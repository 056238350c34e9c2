#ifndef KORV_GOG_GLFUNCTIONS_H
#define KORV_GOG_GLFUNCTIONS_H

// Every OpenGL and GLU call the GOG library makes goes through one table of
// function pointers. By default the table holds the real functions; a test puts a
// recorder in its place (GOG::ScopedGLFunctions) to see what drawing sends, with no
// GL context. Calls that FTGL makes inside its fonts are FTGL's own and do not pass
// through the table.
//
// The parameter types are the GL types spelled out (GLenum and GLbitfield are
// unsigned int, GLubyte unsigned char, GLushort unsigned short, GLsizei int), so
// that this header needs no GL header.

class GLUquadric;
class GLUtesselator;

namespace GOG
{
struct GLFunctions
{
  // OpenGL 1.x
  void (*Begin)(unsigned int mode);
  void (*End)();
  void (*Vertex3d)(double x, double y, double z);
  void (*Vertex3dv)(const double* xyz);
  void (*Vertex3fv)(const float* xyz);
  void (*Normal3fv)(const float* xyz);
  void (*Color4ub)(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
  void (*LineWidth)(float width);
  void (*PointSize)(float size);
  void (*Enable)(unsigned int capability);
  void (*Disable)(unsigned int capability);
  void (*LineStipple)(int factor, unsigned short pattern);
  void (*PolygonMode)(unsigned int face, unsigned int mode);
  void (*PolygonOffset)(float factor, float units);
  void (*PushMatrix)();
  void (*PopMatrix)();
  void (*Translated)(double x, double y, double z);
  void (*Rotated)(double degrees, double x, double y, double z);
  void (*Scaled)(double x, double y, double z);
  void (*PushAttrib)(unsigned int mask);
  void (*PopAttrib)();
  void (*TexEnvi)(unsigned int target, unsigned int name, int value);
  void (*RasterPos2i)(int x, int y);
  unsigned int (*GenLists)(int range);
  void (*NewList)(unsigned int list, unsigned int mode);
  void (*EndList)();
  void (*CallList)(unsigned int list);
  void (*DeleteLists)(unsigned int list, int range);

  // GLU
  GLUquadric* (*NewQuadric)();
  void (*DeleteQuadric)(GLUquadric* quadric);
  void (*Sphere)(GLUquadric* quadric, double radius, int slices, int stacks);
  GLUtesselator* (*NewTess)();
  void (*DeleteTess)(GLUtesselator* tess);
  void (*TessCallback)(GLUtesselator* tess, unsigned int which, void (*callback)());
  void (*TessProperty)(GLUtesselator* tess, unsigned int which, double value);
  void (*TessBeginPolygon)(GLUtesselator* tess, void* polygonData);
  void (*TessBeginContour)(GLUtesselator* tess);
  void (*TessVertex)(GLUtesselator* tess, double* location, void* vertexData);
  void (*TessEndContour)(GLUtesselator* tess);
  void (*TessEndPolygon)(GLUtesselator* tess);
};

// The table in use.
const GLFunctions& gl();

// The table of the real GL and GLU functions.
const GLFunctions& realGLFunctions();

// Puts the table in use for the lifetime of the object and restores the previous one
// afterwards. Main thread only, like all drawing.
class ScopedGLFunctions
{
public:
  explicit ScopedGLFunctions(const GLFunctions& functions);
  ~ScopedGLFunctions();
  ScopedGLFunctions(const ScopedGLFunctions&) = delete;
  ScopedGLFunctions& operator=(const ScopedGLFunctions&) = delete;

private:
  const GLFunctions* previous_;
};
}

#endif
