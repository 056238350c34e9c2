// Rectangle grab regions, HTML-style text escaping and top-level window helpers.

#include <algorithm>
#include <cmath>
#include <string>

#include "foxwidgets/FUFoxUtils.h"

#include <fox-1.6/fx.h>

#include <X11/Xlib.h>

namespace UTILS
{
// ---- Rectangle grab regions ----

namespace
{
// Accepts the bounds in either order, so a rectangle with left and right or bottom and top swapped
// still has an inside.
bool within(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Whether v is within k of the bound `end` or beyond it, away from the bound `other`.
bool nearEnd(double v, double end, double other, double k) { return end <= other ? v <= end + k : v >= end - k; }
}

// Tests the strips along the edges first and the interior last. For left 0, right 100, bottom 0,
// top 50, tolerance 2 and corner length 10, the point (1, 45) lies in the left strip and within 10
// of the top, giving SIDE_TOP_LEFT; (1, 25) gives SIDE_LEFT and (50, 25) gives SIDE_INSIDE.
RectangleSide_t getSideFromPosition(double x, double y, double left, double right, double bottom, double top,
                                    double tolerance, double cornerLength)
{
  // Limits a corner to half the shorter side so that the corners at the two ends of an edge cannot
  // overlap: a 100 by 12 rectangle with corner length 10 uses 6.
  const double k = std::min(cornerLength, 0.5 * std::min(std::fabs(right - left), std::fabs(top - bottom)));
  // The strips run past the rectangle's ends by the tolerance, so a point slightly outside a
  // corner still grabs it.
  const double yLow = std::min(bottom, top) - tolerance;
  const double yHigh = std::max(bottom, top) + tolerance;
  const double xLow = std::min(left, right) - tolerance;
  const double xHigh = std::max(left, right) + tolerance;
  auto vertical = [&](RectangleSide_t bottomCorner, RectangleSide_t topCorner, RectangleSide_t edge) {
    if (y < yLow || y > yHigh)
      return SIDE_NONE;
    // nearEnd works out the direction from the two bounds, so this holds whether y grows upwards
    // or downwards.
    if (nearEnd(y, bottom, top, k))
      return bottomCorner;
    if (nearEnd(y, top, bottom, k))
      return topCorner;
    return edge;
  };
  auto horizontal = [&](RectangleSide_t leftCorner, RectangleSide_t rightCorner, RectangleSide_t edge) {
    if (x < xLow || x > xHigh)
      return SIDE_NONE;
    if (nearEnd(x, left, right, k))
      return leftCorner;
    if (nearEnd(x, right, left, k))
      return rightCorner;
    return edge;
  };
  // The left strip is tried first and therefore wins where a very narrow rectangle makes the
  // strips overlap. A SIDE_NONE from here can be final, because a y beyond the tolerance would
  // fail the bottom, top and inside tests as well.
  if (left - tolerance <= x && x <= left + tolerance)
    return vertical(SIDE_BOTTOM_LEFT, SIDE_TOP_LEFT, SIDE_LEFT);
  if (right - tolerance <= x && x <= right + tolerance)
    return vertical(SIDE_BOTTOM_RIGHT, SIDE_TOP_RIGHT, SIDE_RIGHT);
  if (bottom - tolerance <= y && y <= bottom + tolerance)
    return horizontal(SIDE_BOTTOM_LEFT, SIDE_BOTTOM_RIGHT, SIDE_BOTTOM);
  if (top - tolerance <= y && y <= top + tolerance)
    return horizontal(SIDE_TOP_LEFT, SIDE_TOP_RIGHT, SIDE_TOP);
  if (within(x, left, right) && within(y, bottom, top))
    return SIDE_INSIDE;
  return SIDE_NONE;
}

// x and y are the left and bottom edges, with y growing towards the top. Dragging the left or
// bottom edge changes position and size by opposite amounts so the opposite edge stays put: x 10,
// width 40 and dx 5 give x 15, width 35, and the right edge remains at 50. Dragging the right or
// top edge changes the size alone.
bool updatePosition(RectangleSide_t side, double dx, double dy, double* x, double* y, double* width, double* height,
                    bool allowMove, bool enforceMinimumSize)
{
  if (x == nullptr || y == nullptr || width == nullptr || height == nullptr)
    return false;
  double nx = *x, ny = *y, nw = *width, nh = *height;
  switch (side)
  {
    case SIDE_TOP_LEFT: nx += dx; nw -= dx; nh += dy; break;
    case SIDE_TOP: nh += dy; break;
    case SIDE_TOP_RIGHT: nw += dx; nh += dy; break;
    case SIDE_LEFT: nx += dx; nw -= dx; break;
    case SIDE_INSIDE:
      if (allowMove)
      {
        nx += dx;
        ny += dy;
      }
      break;
    case SIDE_RIGHT: nw += dx; break;
    case SIDE_BOTTOM_LEFT: nx += dx; ny += dy; nw -= dx; nh -= dy; break;
    case SIDE_BOTTOM: ny += dy; nh -= dy; break;
    case SIDE_BOTTOM_RIGHT: ny += dy; nw += dx; nh -= dy; break;
    default: break;
  }
  // A size dragged to zero or below becomes 1 and the position on that axis returns to its
  // starting value: x 10, width 40 and a left drag of 50 give x 10, width 1.
  if (enforceMinimumSize)
  {
    if (nw <= 0.0)
    {
      nw = 1.0;
      nx = *x;
    }
    if (nh <= 0.0)
    {
      nh = 1.0;
      ny = *y;
    }
  }
  const bool changed = nx != *x || ny != *y || nw != *width || nh != *height;
  *x = nx;
  *y = ny;
  *width = nw;
  *height = nh;
  return changed;
}

namespace
{
int roundHalfAway(double v) { return static_cast<int>(v < 0.0 ? v - 0.5 : v + 0.5); }
}

// Computes in doubles through the overload above and rounds once at the end. The result compares
// the rounded values, so a drag of 0.3 reports no change, and such small steps do not add up over
// calls; pass the accumulated movement instead.
bool updatePosition(RectangleSide_t side, double dx, double dy, int* x, int* y, int* width, int* height,
                    bool allowMove, bool enforceMinimumSize)
{
  if (x == nullptr || y == nullptr || width == nullptr || height == nullptr)
    return false;
  double dxv = *x, dyv = *y, dw = *width, dh = *height;
  updatePosition(side, dx, dy, &dxv, &dyv, &dw, &dh, allowMove, enforceMinimumSize);
  const int nx = roundHalfAway(dxv), ny = roundHalfAway(dyv), nw = roundHalfAway(dw), nh = roundHalfAway(dh);
  const bool changed = nx != *x || ny != *y || nw != *width || nh != *height;
  *x = nx;
  *y = ny;
  *width = nw;
  *height = nh;
  return changed;
}

// ---- HTML text ----

namespace
{
const char* const DEGREE_ENTITY = "&#176;";
const char* const UTF8_DEGREE = "\xC2\xB0";

// Length of the well-formed UTF-8 sequence at s[i] (1 for ASCII), 0 when it is not one.
std::size_t utf8Length(const std::string& s, std::size_t i)
{
  // Unsigned, because with a signed char the bytes from 0x80 up would be negative and pass the
  // ASCII test.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n;
  if (c < 0x80)
    return 1;
  // 0xC0 and 0xC1 could only start overlong forms and bytes above 0xF4 would exceed the Unicode
  // range, so they count as invalid, as does a stray continuation byte.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  else
    return 0;
  // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
  // the string.
  if (i + n > s.size())
    return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
      return 0;
  return n;
}
}

FX::FXString encodeHTML(FX::FXString text)
{
  // Built with the explicit length, so a null byte in the text does not end it early.
  const std::string in(text.text(), static_cast<std::size_t>(text.length()));
  std::string out;
  out.reserve(in.size() + in.size() / 8);
  for (std::size_t i = 0; i < in.size();)
  {
    const char c = in[i];
    switch (c)
    {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      case '"': out += "&quot;"; ++i; continue;
      // A line break becomes a backslash, the letter n and a real line break, three characters
      // that decodeHTML folds back into one.
      case '\n': out += "\\n\n"; ++i; continue;
      default: break;
    }
    const std::size_t n = utf8Length(in, i);
    if (n == 0)
    {
      // Not UTF-8: a Latin-1 degree sign becomes the entity, other bytes stay.
      if (static_cast<unsigned char>(c) == 0xB0)
        out += DEGREE_ENTITY;
      else
        out += c;
      ++i;
      continue;
    }
    // Compares the whole sequence, so a 0xB0 byte that is part of another character is not
    // mistaken for a degree sign.
    if (in.compare(i, n, UTF8_DEGREE) == 0)
      out += DEGREE_ENTITY;
    else
      out.append(in, i, n);
    i += n;
  }
  return FX::FXString(out.c_str(), static_cast<FX::FXint>(out.size()));
}

// Undoes encodeHTML in one pass. Replaced text goes to the output and is not scanned again, so
// "&amp;lt;" becomes "&lt;" and not "<". A degree entity comes back as UTF-8 even if the encoded
// text had the Latin-1 byte.
FX::FXString decodeHTML(FX::FXString text)
{
  const std::string in(text.text(), static_cast<std::size_t>(text.length()));
  static const std::pair<const char*, const char*> replacements[] = {
      {"&#176;", UTF8_DEGREE}, {"\\n\n", "\n"}, {"&gt;", ">"}, {"&lt;", "<"}, {"&quot;", "\""}, {"&amp;", "&"},
  };
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();)
  {
    bool replaced = false;
    if (in[i] == '&' || in[i] == '\\')
    {
      for (const auto& r : replacements)
      {
        const std::size_t n = std::char_traits<char>::length(r.first);
        // Near the end compare uses the shorter remainder, which cannot equal a full entry, so a
        // truncated entity is copied through as it stands.
        if (in.compare(i, n, r.first) == 0)
        {
          out += r.second;
          i += n;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced)
      out += in[i++];
  }
  return FX::FXString(out.c_str(), static_cast<FX::FXint>(out.size()));
}

// ---- Windows ----

void setAlwaysOnTop(FX::FXTopWindow* window, bool onTop)
{
  // The request names an X window, which exists only after create().
  if (window == nullptr || window->id() == 0)
    return;
  auto* display = static_cast<Display*>(window->getApp()->getDisplay());
  if (display == nullptr)
    return;
  XEvent event;
  // Clears the whole union so that fields not set below go out as zero.
  std::fill(reinterpret_cast<char*>(&event), reinterpret_cast<char*>(&event) + sizeof(event), 0);
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = static_cast<Window>(window->id());
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = onTop ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
  const long mask = SubstructureRedirectMask | SubstructureNotifyMask;
  XLockDisplay(display);
  // One request per state name, since window managers differ in which they support and ignore
  // names they do not know.
  for (const char* state : {"_NET_WM_STATE_STAYS_ON_TOP", "_NET_WM_STATE_ABOVE"})
  {
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, state, False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 0;
    event.xclient.data.l[4] = 0;
    // Goes to the root window with the substructure masks because the window manager listens
    // there; the state of a mapped window is its to change. The call only queues the request, so
    // the effect comes later.
    XSendEvent(display, DefaultRootWindow(display), False, mask, &event);
  }
  XUnlockDisplay(display);
}

void setSenderEnabled(FX::FXObject* sender, bool on)
{
  // Answers the widget that sent an update message, so it can be called from a GUI-update handler
  // without knowing the widget's type. The sender must not be null.
  sender->handle(sender, FXSEL(FX::SEL_COMMAND, on ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
}

void setEnabled(FX::FXWindow* window, bool on)
{
  // Does nothing when the state already matches, which avoids needless work when called repeatedly
  // from update handlers.
  if (window == nullptr || (window->isEnabled() != FALSE) == on)
    return;
  if (on)
    window->enable();
  else
    window->disable();
}

bool isTopWindowShown(FX::FXWindow* window)
{
  if (window == nullptr || !window->shown())
    return false;
  const FX::FXMetaClass* topClass = FX::FXMetaClass::getMetaClassFromName("FXTopWindow");
  // Starts at the window itself and stops at the nearest top-level window, whose state decides.
  // Containers passed on the way are not checked, so a shown widget on a hidden page still counts
  // as shown.
  for (FX::FXWindow* w = window; w != nullptr; w = w->getParent())
  {
    if (topClass != nullptr && w->getMetaClass()->isSubClassOf(topClass))
      return w->shown();
  }
  // With no top-level window above it, the window's own shown state, tested at the start, is the
  // answer.
  return true;
}
}
