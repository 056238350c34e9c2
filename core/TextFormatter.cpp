/*
 * Splits packed 32-bit colours into four 8-bit parts and passes them to the derived class's
 * four-part formatRGBA, which alone decides the text.
 */
#include "core/TextFormatter.h"

namespace korvCore
{

TextFormatter::~TextFormatter() = default;

std::string TextFormatter::formatRGBA(std::uint32_t rgba) const
{
  return formatRGBA(static_cast<std::uint16_t>((rgba >> 24) & 0xff), static_cast<std::uint16_t>((rgba >> 16) & 0xff),
    static_cast<std::uint16_t>((rgba >> 8) & 0xff), static_cast<std::uint16_t>(rgba & 0xff));
}

std::string TextFormatter::formatABGR(std::uint32_t abgr) const
{
  // Red sits in the low byte: 0x80FF0000 gives red 0, green 0, blue 255, alpha 128.
  return formatRGBA(static_cast<std::uint16_t>(abgr & 0xff), static_cast<std::uint16_t>((abgr >> 8) & 0xff),
    static_cast<std::uint16_t>((abgr >> 16) & 0xff), static_cast<std::uint16_t>((abgr >> 24) & 0xff));
}

}
