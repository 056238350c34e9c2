/*
 * Pins the values of the shared constants and their agreement with one another: calendar tables,
 * month and weekday names, short unit names, antenna words and file filter texts. The tests share
 * no state and can run in any order, since each reads the constants directly and compares them
 * with literals or with other constants. Filter texts are cut into lines by one helper, then
 * checked for form, for agreement with the bare pattern lists and, in a few cases, for exact
 * wording. An edit to one constant can therefore fail several tests.
 */
#include "core/Constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts text at each line feed and keeps empty pieces, so the result has one entry more than the
// text has line feeds and is never empty. "a\nb\n" gives "a", "b" and "", and an empty text gives
// one empty string. The filter test relies on that last empty entry to recognise a closing line
// feed.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      // After a closing line feed start equals text.size(); substr accepts that position and
      // returns an empty string.
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

// The first index is 0 for a common year and 1 for a leap year. Months count from 1, with a zero
// in slot 0, and DAYS_IN_YEAR holds the days that pass before a month begins, so slot 13 is the
// length of the whole year.
TEST(Constants, CalendarTablesAgreeWithEachOther) {
  for (int leap = 0; leap < 2; ++leap) {
    SCOPED_TRACE(leap ? "leap year" : "common year");
    EXPECT_EQ(korvCore::DAYS_IN_MONTHS[leap][0], 0);
    EXPECT_EQ(korvCore::DAYS_IN_YEAR[leap][0], 0);
    EXPECT_EQ(korvCore::DAYS_IN_YEAR[leap][1], 0);
    for (int m = 1; m <= 12; ++m) {
      // Each running total must be the previous one plus the length of the month between them. In
      // a common year January gives 0 + 31 = 31 for February, and February gives 31 + 28 = 59 for
      // March. Since m + 1 reaches 13, a row needs 14 entries.
      EXPECT_EQ(korvCore::DAYS_IN_YEAR[leap][m + 1],
                korvCore::DAYS_IN_YEAR[leap][m] + korvCore::DAYS_IN_MONTHS[leap][m])
          << "month " << m;
    }
    EXPECT_EQ(korvCore::DAYS_IN_YEAR[leap][13], leap ? 366 : 365);
  }
  // The loop alone would accept a day moved from January to February in both tables, because the
  // sums still agree. These literals rule that out; 335 is 366 less the 31 days of December.
  EXPECT_EQ(korvCore::DAYS_IN_MONTHS[0][2], 28);
  EXPECT_EQ(korvCore::DAYS_IN_MONTHS[1][2], 29);
  EXPECT_EQ(korvCore::DAYS_IN_YEAR[0][3], 59);
  EXPECT_EQ(korvCore::DAYS_IN_YEAR[1][12], 335);
}

// The name arrays count from 0, unlike the calendar tables: January is MONTH_NAME[0] but
// DAYS_IN_MONTHS[leap][1]. The week starts on Monday, which is why a Sunday-based day number has
// to be shifted before the lookup.
TEST(Constants, NamesOfMonthsAndWeekdays) {
  EXPECT_EQ(korvCore::MONTH_NAME[0], "January");
  EXPECT_EQ(korvCore::MONTH_NAME[11], "December");
  EXPECT_EQ(korvCore::WEEKDAY_NAME[0], "Monday");
  EXPECT_EQ(korvCore::WEEKDAY_NAME[6], "Sunday");
  for (int m = 0; m < 12; ++m) {
    // Abbreviations are exactly the first three letters, so September must be "Sep" and not
    // "Sept".
    EXPECT_EQ(korvCore::ABBREV_MONTH_NAME[m], korvCore::MONTH_NAME[m].substr(0, 3));
  }
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(korvCore::ABBREV_WEEKDAY_NAME[d], korvCore::WEEKDAY_NAME[d].substr(0, 3));
  }
  // Weekday number 0 (Sunday) is looked up at (0 + 6) % 7.
  EXPECT_EQ(korvCore::ABBREV_WEEKDAY_NAME[(0 + 6) % 7], "Sun");
}

