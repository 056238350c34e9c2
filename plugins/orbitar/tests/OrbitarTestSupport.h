#ifndef KORV_PLUGINS_ORBITAR_TESTS_ORBITARTESTSUPPORT_H
#define KORV_PLUGINS_ORBITAR_TESTS_ORBITARTESTSUPPORT_H

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(dataPath(name));
  EXPECT_TRUE(in.good()) << "cannot open " << name;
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
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, ','))
      fields.push_back(field);
    if (!line.empty() && line.back() == ',')
      fields.push_back("");
    rows.push_back(fields);
  }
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

}

#endif
