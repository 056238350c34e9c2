// Textures.

#include <fstream>
#include <sstream>

#include "framework/display/PIKorvidTextures.h"
#include "framework/display/tests/DisplayServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace texturesTestFile
{

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// Global so that rows can name its address as an expected pointer. Most rows that report it set it
// to -1 first, so an id that was never written shows as -1.
long gId = 0;
// Room for a 4 by 4 image with four bytes a pixel, the size the "addTexture" row passes.
unsigned char gPixels[4 * 4 * 4] = {};
// Shared by the stream rows, which refill it before each call.
std::istringstream gStream;

// Runs the texture wrappers from one table, with and without a host, then checks which textures
// are left. A last test covers a file texture whose first value is 0.
class TexturesTest : public DisplayServicesTest
{
protected:
  // Only image.png is written. Its plain text is enough for the add to succeed, and missing.png is
  // left out so that its row fails.
  void SetUp() override
  {
    DisplayServicesTest::SetUp();
    std::ofstream(dir_.file("image.png")) << "not really a png\n";
  }

  // Rows run in order and use the ids given before them: the file becomes 1, the pixels 2 and the
  // stream 3, with no number spent on the missing file. Texture ids travel by pointer and not
  // among the ints, so some rows expect just any address.
  std::vector<WrapperCase> rows()
  {
    const std::string image = dir_.file("image.png");
    const std::string missing = dir_.file("missing.png");
    const unsigned long p = platform;
    // The two pixel updates differ only in their offset. A 2 by 2 patch at 1,1 ends at 3 and fits
    // the 4 by 4 texture; at 3,3 it would end at 5 and is refused.
    return {
        {"addTextureFile",
         [image] {
           gId = -1;
           const int status = addTextureFile(image, 7, 8, 9, &gId);
           return texts(status, gId);
         },
         435, RecordKind::CatchAll, {1, 7, 8, 9}, {}, {image}, {&gId}, "0 1", "1 -1"},
        {"addTextureFile of a missing file",
         [missing] {
           gId = -1;
           const int status = addTextureFile(missing, 0, 0, 0, &gId);
           return texts(status, gId);
         },
         435, RecordKind::CatchAll, {1, 0, 0, 0}, {}, {missing}, {&gId}, "1 -1", "1 -1"},
        {"addTexture",
         [] {
           gId = -1;
           const int status = addTexture(3553, 0, 6408, 4, 4, 0, 6408, 5121, gPixels, "tile", &gId);
           return texts(status, gId);
         },
         435, RecordKind::CatchAll, {2, 1, 3553, 0, 6408, 4, 4, 0, 6408, 5121}, {}, {"tile"}, {gPixels, &gId}, "0 2",
         "1 -1"},
        {"updateTexture with pixels", [] { return text(updateTexture(2, 3553, 0, 1, 1, 2, 2, 6408, 5121, gPixels)); },
         435, RecordKind::CatchAll, {3, 1, 3553, 0, 1, 1, 2, 2, 6408, 5121}, {}, {}, {kAnyAddress, gPixels}, "0", "1"},
        {"updateTexture beyond its edge", [] { return text(updateTexture(2, 3553, 0, 3, 3, 2, 2, 6408, 5121, gPixels)); },
         435, RecordKind::CatchAll, {3, 1, 3553, 0, 3, 3, 2, 2, 6408, 5121}, {}, {}, {kAnyAddress, gPixels}, "1", "1"},
        {"updateTexture from a file", [image] { return text(updateTexture(1, image)); }, 435, RecordKind::CatchAll,
         {5, 1}, {}, {image}, {kAnyAddress}, "0", "1"},
        {"setPlatformTextureIcon", [p] { return text(setPlatformTextureIcon(p, 2)); }, 435, RecordKind::CatchAll,
         {6, 1}, {}, {}, {kAnyAddress, kAnyAddress}, "0", "1"},
        {"addTextureStream",
         [] {
           // str() swaps the text but keeps the state flags, so the end-of-file flag left by
           // earlier reading must be cleared as well.
           gStream.clear();
           gStream.str("encoded image bytes");
           gId = -1;
           const int status = addTextureStream(gStream, 0, "streamed", &gId);
           // Shows whether the host consumed the whole stream; with no host nothing is read and
           // this is false.
           const bool readToEnd = gStream.peek() == std::char_traits<char>::eof();
           return texts(status, gId, readToEnd);
         },
         435, RecordKind::CatchAll, {7, 1, 0}, {}, {"streamed"}, {&gStream, &gId}, "0 3 true", "1 -1 false"},
        {"addTextureStream of an empty stream",
         [] {
           gStream.clear();
           gStream.str("");
           // Only the status is reported, so the id is not reset beforehand.
           return text(addTextureStream(gStream, 0, "empty", &gId));
         },
         435, RecordKind::CatchAll, {7, 1, 0}, {}, {"empty"}, {&gStream, &gId}, "1", "1"},
        {"updateTextureStream",
         [] {
           gStream.clear();
           gStream.str("more bytes");
           return text(updateTextureStream(3, gStream, 2, 3));
         },
         435, RecordKind::CatchAll, {8, 1, 2, 3}, {}, {}, {kAnyAddress, &gStream}, "0", "1"},
        {"removeTexture", [] { return text(removeTexture(2)); }, 435, RecordKind::CatchAll, {4, 1}, {}, {},
         {kAnyAddress}, "0", "1"},
        {"removeTexture again", [] { return text(removeTexture(2)); }, 435, RecordKind::CatchAll, {4, 1}, {}, {},
         {kAnyAddress}, "1", "1"},
    };
  }

  TempDir dir_;
};

TEST_F(TexturesTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  const auto& textures = display().scene().textures();
  // Textures 1 and 3 are left, since 2 was removed and its second removal refused.
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures.at(1).fileValues, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(textures.at(1).updates, 1);
  // "encoded image bytes" is 19 characters. The later update with the 10 characters of "more
  // bytes" leaves this count as it was.
  EXPECT_EQ(textures.at(3).streamBytes, 19u);
  EXPECT_TRUE(display().scene().textureIcons().empty()) << "a removed texture is no icon any more";
}

TEST_F(TexturesTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

// A file texture's record is {1, 7, 8, 9}: its first value sits where other records keep their
// preset status 1. The wrapper must therefore not take that int as its answer when no host has
// replied.
TEST_F(TexturesTest, WithNoHostAFileTextureFailsWhateverItsFirstValue)
{
  unbind();
  // Keeps anything printed during the call without a host out of the test's output.
  korvStandin::StderrCapture err;
  long id = 42;
  EXPECT_EQ(addTextureFile("x.png", 0, 8, 9, &id), 1) << "not its first value 0, which reads as success";
  EXPECT_EQ(id, 42);
  // Binds the host again, so the fixture ends in the state it started in.
  bind();
}
}

}  // namespace texturesTestFile
