/*
 * Builds a whole WAVE file in memory and hands it to writeFile in one call. The samples come
 * first, because both length fields of the header depend on their total size. The header is then
 * written and the samples are appended to it.
 */
#ifndef KORV_UTILS_TESTS_WAVWRITER_H
#define KORV_UTILS_TESTS_WAVWRITER_H

// Small RIFF/WAVE files for the sound tests: a tone of integer or float samples.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "utils/tests/UtilsTestSupport.h"

namespace utilsTest
{
// Emits the lowest byte first and drops whatever lies above the given count, so a negative sample
// cast to unsigned keeps its two's complement form: -2 in two bytes gives FE FF.
inline void putLittle(std::string& out, std::uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A sine tone: `frames` frames of `channels` samples of `bits` bits (8 unsigned,
// 16 / 24 / 32 signed), or 32-bit IEEE floats when isFloat is set.
inline void writeWav(const std::string& path, int channels, int bits, int rate, int frames, bool isFloat = false)
{
  // Float samples take four bytes whatever this says, so isFloat needs bits = 32 for the header to
  // agree.
  const int bytesPerSample = bits / 8;
  std::string data;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
    {
      const double s = 0.5 * std::sin(2.0 * 3.141592653589793 * 440.0 * f / rate);
      if (isFloat)
      {
        const float v = static_cast<float>(s);
        std::uint32_t word;
        static_assert(sizeof(word) == sizeof(v), "float size");
        std::memcpy(&word, &v, sizeof(v));
        putLittle(data, word, 4);
      }
      else if (bits == 8)
        putLittle(data, static_cast<std::uint64_t>(128 + static_cast<int>(s * 127)), 1);
      else
      {
        const double scale = std::ldexp(1.0, bits - 1) - 1;
        putLittle(data, static_cast<std::uint64_t>(static_cast<std::int64_t>(s * scale)), bytesPerSample);
      }
    }
  std::string wav = "RIFF";
  // 36 is "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8).
  putLittle(wav, 36 + data.size(), 4);
  wav += "WAVEfmt ";
  putLittle(wav, 16, 4);
  putLittle(wav, isFloat ? 3 : 1, 2);
  putLittle(wav, static_cast<std::uint64_t>(channels), 2);
  putLittle(wav, static_cast<std::uint64_t>(rate), 4);
  putLittle(wav, static_cast<std::uint64_t>(rate * channels * bytesPerSample), 4);
  putLittle(wav, static_cast<std::uint64_t>(channels * bytesPerSample), 2);
  putLittle(wav, static_cast<std::uint64_t>(bits), 2);
  wav += "data";
  putLittle(wav, data.size(), 4);
  wav += data;
  writeFile(path, wav);
}
}

#endif
