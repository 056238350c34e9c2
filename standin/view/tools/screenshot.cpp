// korvid-screenshot: writes a PNG of an X window, found by its title, or of the whole
// screen. For the documentation's pictures of korvid-standin under Xvfb.
//
//   korvid-screenshot OUT.png ["Window title"]
//   korvid-screenshot --canvas "Window title"
//
// The second form prints the screen position and size of the largest window inside
// the titled one that holds no other ("X Y WIDTH HEIGHT": the plan view's canvas in korvid-standin's main
// window), for a script that points at places in it.
//
// Exit status 0 when written; 1 when the display, the window or the file failed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/FXPNGImage.h>

namespace
{
// The first window (depth first) whose name is `title`; 0 when none.
Window findWindow(Display* display, Window root, const std::string& title)
{
  char* name = nullptr;
  if (XFetchName(display, root, &name) != 0 && name != nullptr)
  {
    const bool match = title == name;
    XFree(name);
    if (match)
      return root;
  }
  Window parent = 0, rootReturn = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
    return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i)
    found = findWindow(display, children[i], title);
  if (children != nullptr)
    XFree(children);
  return found;
}

// The largest window below `root` that holds no window of its own (depth first; the
// first of equal ones): a canvas, not the frame around it.
Window largestLeaf(Display* display, Window root, long& area)
{
  Window parent = 0, rootReturn = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window best = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
    return 0;
  for (unsigned int i = 0; i < count; ++i)
  {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable)
      continue;
    Window* inner = nullptr;
    unsigned int innerCount = 0;
    if (XQueryTree(display, children[i], &rootReturn, &parent, &inner, &innerCount) != 0 && inner != nullptr)
      XFree(inner);
    if (innerCount > 0)
    {
      const Window found = largestLeaf(display, children[i], area);
      if (found != 0)
        best = found;
    }
    else if (static_cast<long>(a.width) * a.height > area)
    {
      area = static_cast<long>(a.width) * a.height;
      best = children[i];
    }
  }
  if (children != nullptr)
    XFree(children);
  return best;
}
}

int main(int argc, char** argv)
{
  if (argc == 3 && std::strcmp(argv[1], "--canvas") == 0)
  {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
      std::cerr << "korvid-screenshot: cannot open the display" << std::endl;
      return 1;
    }
    const Window top = findWindow(display, DefaultRootWindow(display), argv[2]);
    long area = 0;
    const Window canvas = top != 0 ? largestLeaf(display, top, area) : 0;
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child = 0;
    if (canvas == 0 || XGetWindowAttributes(display, canvas, &a) == 0 ||
        !XTranslateCoordinates(display, canvas, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    {
      std::cerr << "korvid-screenshot: no window inside \"" << argv[2] << "\"" << std::endl;
      XCloseDisplay(display);
      return 1;
    }
    std::cout << x << " " << y << " " << a.width << " " << a.height << std::endl;
    XCloseDisplay(display);
    return 0;
  }
  if (argc < 2 || argc > 3)
  {
    std::cerr << "usage: korvid-screenshot OUT.png [\"Window title\"] | --canvas \"Window title\"" << std::endl;
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
  {
    std::cerr << "korvid-screenshot: cannot open the display" << std::endl;
    return 1;
  }
  Window window = DefaultRootWindow(display);
  if (argc == 3 && (window = findWindow(display, window, argv[2])) == 0)
  {
    std::cerr << "korvid-screenshot: no window \"" << argv[2] << "\"" << std::endl;
    XCloseDisplay(display);
    return 1;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                            static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr)
  {
    std::cerr << "korvid-screenshot: cannot read the window" << std::endl;
    XCloseDisplay(display);
    return 1;
  }
  std::vector<FX::FXColor> pixels(static_cast<std::size_t>(attributes.width) * static_cast<std::size_t>(attributes.height));
  for (int y = 0; y < attributes.height; ++y)
  {
    for (int x = 0; x < attributes.width; ++x)
    {
      const unsigned long p = XGetPixel(image, x, y);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(attributes.width) + static_cast<std::size_t>(x)] =
          FXRGB((p & image->red_mask) >> 16, (p & image->green_mask) >> 8, p & image->blue_mask);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  FX::FXFileStream out;
  if (!out.open(argv[1], FX::FXStreamSave) || !FX::fxsavePNG(out, pixels.data(), attributes.width, attributes.height))
  {
    std::cerr << "korvid-screenshot: cannot write " << argv[1] << std::endl;
    return 1;
  }
  return 0;
}
