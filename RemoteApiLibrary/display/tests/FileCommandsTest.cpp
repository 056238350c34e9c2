// The file commands end to end: files written into bytes and read from them,
// metadata, media files.

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"
#include "framework/display/PIDisplayServices.h"

namespace {

using namespace PIKorvid;

using commandTest::CaptureTest;

class FileCommandTest : public CaptureTest {
protected:
  void SetUp() override
  {
    CaptureTest::SetUp();
    host().setApplication(korvStandin::Application::Korvid);
  }
  using Options = std::map<std::string, std::string>;
};

TEST_F(FileCommandTest, SerializeAnswersInTheDrawPart)
{
  Options options;
  int format = -1;
  // The literal is written as a char pointer, so the stream stops at its first zero and puts out
  // only "view". The two-byte string then adds a zero and "!", which gives the six bytes of the
  // expected reply.
  capture(PI_SERVICE_LOADED_FILES, PI_FILES_SERIALIZE, [&](PI_DATA_CATCHALL& r) {
    format = r.ints[1];
    options = *static_cast<const Options*>(r.pointers[1]);
    *static_cast<std::ostream*>(r.pointers[0]) << "view\0file" << std::string("\0!", 2);
    r.ints[2] = 0;
  });
  // Key "a" comes twice; the host gets a map, where the later 3 replaces the 1 and two entries
  // remain.
  runRows({{R"(piKorvid { file { serializeToStream { format: FILE_FORMAT_VIEW options { key: "a" value: "1" }
               options { key: "b" value: "2" } options { key: "a" value: "3" } } } })",
            {"439.11"}, R"(piKorvid { draw { data: "view\000!" } })"}});
  EXPECT_EQ(1, format);
  EXPECT_EQ((Options{{"a", "3"}, {"b", "2"}}), options);

  // Nothing written is a present, empty data field.
  capture(PI_SERVICE_LOADED_FILES, PI_FILES_SERIALIZE, [](PI_DATA_CATCHALL& r) { r.ints[2] = 0; });
  runRows({{R"(piKorvid { file { serializeToStream { } } })", {"439.11"}, R"(piKorvid { draw { data: "" } })"}});
  // The answers set above are dropped before the service is made to answer nothing; each command
  // below still makes its call and then reports its own failure text.
  host().clearTestAnswers();
  answerNothing(PI_SERVICE_LOADED_FILES);
  runRows({{R"(piKorvid { file { serializeToStream { } } })", {"439.11"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to serialize data to stream; check console and/or plugin console for error messages" })"},
           {R"(piKorvid { file { deserializeStream { } } })", {"439.10"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to de-serialize data from stream; check console and/or plugin console for error messages" })"},
           {R"(piKorvid { file { getFileMetadata: FILE_FORMAT_RULES } })", {"439.12"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to get file metadata; check console and/or plugin console for error messages" })"}});
}

TEST_F(FileCommandTest, DeserializeHandsOverEveryByte)
{
  std::string bytes;
  capture(PI_SERVICE_LOADED_FILES, PI_FILES_DESERIALIZE, [&](PI_DATA_CATCHALL& r) {
    auto& in = *static_cast<std::istream*>(r.pointers[0]);
    // Stream buffer iterators skip no whitespace and do not stop at a zero byte.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r.ints[2] = 0;
  });
  runRows({{"piKorvid { file { deserializeStream { format: FILE_FORMAT_EARTH data: \"\\000ab\\000c\" } } }",
            {"439.10"}, R"(response { returnCode: RETURN_OK })"}});
  // The length 5 is needed: without it the string would end at its leading zero and be empty.
  EXPECT_EQ(std::string("\0ab\0c", 5), bytes);
}

TEST_F(FileCommandTest, MetadataInKeyOrder)
{
  capture(PI_SERVICE_LOADED_FILES, PI_FILES_METADATA, [](PI_DATA_CATCHALL& r) {
    // "z" goes in before "a", yet the reply lists "a" first, because the map is walked in key
    // order.
    auto& map = *static_cast<Options*>(r.pointers[0]);
    if (r.ints[1] == 2) {
      map["z"] = "1";
      map["a"] = "2";
    }
    r.ints[2] = 0;
  });
  runRows({{R"(piKorvid { file { getFileMetadata: FILE_FORMAT_EARTH } })", {"439.12"},
            R"(piKorvid { file { metadata { key: "a" value: "2" } metadata { key: "z" value: "1" } } })"},
           // No entries: an empty file part.
           {R"(piKorvid { file { getFileMetadata: FILE_FORMAT_VIEW } })", {"439.12"}, R"(piKorvid { file { } })"}});
}

}  // namespace
