// The runner reads the names a person types (plug-in names in addressed options)
// without regard to letter case, as ASCII, whatever the process locale (the host's
// Qt application applies the session's locale to the whole process).

#include <clocale>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "standin/app/StandinRunner.h"
#include "standin/app/tests/AppTest.h"

namespace
{
using korvTest::ScopedLocale;

// Under a Turkish locale the C library lowers 'I' to 'I': "KINDTAGGER:x" still
// names the kindtagger plug-in, which takes no option x.
TEST(RunnerNames, AnAddressedOptionFindsItsPluginInCapitalsUnderATurkishLocale)
{
  ScopedLocale turkish("tr_TR.UTF-8");
  ASSERT_TRUE(turkish.ok()) << "the locale tr_TR.UTF-8 is not installed (scripts/install-deps.sh generates it)";
  korvStandin::RunOptions options;
  options.plugins.push_back(appTest::pluginPath("kindtagger"));
  options.pluginOptions = {"KINDTAGGER:bogus"};
  std::ostringstream out, err;
  korvStandin::StandinRunner runner(options, out, err);
  runner.host().setReportGaps(false);
  ASSERT_TRUE(runner.load()) << err.str();
  EXPECT_NE(err.str().find("plug-in KINDTAGGER takes no option bogus; ignored"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("no loaded plug-in is called"), std::string::npos) << err.str();
  runner.shutDown();
}
}