TEST(Constants, CharactersAndShortNames) {
  EXPECT_EQ(korvCore::STR_WHITE_SPACE_CHARS, std::string(" \n\r\t"));
  // The one-byte form is 0xB0, while UTF-8 needs the two bytes 0xC2 0xB0 for the same sign, so the
  // two constants are not interchangeable.
  EXPECT_EQ(korvCore::STR_DEGREE_SYMBOL_ASCII, std::string(1, '\xB0'));
  EXPECT_EQ(korvCore::STR_DEGREE_SYMBOL_UNICODE, std::string("\xC2\xB0"));
  EXPECT_EQ(korvCore::STR_DEGREE_SYMBOL_UNICODE, korvCore::STR_DEGREE_SYMBOL_UTF8);
  // size() counts bytes, so a single degree sign measures 2 here.
  EXPECT_EQ(korvCore::STR_DEGREE_SYMBOL_UTF8.size(), 2u);

  const std::vector<std::pair<std::string, std::string>> shortNames = {
      {korvCore::SECONDS_STRING, "secs"}, {korvCore::MINUTES_STRING, "mins"},
      {korvCore::HOURS_STRING, "hrs"},    {korvCore::JULIAN_STRING, "jul"},
      {korvCore::ORDINAL_STRING, "ord"},  {korvCore::MONTHDAY_STRING, "mon"},
      {korvCore::DTG_STRING, "dtg"}};
  for (const auto& [value, expected] : shortNames) EXPECT_EQ(value, expected);
}

TEST(Constants, AntennaAndPolarityVocabulary) {
  EXPECT_EQ(korvCore::ANTENNA_STRING_ALGORITHM_SINXX, "SINXX");
  EXPECT_EQ(korvCore::ANTENNA_STRING_FORMAT_XFDTD, "XFDTD");
  EXPECT_EQ(korvCore::ANTENNA_STRING_EXTENSION_CRUISE, ".apcf");
  EXPECT_EQ(korvCore::POLARITY_STRING_RIGHTCIRC, "RIGHTCIRC");
  // The cruise extension is named in no antenna filter.
  EXPECT_EQ(korvCore::ALL_ANTENNA_FILE_PATTERNS.find(".apcf"), std::string::npos);
  EXPECT_EQ(korvCore::ANTENNA_FILE_PATTERNS.find(".apcf"), std::string::npos);
  // Every other extension is in the bare list.
  for (const std::string* ext :
       {&korvCore::ANTENNA_STRING_EXTENSION_TABLE, &korvCore::ANTENNA_STRING_EXTENSION_RELATIVE,
        &korvCore::ANTENNA_STRING_EXTENSION_MONOPULSE, &korvCore::ANTENNA_STRING_EXTENSION_BILINEAR,
        &korvCore::ANTENNA_STRING_EXTENSION_NSMA, &korvCore::ANTENNA_STRING_EXTENSION_EZNEC,
        &korvCore::ANTENNA_STRING_EXTENSION_XFDTD}) {
    // The list holds wildcard patterns, so a star is put before the extension for the search.
    // Streaming the extension names the entry that failed, as the loop sets no trace.
    EXPECT_NE(korvCore::ALL_ANTENNA_FILE_PATTERNS.find("*" + *ext), std::string::npos) << *ext;
  }
}

