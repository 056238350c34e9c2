#ifndef KORV_PLUGINS_ORBITAR_TESTS_ORBITARTESTSUPPORT_H
#define KORV_PLUGINS_ORBITAR_TESTS_ORBITARTESTSUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "standin/host/testing/CsvFixture.h"

namespace orbitarTest
{

/// A file of the committed test data (KORV_ORBITAR_TESTDATA)
inline std::string dataPath(const std::string& name)
{
  const char* dir = std::getenv("KORV_ORBITAR_TESTDATA");
  EXPECT_NE(nullptr, dir) << "KORV_ORBITAR_TESTDATA is not set";
  return dir ? std::string(dir) + "/" + name : name;
}

/// Rows of a CSV fixture as text fields: '#' lines and the header line are skipped
inline std::vector<std::vector<std::string>> readCsv(const std::string& name)
{
  bool opened = false;
  auto rows = korvTest::readCsvRows(dataPath(name), &opened);
  EXPECT_TRUE(opened) << "cannot open " << name;
  return rows;
}

struct ElementSet
{
  std::string name;
  std::string line1;
  std::string line2;
};

/// Element sets of a three-line file, keyed by the catalogue-number text of line 1 (columns 3-7)
inline std::map<std::string, ElementSet> readSets(const std::string& name)
{
  std::map<std::string, ElementSet> sets;
  std::ifstream in(dataPath(name));
  EXPECT_TRUE(in.good()) << "cannot open " << name;
  ElementSet s;
  while (std::getline(in, s.name) && std::getline(in, s.line1) && std::getline(in, s.line2))
    sets[s.line1.substr(2, 5)] = s;
  return sets;
}

/// A temporary folder, removed with everything in it
class TempDir
{
public:
  TempDir()
  {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("orbitar-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// Writes a file in the folder and answers its path
  std::string write(const std::string& name, const std::string& content) const
  {
    const std::string file = (path_ / name).string();
    std::ofstream out(file, std::ios::binary);
    out << content;
    return file;
  }

  /// The folder itself
  std::string path() const { return path_.string(); }

private:
  std::filesystem::path path_;
};

/// The modulo-10 checksum of columns 1-68 written into column 69
inline std::string withChecksum(std::string line)
{
  int sum = 0;
  for (size_t i = 0; i < 68; ++i)
  {
    if (line[i] >= '0' && line[i] <= '9')
      sum += line[i] - '0';
    else if (line[i] == '-')
      ++sum;
  }
  line[68] = static_cast<char>('0' + sum % 10);
  return line;
}

/// Columns 3-7 of a catalogue number: five digits, or Alpha-5 from 100000 (A0000) on
inline std::string catalogueColumns(int number)
{
  char text[16];
  if (number < 100000)
  {
    std::snprintf(text, sizeof text, "%05d", number);
    return text;
  }
  static const char LETTERS[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";  // 10 .. 33, without I and O
  std::snprintf(text, sizeof text, "%c%04d", LETTERS[number / 10000 - 10], number % 10000);
  return text;
}

const std::string ISS_LINE1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string ISS_LINE2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

/// The ISS element lines under another catalogue number, checksums fixed
inline ElementSet numberedSet(int number, const std::string& name)
{
  std::string l1 = ISS_LINE1;
  std::string l2 = ISS_LINE2;
  l1.replace(2, 5, catalogueColumns(number));
  l2.replace(2, 5, catalogueColumns(number));
  return ElementSet{ name, withChecksum(l1), withChecksum(l2) };
}

/// Three lines of a set, each ended by a line feed
inline std::string setText(const ElementSet& set)
{
  return set.name + "\n" + set.line1 + "\n" + set.line2 + "\n";
}

}

#endif
