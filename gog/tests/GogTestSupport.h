#ifndef KORV_GOG_TESTS_GOGTESTSUPPORT_H
#define KORV_GOG_TESTS_GOGTESTSUPPORT_H

// Test support of the GOG library: a font directory with the DejaVu fonts standing in
// for arial.ttf and arialbd.ttf, the reference tables of tests/data, and the scoped
// environment, temporary directory and standard-error helpers of the utility
// library's tests.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gog/FontGLFonts.h"
#include "utils/tests/UtilsTestSupport.h"
#include "core/NumberText.h"

namespace gogTest
{
using utilsTest::ScopedEnv;
using utilsTest::stderrOf;
using utilsTest::TempDir;

// The folder of the DejaVu fonts (KORV_GOG_DEJAVU_DIR, else Debian's).
inline std::string dejaVuDir()
{
  const char* fonts = std::getenv("KORV_GOG_DEJAVU_DIR");
  return fonts ? fonts : "/usr/share/fonts/truetype/dejavu";
}

// A temporary font directory named by KORVID_FONTPATH for the lifetime of the
// object: arial.ttf is DejaVuSans.ttf and arialbd.ttf DejaVuSans-Bold.ttf (links).
class FontDir
{
public:
  FontDir() : env_("KORVID_FONTPATH", dir_.path().c_str())
  {
    const std::string source = dejaVuDir();
    if (symlink((source + "/DejaVuSans.ttf").c_str(), (dir_ / "arial.ttf").c_str()) != 0 ||
        symlink((source + "/DejaVuSans-Bold.ttf").c_str(), (dir_ / "arialbd.ttf").c_str()) != 0)
      ADD_FAILURE() << "cannot link the DejaVu fonts into " << dir_.path();
  }
  const std::string& path() const { return dir_.path(); }

private:
  TempDir dir_;
  ScopedEnv env_;
};

// For its lifetime no system font stands in for a face missing from the font path
// (`folders` are looked in instead of the system's).
class FallbackFontFolders
{
public:
  explicit FallbackFontFolders(std::vector<std::string> folders = {}) : saved_(glFallbackFontFolders())
  {
    glFallbackFontFolders() = std::move(folders);
  }
  ~FallbackFontFolders() { glFallbackFontFolders() = saved_; }
  FallbackFontFolders(const FallbackFontFolders&) = delete;
  FallbackFontFolders& operator=(const FallbackFontFolders&) = delete;

private:
  std::vector<std::string> saved_;
};

// The folder of committed test data (KORV_GOG_TESTDATA, set by CTest).
inline std::string testDataDir()
{
  const char* dir = std::getenv("KORV_GOG_TESTDATA");
  return dir ? dir : "gog/tests/data";
}

// The rows of a CSV table of numbers in tests/data (lines starting with '#' and the
// header line skipped).
inline std::vector<std::vector<double>> readNumberTable(const std::string& name)
{
  std::ifstream in(testDataDir() + "/" + name);
  std::vector<std::vector<double>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    if (header)
    {
      header = false;
      continue;
    }
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ','))
      row.push_back(korvCore::cLocaleStrtod(cell));
    rows.push_back(row);
  }
  return rows;
}
}

#endif