TEST(Constants, FilterTextsAreWellFormedLines) {
  struct Filter {
    const char* name;
    const std::string* text;
    bool endsWithLineFeed;
  };
  // The table is kept by hand: a new filter constant is checked only once it has a row here, with
  // the flag telling whether its text closes with a line feed.
  const Filter filters[] = {
      {"KORVID_FILE_PATTERNS", &korvCore::KORVID_FILE_PATTERNS, false},
      {"KORVID_ASCII_FILE_PATTERNS", &korvCore::KORVID_ASCII_FILE_PATTERNS, false},
      {"KORVID_ASI_FILE_PATTERNS", &korvCore::KORVID_ASI_FILE_PATTERNS, false},
      {"KORVID_FCT_FILE_PATTERNS", &korvCore::KORVID_FCT_FILE_PATTERNS, false},
      {"KORVID_ZIP_FILE_PATTERNS", &korvCore::KORVID_ZIP_FILE_PATTERNS, false},
      {"KORVID_PREFS_FILE_PATTERNS", &korvCore::KORVID_PREFS_FILE_PATTERNS, false},
      {"KORVID_RULE_FILE_PATTERNS", &korvCore::KORVID_RULE_FILE_PATTERNS, false},
      {"KORVID_VIEW_FILE_PATTERNS", &korvCore::KORVID_VIEW_FILE_PATTERNS, false},
      {"KORVID10_VIEW_FILE_PATTERNS", &korvCore::KORVID10_VIEW_FILE_PATTERNS, false},
      {"KORVID_BOOKMARK_FILE_PATTERNS", &korvCore::KORVID_BOOKMARK_FILE_PATTERNS, false},
      {"KORVID_BOOKMARK_SAVE_FILE_PATTERNS", &korvCore::KORVID_BOOKMARK_SAVE_FILE_PATTERNS, false},
      {"KORVID_IMAGERY_CONFIG_FILE_PATTERNS", &korvCore::KORVID_IMAGERY_CONFIG_FILE_PATTERNS, false},
      {"KORVID_RASTER_DB_FILE_PATTERNS", &korvCore::KORVID_RASTER_DB_FILE_PATTERNS, false},
      {"KORVID10_IMAGERY_CONFIG_LOAD_PATTERNS", &korvCore::KORVID10_IMAGERY_CONFIG_LOAD_PATTERNS, false},
      {"KORVID10_IMAGERY_CONFIG_SAVE_PATTERNS", &korvCore::KORVID10_IMAGERY_CONFIG_SAVE_PATTERNS, false},
      {"KORVID_MODEL_FILE_PATTERNS", &korvCore::KORVID_MODEL_FILE_PATTERNS, false},
      {"KORVID_IMAGE_FILE_PATTERNS", &korvCore::KORVID_IMAGE_FILE_PATTERNS, false},
      {"KORVID_MEDIA_FILE_PATTERNS", &korvCore::KORVID_MEDIA_FILE_PATTERNS, true},
      {"ANTENNA_FILE_PATTERNS", &korvCore::ANTENNA_FILE_PATTERNS, true},
      {"GOG_FILE_PATTERNS", &korvCore::GOG_FILE_PATTERNS, false},
      {"ABSOLUTE_GOG_FILE_PATTERNS", &korvCore::ABSOLUTE_GOG_FILE_PATTERNS, true},
      {"RELATIVE_GOG_FILE_PATTERNS", &korvCore::RELATIVE_GOG_FILE_PATTERNS, true},
      {"GOG_FILE_SAVE_PATTERNS", &korvCore::GOG_FILE_SAVE_PATTERNS, true},
      {"POINT_MAP_FILE_PATTERNS", &korvCore::POINT_MAP_FILE_PATTERNS, false},
      {"WVS_FILE_PATTERNS", &korvCore::WVS_FILE_PATTERNS, false},
      {"RFPROP_CONFIG_FILE_PATTERNS", &korvCore::RFPROP_CONFIG_FILE_PATTERNS, false},
      {"AREPS_CONFIG_FILE_PATTERNS", &korvCore::AREPS_CONFIG_FILE_PATTERNS, false},
      {"APM_CONFIG_FILE_PATTERNS", &korvCore::APM_CONFIG_FILE_PATTERNS, false},
      {"RCS_CONFIG_FILE_PATTERNS", &korvCore::RCS_CONFIG_FILE_PATTERNS, false},
      {"HDF5_FILE_PATTERNS", &korvCore::HDF5_FILE_PATTERNS, false},
      {"TRACKSTATUS_REPORT_FILE_PATTERNS", &korvCore::TRACKSTATUS_REPORT_FILE_PATTERNS, false},
      {"HOTKEY_FILE_PATTERNS", &korvCore::HOTKEY_FILE_PATTERNS, false},
      {"QHOTKEY_FILE_PATTERNS", &korvCore::QHOTKEY_FILE_PATTERNS, false},
      {"UDP_CAPTURE_FILE_PATTERNS", &korvCore::UDP_CAPTURE_FILE_PATTERNS, false},
      {"KORVID10_SETTINGS_FILE_PATTERNS", &korvCore::KORVID10_SETTINGS_FILE_PATTERNS, false},
      {"PLOT_SETTINGS_FILE_PATTERNS", &korvCore::PLOT_SETTINGS_FILE_PATTERNS, false},
      {"GDAL_IMAGE_LAYER_FILE_PATTERNS", &korvCore::GDAL_IMAGE_LAYER_FILE_PATTERNS, false},
      {"MBTILES_IMAGE_LAYER_FILE_PATTERNS", &korvCore::MBTILES_IMAGE_LAYER_FILE_PATTERNS, false},
      {"FILEBASED_IMAGE_LAYER_FILE_PATTERNS", &korvCore::FILEBASED_IMAGE_LAYER_FILE_PATTERNS, false},
      {"FILEBASED_ELEVATION_LAYER_FILE_PATTERNS", &korvCore::FILEBASED_ELEVATION_LAYER_FILE_PATTERNS, false},
      {"XML_FILE_PATTERNS", &korvCore::XML_FILE_PATTERNS, false},
  };
  for (const Filter& f : filters) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> lines = splitLines(*f.text);
    // The empty piece after a closing line feed is checked and dropped, so that the last entry is
    // the "All Files" line for both kinds of text.
    if (f.endsWithLineFeed) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), "");
      lines.pop_back();
    }
    EXPECT_EQ(lines.back(), "All Files (*)");
    for (const std::string& line : lines) {
      // "Description (patterns)": one opening parenthesis, text before it.
      const std::size_t open = line.find(" (");
      EXPECT_NE(open, std::string::npos) << line;
      // npos is also greater than zero, so a missing parenthesis is caught by the check before;
      // this one catches a line that has no description.
      EXPECT_GT(open, 0u) << line;
      EXPECT_EQ(line.back(), ')') << line;
    }
  }
}

