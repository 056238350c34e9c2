#ifndef KORV_REMOTEAPILIBRARY_TESTS_SCHEMATESTSUPPORT_H
#define KORV_REMOTEAPILIBRARY_TESTS_SCHEMATESTSUPPORT_H

// Helpers shared by the schema tests: paths of the committed fixtures and of the
// schema folder, byte strings written as hexadecimal text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace RemoteApiTest {

// A file of the source tree, found through KORV_SOURCE_DIR.
inline std::string sourcePath(const std::string& relative)
{
  const char* root = std::getenv("KORV_SOURCE_DIR");
  if (root == nullptr)
    throw std::runtime_error("KORV_SOURCE_DIR is not set");
  return std::string(root) + "/" + relative;
}

inline std::string testDataPath(const std::string& name)
{
  return sourcePath("RemoteApiLibrary/tests/data/" + name);
}

inline std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "0a 02 70 31" -> the four bytes; white space between bytes is ignored.
inline std::string fromHex(const std::string& hex)
{
  std::string bytes;
  std::string digits;
  for (char c : hex) {
    if (c == ' ' || c == '\n')
      continue;
    digits += c;
    if (digits.size() == 2) {
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  if (!digits.empty())
    throw std::invalid_argument("odd number of hexadecimal digits: " + hex);
  return bytes;
}

inline std::string toHex(const std::string& bytes)
{
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    if (!hex.empty())
      hex += ' ';
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

}  // namespace RemoteApiTest

#endif
