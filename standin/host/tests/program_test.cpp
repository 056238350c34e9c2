// korvid-standin as a person runs it: load plug-ins, run, stop, report.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <locale>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Last: Xlib's macros (None, Status, ...) clash with other headers.
#include <X11/Xlib.h>

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace programTestFile
{

namespace
{
std::string env(const char* name)
{
  const char* v = std::getenv(name);
  return v ? v : "";
}

struct Outcome
{
  int exitCode = -1;
  std::string out;
  std::string err;
  bool killed = false;  // it did not end by its deadline and was killed
};

std::string slurp(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with `args`; when `signalAfter` >= 0, sends SIGTERM that many
// milliseconds after the program has loaded its plug-ins.
Outcome run(const std::vector<std::string>& args, int signalAfter = -1);

// Runs the program with `args` and, once it has loaded its plug-ins (and printed
// `waitFor`, when given), calls `meanwhile` with its process id. `inChild`, when
// given, runs in the program's process just before it starts (limits, signals). A run
// still going `deadline` seconds after its start is killed (Outcome::killed).
Outcome runWith(const std::vector<std::string>& args, const std::string& waitFor,
                const std::function<void(pid_t)>& meanwhile, const std::function<void()>& inChild = nullptr,
                double deadline = 300.0);

Outcome run(const std::vector<std::string>& args, int signalAfter)
{
  if (signalAfter < 0)
    return runWith(args, "", nullptr);
  return runWith(args, "", [signalAfter](pid_t pid) {
    usleep(static_cast<useconds_t>(signalAfter) * 1000);
    kill(pid, SIGTERM);
  });
}

Outcome runWith(const std::vector<std::string>& args, const std::string& waitFor,
                const std::function<void(pid_t)>& meanwhile, const std::function<void()>& inChild, double deadline)
{
  char outPath[] = "/tmp/korv-standin-outXXXXXX";
  char errPath[] = "/tmp/korv-standin-errXXXXXX";
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  const std::string program = env("KORV_STANDIN_PROGRAM");
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0)
  {
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Under a display the program opens Qt's X11 platform, whose Mesa driver is named
    // in leak reports only by the slow unwinder: the suppressions need its name.
    const std::string asan = env("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan.empty() ? "" : asan + ":") + "fast_unwind_on_malloc=0").c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    // The map's GL is not what these runs test: left out of the main window.
    argv.push_back(const_cast<char*>("--no-map"));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (inChild)
      inChild();
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (meanwhile)
  {
    // What happens meanwhile is meant for a running program: wait (up to 30 s) until
    // it has loaded its plug-ins, however slowly a loaded machine starts it.
    const auto ready = [&] {
      const std::string out = slurp(outPath);
      return out.find("korvid-standin: loaded") != std::string::npos &&
             (waitFor.empty() || out.find(waitFor) != std::string::npos);
    };
    for (int waited = 0; waited < 30000 && !ready(); waited += 20)
      usleep(20 * 1000);
    meanwhile(pid);
  }
  // A run that does not end (a fault this test exists to catch) is ended, not waited for.
  int status = 0;
  Outcome o;
  const auto end = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(deadline));
  while (waitpid(pid, &status, WNOHANG) == 0)
  {
    if (std::chrono::steady_clock::now() > end)
    {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      o.killed = true;
      break;
    }
    usleep(20 * 1000);
  }
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(outFd);
  close(errFd);
  o.out = slurp(outPath);
  o.err = slurp(errPath);
  unlink(outPath);
  unlink(errPath);
  return o;
}

const char* const kDeliverables[] = {"ravelin", "kestrix",   "zonwarden", "shapewright", "emitcheck", "orbitar",
                                     "rulesmith", "proximap", "pairmeter", "lagwatch",    "panekeys",  "kindtagger"};

std::string pluginPath(const std::string& name) { return env("KORV_PLUGIN_DIR") + "/lib" + name + ".so"; }

TEST(StandinProgram, RunsAllTwelveDeliverablesAndStopsCleanly)
{
  std::vector<std::string> args{"--duration", "0.3"};
  for (const char* d : kDeliverables)
  {
    args.push_back("--plugin");
    args.push_back(pluginPath(d));
  }
  const Outcome o = run(args);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("ran 12 plug-in(s) in Korvid"), std::string::npos) << o.out;
  for (const char* d : kDeliverables)
    EXPECT_NE(o.out.find(pluginPath(d)), std::string::npos) << d;
}

// Ctrl-C, a termination and a closed terminal end the run as File > Quit does: the
// plug-ins close and what the run writes at its end is written.
TEST(StandinProgram, StopsOnSigintSigtermAndSighupWritingWhatItKeeps)
{
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
  {
    SCOPED_TRACE(strsignal(signal));
    char path[] = "/tmp/korv-scenario-signalXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const Outcome o = runWith({"--plugin", pluginPath("kindtagger"), "--scenario-json", path}, "",
                              [signal](pid_t pid) {
                                usleep(400 * 1000);
                                kill(pid, signal);
                              });
    const std::string json = slurp(path);
    unlink(path);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << o.out;
    EXPECT_NE(json.find("\"entities\""), std::string::npos) << "the scenario dump is written";
  }
}

// The run's soft limit of open files is raised to the hard limit at its start: the
// remote-control server may hold about a thousand descriptors.
TEST(StandinProgram, TheLimitOfOpenFilesIsRaisedToTheHardLimitAtTheStart)
{
  struct rlimit own;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  if (own.rlim_max <= 256)
    GTEST_SKIP() << "a hard limit of " << own.rlim_max << " open files leaves nothing to raise";
  // The program starts with a low soft limit, as a shell may give it.
  std::string limits;
  const Outcome o = runWith(
      {"--plugin", pluginPath("ravelin")}, "",
      [&limits](pid_t pid) {
        limits = slurp("/proc/" + std::to_string(pid) + "/limits");
        kill(pid, SIGTERM);
      },
      [] {
        struct rlimit low;
        getrlimit(RLIMIT_NOFILE, &low);
        low.rlim_cur = 256;
        setrlimit(RLIMIT_NOFILE, &low);
      });
  EXPECT_EQ(o.exitCode, 0) << o.err;
  std::istringstream lines(limits);
  std::string line;
  while (std::getline(lines, line) && line.rfind("Max open files", 0) != 0)
  {
  }
  std::istringstream fields(line.substr(std::string("Max open files").size()));
  std::string soft, hard;
  fields >> soft >> hard;
  EXPECT_EQ(soft, hard) << line;
  EXPECT_EQ(hard, own.rlim_max == RLIM_INFINITY ? std::string("unlimited") : std::to_string(own.rlim_max)) << line;
}

TEST(StandinProgram, CommandLinesGiveTheirMessagesAndExitStatuses)
{
  struct Row
  {
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> errorLines;  // each must appear once on standard error
    std::string output;                   // must appear on standard output
  };
  const std::string ravelin = pluginPath("ravelin");
  const std::string zonwarden = pluginPath("zonwarden");
  const Row rows[] = {
      // Plug-ins that cannot run are skipped; the run fails only when none is left.
      {{"--plugin", "/nonexistent/lib.so", "--duration", "0"}, 1,
       {"cannot load /nonexistent/lib.so", "no plug-in loaded"}, ""},
      {{"--plugin", env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_not_a_plugin.so", "--duration", "0"}, 1,
       {"is not a Korvid plug-in", "no plug-in loaded"}, ""},
      {{"--app", "Tavlix", "--plugin", zonwarden, "--duration", "0"}, 1,
       {"plug-in GeoAlerts_Plugin (" + zonwarden + ") does not load in Tavlix; skipped", "no plug-in loaded"}, ""},
      {{"--app", "Tavlix", "--plugin", zonwarden, "--plugin", ravelin, "--duration", "0"}, 0,
       {"plug-in GeoAlerts_Plugin (" + zonwarden + ") does not load in Tavlix; skipped"},
       "ran 1 plug-in(s) in Tavlix"},
      {{"--plugin", ravelin, "--plugin", "/nonexistent/lib.so", "--duration", "0"}, 0,
       {"cannot load /nonexistent/lib.so"}, "ran 1 plug-in(s)"},
      // One library image holds one plug-in.
      {{"--plugin", ravelin, "--plugin", ravelin, "--duration", "0"}, 0,
       {ravelin + " is the library already loaded from " + ravelin + "; skipped"}, "ran 1 plug-in(s)"},
      // Plug-in options nobody registered are named once, values left out.
      {{"--plugin", ravelin, "--duration", "0", "--", "--port", "9000", "--bogus", "3", "--bogus", "-x"}, 0,
       {"no loaded plug-in takes the option --bogus; ignored", "no loaded plug-in takes the option -x; ignored"},
       "ran 1 plug-in(s)"},
      // The host's own options.
      {{"--app", "Ferlin", "--plugin", ravelin}, 2, {"unknown application \"Ferlin\""}, ""},
      {{"--plugin", ravelin, "--bogus"}, 2, {"unknown argument --bogus (plug-in options go after \"--\")"}, ""},
      {{"--plugin", ravelin, "--callback-interval", "0"}, 2,
       {"--callback-interval: must be a number of seconds more than 0 and at most 3600"}, ""},
      {{"--plugin", ravelin, "--duration", "-1"}, 2, {"--duration: must be a number of seconds from 0 to 31536000"},
       ""},
      {{"--plugin", ravelin, "--duration", "soon"}, 2, {"--duration: must be a number of seconds from 0 to 31536000"},
       ""},
      {{"--plugin", ravelin, "--duration", "nan"}, 2, {"--duration: must be a number of seconds from 0 to 31536000"},
       ""},
      // Files it is asked to write: a missing folder is refused at once, a file that
      // cannot be written at exit fails the run.
      {{"--plugin", ravelin, "--registry", "/nonexistent/dir/registry"}, 2,
       {"the folder of registry file /nonexistent/dir/registry does not exist"}, ""},
      {{"--plugin", ravelin, "--scenario-json", "/nonexistent/dir/scenario.json"}, 2,
       {"the folder of /nonexistent/dir/scenario.json does not exist"}, ""},
      {{"--plugin", ravelin, "--journal", "/nonexistent/dir/journal.txt"}, 2,
       {"the folder of /nonexistent/dir/journal.txt does not exist"}, ""},
      {{"--plugin", ravelin, "--duration", "0", "--scenario-json", "/tmp"}, 1,
       {"cannot write the scenario dump to \"/tmp\""}, "ran 1 plug-in(s)"},
      // A file a plug-in asked the host to write fails the run as the host's own do.
      {{"--plugin", env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_registry_plugin.so", "--duration", "0", "--",
        "--prefsFile", "/tmp"},
       1, {"preferences not saved: cannot write \"/tmp\": it is a folder, not a file"}, "ran 1 plug-in(s)"},
  };
  for (const Row& row : rows)
  {
    std::string line;
    for (const std::string& a : row.args)
      line += a + " ";
    SCOPED_TRACE(line);
    const Outcome o = run(row.args);
    EXPECT_EQ(o.exitCode, row.exitCode) << o.err;
    for (const std::string& expected : row.errorLines)
    {
      const std::size_t at = o.err.find(expected);
      EXPECT_NE(at, std::string::npos) << o.err;
      if (at != std::string::npos)
      {
        EXPECT_EQ(o.err.find(expected, at + 1), std::string::npos) << "said more than once: " << o.err;
      }
    }
    EXPECT_NE(o.out.find(row.output), std::string::npos) << o.out;
  }
}

TEST(StandinProgram, HelpExplainsThePluginOptionSeparator)
{
  const Outcome o = run({"--help"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_NE(o.out.find("Plug-in options go after a lone \"--\""), std::string::npos) << o.out;
}

TEST(StandinProgram, TheJournalIsWrittenToTheFileNamed)
{
  char path[] = "/tmp/korv-journalXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const Outcome o = run({"--duration", "0.1", "--plugin", pluginPath("kindtagger"), "--journal", path});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  const std::string journal = slurp(path);
  unlink(path);
  // Each request on a line of its own: who made it, the service id, the record kind.
  EXPECT_NE(journal.find("Model_In_Category_Data\t168 PI_DATA_CATCHALL ints[0, 1] pointers[1]\n"), std::string::npos)
      << journal;
  EXPECT_NE(journal.find("(no plug-in)\t16 PI_DATA_CATCHALL ints[0] pointers[1]\n"), std::string::npos) << journal;
}

TEST(StandinProgram, WritesTheScenarioAsJsonAtExit)
{
  char path[] = "/tmp/korv-scenarioXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const Outcome o = run({"--duration", "0.1", "--plugin", pluginPath("kindtagger"), "--scenario-json", path});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  const std::string json = slurp(path);
  unlink(path);
  EXPECT_NE(json.find("\"entities\""), std::string::npos) << json;
  EXPECT_NE(o.out.find("entities: 0"), std::string::npos) << o.out;
}

TEST(StandinProgram, TheRegistryIsKeptInAFileBetweenRuns)
{
  char dir[] = "/tmp/korv-registryXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/registry.txt";
  const std::string plugin = env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_registry_plugin.so";
  for (int round = 1; round <= 2; ++round)
  {
    const Outcome o = run({"--duration", "0", "--registry", file, "--plugin", plugin});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    if (round == 1)
    {
      EXPECT_NE(slurp(file).find("korvid-standin registry 1"), std::string::npos) << "created at start";
    }
  }
  const std::string stored = slurp(file);
  EXPECT_NE(stored.find("RegistryPlugin/Count"), std::string::npos) << stored;
  EXPECT_NE(stored.find('2'), std::string::npos) << "the second run read 1 and wrote 2: " << stored;
  unlink(file.c_str());
  rmdir(dir);
}

// Three runs sharing one registry file, each storing values all the time: none fails
// because of the others, and the file ends with every run's values (for each key,
// the run that set it last wins).
TEST(StandinProgram, RunsSharingARegistryFileKeepEachOthersValues)
{
  char dir[] = "/tmp/korv-registry-sharedXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/registry.txt";
  const std::string plugin = env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_registry_plugin.so";
  std::vector<std::future<Outcome>> runs;
  for (const char* key : {"A", "B", "C"})
  {
    runs.push_back(std::async(std::launch::async, [&file, &plugin, key] {
      // Each write is a whole file under the folder's lock, checked against what was read:
      // time enough for all of them on a busy machine (a hundred take well under a second
      // on a quiet one).
      return run({"--headless", "--duration", "15", "--callback-interval", "0.005", "--registry", file, "--plugin",
                  plugin, "--", "--key", key, "--writes", "100"});
    }));
  }
  for (std::size_t i = 0; i < runs.size(); ++i)
  {
    const Outcome o = runs[i].get();
    const std::string key(1, static_cast<char>('A' + i));
    SCOPED_TRACE(key);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("registry"), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("registry plugin: " + key + " done"), std::string::npos) << o.out;
  }
  const std::string stored = slurp(file);
  for (const char* line : {"RegistryPlugin/A\t100\n", "RegistryPlugin/B\t100\n", "RegistryPlugin/C\t100\n"})
    EXPECT_NE(stored.find(line), std::string::npos) << line << stored;
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

// A registry file that cannot be written (here a file-size limit smaller than it):
// said once, not once per change; the file is kept as it was, the run ends (no
// SIGXFSZ kills it) and its status says that something was not written.
TEST(StandinProgram, ARegistryFileThatCannotBeWrittenIsToldOnceAndKept)
{
  char dir[] = "/tmp/korv-registry-fullXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/registry.txt";
  const std::string before = "korvid-standin registry 1\nFiller\t" + std::string(4000, 'x') + "\n";
  std::ofstream(file, std::ios::binary) << before;
  const std::string plugin = env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_registry_plugin.so";
  const Outcome o = runWith(
      {"--headless", "--duration", "2", "--callback-interval", "0.01", "--registry", file, "--plugin", plugin, "--",
       "--key", "A", "--writes", "45"},
      "", nullptr, [] {
        // Room for the run's own output, not for the registry.
        const rlimit limit{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_DFL);
      });
  EXPECT_EQ(o.exitCode, 1) << o.err;
  const std::string said = "korvid-standin: cannot write \"" + file + "\": ";
  const std::size_t at = o.err.find(said);
  EXPECT_NE(at, std::string::npos) << o.err;
  EXPECT_EQ(o.err.find(said, at + 1), std::string::npos) << "said once: " << o.err;
  EXPECT_NE(o.out.find("registry plugin: A done"), std::string::npos) << o.out;
  EXPECT_EQ(slurp(file), before);
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

// A run killed while it wrote its scenario dump leaves the dump's temporary behind
// (.FILE.korv-tmp-<pid>-<n>, no longer locked): the next run that writes the dump
// removes it. A temporary that a running writer holds locked is left alone, and so is
// a person's file that only looks like a temporary.
TEST(StandinProgram, TheTemporaryOfAKilledRunIsRemovedByTheNextDump)
{
  char dir[] = "/tmp/korv-scenario-staleXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/scenario.json";
  const std::string stale = std::string(dir) + "/.scenario.json.korv-tmp-4194304-0";
  const std::string live = std::string(dir) + "/.scenario.json.korv-tmp-" + std::to_string(getpid()) + "-7";
  const std::string persons = file + ".tmp-20261228";
  std::ofstream(stale) << "{\"scenario\": ";
  std::ofstream(live) << "{";
  std::ofstream(persons) << "{}";
  const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const Outcome o = run({"--headless", "--duration", "0", "--plugin", pluginPath("kindtagger"), "--scenario-json", file});
  close(held);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(slurp(file).find("\"entities\""), std::string::npos);
  EXPECT_NE(access(stale.c_str(), F_OK), 0) << "the killed run's temporary is gone";
  EXPECT_EQ(access(live.c_str(), F_OK), 0) << "a running writer's temporary stays";
  EXPECT_EQ(slurp(persons), "{}") << "a person's file stays";
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

// A zone name read from an older file in Windows-1252 reaches every writer at the end
// of the run: the scenario dump is written, the name in it as Windows-1252 reads it,
// and so are the registry and the plug-in's auto-save; the run ends well.
TEST(StandinProgram, ATextThatIsNotUtf8KeepsNoWriteAtTheEndFromBeingMade)
{
  char dir[] = "/tmp/korv-outside-textXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string home = dir;
  const std::string prefs = home + "/geoalertsplugin.prefs";
  const std::string registry = home + "/registry";
  const std::string scenario = home + "/s.json";
  // The example's zones without its comment lines, which a configuration written at the
  // end would not hold (a file with them is kept as it is).
  std::string zones;
  std::istringstream example(slurp(env("KORV_EXAMPLES_DIR") + "/zonwarden/zones.prefs"));
  for (std::string line; std::getline(example, line);)
  {
    if (line.rfind('#', 0) != 0)
      zones += line + "\n";
  }
  const std::size_t at = zones.find("\"Harbour\"");
  ASSERT_NE(at, std::string::npos);
  zones.replace(at, 9, "\"Hafen S\xFC" "d\"");
  std::ofstream(prefs, std::ios::binary) << zones;
  std::ofstream(registry, std::ios::binary) << "korvid-standin registry 1\n";
  const auto inHome = [&home] {
    setenv("KORVID_HOME", home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
  };
  const Outcome o = runWith({"--plugin", pluginPath("zonwarden"), "--plugin", pluginPath("pairmeter"), "--headless",
                             "--duration", "1", "--registry", registry, "--scenario-json", scenario},
                            "", nullptr, inHome);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err.find("terminate"), std::string::npos) << o.err;
  const std::string text = slurp(scenario);
  nlohmann::json dump;
  ASSERT_NO_THROW(dump = nlohmann::json::parse(text)) << text.substr(0, 200);
  bool named = false;
  for (const nlohmann::json& zone : dump["geofilter"]["zones"])
    named = named || zone["name"] == "Hafen S\xC3\xBC" "d";
  EXPECT_TRUE(named) << dump["geofilter"].dump();
  EXPECT_NE(slurp(registry), "korvid-standin registry 1\n") << "the plug-ins' values are written";
  EXPECT_NE(slurp(prefs), zones) << "the auto-save is written";
  std::system(("rm -rf '" + home + "'").c_str());
}

// FOX's own settings (what the plug-ins' FOX windows remember) are written by the
// host at the end of the run, whole; a settings file there that does not read as
// one is kept as it is and named once.
TEST(StandinProgram, TheToolkitsSettingsAreWrittenWholeAndAFileThatDoesNotReadIsKept)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "needs an X display";
  char dir[] = "/tmp/korv-fox-settingsXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string home = dir;
  const std::string settings = home + "/.foxrc/Korvid/korvid-standin";
  // emitcheck keeps its settings in that registry too, as it closes.
  const std::vector<std::string> args{"--plugin", pluginPath("zonwarden"), "--plugin", pluginPath("emitcheck"),
                                      "--action", "Show Geo Alerts Plug-in", "--action", "Racket Validation",
                                      "--duration", "1.5"};
  const auto inHome = [&home] { setenv("HOME", home.c_str(), 1); };
  Outcome o = runWith(args, "", nullptr, inHome);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  const std::string written = slurp(settings);
  EXPECT_NE(written.find("[WindowDimensions]"), std::string::npos) << written;
  EXPECT_NE(written.find("[RACKET_SETTINGS]"), std::string::npos) << written;
  const std::string junk = std::string("\x01\x02 not settings\n", 16);
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << junk;
  o = runWith(args, "", nullptr, inHome);
  EXPECT_EQ(slurp(settings), junk);
  const std::string said = "the toolkit's settings file \"" + settings + "\" is not a settings file";
  const std::size_t at = o.err.find(said);
  EXPECT_NE(at, std::string::npos) << o.err;
  EXPECT_EQ(o.err.find(said, at + 1), std::string::npos) << o.err;
  // What the run's windows remembered was not kept: its status says so.
  EXPECT_EQ(o.exitCode, 1) << o.err;
  std::system(("rm -rf '" + home + "'").c_str());
}

// Two runs on one home: A (emitcheck) runs on while B (Geo Alerts) starts, changes its
// settings and ends, and a person adds a section by hand; A, ending last (by a signal),
// makes its own changes on the file as the others left it: nothing either run or the
// person made is lost, and the person's lines (a comment, CR LF, spacing) are as they
// wrote them.
TEST(StandinProgram, TwoRunsOnOneHomeKeepEachOthersToolkitSettings)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "needs an X display";
  char dir[] = "/tmp/korv-fox-twoXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string home = dir;
  const std::string settings = home + "/.foxrc/Korvid/korvid-standin";
  ASSERT_EQ(std::system(("mkdir -p '" + home + "/.foxrc/Korvid'").c_str()), 0);
  const std::string person = "# the person's own settings\r\n[Person]\r\n; kept by hand\r\n  note = kept \r\n\r\n";
  std::ofstream(settings, std::ios::binary) << person;
  const auto inHome = [&home] {
    setenv("HOME", home.c_str(), 1);
    setenv("KORVID_HOME", home.c_str(), 1);
  };
  std::string byB;
  Outcome b;
  // A is ended by a signal once B and the person are done, however long a loaded
  // machine takes to start and end B.
  const Outcome a = runWith(
      {"--plugin", pluginPath("emitcheck"), "--action", "Racket Validation", "--duration", "120"}, "",
      [&](pid_t pid) {
        b = runWith({"--plugin", pluginPath("zonwarden"), "--action", "Show Geo Alerts Plug-in", "--duration", "1.5"},
                    "", nullptr, inHome, 60.0);
        byB = slurp(settings);
        std::ofstream(settings, std::ios::binary | std::ios::app) << "[Added]\nby=hand\n";
        kill(pid, SIGTERM);
      },
      inHome, 150.0);
  EXPECT_EQ(b.exitCode, 0) << b.err;
  EXPECT_EQ(a.exitCode, 0) << a.err;
  const std::string last = slurp(settings);
  EXPECT_NE(byB.find("[WindowDimensions]"), std::string::npos) << "B wrote its windows: " << byB;
  std::istringstream lines(byB);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '[')
      EXPECT_NE(last.find(line + "\n"), std::string::npos) << line << " of B's\n" << last;
  EXPECT_EQ(last.rfind(person, 0), 0u) << "the person's lines as they were\n" << last;
  for (const char* kept : {"[Added]\nby=hand\n", "[RACKET_SETTINGS]\n"})
    EXPECT_NE(last.find(kept), std::string::npos) << kept << "\n" << last;
  EXPECT_NE(a.out.find("was changed by another run since this one read it"), std::string::npos) << a.out << a.err;
  std::system(("rm -rf '" + home + "'").c_str());
}

// A named pipe in the place of one of the toolkit's settings files (the user's own,
// the vendor's, FOX's "Desktop") is not waited on: named, the run goes on and ends.
TEST(StandinProgram, APipeInPlaceOfTheToolkitsSettingsIsNotWaitedOn)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "needs an X display";
  for (const char* name : {"Korvid/korvid-standin", "Korvid/Korvid", "Desktop"})
  {
    SCOPED_TRACE(name);
    char dir[] = "/tmp/korv-fox-pipeXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string home = dir;
    const std::string pipe = home + "/.foxrc/" + name;
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/.foxrc/Korvid'").c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Outcome o = runWith({"--plugin", pluginPath("emitcheck"), "--action", "Racket Validation", "--duration", "1"},
                              "", nullptr, [&home] { setenv("HOME", home.c_str(), 1); }, 30.0);
    EXPECT_FALSE(o.killed) << o.err;
    EXPECT_NE(o.err.find("the toolkit's settings file \"" + pipe + "\" was not read: it is a named pipe, not a file"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << o.out;
    struct stat info;
    ASSERT_EQ(stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it is";
    std::system(("rm -rf '" + home + "'").c_str());
  }
}

// A settings file an editor saved with a UTF-8 byte-order mark in front is read
// whole: the first section's entries (emitcheck's) reach the plug-in and are written
// back. One of which FOX's parser drops or changes an entry is kept as it is, told
// once, and the run's status says it was not written.
TEST(StandinProgram, TheToolkitsSettingsWithAByteOrderMarkAreReadWholeAndOnesWithARefusedLineAreKept)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "needs an X display";
  char dir[] = "/tmp/korv-fox-bomXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string home = dir;
  const std::string settings = home + "/.foxrc/Korvid/korvid-standin";
  ASSERT_EQ(std::system(("mkdir -p '" + home + "/.foxrc/Korvid'").c_str()), 0);
  std::ofstream(settings, std::ios::binary)
      << "\xEF\xBB\xBF[RACKET_SETTINGS]\nBeamLengthNM=777\nClassification=CONFIDENTIAL\n[Kept]\nnote=1\n";
  const std::vector<std::string> args{"--plugin", pluginPath("emitcheck"), "--action", "Racket Validation",
                                      "--duration", "1.5"};
  const auto inHome = [&home] { setenv("HOME", home.c_str(), 1); };
  Outcome o = runWith(args, "", nullptr, inHome);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err.find("should follow a section"), std::string::npos) << o.err;
  std::string written = slurp(settings);
  for (const char* line : {"[RACKET_SETTINGS]\n", "BeamLengthNM=777\n", "Classification=CONFIDENTIAL\n", "[Kept]\n",
                           "note=1\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << written;
  EXPECT_NE(written.find("ColumnWidth"), std::string::npos) << "written by this run: " << written;

  // Kept as they are: an entry above every section; a person's file of which FOX drops
  // the entries lined up with tabs and, after a quoted value ending in a backslash,
  // reads the next section into this one.
  const struct
  {
    std::string text, why;
  } refused[] = {
      {"BeamLengthNM=5\n[RACKET_SETTINGS]\nClassification=SECRET\n", "line 1: a key=value before the first [section]"},
      {"[RACKET_SETTINGS]\nClassification\t= SECRET\nBeamLengthNM\t= 75\nLastFolder=\"/data/runs\\\n[Team Notes]\n"
       "reviewer=Alice\nnext_review=2027-01-15\n",
       "line 2: FOX's parser drops \"Classification\" of [RACKET_SETTINGS]"},
  };
  for (const auto& file : refused)
  {
    SCOPED_TRACE(file.why);
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << file.text;
    o = runWith({"--plugin", pluginPath("emitcheck"), "--action", "Racket Validation@0.5", "--duration", "3"}, "",
                nullptr, inHome);
    EXPECT_EQ(slurp(settings), file.text);
    const std::string said =
        "the toolkit's settings file \"" + settings + "\" is not a settings file FOX reads whole (" + file.why + ")";
    const std::size_t at = o.err.find(said);
    EXPECT_NE(at, std::string::npos) << o.err;
    EXPECT_EQ(o.err.find(said, at + 1), std::string::npos) << o.err;
    EXPECT_EQ(o.exitCode, 1) << o.err;
  }
  std::system(("rm -rf '" + home + "'").c_str());
}

// FOX's settings that cannot be written (here a file-size limit below their size) say
// the reason the system gave, keep the old file, leave nothing beside it, and the
// run's status says that something was not written.
TEST(StandinProgram, TheToolkitsSettingsThatCannotBeWrittenSayWhyAndTheStatusSaysSo)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "needs an X display";
  char dir[] = "/tmp/korv-fox-fullXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string home = dir;
  const std::string folder = home + "/.foxrc/Korvid";
  const std::string settings = folder + "/korvid-standin";
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  // Larger than the limit, so that this run's settings are too.
  std::string before = "[Notes]\n";
  for (int i = 0; i < 300; ++i)
    before += "note" + std::to_string(i) + "=a person's note kept in the toolkit's settings\n";
  std::ofstream(settings, std::ios::binary) << before;
  const Outcome o = runWith({"--plugin", pluginPath("emitcheck"), "--action", "Racket Validation", "--duration", "1.5"},
                            "", nullptr, [&home] {
                              setenv("HOME", home.c_str(), 1);
                              // Room for the run's own output, not for the settings.
                              const rlimit limit{8192, 8192};
                              setrlimit(RLIMIT_FSIZE, &limit);
                              signal(SIGXFSZ, SIG_DFL);
                            });
  EXPECT_EQ(o.exitCode, 1) << o.err;
  const std::string said = "korvid-standin: cannot write \"" + settings + "\": " + std::strerror(EFBIG);
  EXPECT_NE(o.err.find(said), std::string::npos) << o.err;
  EXPECT_EQ(slurp(settings), before);
  EXPECT_EQ(std::system(("test \"$(ls -A '" + folder + "')\" = korvid-standin").c_str()), 0) << "nothing left beside it";
  std::system(("rm -rf '" + home + "'").c_str());
}

// The private runtime folder a run makes for Qt (without XDG_RUNTIME_DIR) is held
// locked while the run lives: a run killed leaves it, and the next run removes it, as
// the whole-file writer removes the temporaries of killed writers. A live run's
// folder and what is not such a folder stay.
TEST(StandinProgram, TheRuntimeFolderOfAKilledRunIsRemovedByTheNextRun)
{
  char dir[] = "/tmp/korv-runtimeXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string tmp = dir;
  const std::string prefix = tmp + "/korvid-standin-runtime-";
  ASSERT_EQ(mkdir((prefix + "Left01").c_str(), 0700), 0);  // of a run killed earlier
  std::ofstream(prefix + "File01") << "a file of that name\n";
  ASSERT_EQ(mkdir((prefix + "long-name").c_str(), 0700), 0);
  const auto names = [&tmp] {
    std::set<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
      all.insert(entry.path().filename().string());
    return all;
  };
  const auto privately = [&tmp] {
    setenv("TMPDIR", tmp.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
  };
  const std::vector<std::string> briefly{"--plugin", pluginPath("kindtagger"), "--headless", "--duration", "0"};
  std::string killedOnes;
  Outcome o = runWith({"--plugin", pluginPath("kindtagger"), "--headless"}, "",
                      [&](pid_t live) {
                        std::set<std::string> during = names();
                        for (const char* old : {"korvid-standin-runtime-Left01", "korvid-standin-runtime-File01",
                                                "korvid-standin-runtime-long-name"})
                          during.erase(old);
                        ASSERT_EQ(during.size(), 1u) << "the live run's folder";
                        killedOnes = *during.begin();
                        // Another run meanwhile: the live run's folder stays, the killed run's goes.
                        const Outcome other = runWith(briefly, "", nullptr, privately);
                        EXPECT_EQ(other.exitCode, 0) << other.err;
                        EXPECT_EQ(names(), (std::set<std::string>{killedOnes, "korvid-standin-runtime-File01",
                                                                   "korvid-standin-runtime-long-name"}));
                        kill(live, SIGKILL);
                      },
                      privately);
  EXPECT_EQ(o.exitCode, 128 + SIGKILL);
  EXPECT_EQ(names().count(killedOnes), 1u) << "a killed run leaves its folder";
  o = runWith(briefly, "", nullptr, privately);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(names(), (std::set<std::string>{"korvid-standin-runtime-File01", "korvid-standin-runtime-long-name"}));
  std::filesystem::remove_all(tmp);
}

TEST(StandinProgram, PluginOptionsAfterTheSeparatorAreAccepted)
{
  const Outcome o = run({"--duration", "0.1", "--plugin", pluginPath("ravelin"), "--", "--port", "9000"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
}

TEST(StandinProgram, ARecordedScenarioOpensFromTheCommandLineAndTheRunSaysOnlyWhatAPersonNeeds)
{
  // All twelve plug-ins on emitcheck's recorded scenario, without a runtime folder
  // for Qt: the summary tells the file's scenario, with its year's origin and its
  // times as dates, and standard error holds nothing a person has no use for.
  const std::string example = env("KORV_EXAMPLES_DIR") + "/emitcheck/scenario.json";
  char path[] = "/tmp/korv-scenarioXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // A Qt window shown too (Qt runs offscreen here, whose platform has the most to say).
  std::vector<std::string> args{"--duration", "1", "--scenario", example, "--scenario-json", path,
                                "--action", "Show Time Late Dialog"};
  for (const char* d : kDeliverables)
  {
    args.push_back("--plugin");
    args.push_back(pluginPath(d));
  }
  const std::string runtime = env("XDG_RUNTIME_DIR");
  unsetenv("XDG_RUNTIME_DIR");
  const Outcome o = run(args);
  if (!runtime.empty())
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string json = slurp(path);
  unlink(path);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("korvid-standin: opened the scenario file " + example + " (2 entities)"), std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("reference year 2020 (from the scenario file " + example + "), \"Exercise EX1"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("entities: 2 (2 platform), generic data on 1 holder(s)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("clock: step, 2020-01-01 00:00:00.000 UTC, stopped, from 2020-01-01 00:00:00.000 UTC to "
                       "2020-01-01 02:00:00.000 UTC"),
            std::string::npos)
      << o.out;
  EXPECT_NE(json.find("\"BANDIT1\""), std::string::npos);
  for (const char* noise : {"XDG_RUNTIME_DIR", "This plugin does not support", "Unable to locate ttf", "ERROR",
                            "TimeException", "at line 0"})
    EXPECT_EQ(o.err.find(noise), std::string::npos) << noise << "\n" << o.err;
  EXPECT_EQ(o.out.find("status: \n"), std::string::npos) << o.out;
}

TEST(StandinProgram, AScenarioFileThatCannotBeOpenedEndsTheRunAtOnce)
{
  char dir[] = "/tmp/korv-scenario-badXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string bad = std::string(dir) + "/bad.json";
  std::ofstream(bad) << R"({"scenario": {}})";
  ASSERT_EQ(mkfifo((std::string(dir) + "/pipe.json").c_str(), 0600), 0);
  const struct
  {
    std::string file;
    std::string said;
  } rows[] = {
      {std::string(dir) + "/missing.json",
       "korvid-standin: --scenario: cannot open \"" + std::string(dir) + "/missing.json\": no such file"},
      // What is no file ends the run at once, named: a pipe with no writer is not waited on.
      {std::string(dir) + "/pipe.json",
       "korvid-standin: --scenario: cannot open \"" + std::string(dir) + "/pipe.json\": it is a named pipe, not a file"},
      {"/dev/zero", "korvid-standin: --scenario: cannot open \"/dev/zero\": it is a device, not a file"},
      {bad, "korvid-standin: --scenario: \"" + bad + "\": not a scenario file: scenario has no \"referenceYear\""},
  };
  for (const auto& row : rows)
  {
    const Outcome o = run({"--plugin", pluginPath("kindtagger"), "--scenario", row.file, "--duration", "5"});
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_NE(o.err.find(row.said), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << "the plug-ins closed cleanly";
  }
  unlink(bad.c_str());
  unlink((std::string(dir) + "/pipe.json").c_str());
  rmdir(dir);
}
}

namespace
{
TEST(StandinProgram, ListsTheRegisteredActionsWithTheirHotKeys)
{
  const Outcome o = run({"--plugin", pluginPath("kestrix"), "--list-actions"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  for (const char* line : {"action\tgroup\thot keys\n", "Show DIS\tDIS\t[\n", "Start DIS\tDIS\t\n",
                           "Load Overlay Messages\tOverlay\t\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  // The plug-ins are started for the list and closed after it; no run loop.
  EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("asks for the hot key"), std::string::npos) << o.out;
}

// Two plug-ins asking for one hot key ("[": DIS... and TLE...): the first keeps it, and
// the run tells once as it starts that the second's entry is shown without it.
TEST(StandinProgram, ASecondPluginAskingForAKeyThatIsTakenIsToldOnce)
{
  const Outcome o = run({"--plugin", pluginPath("kestrix"), "--plugin", pluginPath("orbitar"), "--list-actions"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  for (const char* line : {"Show DIS\tDIS\t[\n", "Show TLE\tTLE\t\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  const std::string said = "korvid-standin: TLE asks for the hot key \"[\" on \"TLE...\", which is taken: it runs "
                           "\"Show DIS\"; \"TLE...\" is shown without it\n";
  const std::size_t at = o.out.find(said);
  EXPECT_NE(at, std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("asks for the hot key", at + said.size()), std::string::npos) << "said once: " << o.out;
}

TEST(StandinProgram, ActionsFromTheCommandLineRunWhenTheirTimeComes)
{
  struct Row
  {
    std::vector<std::string> args;
    int exitCode;
    bool dialogShown;
    std::string error;  // on standard error; empty: none expected
  };
  const std::string kestrix = pluginPath("kestrix");
  const Row rows[] = {
      {{"--action", "Show DIS", "--duration", "0"}, 0, true, ""},
      {{"--action", "Show DIS@0.2", "--duration", "2"}, 0, true, ""},
      {{"--action", "Show DIS@30", "--duration", "0.2"}, 0, false, ""},
      {{"--action", "No Such Action", "--duration", "0"}, 0, false,
       "--action: no action \"No Such Action\" (--list-actions names them); ignored"},
      {{"--action", "@3"}, 2, false, "--action \"@3\": an action name is needed"},
      {{"--action", "Show DIS@-1"}, 2, false,
       "--action \"Show DIS@-1\": the time after \"@\" must be a number of seconds from 0 to 31536000"},
  };
  for (const Row& row : rows)
  {
    std::vector<std::string> args{"--plugin", kestrix, "--show-dialogs"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    SCOPED_TRACE(row.args[1]);
    const Outcome o = run(args);
    EXPECT_EQ(o.exitCode, row.exitCode) << o.err;
    EXPECT_EQ(o.out.find("dialog shown:\ndialog box \"DIS Plug-in\"") != std::string::npos, row.dialogShown) << o.out;
    // Printed as the plug-in filled it (its settings: port 3000), not as it was made.
    if (row.dialogShown)
    {
      EXPECT_NE(o.out.find("spinner {0, 0, 2, 2, 2, 2, 2, 2, 0x5401} value 3000 range 1025..65535"), std::string::npos)
          << o.out;
    }
    if (!row.error.empty())
    {
      EXPECT_NE(o.err.find(row.error), std::string::npos) << o.err;
    }
  }
}
}

namespace
{
TEST(StandinProgram, AnOptionAddressedToOnePluginReachesOnlyThatPlugin)
{
  const Outcome o = run({"--plugin", pluginPath("kestrix"), "--plugin", pluginPath("ravelin"), "--duration", "0.1",
                         "--", "kestrix:autoStart", "nope:x", "ravelin:bogus"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // kestrix starts its listener; ravelin, which also takes autoStart, does not start its server.
  EXPECT_NE(o.out.find("Connecting to DIS Feed"), std::string::npos) << o.out;
  EXPECT_EQ((o.out + o.err).find("bound Remote API"), std::string::npos) << o.out << o.err;
  EXPECT_NE(o.err.find("no loaded plug-in is called \"nope\" (nope:x); ignored"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("plug-in ravelin takes no option bogus; ignored"), std::string::npos) << o.err;
}

TEST(StandinProgram, HelpListsTheOptionsOfThePluginsNamed)
{
  const Outcome o = run({"--help", "--plugin", pluginPath("kestrix"), "--plugin", pluginPath("kindtagger")});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("PLUGIN:OPTION"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  kestrix (DIS):\n    kestrix:autoStart "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("    kestrix:configFile=VALUE "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  kindtagger (Model_In_Category_Data): none\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("korvid-standin: loaded"), std::string::npos) << "nothing is started: " << o.out;
}
}

namespace
{
std::string modalPlugin() { return env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_modal_plugin.so"; }

// Closes the top-level window of that title as a window manager does: the
// WM_DELETE_WINDOW message of the window's protocols. False when there is none.
bool closeWindowTitled(const std::string& title)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned int count = 0;
  bool sent = false;
  if (XQueryTree(display, root, &root, &parent, &children, &count) != 0)
  {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (unsigned int i = 0; i < count && !sent; ++i)
    {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr && title == name)
      {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = children[i];
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, children[i], False, NoEventMask, &event) != 0;
      }
      if (name != nullptr)
        XFree(name);
    }
    if (children != nullptr)
      XFree(children);
  }
  XCloseDisplay(display);
  return sent;
}

TEST(StandinProgram, TheRunEndsWhileAPluginsModalDialogIsOpen)
{
  struct Row
  {
    const char* action;
    const char* answer;
    bool bySignal;
    const char* running = "modal running";  // said once every dialog of the row is open
    std::size_t answers = 1;                 // dialogs that answer
  };
  // "From Idle": a dialog opened from the plug-in's periodic callback, and a second one
  // opened from that callback again, run by the host's turn inside the first one's loop.
  const Row rows[] = {{"Run FOX Modal", "modal probe: FOX modal answered 0", false},
                      {"Run FOX Modal", "modal probe: FOX modal answered 0", true},
                      {"Run Qt Modal", "modal probe: Qt modal answered 0", false},
                      {"Run Qt Modal", "modal probe: Qt modal answered 0", true},
                      {"Run FOX Modal From Idle", "modal probe: FOX idle modal answered 0", false, "at depth 2", 2},
                      {"Run FOX Modal From Idle", "modal probe: FOX idle modal answered 0", true, "at depth 2", 2}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(std::string(row.action) + (row.bySignal ? " and SIGTERM" : " and --duration"));
    std::vector<std::string> args{"--plugin", modalPlugin(), "--action", row.action};
    if (!row.bySignal)
    {
      args.push_back("--duration");
      args.push_back("1");
    }
    const auto started = std::chrono::steady_clock::now();
    // A run whose dialog never ends is killed after a generous while (a loaded machine
    // ends these in seconds), and said so, rather than holding the test program up.
    constexpr double kDeadline = 60.0;
    const Outcome o = runWith(
        args, row.running,
        [&](pid_t pid) {
          if (row.bySignal)
          {
            usleep(300 * 1000);
            kill(pid, SIGTERM);
          }
        },
        nullptr, kDeadline);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(o.killed) << "the run did not end within " << kDeadline << " s: the plug-in's modal dialog ("
                           << row.action << ") was not ended by " << (row.bySignal ? "SIGTERM" : "--duration 1")
                           << "; what it said:\n"
                           << o.out;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // The dialog ends as cancelled, the plug-in returns, the run closes normally.
    std::size_t answers = 0;
    for (std::size_t at = o.out.find(row.answer); at != std::string::npos; at = o.out.find(row.answer, at + 1))
      ++answers;
    EXPECT_EQ(answers, row.answers) << o.out;
    EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << o.out;
    EXPECT_LT(took, 20.0);
  }
}

TEST(StandinProgram, TheHostKeepsRunningWhileAModalDialogIsOpen)
{
  char path[] = "/tmp/korv-modal-registryXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const Outcome o = run({"--plugin", modalPlugin(), "--action", "Run FOX Modal", "--duration", "1.5", "--registry",
                         path});
  const std::string registry = slurp(path);
  unlink(path);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // The plug-in's 50 ms timeout kept firing inside the modal loop.
  const std::size_t at = registry.find("ModalProbe/Ticks\t");
  ASSERT_NE(at, std::string::npos) << registry;
  EXPECT_GE(std::atoi(registry.c_str() + at + 17), 10) << registry;
}

std::string longWorkPlugin() { return env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_long_work_plugin.so"; }

// A plug-in's long work on the host's main thread (under a progress dialog that it
// polls, with no end of its own) stops when the run is ending, however the end is
// asked for, whether the work started from an action or from the plug-in's start,
// with or without the host's windows; the host's loop does not enter the plug-in
// again while the work waits, and the run ends cleanly.
TEST(StandinProgram, ALongWorkStopsWhenTheRunEnds)
{
  enum class End
  {
    Signal,
    Duration,
    WindowClose
  };
  struct Row
  {
    const char* name;
    End end;
    bool atStart;
    bool headless;
  };
  const Row rows[] = {{"SIGTERM, from an action", End::Signal, false, false},
                      {"SIGTERM, from an action, headless", End::Signal, false, true},
                      {"SIGTERM, from the plug-in's start", End::Signal, true, false},
                      {"SIGTERM, from the plug-in's start, headless", End::Signal, true, true},
                      {"--duration, from an action", End::Duration, false, false},
                      {"--duration, from an action, headless", End::Duration, false, true},
                      {"the window manager's close, from an action", End::WindowClose, false, false},
                      {"the window manager's close, from the plug-in's start", End::WindowClose, true, false}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    if (!row.headless && env("DISPLAY").empty())
      continue;
    // A plug-in loaded before the probe: the program says it loaded while the probe's
    // start still works.
    std::vector<std::string> args{"--plugin", pluginPath("kindtagger"), "--plugin", longWorkPlugin()};
    if (row.headless)
      args.push_back("--headless");
    if (!row.atStart)
      args.insert(args.end(), {"--action", "Run Long Work"});
    if (row.end == End::Duration)
      args.insert(args.end(), {"--duration", "1"});
    if (row.atStart)
      args.insert(args.end(), {"--", "LongWorkProbe:atStart"});
    const Outcome o = runWith(args, "long work probe: long work running", [&row](pid_t pid) {
      if (row.end == End::Signal)
        kill(pid, SIGTERM);
      else if (row.end == End::WindowClose)
      {
        for (int tries = 0; tries < 600 && !closeWindowTitled("Korvid (stand-in)"); ++tries)
          usleep(100 * 1000);
      }
    });
    EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("long work probe: long work stopped after "), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("entered again"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("korvid-standin: progress dialog \"Long Work Probe\": Working..."), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("ran 2 plug-in(s)"), std::string::npos) << o.out;
  }
}

// A large .tlml named on the command line is read at lagwatch's start under the host's
// progress dialog; SIGTERM while it is read stops the reading part of the way, nothing
// of the file is used, and the run ends cleanly.
TEST(StandinProgram, ALargeFileReadAtAPluginsStartStopsAtSigterm)
{
  char path[] = "/tmp/korv-long-loadXXXXXX.tlml";
  const int fd = mkstemps(path, 5);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    // About 24 MB: one light box of a million platforms.
    std::ofstream out(path);
    out << "<TimeLateGui><Column><LightBox><Title>All</Title><EntityList>\n";
    for (int i = 0; i < 1000000; ++i)
      out << "<Entity>Platform " << i << "</Entity>\n";
    out << "</EntityList></LightBox></Column></TimeLateGui>\n";
  }
  const Outcome o = runWith({"--headless", "--plugin", pluginPath("kindtagger"), "--plugin", pluginPath("lagwatch"),
                             "--", std::string("lagwatch:configfile=") + path},
                            "korvid-standin: progress dialog \"Time Late Plug-in\"", [](pid_t pid) { kill(pid, SIGTERM); });
  unlink(path);
  EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
  EXPECT_NE(o.out.find("ran 2 plug-in(s)"), std::string::npos) << o.out;
  // "Loading of FILE was cancelled after 1.3 of 24.9 MB (5%): nothing of the file is used."
  const std::string said = std::string("Loading of ") + path + " was cancelled after ";
  const std::size_t at = o.err.find(said);
  ASSERT_NE(at, std::string::npos) << o.err;
  double read = 0.0, total = 0.0;
  std::istringstream numbers(o.err.substr(at + said.size()));
  numbers.imbue(std::locale::classic());
  std::string of;
  numbers >> read >> of >> total;
  EXPECT_EQ(of, "of");
  EXPECT_GT(total, 20.0);
  EXPECT_LT(read, total) << "stopped part of the way";
  EXPECT_NE(o.err.find("nothing of the file is used."), std::string::npos) << o.err;
}

TEST(StandinProgram, ClosingTheMainWindowEndsTheRun)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "needs an X display";
  const Outcome o = runWith({"--plugin", pluginPath("kindtagger")}, "host windows open", [](pid_t) {
    for (int tries = 0; tries < 600 && !closeWindowTitled("Korvid (stand-in)"); ++tries)
      usleep(100 * 1000);
  });
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << o.out;
}
}

}  // namespace programTestFile
