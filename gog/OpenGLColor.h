#ifndef KORV_GOG_OPENGLCOLOR_H
#define KORV_GOG_OPENGLCOLOR_H

// The colour of GOG objects and GL fonts: one 32-bit word with red in the lowest
// byte, then green, blue, and alpha in the highest byte. Read as a number it is
// 0xAABBGGRR, so opaque red is 0xff0000ff and opaque blue 0xffff0000. Colours are
// compared as whole words.

#include <cstdint>
#include <string>

class OpenGLColor
{
public:
  constexpr OpenGLColor() = default;
  // From the word 0xAABBGGRR.
  constexpr explicit OpenGLColor(std::uint32_t word) : word_(word) {}
  constexpr OpenGLColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    : word_(std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16 | std::uint32_t(alpha) << 24)
  {
  }

  constexpr std::uint32_t word() const { return word_; }
  constexpr std::uint8_t red() const { return std::uint8_t(word_); }
  constexpr std::uint8_t green() const { return std::uint8_t(word_ >> 8); }
  constexpr std::uint8_t blue() const { return std::uint8_t(word_ >> 16); }
  constexpr std::uint8_t alpha() const { return std::uint8_t(word_ >> 24); }

  constexpr bool operator==(const OpenGLColor& other) const { return word_ == other.word_; }
  constexpr bool operator!=(const OpenGLColor& other) const { return word_ != other.word_; }

  // "0x" and the word as eight lower-case hexadecimal digits, alpha first
  // (opaque red: "0xff0000ff"). The GOG reader's "hex" colour form reads it back.
  std::string toString() const;

private:
  std::uint32_t word_ = 0;
};

#endif
