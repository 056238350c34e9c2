// Launching viewers: fake xdg-open and media players on a temporary PATH record
// the arguments they receive.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utils/FUHTMLLaunch.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
using utilsTest::ScopedEnv;
using utilsTest::TempDir;

// Fixture whose PATH is one temporary directory, so a launcher that searches PATH finds only the
// recorder scripts a test has added. A test calls addRecorder first, launches, then reads the
// result through argumentsOf, which waits for the script, or through ran, which does not wait.
class Launch : public ::testing::Test
{
protected:
  // A program on the temporary PATH that writes its arguments, each followed by
  // a NUL, to <name>.args and then creates <name>.done. Shell built-ins only.
  void addRecorder(const std::string& name, bool executable = true)
  {
    // Built-ins are required because PATH holds no ordinary tools; the shell itself is named by
    // its full path. The .done file must come last, since its presence tells argumentsOf that
    // .args is complete. NUL is a sure separator, as no program argument can contain it.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                               (bin_ / (name + ".args")) + "'\n: > '" + (bin_ / (name + ".done")) + "'\n";
    utilsTest::writeFile(bin_ / name, script);
    // Mode 0644 leaves a file that is found on PATH but cannot be started, which the permission
    // and next-player cases need.
    ASSERT_EQ(chmod((bin_ / name).c_str(), executable ? 0755 : 0644), 0);
  }

  // The arguments the program received, once it has finished writing them.
  std::vector<std::string> argumentsOf(const std::string& name)
  {
    // If the script does not finish in time, this placeholder makes the comparison in the test
    // fail with a readable value.
    if (!utilsTest::waitForFile(bin_ / (name + ".done")))
      return {"<never ran>"};
    const std::string bytes = utilsTest::readFile(bin_ / (name + ".args"));
    std::vector<std::string> args;
    std::size_t begin = 0;
    // Each NUL closes one argument and the search resumes just behind it, so empty arguments
    // survive: the bytes a, NUL, NUL give "a" and then "".
    for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', begin))
    {
      args.push_back(bytes.substr(begin, end - begin));
      begin = end + 1;
    }
    return args;
  }

  bool ran(const std::string& name) { return std::filesystem::exists(bin_ / (name + ".args")); }

  // No child of this process is left, running or exited.
  static void expectNoChildren()
  {
    int status = 0;
    errno = 0;
    // With WNOHANG, waitpid returns 0 while a child still runs and a process id for one that has
    // exited unreaped. Only -1 with ECHILD proves that the launch left neither behind.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  // Must stay declared before path_: members are built in this order, and path_ takes its value
  // from bin_.
  TempDir bin_;
  ScopedEnv path_{"PATH", bin_.path().c_str()};
};

TEST_F(Launch, UrlReachesTheOpenerAsOneUnchangedArgument)
{
  addRecorder("xdg-open");
  TempDir work;
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(work.path().c_str()), 0);
  // Almost every character here means something to a shell. Were the text run as a command line,
  // the closing "> y" alone would create a file in the working directory, which is why the test
  // moves into an empty one and checks that it stays empty.
  const std::string url = "a b;touch X$(id) 'q' \"d\" & `w` | > y";
  EXPECT_EQ(UTILS::LaunchUrl::launchUrl(url), "");
  EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{url});
  ASSERT_EQ(chdir(before.c_str()), 0);
  // Nothing else ran: no file appeared where a shell would have made one.
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  expectNoChildren();
}

TEST_F(Launch, PdfAndHtmlForms)
{
  addRecorder("xdg-open");
  EXPECT_EQ(UTILS::LaunchUrl::launchPdfFile("/doc/manual.pdf", ""), "");
  EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{"file:///doc/manual.pdf"});
  // The marker of the earlier launch has to go before the next one; otherwise argumentsOf would
  // return at once and could read the old arguments.
  std::filesystem::remove(bin_ / "xdg-open.done");
  // The second argument is joined on after '#', with its blank left unescaped. The empty one above
  // added no '#' at all.
  EXPECT_EQ(UTILS::OpenPdfFile("/doc/manual.pdf", "chapter 2"), "");
  EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{"file:///doc/manual.pdf#chapter 2"});
  std::filesystem::remove(bin_ / "xdg-open.done");
  EXPECT_EQ(UTILS::LaunchHtmlFile("https://example.org/?a=1&b=2"), "");
  EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{"https://example.org/?a=1&b=2"});
  expectNoChildren();
}

