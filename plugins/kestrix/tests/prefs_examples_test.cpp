// The example files of examples/kestrix, as docs/kestrix.md uses them from the
// repository's top folder: the configuration sets every value it names without a
// complaint and loads the model mapping file it names, whose mappings answer.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/EntityTypeRecord.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using DISPlugin::DISPrefs;
using DISPlugin::EntityTypeRecord;

class KestrixExamples : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    // tests/data of this plug-in lies three folders below the repository's top folder
    root_ = std::filesystem::path(kestrixTest::dataPath("")).parent_path().parent_path().parent_path().parent_path()
                .parent_path();
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  void TearDown() override
  {
    std::filesystem::current_path(before_);
    HostFixture::TearDown();
  }

  std::filesystem::path root_;
  std::filesystem::path before_;
};

TEST_F(KestrixExamples, TheConfigurationAndItsModelFileLoad)
{
  ASSERT_TRUE(std::filesystem::exists(root_ / "examples/kestrix/dis.cfg")) << root_;
  DISPrefs prefs;
  testing::internal::CaptureStdout();
  const int loaded = prefs.loadConfigFile("examples/kestrix/dis.cfg");
  const std::string echo = testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, loaded);
  EXPECT_EQ(std::string::npos, echo.find("Did not understand")) << echo;
  EXPECT_TRUE(kestrixTest::notices(host(), 2).empty()) << "no file is missing";

  EXPECT_EQ("127.0.0.1", prefs.ipAddress);
  EXPECT_EQ(3000u, prefs.port);
  EXPECT_EQ(20u, prefs.threadTimer);
  EXPECT_DOUBLE_EQ(36.85, prefs.referenceLatitude);
  EXPECT_DOUBLE_EQ(-75.98, prefs.referenceLongitude);
  EXPECT_EQ(0x00FF0080u, prefs.classificationColor);
  EXPECT_TRUE(prefs.messageOverlay);
  EXPECT_EQ("ship", prefs.defaultSurfaceModel);
  EXPECT_EQ("explosion", prefs.defaultDetonationModel);

  // The mapping file the configuration names: the most specific mapping wins.
  EXPECT_EQ("examples/kestrix/models.dis", prefs.modelFile);
  EXPECT_EQ(5u, prefs.entityModels.size());
  EXPECT_EQ("f-16", prefs.disIcon(EntityTypeRecord(1, 2, 225, 1, 1, 3, 0)));
  EXPECT_EQ("aircraft", prefs.disIcon(EntityTypeRecord(1, 2, 225, 1, 1, 4, 0)));
  EXPECT_EQ("destroyer", prefs.disIcon(EntityTypeRecord(1, 3, 225, 1, 2, 0, 0)));
  EXPECT_EQ("ship", prefs.disIcon(EntityTypeRecord(1, 3, 225, 2, 0, 0, 0)));
  EXPECT_EQ("missile", prefs.disIcon(EntityTypeRecord(2, 2, 222, 1, 1, 0, 0)));
  EXPECT_EQ("", prefs.disIcon(EntityTypeRecord(1, 2, 222, 1, 1, 3, 0))) << "the default air model then";
}
}
