// The stand-in host's loader and its command-line objects.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "standin/host/CommandLine.h"
#include "standin/host/PluginLoader.h"

namespace
{
// Plug-in libraries are opened from folders named by environment variables, and the loader must
// either accept them or give a one-line reason. Command lines are parsed against a registry of
// options, first as plain options and then as options addressed to one plug-in by name.
// Application names are turned into the number of the message that asks a plug-in whether it loads
// there.
std::string env(const char* name)
{
  // getenv gives null for an unset variable, and a std::string cannot be built from null.
  const char* v = std::getenv(name);
  return v ? v : "";
}

TEST(PluginLoader, RefusesWhatIsNotALoadablePlugin)
{
  struct Row
  {
    std::string path;
    std::string expected;  // part of the one-line error
  };
  // The rows fail in different ways: no such path, a file that is no shared library, and a library
  // that lacks the required exports.
  const Row rows[] = {
      {"/nonexistent/libnothing.so", "cannot load /nonexistent/libnothing.so"},
      {"/etc/hostname", "cannot load /etc/hostname"},
      {env("KORV_TEST_LIBRARY_DIR") + "/libkorv_test_not_a_plugin.so",
       "is not a Korvid plug-in: missing export VKPI_InitializeFunctionMap, VKPI_PluginDispatchFunction"},
  };
  for (const Row& row : rows)
  {
    // Declared inside the loop, so the text of one row cannot satisfy the next.
    std::string error;
    EXPECT_EQ(korvStandin::LoadedPlugin::open(row.path, error), nullptr) << row.path;
    EXPECT_NE(error.find(row.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(PluginLoader, AcceptsAPluginBuiltForThisHost)
{
  std::string error;
  auto plugin = korvStandin::LoadedPlugin::open(env("KORV_PLUGIN_DIR") + "/libravelin.so", error);
  ASSERT_NE(plugin, nullptr) << error;
  EXPECT_TRUE(plugin->versionAcceptable(12800, error)) << error;
  // One build below the minimum of 12000, so this tests the edge; the refusal must name that
  // minimum.
  EXPECT_FALSE(plugin->versionAcceptable(11999, error));
  EXPECT_NE(error.find("needs host build 12000"), std::string::npos) << error;
}

TEST(CommandLine, PluginsReceiveOnlyTheOptionsTheyRegistered)
{
  korvStandin::CommandLineRegistry registry;
  EXPECT_TRUE(registry.registerSwitch("autoStart", "Start"));
  EXPECT_TRUE(registry.registerOption("port", "Port"));
  EXPECT_FALSE(registry.registerOption("port", "again")) << "a name is registered once";
  std::vector<std::string> ignored;
  // --port takes 9000 as its value, while the unregistered --file leaves both itself and x.txt in
  // ignored. One dash or two introduce an option, and argumentList keeps the spelling given.
  korvStandin::ParsedArguments args({"--port", "9000", "--file", "x.txt", "-autoStart", "--iface=eth0", "stray"},
                                    registry, &ignored);
  EXPECT_TRUE(args.isOptionSet("port"));
  EXPECT_EQ(args.optionValue("port"), "9000");
  EXPECT_TRUE(args.isOptionSet("autoStart"));
  EXPECT_EQ(args.optionValue("autoStart"), "");
  EXPECT_FALSE(args.isOptionSet("file"));
  EXPECT_FALSE(args.isOptionSet("iface"));
  EXPECT_EQ(args.argumentList(), (std::vector<std::string>{"--port", "9000", "-autoStart"}));
  EXPECT_EQ(ignored, (std::vector<std::string>{"--file", "x.txt", "--iface=eth0", "stray"}));
}

TEST(CommandLine, AnOptionWithoutItsValueIsSetButEmpty)
{
  korvStandin::CommandLineRegistry registry;
  registry.registerOption("port", "Port");
  korvStandin::ParsedArguments args({"--port"}, registry);
  EXPECT_TRUE(args.isOptionSet("port"));
  EXPECT_EQ(args.optionValue("port"), "");
}

TEST(CommandLine, OptionsAddressedToOnePluginReachOnlyIt)
{
  korvStandin::CommandLineRegistry kestrix;
  kestrix.registerSwitch("autoStart", "Start");
  kestrix.registerOption("configFile", "File");
  // Both registries hold the same two options, so only the name before the colon decides who gets
  // one.
  korvStandin::CommandLineRegistry orbitar = kestrix;
  // A value may follow an equals sign or be the next argument. The 8000 after ravelin:port counts
  // as that option's value, so it is not among the ignored arguments, although kestrix never
  // registered port.
  const std::vector<std::string> line{"kestrix:autoStart", "orbitar:configFile=sats.cfg", "DIS:configFile",
                                      "dis.cfg", "--port", "9000", "KESTRIX:--bogus", "ravelin:port", "8000"};
  std::vector<std::string> ignored, refused;
  korvStandin::ParsedArguments k(line, kestrix, &ignored, {"kestrix", "DIS"}, &refused);
  EXPECT_TRUE(k.isOptionSet("autoStart"));
  EXPECT_EQ(k.optionValue("configFile"), "dis.cfg");  // the value follows, addressed by the plug-in's own name
  EXPECT_EQ(k.argumentList(), (std::vector<std::string>{"--autoStart", "--configFile", "dis.cfg"}));
  EXPECT_EQ(refused, std::vector<std::string>{"KESTRIX:--bogus"});  // names compare without case
  // Addressed options, and the values they took, are not plain options nobody took.
  EXPECT_EQ(ignored, (std::vector<std::string>{"--port", "9000"}));
  // Still holds the entry from the parse for kestrix; cleared so that the check below speaks of
  // this parse alone.
  refused.clear();
  korvStandin::ParsedArguments o(line, orbitar, nullptr, {"orbitar", "TLE"}, &refused);
  EXPECT_FALSE(o.isOptionSet("autoStart"));
  EXPECT_EQ(o.optionValue("configFile"), "sats.cfg");
  EXPECT_TRUE(refused.empty());
  // Without names (a plain parse) none of them is taken.
  korvStandin::ParsedArguments plain(line, kestrix);
  EXPECT_FALSE(plain.isOptionSet("autoStart") || plain.isOptionSet("configFile"));
}

TEST(CommandLine, OnlyPluginColonOptionIsAnAddressedOption)
{
  // Only the first colon splits, so a:b.cfg stays whole inside the option, and two dashes before
  // the option are dropped: --prefs gives prefs.
  const struct
  {
    const char* arg;
    bool addressed;
    const char* plugin;
    const char* option;
  } rows[] = {
      {"kestrix:autoStart", true, "kestrix", "autoStart"},
      {"orbitar:configFile=a:b.cfg", true, "orbitar", "configFile=a:b.cfg"},
      {"GeoAlerts_Plugin:--prefs", true, "GeoAlerts_Plugin", "prefs"},
      {"/tmp/a:b", false, "", ""},
      {"C:\\x", false, "", ""},
      {"host:8080", false, "", ""},
      {"--port:9", false, "", ""},
      {":autoStart", false, "", ""},
      {"kestrix:", false, "", ""},
      {"kestrix:---x", false, "", ""},
  };
  for (const auto& r : rows)
  {
    std::string plugin, option;
    EXPECT_EQ(korvStandin::splitAddressedOption(r.arg, plugin, option), r.addressed) << r.arg;
    // For a refused argument the two output strings are not checked, so the texts in those rows
    // have no effect.
    if (r.addressed)
    {
      EXPECT_EQ(plugin, r.plugin);
      EXPECT_EQ(option, r.option);
    }
  }
}

TEST(Application, NamesParseAndMapToTheirLoadInMessage)
{
  const std::pair<const char*, int> rows[] = {{"Korvid", 11}, {"tavlix", 12}, {"Korvid 10", 28}, {"TAVLIX10", 30}};
  for (const auto& r : rows)
  {
    // No initial value is given, so ASSERT must end the test on a failed parse before
    // loadInMessage reads it.
    korvStandin::Application app;
    ASSERT_TRUE(korvStandin::parseApplication(r.first, app)) << r.first;
    EXPECT_EQ(korvStandin::loadInMessage(app), r.second) << r.first;
  }
  korvStandin::Application app;
  EXPECT_FALSE(korvStandin::parseApplication("Ferlin", app));
}
}
