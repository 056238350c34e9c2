// korvid-standin with a Qt plug-in: the host's Qt application and main window, its
// Qt event loop, and a plug-in that makes its own application.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace qtPluginTestFile
{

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

struct QtRun
{
  int exitCode = -1;
  std::string err;
  std::map<std::string, std::string> registry;  // the "QtPlugin/" values
};

// A run of the program with the Qt test plug-in, a fresh home and registry file.
// QT_QPA_PLATFORM is unset in the program, so that the host chooses the platform.
QtRun runWithQtPlugin(const std::vector<std::string>& extra, bool keepDisplay)
{
  char dir[] = "/tmp/korv-qt-standinXXXXXX";
  if (mkdtemp(dir) == nullptr)
    return {};
  const std::string home = dir;
  const std::string registry = home + "/registry.txt";
  const std::string errPath = home + "/err.txt";
  const std::string program = env("KORV_STANDIN_PROGRAM");
  std::vector<std::string> args = {program, "--duration", "2", "--registry", registry, "--plugin",
                                   env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_qt_plugin.so"};
  args.insert(args.end(), extra.begin(), extra.end());

  const pid_t pid = fork();
  if (pid == 0)
  {
    if (freopen(errPath.c_str(), "w", stderr) == nullptr || freopen((home + "/out.txt").c_str(), "w", stdout) == nullptr)
      _exit(126);
    unsetenv("QT_QPA_PLATFORM");
    if (!keepDisplay)
      unsetenv("DISPLAY");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    // Third-party libraries behind Qt's X11 platform (Mesa) are named in leak reports
    // only by the slow unwinder: the suppressions (cmake/lsan.supp) need their names.
    const std::string asan = env("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan.empty() ? "" : asan + ":") + "fast_unwind_on_malloc=0").c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    // The map's GL is not what these runs test: left out of the main window.
    argv.insert(argv.begin() + 1, const_cast<char*>("--no-map"));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  QtRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.err = slurp(errPath);
  std::istringstream lines(slurp(registry));
  std::string line;
  while (std::getline(lines, line))
  {
    const std::size_t tab = line.find('\t');
    if (line.rfind("QtPlugin/", 0) == 0 && tab != std::string::npos)
      run.registry[line.substr(9, tab - 9)] = line.substr(tab + 1);
  }
  std::system(("rm -rf '" + home + "'").c_str());
  return run;
}

void expectHostWindowRun(const QtRun& run)
{
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.registry.count("MainWindow") ? run.registry.at("MainWindow") : "", "Korvid (stand-in): Qt windows") << run.err;
  EXPECT_EQ(run.registry.count("DockParent") ? run.registry.at("DockParent") : "", "main window");
  EXPECT_EQ(run.registry.count("Timer") ? run.registry.at("Timer") : "", "fired");
  EXPECT_EQ(run.registry.count("Deferred") ? run.registry.at("Deferred") : "", "deleted");
  EXPECT_EQ(run.registry.count("Arguments") ? run.registry.at("Arguments") : "", "korvid-standin");
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
}

TEST(StandinQt, APluginFindsTheHostsMainWindowOnADisplay)
{
  if (env("DISPLAY").empty())
    GTEST_SKIP() << "no X display (the test command runs the tests under Xvfb)";
  expectHostWindowRun(runWithQtPlugin({}, true));
}

TEST(StandinQt, APluginFindsTheHostsMainWindowHeadless)
{
  expectHostWindowRun(runWithQtPlugin({"--headless"}, true));
  expectHostWindowRun(runWithQtPlugin({}, false));
}

TEST(StandinQt, WithoutTheHostsApplicationThePluginsOwnRunsItsTimer)
{
  const QtRun run = runWithQtPlugin({"--no-qt-application", "--headless"}, true);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.registry.count("MainWindow") ? run.registry.at("MainWindow") : "", "none") << run.err;
  EXPECT_EQ(run.registry.count("Arguments") ? run.registry.at("Arguments") : "", "korvid9");
  EXPECT_EQ(run.registry.count("Timer") ? run.registry.at("Timer") : "", "fired");
  EXPECT_EQ(run.registry.count("Deferred") ? run.registry.at("Deferred") : "", "deleted");
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
}
}

}  // namespace qtPluginTestFile
