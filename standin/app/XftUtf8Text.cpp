// Texts that are not UTF-8 are shown in the program's FOX windows by the one rule of
// outside text, as the map and the scenario dump show them.
//
// FOX 1.6 draws and measures the text of every widget (lists and their headers, tabs,
// buttons, labels, text fields, menus, in the host-drawn windows and in a plug-in's
// own FOX windows alike) through its FXFont, which hands the bytes to Xft as UTF-8:
// XftDrawStringUtf8 to draw them, XftTextExtentsUtf8 to measure them. Xft stops at the
// first byte that does not read as UTF-8, so a zone "Hafen S\xFCd" from an older file
// shows as "Hafen S" (two zones "Hafen S\xFCd" and "Hafen S\xF6r" look alike), and a
// name that starts with such a byte shows nothing.
//
// The program therefore puts its own definitions of those two calls before libXft's
// (the executable exports them; see CMakeLists.txt): a text that is valid UTF-8 is
// handed on as it is, any other as korvCore::drawableUtf8 makes it, each byte that
// starts no UTF-8 sequence read as Windows-1252 ("Hafen Süd"). Only what is drawn and
// measured changes: a widget keeps the bytes it was given, so a field the person did
// not edit hands back the bytes it showed, and what the person types is UTF-8 beside
// them, read by the same rule. FOX steps over a stray byte as one character (its
// cursor, its selection, its deletions), and one character is what is drawn for it,
// so the parts of a text FOX measures and draws apart add up to the whole.

#include <dlfcn.h>

#include <string>

#include "core/String.h"

namespace xftUtf8Text
{
// Xft's and Xlib's types, kept out of this file: the XftDraw*, XftColor*, XftFont*,
// Display* and XGlyphInfo* are handed on as they come.
using DrawStringUtf8 = void (*)(void*, const void*, void*, int, int, const unsigned char*, int);
using TextExtentsUtf8 = void (*)(void*, void*, const unsigned char*, int, void*);

template <class Call>
Call real(const char* name)
{
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// Calls `pass(bytes, length)` with the text made valid UTF-8. Nothing may leave these
// calls but Xft's own: where no room is left for the converted text, the text goes on
// as it came (Xft then stops at its first stray byte, as it would have).
template <class Pass>
void asValidUtf8(const unsigned char* text, int length, Pass&& pass)
{
  if (text == nullptr || length <= 0)
  {
    pass(text, length);
    return;
  }
  try
  {
    const std::string given(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    if (korvCore::isValidUtf8(given))
    {
      pass(text, length);
      return;
    }
    const std::string valid = korvCore::drawableUtf8(given);
    pass(reinterpret_cast<const unsigned char*>(valid.data()), static_cast<int>(valid.size()));
  }
  catch (...)
  {
    pass(text, length);
  }
}
}

#define KORV_XFT_EXPORTED extern "C" __attribute__((visibility("default")))

KORV_XFT_EXPORTED void XftDrawStringUtf8(void* draw, const void* color, void* font, int x, int y,
                                     const unsigned char* text, int length)
{
  using namespace xftUtf8Text;
  static const auto next = real<DrawStringUtf8>("XftDrawStringUtf8");
  if (next == nullptr)
    return;
  asValidUtf8(text, length,
              [&](const unsigned char* bytes, int count) { next(draw, color, font, x, y, bytes, count); });
}

KORV_XFT_EXPORTED void XftTextExtentsUtf8(void* display, void* font, const unsigned char* text, int length,
                                      void* extents)
{
  using namespace xftUtf8Text;
  static const auto next = real<TextExtentsUtf8>("XftTextExtentsUtf8");
  if (next == nullptr)
    return;
  asValidUtf8(text, length, [&](const unsigned char* bytes, int count) { next(display, font, bytes, count, extents); });
}
