#ifndef KORV_CORE_TESTS_CALENDARTABLES_H
#define KORV_CORE_TESTS_CALENDARTABLES_H

// Readers of the calendar reference tables in $KORV_CORE_TESTDATA
// (calendar_years.csv, calendar_dates.csv; written by gen_calendar.py from
// Python's datetime, see that script for columns and tolerances).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "core/NumberText.h"

namespace korvCoreTest {

struct CalendarYearRow {
  int year;
  int jan1Weekday;  // 0 Sunday
  bool leap;
  int days;
};

struct CalendarDateRow {
  int year, month, mday, yday, wday, hour, minute, second;  // month 1..12, yday 0-based
  std::int64_t secsOfYear;
  std::int64_t secsSince1900;
  std::int64_t epochSeconds;  // since 1970, negative before
  int jdn;
  double jd;
  double fracYear;
};

// The comma-separated cells of the data lines of a table (comments and the
// header line skipped), each line with exactly `columns` cells.
inline std::vector<std::vector<std::string>> readTable(const std::string& name, std::size_t columns) {
  std::vector<std::vector<std::string>> rows;
  const char* dir = std::getenv("KORV_CORE_TESTDATA");
  if (dir == nullptr) {
    ADD_FAILURE() << "KORV_CORE_TESTDATA is not set";
    return rows;
  }
  std::ifstream in(std::string(dir) + "/" + name);
  if (!in) {
    ADD_FAILURE() << "cannot open " << name << " in " << dir;
    return rows;
  }
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(cell);
    if (cells.size() != columns) {
      ADD_FAILURE() << name << ": bad line '" << line << "'";
      continue;
    }
    rows.push_back(cells);
  }
  return rows;
}

inline std::vector<CalendarYearRow> loadCalendarYears() {
  std::vector<CalendarYearRow> rows;
  for (const auto& c : readTable("calendar_years.csv", 4)) {
    rows.push_back(CalendarYearRow{std::stoi(c[0]), std::stoi(c[1]), c[2] == "1", std::stoi(c[3])});
  }
  EXPECT_EQ(rows.size(), 501u);
  return rows;
}

inline std::vector<CalendarDateRow> loadCalendarDates() {
  std::vector<CalendarDateRow> rows;
  for (const auto& c : readTable("calendar_dates.csv", 14)) {
    rows.push_back(CalendarDateRow{std::stoi(c[0]), std::stoi(c[1]), std::stoi(c[2]), std::stoi(c[3]),
                                   std::stoi(c[4]), std::stoi(c[5]), std::stoi(c[6]), std::stoi(c[7]),
                                   std::stoll(c[8]), std::stoll(c[9]), std::stoll(c[10]),
                                   std::stoi(c[11]), korvCore::cLocaleStrtod(c[12]), korvCore::cLocaleStrtod(c[13])});
  }
  EXPECT_GE(rows.size(), 150u);
  return rows;
}

}  // namespace korvCoreTest

#endif
