// The built plug-in in korvid-standin, as a user starts it: auto-start with a
// configuration file naming the port (and the dialog shown by its action), DIS
// datagrams sent to that port while the program runs, then the widget dump and the
// scenario written at exit.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "plugins/kestrix/tests/KestrixTest.h"
#include "plugins/kestrix/tests/LiveTest.h"
#include "plugins/kestrix/tests/ReceptionTest.h"

namespace
{
std::string env(const char* name)
{
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string slurp(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every object of the tree for which `match` holds, depth first.
void collect(const nlohmann::json& j, const std::function<bool(const nlohmann::json&)>& match,
             std::vector<const nlohmann::json*>& found)
{
  if (j.is_object() && match(j))
    found.push_back(&j);
  if (j.is_object() || j.is_array())
    for (const auto& child : j)
      collect(child, match, found);
}

// Runs korvid-standin with `args` (after the program) in the background, its
// standard output and error going to files; `environment` ("NAME=value") is added to
// the program's environment.
class StandinProcess
{
public:
  explicit StandinProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
      : outPath_(dir_.path("out.txt")), errPath_(dir_.path("err.txt"))
  {
    const std::string program = env("KORV_STANDIN_PROGRAM");
    pid_ = fork();
    if (pid_ != 0)
      return;
    const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // Qt's X11 platform is named in leak reports only by the slow unwinder.
    const std::string asan = env("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan.empty() ? "" : asan + ":") + "fast_unwind_on_malloc=0").c_str(), 1);
    for (const std::string& variable : environment)
    {
      const std::size_t equals = variable.find('=');
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    // The map's GL is not what these runs test: left out of the main window.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--no-map")};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ~StandinProcess() { finish(); }

  bool started() const { return pid_ > 0; }
  // Waits (polled, up to 30 s) until standard output holds `text`.
  bool waitForOutput(const std::string& text)
  {
    return liveTest::waitFor([&] { return out().find(text) != std::string::npos; });
  }
  // Waits for the program to end; true when it ended with status 0.
  bool finish()
  {
    if (pid_ > 0)
    {
      waitpid(pid_, &status_, 0);
      pid_ = 0;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  }
  std::string out() const { return slurp(outPath_); }
  std::string err() const { return slurp(errPath_); }
  kestrixTest::TempDir& dir() { return dir_; }

private:
  kestrixTest::TempDir dir_;
  std::string outPath_, errPath_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// The text of the field dumped right after the label that starts with `label`;
// "(none)" when the dump has no such label.
std::string fieldAfter(const std::string& dump, const std::string& label)
{
  const std::size_t at = dump.find("label \"" + label);
  if (at == std::string::npos)
    return "(none)";
  const std::size_t line = dump.find('\n', at);
  const std::size_t text = dump.find(" text \"", line);
  if (line == std::string::npos || text == std::string::npos)
    return "(none)";
  const std::size_t end = dump.find('"', text + 7);
  return dump.substr(text + 7, end - text - 7);
}

TEST(StandinRun, TheShowDisActionShowsTheCountsOfTheTrafficAtExit)
{
  const std::uint16_t port = receptionTest::freePort();
  kestrixTest::TempDir files;
  const std::string cfg = files.write("site.cfg", "DIS_Port " + std::to_string(port) + "\n");
  StandinProcess run({"--plugin", env("KORV_KESTRIX_PLUGIN"), "--action", "Show DIS", "--dump-widgets", "--duration",
                      "5", "--", "-autoStart", "-configFile", cfg});
  ASSERT_TRUE(run.started());
  const bool loaded = run.waitForOutput("korvid-standin: loaded DIS");
  receptionTest::Sender sender;
  for (int n = 0; loaded && n < 10; ++n)
  {
    sender.send(liveTest::viper(100.0 + n * 0.1, 1113194.9 + n), port);
    sender.send(liveTest::bandit(100.0 + n * 0.1), port);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  sender.send(liveTest::shot(101.0), port);
  sender.send(liveTest::radar(101.0), port);
  const bool ended = run.finish();
  ASSERT_TRUE(loaded) << run.out() << run.err();
  ASSERT_TRUE(ended) << run.out() << run.err();

  const std::string out = run.out();
  EXPECT_EQ("2", fieldAfter(out, "Current Entity States:")) << out;
  EXPECT_EQ("2", fieldAfter(out, "Peak Entity States:"));
  EXPECT_EQ("2", fieldAfter(out, "Total Entity States:"));
  EXPECT_EQ("1", fieldAfter(out, "Total Fire and Detonations:"));
  EXPECT_EQ("1", fieldAfter(out, "Total Electronic Emissions:"));
  EXPECT_EQ("0", fieldAfter(out, "Total Zombies:"));
}

// The host's Qt application takes the locale of the environment: under a decimal-comma
// locale the configuration file's numbers still read with their decimal points.
TEST(StandinRun, TheConfigurationFileReadsItsNumbersUnderADecimalCommaLocale)
{
  const std::uint16_t port = receptionTest::freePort();
  kestrixTest::TempDir files;
  const std::string cfg = files.write("site.cfg", "DIS_Port " + std::to_string(port) +
                                                      "\nDIS_PlatformTimeout 2.5\nDIS_ReferenceLatitude 12.75\n"
                                                      "DIS_OffsetTime 0.125\n");
  StandinProcess run({"--plugin", env("KORV_KESTRIX_PLUGIN"), "--headless", "--duration", "2", "--", "-autoStart",
                      "-configFile", cfg},
                     {"LC_ALL=de_DE.UTF-8"});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.finish()) << run.out() << run.err();
  const std::string out = run.out();
  EXPECT_NE(std::string::npos, out.find(" Platform Timeout: 2.5\n")) << out;
  EXPECT_NE(std::string::npos, out.find(" Reference Latitude: 12.75\n")) << out;
  EXPECT_NE(std::string::npos, out.find(" Offset Time: 0.125\n")) << out;
  // The host's own summary at exit writes its numbers alike.
  std::smatch clock;
  ASSERT_TRUE(std::regex_search(out, clock, std::regex(R"(clock: [^\n]*)"))) << out;
  EXPECT_TRUE(std::regex_search(clock.str(), std::regex(R"([0-9]\.[0-9]{3})"))) << clock.str();
  EXPECT_FALSE(std::regex_search(clock.str(), std::regex(R"([0-9],[0-9])"))) << clock.str();
}

TEST(StandinRun, AutoStartedFeedBecomesAPlatformAndTheDialogIsBuilt)
{
  kestrixTest::TempDir dir;
  const std::uint16_t port = receptionTest::freePort();
  const std::string cfg = dir.write("site.cfg", "DIS_Port " + std::to_string(port) + "\nDIS_Classification TEST\n");
  const std::string json = dir.path("out.json");
  const std::string outPath = dir.path("out.txt");
  const std::string errPath = dir.path("err.txt");
  const std::string program = env("KORV_STANDIN_PROGRAM");
  const std::string plugin = env("KORV_KESTRIX_PLUGIN");
  const std::vector<std::string> args = {program,     "--plugin", plugin, "--dump-widgets", "--scenario-json", json,
                                         "--duration", "5",        "--",   "--autoStart",    "--configFile",    cfg};

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0)
  {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // Qt's X11 platform is named in leak reports only by the slow unwinder.
    const std::string asan = env("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan.empty() ? "" : asan + ":") + "fast_unwind_on_malloc=0").c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    // The map's GL is not what this run tests: left out of the main window.
    argv.insert(argv.begin() + 1, const_cast<char*>("--no-map"));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // Once the plug-in is loaded (and connected), a second and a half of VIPER11 at 10 Hz.
  const bool loaded =
      liveTest::waitFor([&] { return slurp(outPath).find("korvid-standin: loaded DIS") != std::string::npos; }, 30.0);
  receptionTest::Sender sender;
  for (int n = 0; loaded && n < 15; ++n)
  {
    sender.send(liveTest::viper(100.0 + n * 0.1, 1113194.9 + n), port);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string out = slurp(outPath);
  ASSERT_TRUE(loaded) << out << slurp(errPath);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << slurp(errPath);

  EXPECT_NE(std::string::npos, out.find("status: Connecting to DIS Feed...")) << out;
  EXPECT_NE(std::string::npos, out.find("dialog box \"DIS Plug-in\"")) << out;
  EXPECT_NE(std::string::npos, out.find("group box \"DIS Settings\"")) << out;
  EXPECT_NE(std::string::npos, out.find("menu item \"DIS...\\t[\"")) << out;

  const nlohmann::json scenario = nlohmann::json::parse(slurp(json));
  std::vector<const nlohmann::json*> vipers;
  collect(scenario, [](const nlohmann::json& o) { return o.contains("name") && o["name"] == "VIPER11" && o.contains("points"); },
          vipers);
  ASSERT_EQ(1u, vipers.size());
  EXPECT_GE((*vipers[0])["points"].size(), 2u);
  EXPECT_EQ("platform", (*vipers[0])["kind"]);
}
}
