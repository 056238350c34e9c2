#ifndef KORV_CORE_TESTS_CSVFIXTURE_H
#define KORV_CORE_TESTS_CSVFIXTURE_H

// Reading the committed CSV fixtures of the geodesy tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvCoreTest {

/// Rows of a committed CSV fixture in KORV_CORE_TESTDATA (comment lines start with '#', the
/// first other line names the columns). A row without exactly `columns` numbers fails the test
/// and is left out.
inline std::vector<std::vector<double>> readFixture(const std::string& name, size_t columns)
{
  const char* dir = std::getenv("KORV_CORE_TESTDATA");
  EXPECT_NE(nullptr, dir) << "KORV_CORE_TESTDATA is not set";
  std::vector<std::vector<double>> rows;
  if (!dir)
    return rows;
  std::ifstream file(std::string(dir) + "/" + name);
  EXPECT_TRUE(file.good()) << "cannot open " << name;
  std::string line;
  bool header = true;
  while (std::getline(file, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    if (header)
    {
      header = false;
      continue;
    }
    std::vector<double> row;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ','))
      row.push_back(std::stod(field));
    EXPECT_EQ(columns, row.size()) << line;
    if (row.size() == columns)
      rows.push_back(row);
  }
  return rows;
}

}  // namespace korvCoreTest

#endif
