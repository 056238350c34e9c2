/*
 * Checks the list exports by filling an icon list with tab-separated rows, running an export into
 * a string stream or a file, and comparing the return code and the text exactly. The fixture holds
 * one Stage, and make() puts a list in its window and points list_ at it, so later calls and
 * writers read the latest list. An export returns 0 when it is done and 1 when it is refused or
 * fails. The in-memory forms come first, then the form that replaces a file.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::Stage;
using Strings = std::vector<std::string>;

class ListExport : public ::testing::Test
{
protected:
  // A further call adds another list to the same window and repoints list_; the earlier list is
  // not deleted here. Tabs split a row into columns, so "P1\t10\t20\t5" has P1 in column 0 and the
  // position in columns 1 to 3.
  FX::FXIconList* make(const Strings& rows, const Strings& titles = {})
  {
    list_ = new FX::FXIconList(stage_.window());
    for (const std::string& t : titles)
      list_->appendHeader(t.c_str(), nullptr, 50);
    for (const std::string& r : rows)
      list_->appendItem(r.c_str());
    return list_;
  }
  // A final newline gives no extra entry, so "start\nend\n" and "start\nend" both give two
  // strings. Tests that care about the last newline compare the whole text instead.
  static Strings lines(const std::string& text)
  {
    Strings out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      out.push_back(line);
    return out;
  }

  Stage stage_;
  // A child of the stage's window, which owns it, so the fixture does not delete it. Null until
  // make() has run.
  FX::FXIconList* list_ = nullptr;
};

TEST_F(ListExport, GogOfOneRelativeRowForAPlatformInMetres)
{
  make({"P1\t10\t20\t5"});
  std::ostringstream out;
  EXPECT_EQ(UTILS::exportListToGOG(out, list_, true, false, "Alpha", UTILS::UNITS_METERS), 0);
  EXPECT_EQ(out.str(), "#\n# Generated from KORVID platform: Alpha\n#\naltitudeUnits m\nstart\nline\nxyz 10 20 5\nend\n");
}

TEST_F(ListExport, GogKeywordsUnitsAndSkippedRows)
{
  // Four rows give two position lines in each case. "plain" has no position, the first row has no
  // altitude column, and the fifth column "extra" does not reach the output.
  make({"P1\t10\t20", "P2\t10\t20\t5\textra", "P3\t1.5\t-2\t7", "plain"});
  struct Case
  {
    bool relative, twoD;
    UTILS::UnitType_t units;
    // Geographic positions are quoted and relative ones bare, while the altitude is bare in both.
    // Feet get no altitudeUnits line; nautical miles get one even when twoD leaves the altitude
    // out.
    Strings want;
  } cases[] = {
      {false, true, UTILS::UNITS_FEET, {"start", "line", "ll \"10\" \"20\"", "ll \"1.5\" \"-2\"", "end"}},
      {false, false, UTILS::UNITS_KILOFEET,
       {"altitudeUnits kf", "start", "line", "lla \"10\" \"20\" 5", "lla \"1.5\" \"-2\" 7", "end"}},
      {true, true, UTILS::UNITS_NAUTICAL_MILES, {"altitudeUnits nm", "start", "line", "xy 10 20", "xy 1.5 -2", "end"}},
  };
  for (const Case& c : cases)
  {
    std::ostringstream out;
    EXPECT_EQ(UTILS::exportListToGOG(out, list_, c.relative, c.twoD, "", c.units), 0);
    EXPECT_EQ(lines(out.str()), c.want);
  }
  // An empty list still draws an empty line.
  Stage other;
  auto* empty = new FX::FXIconList(other.window());
  std::ostringstream out;
  EXPECT_EQ(UTILS::exportListToGOG(out, empty, true, false, "", UTILS::UNITS_FEET), 0);
  EXPECT_EQ(out.str(), "start\nline\nend\n");
}

TEST_F(ListExport, GogRefusesWhatWouldCorruptTheOverlayAndWritesNothing)
{
  // Each entry spoils one thing in an otherwise good export. With "1\n0 0" as a coordinate, for
  // instance, the text after the newline would start an overlay line of its own.
  struct Case
  {
    Strings rows;
    bool relative;
    UTILS::UnitType_t units;
    const char* platform;
  } cases[] = {
      {{"P\t1\n0 0\tinjected\t5"}, true, UTILS::UNITS_METERS, ""},
      {{"P\t1\t2\t5\nend"}, true, UTILS::UNITS_METERS, ""},
      {{"P\t1\"\t2\t5"}, false, UTILS::UNITS_METERS, ""},
      {{"P\t1\t2\t5"}, true, UTILS::UNITS_METERS_PER_SECOND, ""},
      {{"P\t1\t2\t5"}, true, UTILS::UNITS_UNKNOWN, ""},
      {{"P\t1\t2\t5"}, true, static_cast<UTILS::UnitType_t>(33), ""},
      {{"P\t1\t2\t5"}, true, UTILS::UNITS_METERS, "two\nlines"},
  };
  for (const Case& c : cases)
  {
    Stage stage;
    auto* list = new FX::FXIconList(stage.window());
    for (const std::string& r : c.rows)
      list->appendItem(r.c_str());
    std::ostringstream out;
    EXPECT_EQ(UTILS::exportListToGOG(out, list, c.relative, false, c.platform, c.units), 1) << c.rows[0];
    // Empty even when the bad value is the last one of the row, as in "5\nend", so no part of the
    // overlay may go out before the refusal.
    EXPECT_EQ(out.str(), "");
  }
  // A double quote in a relative position is written bare and harms nothing.
  make({"P\t1\"\t2\t5"});
  std::ostringstream out;
  EXPECT_EQ(UTILS::exportListToGOG(out, list_, true, false, "", UTILS::UNITS_FEET), 0);

  std::ostringstream failed;
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(UTILS::exportListToGOG(failed, list_, true, false, "", UTILS::UNITS_FEET), 1);
  std::ostringstream fine;
  EXPECT_EQ(UTILS::exportListToGOG(fine, nullptr, true, false, "", UTILS::UNITS_FEET), 1);
  EXPECT_EQ(fine.str(), "");
}

TEST_F(ListExport, FileTableWithTitleHeaderAndQuotedFields)
{
  // The delimiter, a double quote or a line break puts a field in quotes, and an inner quote is
  // doubled: q"uote becomes "q""uote". The one-column row "plain" is not padded to the three
  // titles.
  make({"a\tb,c\td", "plain", "q\"uote\tline\nbreak"}, {"One", "Two", "Three"});
  std::ostringstream out;
  EXPECT_EQ(UTILS::exportListToFile(out, list_, ",", true, "My title"), 0);
  EXPECT_EQ(out.str(), "My title\n#One,Two,Three\na,\"b,c\",d\nplain\n\"q\"\"uote\",\"line\nbreak\"\n");

  std::ostringstream tabs;
  EXPECT_EQ(UTILS::exportListToFile(tabs, list_, " | ", false, ""), 0);
  // The comma is not part of this delimiter, so b,c needs no quotes here.
  EXPECT_EQ(lines(tabs.str()).at(0), "a | b,c | d");

  std::ostringstream none;
  EXPECT_EQ(UTILS::exportListToFile(none, list_, "", true, "title"), 1);
  EXPECT_EQ(UTILS::exportListToFile(none, nullptr, ",", true, "title"), 1);
  // Set after the other two refusals, because the stream stays bad from here on and would hide
  // their causes.
  none.setstate(std::ios::badbit);
  EXPECT_EQ(UTILS::exportListToFile(none, list_, ",", true, "title"), 1);
  std::ostringstream empty;
  EXPECT_EQ(UTILS::exportListToFile(empty, list_, ",", true, ""), 0);
  Stage other;
  auto* headerless = new FX::FXIconList(other.window());
  std::ostringstream onlyHash;
  EXPECT_EQ(UTILS::exportListToFile(onlyHash, headerless, ",", true, ""), 0);
  // The header flag writes its "#" even without columns, and an empty title adds no line.
  EXPECT_EQ(onlyHash.str(), "#\n");
}

std::string fileText(const std::string& path)
{
  // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, so
  // the caller's comparison fails.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Bare file names, so a file left beside the exported one would show. The iterator's order is
// unspecified, so comparing the whole result suits a folder of one file.
std::vector<std::string> names(const std::string& directory)
{
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    out.push_back(entry.path().filename().string());
  return out;
}

// An export into a file replaces it whole or not at all; a refused export or a failed
// write keeps the old file, and the button's form tells the person in a message box.
TEST_F(ListExport, ToAPathWholeOrNotAtAllAndAFailureIsTold)
{
  make({"P1\t10\t20\t5"});
  foxtest::TempDir dir;
  const std::string file = dir.write("route.gog", "the old overlay\n");
  // Makes the writer that exportListToPath runs on its stream. It captures `this`, not the list,
  // so list_ is read when the writer runs and the same `gog` serves after a later make().
  const auto gog = [this](bool relative) {
    return [this, relative](std::ostream& out) {
      return UTILS::exportListToGOG(out, list_, relative, false, "", UTILS::UNITS_METERS);
    };
  };
  std::string error = "untouched";
  ASSERT_EQ(UTILS::exportListToPath(file, gog(true), error), 0) << error;
  EXPECT_EQ(fileText(file), "altitudeUnits m\nstart\nline\nxyz 10 20 5\nend\n");

  // A refused export (a quote in a geographic position) writes nothing.
  make({"P1\t1\"0\t20\t5"});
  EXPECT_EQ(UTILS::exportListToPath(file, gog(false), error), 1);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix and
  // leaves the reason after the colon open.
  EXPECT_EQ(error.rfind("nothing was written to \"" + file + "\": ", 0), 0u) << error;
  EXPECT_EQ(fileText(file), "altitudeUnits m\nstart\nline\nxyz 10 20 5\nend\n");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"route.gog"});

  const std::string nowhere = dir.file("no/such/folder.gog");
  EXPECT_EQ(UTILS::exportListToPath(nowhere, gog(true), error), 1);
  EXPECT_EQ(error, "cannot write \"" + nowhere + "\": the folder \"" + dir.file("no/such") + "\" does not exist");

  // The button's form: the same sentence in an error box, once.
  stage_.show();
  foxtest::Responder responder;
  // The answer is queued before the export, because the message box is modal and the call returns
  // only once it is closed.
  responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  EXPECT_EQ(UTILS::exportListToPath(stage_.window(), dir.path(), gog(true)), 1);
  EXPECT_EQ(responder.pending(), 0u) << "no message box was shown";
  EXPECT_EQ(responder.unexpected(), 0);
  ASSERT_EQ(responder.seen().size(), 1u);
  EXPECT_EQ(responder.seen()[0].className, "FXMessageBox");
  EXPECT_EQ(responder.seen()[0].title, "Export Failed");
  EXPECT_EQ(responder.seen()[0].text, "cannot write \"" + dir.path() + "\": it is a folder, not a file");
  make({"P2\t1\t2\t3"});
  EXPECT_EQ(UTILS::exportListToPath(stage_.window(), file, gog(true)), 0);
  EXPECT_EQ(fileText(file), "altitudeUnits m\nstart\nline\nxyz 1 2 3\nend\n");
  EXPECT_EQ(responder.seen().size(), 1u) << "a message box for a good export";
}

// Python's csv module reads the table back field for field.
TEST_F(ListExport, APythonCsvReaderGetsTheFieldsBack)
{
  // A nonzero exit means that python3 or its csv module cannot be run, and the test is then
  // skipped instead of failed.
  if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is not available";
  make({"a\tb,c\td", "x\"y\tz", "m\tn\no\tp"});
  foxtest::TempDir dir;
  const std::string table = dir.file("table.csv");
  {
    // The inner block ends the stream's life, which flushes and closes the file before Python
    // opens it.
    std::ofstream out(table, std::ios::binary);
    ASSERT_EQ(UTILS::exportListToFile(out, list_, ",", false, ""), 0);
  }
  // The empty newline argument leaves line breaks inside quotes to the csv module. Fields are
  // joined with | and an inner break is printed as <NL>, so the third row comes out on one line as
  // m|n<NL>o|p.
  const std::string command = "python3 -c 'import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline=\"\")):\n"
                              "  print(\"|\".join(f.replace(\"\\n\", \"<NL>\") for f in row))' " +
                              table + " > " + dir.file("out.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir.file("out.txt"));
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "a|b,c|d\nx\"y|z\nm|n<NL>o|p\n");
}
}
