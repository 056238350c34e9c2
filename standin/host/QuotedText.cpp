/*
 * Escapes quotes, backslashes and control bytes one by one, then makes the result valid UTF-8
 * before the closing quote goes on.
 */
#include "standin/host/QuotedText.h"

#include <cstdio>

#include "core/String.h"

namespace korvStandin
{
std::string quotedOnOneLine(const std::string& text)
{
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up do not compare as below 0x20.
  for (unsigned char c : text)
  {
    switch (c)
    {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    default:
      if (c < 0x20 || c == 0x7f)
      {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
      }
      else
        out += static_cast<char>(c);
    }
  }
  return korvCore::drawableUtf8(out) + "\"";
}
}
