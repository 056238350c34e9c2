// korvid-standin as a person runs it: load plug-ins, run, stop, report.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
};

std::string slurp(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with `args`; when `signalAfter` >= 0, sends SIGTERM after that
// many milliseconds.
Outcome run(const std::vector<std::string>& args, int signalAfter = -1)
{
  char outPath[] = "/tmp/korv-standin-outXXXXXX";
  char errPath[] = "/tmp/korv-standin-errXXXXXX";
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  const std::string program = env("KORV_STANDIN_PROGRAM");
  const pid_t pid = fork();
  if (pid == 0)
  {
    dup2(outFd, 1);
    dup2(errFd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (signalAfter >= 0)
  {
    usleep(static_cast<useconds_t>(signalAfter) * 1000);
    kill(pid, SIGTERM);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o;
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

TEST(StandinProgram, StopsOnSigterm)
{
  const Outcome o = run({"--plugin", pluginPath("kindtagger")}, 400);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("ran 1 plug-in(s)"), std::string::npos) << o.out;
}

TEST(StandinProgram, BadInputGivesOneLineAndANonZeroExit)
{
  struct Row
  {
    std::vector<std::string> args;
    std::string expected;
  };
  const Row rows[] = {
      {{"--plugin", "/nonexistent/lib.so", "--duration", "0"}, "cannot load /nonexistent/lib.so"},
      {{"--plugin", env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_not_a_plugin.so", "--duration", "0"},
       "is not a Korvid plug-in"},
      {{"--app", "Ferlin", "--plugin", pluginPath("ravelin")}, "unknown application \"Ferlin\""},
      {{"--plugin", pluginPath("ravelin"), "--bogus"}, "--bogus"},
      {{"--app", "Tavlix", "--plugin", pluginPath("zonwarden"), "--duration", "0"},
       "plug-in GeoAlerts_Plugin (" + pluginPath("zonwarden") + ") does not load in Tavlix"},
  };
  for (const Row& row : rows)
  {
    const Outcome o = run(row.args);
    EXPECT_NE(o.exitCode, 0) << row.expected;
    EXPECT_LT(o.exitCode, 128) << "no crash: " << o.err;
    EXPECT_NE(o.err.find(row.expected), std::string::npos) << o.err;
  }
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
  }
  const std::string stored = slurp(file);
  EXPECT_NE(stored.find("RegistryPlugin/Count"), std::string::npos) << stored;
  EXPECT_NE(stored.find('2'), std::string::npos) << "the second run read 1 and wrote 2: " << stored;
  unlink(file.c_str());
  rmdir(dir);
}

TEST(StandinProgram, PluginOptionsAfterTheSeparatorAreAccepted)
{
  const Outcome o = run({"--duration", "0.1", "--plugin", pluginPath("ravelin"), "--", "--port", "9000"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
}
}