// Rebuilds the first line of a filter from its bare list, so a pattern added to one constant but
// not to the other fails. The texture, media, point map and WVS lists have no such comparison here
// and are checked for blanks only.
TEST(Constants, BarePatternListsMatchTheirFilters) {
  // The first line of each "all supported" filter lists the bare patterns.
  EXPECT_EQ(korvCore::KORVID_FILE_PATTERNS.substr(0, korvCore::KORVID_FILE_PATTERNS.find('\n')),
            "All Supported KORVID Formats (" + korvCore::ALL_KORVID_FILE_PATTERNS + ")");
  EXPECT_EQ(korvCore::KORVID_ASCII_FILE_PATTERNS.substr(
                0, korvCore::KORVID_ASCII_FILE_PATTERNS.find('\n')),
            "All Supported ASCII Formats (" + korvCore::ALL_KORVID_ASCII_FILE_PATTERNS + ")");
  EXPECT_EQ(korvCore::KORVID_MODEL_FILE_PATTERNS.substr(
                0, korvCore::KORVID_MODEL_FILE_PATTERNS.find('\n')),
            "All Supported Formats (" + korvCore::ALL_KORVID_MODEL_FILE_PATTERNS + ")");
  EXPECT_EQ(korvCore::ANTENNA_FILE_PATTERNS.substr(0, korvCore::ANTENNA_FILE_PATTERNS.find('\n')),
            "All Supported Antenna Pattern Formats (" + korvCore::ALL_ANTENNA_FILE_PATTERNS + ")");
  EXPECT_EQ(korvCore::GOG_FILE_PATTERNS.substr(0, korvCore::GOG_FILE_PATTERNS.find('\n')),
            "All Supported GOG Formats (" + korvCore::ALL_GOG_FILE_PATTERNS + ")");
  EXPECT_EQ(korvCore::RFPROP_CONFIG_FILE_PATTERNS.substr(
                0, korvCore::RFPROP_CONFIG_FILE_PATTERNS.find('\n')),
            "All Supported RFProp Formats (" + korvCore::ALL_RFPROP_CONFIG_FILE_PATTERNS + ")");
  // Bare lists carry no blanks.
  for (const std::string* list :
       {&korvCore::ALL_KORVID_FILE_PATTERNS, &korvCore::ALL_KORVID_ASCII_FILE_PATTERNS,
        &korvCore::ALL_KORVID_MODEL_FILE_PATTERNS, &korvCore::ALL_KORVID_TEXTURE_FILE_PATTERNS,
        &korvCore::ALL_MEDIA_FILE_PATTERNS, &korvCore::ALL_ANTENNA_FILE_PATTERNS,
        &korvCore::ALL_GOG_FILE_PATTERNS, &korvCore::ALL_POINT_MAP_FILE_PATTERNS,
        &korvCore::ALL_WVS_FILE_PATTERNS, &korvCore::ALL_RFPROP_CONFIG_FILE_PATTERNS}) {
    EXPECT_EQ(list->find_first_of(" \n"), std::string::npos) << *list;
  }
}

// Compares these texts to the character, including the doubled parenthesis, the separators and the
// closing line feed, so tidying them in the constants fails here. The form test above lets them
// through because it looks only at the first " (" and the last character of a line.
TEST(Constants, QuirksKeptAsWritten) {
  EXPECT_EQ(splitLines(korvCore::POINT_MAP_FILE_PATTERNS)[2], "Point Map Files v3 (*.pmd))");
  EXPECT_EQ(splitLines(korvCore::KORVID_BOOKMARK_FILE_PATTERNS)[0],
            "All Supported Bookmark Formats (*.bml, *.toc, *.log, *.htm, *.html, *.csv)");
  EXPECT_EQ(korvCore::KORVID_RULE_FILE_PATTERNS, "KORVID Pref Rule Files (*.rul)\nAll Files (*)");
  EXPECT_EQ(korvCore::KORVID_MEDIA_FILE_PATTERNS,
            "KORVID Media Player (*.tmd,*.lst,*.pst,*.toc)\nAll Files (*)\n");
}

}  // namespace