TEST_F(Launch, MissingOpenerGivesTheErrorCode)
{
  // The codes in these messages are errno values: 2 is ENOENT, no such program, and 13 is EACCES,
  // found without execute permission.
  EXPECT_EQ(UTILS::LaunchUrl::launchUrl("x y"), "Failed to launch 'xdg-open x y'; error code: 2");
  // Found but not executable.
  addRecorder("xdg-open", false);
  EXPECT_EQ(UTILS::LaunchUrl::launchUrl("z"), "Failed to launch 'xdg-open z'; error code: 13");
  expectNoChildren();
}

TEST_F(Launch, HelpFileBelowAnEnvironmentDirectory)
{
  addRecorder("xdg-open");
  {
    ScopedEnv unset("KORV_TEST_HELP_DIR", nullptr);
    EXPECT_EQ(UTILS::LaunchHelpFile("KORV_TEST_HELP_DIR", "doc/help.pdf"),
              "Environment VariableKORV_TEST_HELP_DIR not set correctly.");
    EXPECT_FALSE(ran("xdg-open"));
  }
  // The closing backslash reads as '/', and the join adds its own, which explains the doubled
  // slash expected in the path. Backslashes in the file part are turned as well.
  ScopedEnv set("KORV_TEST_HELP_DIR", "/opt/korvid\\");
  EXPECT_EQ(UTILS::LaunchHelpFile("KORV_TEST_HELP_DIR", "doc\\help guide.pdf"), "");
  EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{"file:///opt/korvid//doc/help guide.pdf"});

  // With the opener gone, the launch error is wrapped in a text that also names the complete file
  // URL.
  std::filesystem::remove(bin_ / "xdg-open");
  EXPECT_EQ(UTILS::LaunchHelpFile("KORV_TEST_HELP_DIR", "a.pdf"),
            "Error Loading Help Documentation\nThe file: file:///opt/korvid//a.pdf\nThe Error Message: Failed to "
            "launch 'xdg-open file:///opt/korvid//a.pdf'; error code: 2");
  expectNoChildren();
}

TEST_F(Launch, VideoTriesThePlayersInOrder)
{
  // The recorders are added in a different order from the one in which players are tried, so the
  // result cannot come from creation order. The search must stop at the first player that starts,
  // leaving firefox unused, and the name with its blanks and semicolon must arrive as one
  // argument.
  const std::string file = "/videos/run 1;rm -rf x.mp4";
  addRecorder("firefox");
  addRecorder("korvidMediaPlayer");
  addRecorder("korvidMediaPlayerQt", false);  // found, but cannot start: the next one is tried
  EXPECT_EQ(UTILS::LaunchVideoFile(file), "");
  EXPECT_EQ(argumentsOf("korvidMediaPlayer"), std::vector<std::string>{file});
  EXPECT_FALSE(ran("firefox"));
  EXPECT_FALSE(ran("korvidMediaPlayerQt"));
  expectNoChildren();
}

TEST_F(Launch, VideoWithoutPlayersNamesAllThree)
{
  // The file name is repeated in the message, and the players are listed in the order in which
  // they were tried.
  EXPECT_EQ(UTILS::LaunchVideoFile("clip.mp4"),
            "Failed to execute a video player program to view\nthe following file:\n\n    clip.mp4.\n\n"
            "The following players were tried (either by direct\nexecution, or searching the \"PATH\" environment "
            "variable):\n\n    \n    korvidMediaPlayerQt\n    korvidMediaPlayer\n    firefox\n");
}
}
