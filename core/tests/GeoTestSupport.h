#ifndef KORV_CORE_TESTS_GEOTESTSUPPORT_H
#define KORV_CORE_TESTS_GEOTESTSUPPORT_H

// Helpers shared by the geodesy tests.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "standin/notify/korvNotify.h"
#include "core/NumberText.h"

namespace korvCoreTest {

/// True when text is prefix followed by a decimal line number
inline bool isReport(const std::string& text, const std::string& prefix)
{
  if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size())
    return false;
  for (size_t i = prefix.size(); i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9')
      return false;
  return true;
}

/// Each component of actual within tolerance of expected
inline void expectVecNear(const korvCore::Vec3& expected, const korvCore::Vec3& actual, double tolerance)
{
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
}

/// Collects the reports made during a test, with every severity that the geodesy code reports at
/// switched on
class ReportCaptureTest : public testing::Test
{
protected:
  void SetUp() override
  {
    korvNotify::setNotifyEnabled(korvNotify::NOTIFY_ERROR, true);
    korvNotify::setNotifyEnabled(korvNotify::NOTIFY_WARN, true);
  }

  /// The only message so far has this severity and text, followed by a line number
  void expectOneReport(korvNotify::NotifySeverity severity, const std::string& text)
  {
    const auto messages = sink_.messages();
    ASSERT_EQ(1u, messages.size()) << "expected only: " << text;
    EXPECT_EQ(severity, messages[0].severity);
    ASSERT_GT(messages[0].text.size(), text.size()) << messages[0].text;
    EXPECT_EQ(text, messages[0].text.substr(0, text.size()));
    const std::string line = messages[0].text.substr(text.size());
    for (char c : line)
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << messages[0].text;
    sink_.clear();
  }

  void expectNoReport()
  {
    EXPECT_TRUE(sink_.messages().empty());
  }

  korvNotify::CaptureSink sink_;
};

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
      row.push_back(korvCore::cLocaleStrtod(field));
    EXPECT_EQ(columns, row.size()) << line;
    if (row.size() == columns)
      rows.push_back(row);
  }
  return rows;
}

}  // namespace korvCoreTest

#endif
