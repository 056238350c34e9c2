// The host registry and the mouse grab: the four requests, the stand-in's registry
// and its file, and the grab count.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/tests/WriterTemporaries.h"
#include "framework/binding/PIBase.h"
#include "framework/gui/PIRegistry.h"
#include "framework/gui/tests/GuiTestWidgets.h"
#include "standin/host/Families.h"
#include "standin/host/gui/HostRegistry.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace registryTestFile
{

namespace
{
using guitest::GuiFixture;
using korvStandin::HostRegistry;
using korvStandin::RecordKind;
using PIGUI::PIRegistry;

// The options block of a record whose sender sets no layout. The registry and grab calls take no
// such arguments, so each of their records has to carry exactly these nine values.
const std::vector<int> kDefaultBlock = {0, 0, 2, 2, 2, 2, 2, 2, 0};

// A fresh directory, removed with what it holds.
class TempDir
{
public:
  // mkdtemp writes the final name over the X characters, which is why the pattern is a writable
  // array and not a pointer to a literal. On failure path_ stays empty.
  TempDir()
  {
    char pattern[] = "/tmp/korv-gui-registryXXXXXX";
    path_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
  }
  // The overload with an error code reports a failed removal there instead of throwing from a
  // destructor.
  ~TempDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // An empty name gives the directory itself with a slash at its end, which the tests below use on
  // purpose.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// Reads in binary, so that tabs, returns and newlines compare byte for byte. A file that cannot be
// opened reads as an empty string.
std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// next statement reads the file.
void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RegistryTest : public GuiFixture
{
protected:
  HostRegistry& registry() { return gui().registry(); }
};

// One call and the record it should send. The fields after kind serve different kinds of record,
// and a case leaves those it does not need empty.
struct Case
{
  const char* name;
  std::function<void()> call;
  int id;
  RecordKind kind;
  std::string text;        // fixed records
  std::string secondText;  // 101
  std::vector<int> ints;   // 155
};

TEST_F(RegistryTest, EachOperationSendsItsRecord)
{
  const std::vector<Case> cases = {
      {"getValue", [] { PIRegistry::getValue("Plugin_key"); }, 102, RecordKind::PointerAndString, "Plugin_key", "",
       {}},
      {"getValue empty key", [] { PIRegistry::getValue(""); }, 102, RecordKind::PointerAndString, "", "", {}},
      {"setValue", [] { PIRegistry::setValue("Plugin_key", "a value"); }, 101, RecordKind::PointerStringAndString,
       "Plugin_key", "a value", {}},
      {"setValue empty", [] { PIRegistry::setValue("", ""); }, 101, RecordKind::PointerStringAndString, "", "", {}},
      {"grabMouse", [] { PIGUI::grabMouse(); }, 155, RecordKind::CatchAll, "", "", {0}},
      {"ungrabMouse", [] { PIGUI::ungrabMouse(); }, 155, RecordKind::CatchAll, "", "", {1}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the single entry found below can only come from this call.
    journal().clear();
    c.call();
    const auto entries = journal().withId(c.id);
    // Fatal on failure, because the next line takes the first entry.
    ASSERT_EQ(entries.size(), 1u);
    const korvStandin::RecordSnapshot& s = entries[0].sent;
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.options, kDefaultBlock);
    // The grab requests carry one int, 0 to grab and 1 to release, and nothing else. They have no
    // text fields to compare, so the loop goes on from here.
    if (c.kind == RecordKind::CatchAll)
    {
      EXPECT_EQ(s.ints, c.ints);
      EXPECT_TRUE(s.doubles.empty() && s.strings.empty() && s.pointers.empty());
      continue;
    }
    EXPECT_EQ(s.pointer, nullptr);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.secondText, c.secondText);
  }
}

TEST_F(RegistryTest, ValuesRoundTripThroughTheHostAndAMissingKeyReadsEmpty)
{
  PIRegistry::setValue("Zone_Alerts_volume", "0.75");
  PIRegistry::setValue("key with\ttab", "line one\nline two");
  EXPECT_EQ(PIRegistry::getValue("Zone_Alerts_volume"), "0.75");
  EXPECT_EQ(PIRegistry::getValue("key with\ttab"), "line one\nline two");
  EXPECT_EQ(PIRegistry::getValue("never set"), "");
  PIRegistry::setValue("Zone_Alerts_volume", "");
  EXPECT_EQ(PIRegistry::getValue("Zone_Alerts_volume"), "");
  // Four writes would be too many to count as entries: the three calls touch two keys. Setting an
  // empty value keeps its entry, and reading a missing key adds none.
  EXPECT_EQ(registry().values().size(), 2u);
}

// The key travels in the text field in which the host leaves the value. A host that answers
// non-null but does not write there makes getValue return the key it sent.
TEST_F(RegistryTest, AHostThatAnswersWithoutWritingGivesTheKeyBack)
{
  host().serve(102, RecordKind::PointerAndString, [](korvStandin::ServiceRequest& r) { return r.record; }, "test");
  EXPECT_EQ(PIRegistry::getValue("the key"), "the key");
}

// The counterpart of the test above: with no answer at all, the text still in the record must not
// pass for a value.
TEST_F(RegistryTest, WithoutAHostGetValueIsEmptyNotTheKey)
{
  unbindCapturing();
  EXPECT_EQ(PIRegistry::getValue("the key"), "");
  PIRegistry::setValue("the key", "value");
  PIGUI::grabMouse();
  PIGUI::ungrabMouse();
  bindAgain();
  // Checked after binding again, to show that the calls made in between were dropped and not kept
  // for later.
  EXPECT_TRUE(registry().values().empty());
  EXPECT_EQ(widgets().mouseGrabs(), 0);
}

TEST_F(RegistryTest, TheRegistryProxyStandsForNoHostObject)
{
  PIRegistry* proxy = new PIRegistry();
  EXPECT_EQ(proxy->hostObject, nullptr);
  EXPECT_FALSE(proxy->ownsHostObject);
  // Leaves out the constructor's requests, so that the two checks below speak of the destructor
  // alone.
  journal().clear();
  delete proxy;
  EXPECT_TRUE(journal().withId(142).empty());
  EXPECT_EQ(journal().withId(168).size(), 1u);
}

TEST_F(RegistryTest, EveryGrabAndReleaseIsOneRequestAndTheHostCountsThem)
{
  journal().clear();
  // A release with no grab before it is counted apart and does not take the grab count below zero.
  PIGUI::ungrabMouse();
  EXPECT_EQ(widgets().unmatchedReleases(), 1);
  EXPECT_EQ(widgets().mouseGrabs(), 0);
  PIGUI::grabMouse();
  PIGUI::grabMouse();
  EXPECT_EQ(widgets().mouseGrabs(), 2);
  PIGUI::ungrabMouse();
  EXPECT_EQ(widgets().mouseGrabs(), 1);
  // Two grabs and two releases; the unmatched release was sent like the rest.
  EXPECT_EQ(journal().withId(155).size(), 4u);
}

// The first host stays attached while the second reads the file, so the values must have been
// written by setValue itself and not at shutdown.
TEST_F(RegistryTest, ValuesPersistInTheFileAcrossTwoHosts)
{
  TempDir dir;
  const std::string path = dir.file("registry");
  std::string error;
  ASSERT_TRUE(registry().attachFile(path, error)) << error;
  EXPECT_TRUE(registry().values().empty()) << "a file that does not exist yet is an empty registry";
  EXPECT_EQ(slurp(path), "korvid-standin registry 1\n") << "and is created at once";
  PIRegistry::setValue("Platform_Configuration_Plugin_configFile", "/home/user/rules.cfg");
  PIRegistry::setValue("odd\\key\r", "tab\there\nand a newline");

  // A second run: a new host reading the same file.
  korvStandin::Host second;
  second.setReportGaps(false);
  // Must come before family<GuiFamily>() below, which looks up what this installs.
  korvStandin::installServiceFamilies(second);
  ASSERT_TRUE(second.family<korvStandin::GuiFamily>()->registry().attachFile(path, error)) << error;
  PIServerFunctionMap* first = g_FunctionMap;
  // PIRegistry reaches its host through this global, so swapping it sends the reads to the second
  // host.
  g_FunctionMap = &second;
  EXPECT_EQ(PIRegistry::getValue("Platform_Configuration_Plugin_configFile"), "/home/user/rules.cfg");
  EXPECT_EQ(PIRegistry::getValue("odd\\key\r"), "tab\there\nand a newline");
  EXPECT_EQ(PIRegistry::getValue("missing"), "");
  // Put back before second is destroyed, or the global would point to a dead host. The checks in
  // between are non-fatal ones, so that this line is reached.
  g_FunctionMap = first;
}

TEST_F(RegistryTest, TheFileIsTextWithEscapesAndReadsBackExactly)
{
  // Picks what a line format could lose: an empty key, an empty value, the separators themselves,
  // a backslash, and bytes outside ASCII.
  const std::map<std::string, std::string> values = {
      {"plain", "value"}, {"", "empty key"}, {"empty value", ""}, {"a\\b", "c\td\ne\rf"}, {"utf8 \xc3\xa9", "\xff\x01"}};
  const std::string text = HostRegistry::format(values);
  EXPECT_EQ(text.substr(0, text.find('\n')), "korvid-standin registry 1");
  // In the file the one real tab parts key from value. A tab, newline or return inside the data is
  // a backslash and a letter, and a backslash is doubled, so a\b is written a\\b.
  EXPECT_NE(text.find("a\\\\b\tc\\td\\ne\\rf\n"), std::string::npos);
  std::map<std::string, std::string> read;
  std::string error;
  ASSERT_TRUE(HostRegistry::parse(text, read, error)) << error;
  EXPECT_EQ(read, values);
}

TEST_F(RegistryTest, AMalformedFileIsRefusedAndChangesNothing)
{
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not a registry\n", "line 1"},
      {"korvid-standin registry 2\n", "line 1"},
      {"korvid-standin registry 1\nno tab here\n", "line 2"},
      {"korvid-standin registry 1\na\tb\tc\n", "line 2"},
      {"korvid-standin registry 1\nk\tv\n\n", "line 3"},
      {"korvid-standin registry 1\nk\tends in \\\n", "backslash ends"},
      {"korvid-standin registry 1\nk\t\\q\n", "unknown escape \\q"},
  };
  TempDir dir;
  const std::string path = dir.file("registry");
  // Set in memory before any file is attached; each refusal has to leave it alone.
  registry().setValue("kept", "yes");
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.first);
    spit(path, c.first);
    std::string error;
    EXPECT_FALSE(registry().attachFile(path, error));
    EXPECT_NE(error.find(c.second), std::string::npos) << error;
    EXPECT_EQ(registry().value("kept"), "yes");
    // The path of a refused file is not remembered, so each case starts unattached.
    EXPECT_EQ(registry().file(), "");
  }
  std::string error;
  EXPECT_FALSE(registry().attachFile(dir.file(""), error)) << "a directory";
  // The parent folder is missing here. A missing file is created, as the test of two hosts shows,
  // but a missing folder is an error.
  EXPECT_FALSE(registry().attachFile(dir.file("missing/registry"), error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  EXPECT_EQ(registry().file(), "");
  EXPECT_FALSE(registry().attachFile("", error));
}

TEST_F(RegistryTest, AFailedWriteKeepsTheValueAndSaysSo)
{
  TempDir dir;
  const std::string path = dir.file("registry");
  std::string error;
  ASSERT_TRUE(registry().attachFile(path, error));
  registry().setValue("first", "1");
  EXPECT_EQ(slurp(path), "korvid-standin registry 1\nfirst\t1\n");
  EXPECT_EQ(korvTest::writerTemporaries(dir.file("")), std::vector<std::string>{}) << "none left by the write";
  // The file's place becomes a directory: the next write cannot replace it.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  // Something inside the folder, to show at the end that the failed writes neither replaced nor
  // emptied it.
  std::filesystem::create_directory(path + "/keep");
  korvStandin::StderrCapture err;
  registry().setValue("second", "2");
  registry().setValue("third", "3");
  // Said once, naming the file and the reason, however many changes fail after it.
  const std::string said = err.text();
  const std::string expected = "korvid-standin: registry file " + path + " is a folder, not a file; it is kept as it is";
  EXPECT_NE(said.find(expected), std::string::npos) << said;
  // The first and the last occurrence are at the same place, so two failed writes gave one
  // message.
  EXPECT_EQ(said.find(expected), said.rfind(expected)) << said;
  // The value is held in memory even though it did not reach the file.
  EXPECT_EQ(registry().value("second"), "2");
  EXPECT_TRUE(std::filesystem::exists(path + "/keep"));
  EXPECT_EQ(korvTest::writerTemporaries(dir.file("")), std::vector<std::string>{}) << "none left by the refusals";
}
}

}  // namespace registryTestFile
