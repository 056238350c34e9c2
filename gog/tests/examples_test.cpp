// The overlay of examples/gog, as docs/gog.md shows it: it reads without an error
// report, every block clean, with the objects it describes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/tests/GogTestSupport.h"

namespace
{
// examples/ beside gog/: tests/data of this library lies three folders below the top.
std::filesystem::path examples()
{
  const char* data = std::getenv("KORV_GOG_TESTDATA");
  EXPECT_NE(nullptr, data);
  return std::filesystem::path(data != nullptr ? data : ".").parent_path().parent_path().parent_path() / "examples";
}

class GogExamples : public testing::Test
{
protected:
  gogTest::FontDir fonts_;
};

TEST_F(GogExamples, TheHarbourOverlayReadsClean)
{
  const std::filesystem::path path = examples() / "gog" / "harbour.gog";
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  CPGOGFile file("arialbd.ttf 8");
  testing::internal::CaptureStderr();
  const int result = file.loadAbsoluteGOGFile(in, path.string());
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, result);
  EXPECT_EQ("", errors);
  EXPECT_EQ(4, file.cleanBlocks);
  EXPECT_EQ(0, file.faultyBlocks);
  ASSERT_EQ(4u, file.objects.size());
  EXPECT_NE(nullptr, dynamic_cast<CPGOGCircle*>(file.objects[0]));
  EXPECT_EQ("Harbour Watch", file.objects[0]->name);
  EXPECT_EQ("Anchorage", file.objects[1]->name);
  EXPECT_EQ("Channel", file.objects[2]->name);
}
}
