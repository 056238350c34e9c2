/*
 * Makes a double-buffered RGBA GLX window with a current context, and reads what was drawn back
 * from its back buffer. The constructor returns at the first step that fails and leaves ok_ false;
 * the readers then give zeroes without calling GL, and the destructor releases what had been made
 * by then. The readers don't select a context: they read from the one current on the calling
 * thread.
 */
#include "gog/tests/GLTestContext.h"

#include <GL/gl.h>
#include <GL/glx.h>

namespace gogTest
{
namespace
{
// One connection for the whole test run, never closed: closing it would unload
// Mesa's driver, after which the leak checker could no longer name the driver's own
// allocations.
Display* sharedDisplay()
{
  // Opened on first use; a failed open is kept as null, so later contexts in the run report not ok
  // as well.
  static Display* display = XOpenDisplay(nullptr);
  return display;
}
}

struct GLTestContext::Impl
{
  Display* display = nullptr;
  Colormap colormap = 0;
  Window window = 0;
  GLXWindow glxWindow = 0;
  GLXContext context = nullptr;
};

GLTestContext::GLTestContext(int width, int height) : width_(width), height_(height)
{
  Display* display = sharedDisplay();
  if (!display)
    return;
  int errorBase = 0;
  int eventBase = 0;
  if (!glXQueryExtension(display, &errorBase, &eventBase))
    return;
  const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER,
                            True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                            GLX_DEPTH_SIZE, 16, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (!configs || count == 0)
  {
    if (configs)
      XFree(configs);
    return;
  }
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0]);
  if (!visual)
  {
    XFree(configs);
    return;
  }
  // From here a failure leaves impl_ set and the destructor cleans up; the returns above free
  // their own lists by hand.
  impl_ = new Impl;
  impl_->display = display;
  const Window root = RootWindow(display, visual->screen);
  impl_->colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  XSetWindowAttributes windowAttributes{};
  // The colormap must belong to the window's own visual; the parent's can be inherited only when
  // both visuals are the same.
  windowAttributes.colormap = impl_->colormap;
  impl_->window = XCreateWindow(display, root, 0, 0, width, height, 0, visual->depth, InputOutput, visual->visual,
                                CWColormap, &windowAttributes);
  impl_->glxWindow = glXCreateWindow(display, configs[0], impl_->window, nullptr);
  impl_->context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
  XFree(visual);
  XFree(configs);
  if (!impl_->context || !glXMakeContextCurrent(display, impl_->glxWindow, impl_->glxWindow, impl_->context))
    return;
  ok_ = true;

  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel, so xy 32 32 is the middle of a 64 by 64 window. Depths beyond 1000
  // either way are clipped.
  glOrtho(0.0, width, 0.0, height, -1000.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

GLTestContext::~GLTestContext()
{
  if (!impl_)
    return;
  Display* display = impl_->display;
  // A context that is still current is not destroyed at once, so it is released first.
  glXMakeContextCurrent(display, None, None, nullptr);
  if (impl_->context)
    glXDestroyContext(display, impl_->context);
  if (impl_->glxWindow)
    glXDestroyWindow(display, impl_->glxWindow);
  if (impl_->window)
    XDestroyWindow(display, impl_->window);
  if (impl_->colormap)
    XFreeColormap(display, impl_->colormap);
  XSync(display, False);
  delete impl_;
}

std::vector<std::uint8_t> GLTestContext::readPixels() const
{
  // Zero-filled, so without a context the caller still gets width * height * 4 bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
  if (ok_)
  {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  return pixels;
}

std::vector<std::uint8_t> GLTestContext::pixel(int x, int y) const
{
  std::vector<std::uint8_t> rgba(4);
  if (ok_)
  {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  return rgba;
}
}
