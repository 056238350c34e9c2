/*
 * Formats the colour word as fixed-width hexadecimal text: ten characters plus the terminator.
 */
#include "gog/OpenGLColor.h"

#include <cstdio>

std::string OpenGLColor::toString() const
{
  char text[11];
  std::snprintf(text, sizeof(text), "0x%08x", static_cast<unsigned int>(word_));
  return text;
}
