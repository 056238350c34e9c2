// Long texts drawn in the program's windows cannot bring it down.
//
// FOX draws its texts with Xft, which hands a whole string to the X Render
// extension in one request (XRenderCompositeString8/16/32). libXrender writes that
// request's length into a 16-bit field without the big-requests form, so a text of
// about 256 KB (8-bit glyph indices; half and a quarter of that for 16- and 32-bit
// ones) makes the length wrap: the server reads the rest of the request as requests
// of its own, Xlib loses its count of them, and the process ends in
// "[xcb] Unknown sequence number while processing queue". A plug-in window need only
// show such a text (a whitelist of 20,000 names in one list row) for the run and
// every write at its end to be lost.
//
// The program therefore puts its own definitions of those three functions before
// libXrender's (the executable exports them; see CMakeLists.txt): each hands on the
// glyphs that fit one request and leaves out the rest, which lie far beyond any
// window's edge (tens of thousands of glyphs past the start of the text).

#include <dlfcn.h>

#include <cstddef>

namespace
{
// The X types of these calls, kept out of this file: the Display* and the const
// XRenderPictFormat* are pointers handed on as they come (void* here), the Picture and
// GlyphSet X ids (unsigned long).
typedef unsigned long XRenderId;

// The call, for glyph indices of type `Glyph`.
template <typename Glyph>
using CompositeString = void (*)(void*, int, XRenderId, XRenderId, const void*, XRenderId, int, int, int, int,
                                 const Glyph*, int);

// The most glyphs of `width` bytes one request can carry: its length, in 4-byte
// units, must fit 16 bits. The request is a 28-byte header and the glyphs in
// elements of at most 252 glyphs, each after an 8-byte element header.
constexpr int longestRun(int width)
{
  constexpr std::size_t kMostUnits = 65535;
  constexpr std::size_t kHeaderBytes = 28;
  constexpr std::size_t kPerElement = 252;
  constexpr std::size_t kElementHeaderBytes = 8;
  std::size_t glyphs = (kMostUnits * 4) / static_cast<std::size_t>(width);
  for (;;)
  {
    const std::size_t elements = (glyphs + kPerElement - 1) / kPerElement;
    const std::size_t bytes = kHeaderBytes + elements * kElementHeaderBytes + glyphs * static_cast<std::size_t>(width);
    if ((bytes + 3) / 4 <= kMostUnits)
      return static_cast<int>(glyphs);
    --glyphs;
  }
}

static_assert(longestRun(1) > 250000 && longestRun(2) > 125000 && longestRun(4) > 62000, "glyphs per request");

// Hands the first glyphs of the text that fit one request on to libXrender's `name`.
template <typename Glyph>
void draw(const char* name, void* display, int op, XRenderId source, XRenderId destination, const void* mask,
          XRenderId glyphs, int sourceX, int sourceY, int x, int y, const Glyph* text, int count)
{
  static const auto real = reinterpret_cast<CompositeString<Glyph>>(::dlsym(RTLD_NEXT, name));
  static constexpr int kLongest = longestRun(sizeof(Glyph));
  if (real == nullptr)
    return;
  real(display, op, source, destination, mask, glyphs, sourceX, sourceY, x, y, text, count < kLongest ? count : kLongest);
}
}

#define KORV_EXPORTED extern "C" __attribute__((visibility("default")))

KORV_EXPORTED void XRenderCompositeString8(void* display, int op, XRenderId source, XRenderId destination,
                                           const void* mask, XRenderId glyphs, int sourceX, int sourceY, int x,
                                           int y, const char* text, int count)
{
  draw("XRenderCompositeString8", display, op, source, destination, mask, glyphs, sourceX, sourceY, x, y, text, count);
}

KORV_EXPORTED void XRenderCompositeString16(void* display, int op, XRenderId source, XRenderId destination,
                                            const void* mask, XRenderId glyphs, int sourceX, int sourceY, int x,
                                            int y, const unsigned short* text, int count)
{
  draw("XRenderCompositeString16", display, op, source, destination, mask, glyphs, sourceX, sourceY, x, y, text, count);
}

KORV_EXPORTED void XRenderCompositeString32(void* display, int op, XRenderId source, XRenderId destination,
                                            const void* mask, XRenderId glyphs, int sourceX, int sourceY, int x,
                                            int y, const unsigned int* text, int count)
{
  draw("XRenderCompositeString32", display, op, source, destination, mask, glyphs, sourceX, sourceY, x, y, text, count);
}
