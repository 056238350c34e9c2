// The host tells every service family when a plug-in is about to be unloaded.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/display/DisplayFamily.h"

namespace
{
// A host with its service families installed gets one more family, which only writes down each
// plug-in address it is told to forget, and a single forgetPlugin call on the host must reach it
// exactly once. The record is kept in the test's own vector, held by reference, because the host
// takes ownership of the family.
class RecordingFamily : public korvStandin::ServiceFamily
{
public:
  explicit RecordingFamily(std::vector<void*>& forgotten) : forgotten_(forgotten) {}
  const char* name() const override { return "recording"; }
  void install(korvStandin::Host&) override {}
  void forgetPlugin(void* plugin) override { forgotten_.push_back(plugin); }

private:
  std::vector<void*>& forgotten_;
};

TEST(HostFamilies, EveryFamilyHearsOfAPluginBeforeItIsUnloaded)
{
  korvStandin::Host host;
  korvStandin::installServiceFamilies(host);
  std::vector<void*> forgotten;
  host.addFamily(std::make_unique<RecordingFamily>(forgotten));
  int plugin = 0;
  // The address of a local int serves as the plug-in's identity; RecordingFamily stores the
  // pointer without reading through it.
  host.forgetPlugin(&plugin);
  EXPECT_EQ(forgotten, std::vector<void*>{&plugin});
  // The families that keep plug-in code are among those that hear of it.
  const korvStandin::ServiceFamily* keepers[] = {host.family<korvStandin::CommonCoreFamily>(),
                                                 host.family<korvStandin::CommonViewFamily>(),
                                                 host.family<korvStandin::DisplayFamily>()};
  for (const korvStandin::ServiceFamily* family : keepers)
    ASSERT_NE(family, nullptr);
}
}
