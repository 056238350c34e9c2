#ifndef KORV_GOG_TESTS_GLRECORDER_H
#define KORV_GOG_TESTS_GLRECORDER_H

// A GL table that records instead of drawing: while a GLRecorder lives, every GL and
// GLU call of the GOG library lands in its log, with no GL context. Vertices are kept
// per primitive (glBegin .. glEnd), not as calls. One recorder at a time.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "gog/GLFunctions.h"

namespace gogTest
{
struct GLCall
{
  std::string name;          // the GL name without its prefix: "Begin", "LineStipple", "TessVertex"
  std::vector<double> args;  // numeric arguments (pointers left out)
};

struct GLPrimitive
{
  unsigned int mode;
  std::vector<std::array<double, 3>> vertices;
};

class GLRecorder
{
public:
  GLRecorder();
  ~GLRecorder();
  GLRecorder(const GLRecorder&) = delete;
  GLRecorder& operator=(const GLRecorder&) = delete;

  const std::vector<GLCall>& calls() const { return calls_; }
  const std::vector<GLPrimitive>& primitives() const { return primitives_; }
  // Calls of that name, in order.
  std::vector<GLCall> named(const std::string& name) const;
  std::size_t count(const std::string& name) const;
  // Every vertex sent, inside a primitive or not (the tessellator's included).
  std::size_t vertexCount() const { return vertices_; }
  void clear();

  // Used by the recording functions.
  static GLRecorder* active();
  void record(const char* name, std::vector<double> args);
  void begin(unsigned int mode);
  void end();
  void vertex(double x, double y, double z);

private:
  GOG::GLFunctions table_;
  GOG::ScopedGLFunctions* scope_ = nullptr;
  std::vector<GLCall> calls_;
  std::vector<GLPrimitive> primitives_;
  bool inPrimitive_ = false;
  std::size_t vertices_ = 0;
};
}

#endif
