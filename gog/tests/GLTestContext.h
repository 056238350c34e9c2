#ifndef KORV_GOG_TESTS_GLTESTCONTEXT_H
#define KORV_GOG_TESTS_GLTESTCONTEXT_H

// A GL context of its own for one pixel test: an unmapped GLX window of the given size
// on the X display of the test run (the suite's Xvfb, Mesa llvmpipe), made current,
// with an orthographic pixel frame (x right, y up, origin at the lower left corner)
// and cleared to opaque black. Tests skip when there is no display with GLX.

#include <cstdint>
#include <vector>

namespace gogTest
{
class GLTestContext
{
public:
  GLTestContext(int width, int height);
  ~GLTestContext();
  GLTestContext(const GLTestContext&) = delete;
  GLTestContext& operator=(const GLTestContext&) = delete;

  // False when no context could be made (no display, no GLX).
  bool ok() const { return ok_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA of the drawing buffer, row by row from the bottom.
  std::vector<std::uint8_t> readPixels() const;
  // RGBA of one pixel.
  std::vector<std::uint8_t> pixel(int x, int y) const;

private:
  struct Impl;
  Impl* impl_ = nullptr;
  bool ok_ = false;
  int width_;
  int height_;
};
}

#define GOG_REQUIRE_GL(context)                                          \
  do                                                                     \
  {                                                                      \
    if (!(context).ok())                                                 \
      GTEST_SKIP() << "no X display with GLX (run under scripts/test.sh)"; \
  } while (0)

#endif
