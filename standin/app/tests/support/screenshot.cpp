// korv_screenshot: writes what an X display shows as a PNG file, for the stand-in's
// tests and the screenshots of its documentation.
//
//   korv_screenshot OUT.png              the whole screen
//   korv_screenshot OUT.png TITLE...     the top-level window of that title; with
//                                        several titles, the screen cut to the box
//                                        around every one of them found
//
// Exit status 0 when written; 1 when the display, a window or the file failed.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QImage>

// Last: Xlib's macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
struct Box
{
  int x = 0, y = 0, width = 0, height = 0;
};

// The window of that title that is viewable, anywhere in the tree; the box is that
// of the root's child holding it (with a window manager: its frame, decorations
// included).
bool findIn(Display* display, Window window, Window top, const std::string& title, Box& box)
{
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
    return false;
  bool found = false;
  for (unsigned int i = count; i-- > 0 && !found;)
  {
    const Window child = children[i];
    const Window holder = top != 0 ? top : child;
    char* name = nullptr;
    XWindowAttributes a;
    if (XGetWindowAttributes(display, child, &a) == 0 || a.map_state != IsViewable)
      continue;
    if (XFetchName(display, child, &name) != 0 && name != nullptr && title == name)
    {
      XWindowAttributes h;
      if (XGetWindowAttributes(display, holder, &h) != 0)
      {
        box = Box{h.x, h.y, h.width + 2 * h.border_width, h.height + 2 * h.border_width};
        found = true;
      }
    }
    if (name != nullptr)
      XFree(name);
    if (!found)
      found = findIn(display, child, holder, title, box);
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

bool findWindow(Display* display, const std::string& title, Box& box)
{
  return findIn(display, DefaultRootWindow(display), 0, title, box);
}
}

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    std::fprintf(stderr, "usage: korv_screenshot OUT.png [TITLE...]\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
  {
    std::fprintf(stderr, "korv_screenshot: no display\n");
    return 1;
  }
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  Box box{0, 0, screenWidth, screenHeight};
  if (argc > 2)
  {
    int left = screenWidth, top = screenHeight, right = 0, bottom = 0;
    for (int i = 2; i < argc; ++i)
    {
      Box w;
      if (!findWindow(display, argv[i], w))
      {
        std::fprintf(stderr, "korv_screenshot: no window \"%s\" shown\n", argv[i]);
        XCloseDisplay(display);
        return 1;
      }
      left = std::min(left, w.x);
      top = std::min(top, w.y);
      right = std::max(right, w.x + w.width);
      bottom = std::max(bottom, w.y + w.height);
    }
    left = std::max(0, left);
    top = std::max(0, top);
    box = Box{left, top, std::min(right, screenWidth) - left, std::min(bottom, screenHeight) - top};
  }
  XImage* image = XGetImage(display, DefaultRootWindow(display), box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (image == nullptr)
  {
    std::fprintf(stderr, "korv_screenshot: the screen could not be read\n");
    XCloseDisplay(display);
    return 1;
  }
  QImage out(box.width, box.height, QImage::Format_RGB32);
  for (int y = 0; y < box.height; ++y)
  {
    for (int x = 0; x < box.width; ++x)
    {
      const unsigned long p = XGetPixel(image, x, y);
      out.setPixel(x, y, qRgb(static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
                              static_cast<int>(p & image->blue_mask)));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!out.save(QString::fromLocal8Bit(argv[1]), "PNG"))
  {
    std::fprintf(stderr, "korv_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
