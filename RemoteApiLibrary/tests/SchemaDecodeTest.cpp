// Bytes written by the C++ classes, decoded by protoc itself (the build's protoc,
// run by the test with --decode=RemoteApi.Command), give the committed text.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/SchemaTestSupport.h"

namespace {

// Builds two commands in C++, serializes them and has an external protoc turn the bytes into text,
// which must equal committed files. The bytes travel through a temporary file that a shell command
// redirects into protoc, and the printed text comes back through a pipe. The paths in that command
// go through quoting, which closes the single-quoted string around each apostrophe, so it's
// becomes 'it'\''s'. The test depends on an environment variable that names the protoc to run.
std::string shellQuote(const std::string& text)
{
  std::string quoted = "'";
  for (char c : text)
    quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// protoc --decode=<type> of the bytes; the text it prints.
std::string protocDecode(const std::string& type, const std::string& bytes)
{
  const char* protoc = std::getenv("KORV_PROTOC");
  // The exception reaches the test framework and is reported as a failure, so a run without the
  // variable does not pass silently.
  if (protoc == nullptr)
    throw std::runtime_error("KORV_PROTOC is not set");
  const std::string input = testing::TempDir() + "remoteapi_decode_input.bin";
  {
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr)
      throw std::runtime_error("cannot write " + input);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the buffered bytes. It has to happen before the command starts, or protoc
    // could read a file that is still empty or cut short.
    std::fclose(file);
  }
  const std::string command = shellQuote(protoc) + " -I " + shellQuote(RemoteApiTest::sourcePath("RemoteApiLibrary/schema")) +
                              " --decode=" + type + " RemoteApi.proto < " + shellQuote(input);
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    throw std::runtime_error("cannot run " + command);
  std::string text;
  char buffer[4096];
  size_t read = 0;
  // Reads until the pipe reports its end, so output longer than the buffer is joined piece by
  // piece. The count from fread is needed because the buffer has no terminating zero.
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    text.append(buffer, read);
  const int status = ::pclose(pipe);
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns a string. After a failure the temporary file is still removed.
  EXPECT_EQ(0, status) << command;
  std::remove(input.c_str());
  return text;
}

RemoteApi::Command platformAndConfiguration()
{
  RemoteApi::Command command;
  auto* create = command.mutable_pidata()->mutable_platform()->mutable_create();
  create->mutable_header()->set_name("p1");
  create->mutable_header()->set_iconname("ship");
  create->mutable_frame()->set_system(RemoteApi::PIData::ReferenceFrame::COORDSYS_LLA);
  auto* point = create->add_points();
  point->set_time(12.5);
  point->mutable_position()->set_x(0.5);
  point->mutable_position()->set_y(-1.25);
  point->mutable_position()->set_z(100);
  point->mutable_orientation()->set_psi_yaw(0.25f);
  // A zero that is set explicitly is still present in proto2, so it is written to the wire and
  // shows up in the decoded text.
  point->mutable_orientation()->set_theta_pitch(0);
  point->mutable_orientation()->set_phi_roll(-0.5f);
  create->set_suppliedid(7);
  command.mutable_configuration()->set_logtofile("run.raf");
  return command;
}

RemoteApi::Command displayAndPlotting()
{
  RemoteApi::Command command;
  auto* camera = command.mutable_pikorvid()->mutable_view()->mutable_setcamerainfo();
  camera->set_viewport("Main");
  // 4294967296 is 2^32, one more than 32 bits can hold, so an id cut to 32 bits would come out as
  // 0.
  camera->mutable_centroidtether()->add_ids(4294967296u);
  camera->mutable_centroidtether()->add_ids(3);
  camera->mutable_camerarae()->set_rangemeters(5000);
  command.mutable_pikorvid()->mutable_landmark()->set_removekorv3dlandmark(-2);
  auto* texture = command.mutable_pikorvid()->mutable_texture()->mutable_add();
  texture->set_target(3553);
  texture->set_level(0);
  texture->set_border(0);
  texture->set_internalformat(6408);
  texture->set_width(2);
  texture->set_height(1);
  texture->set_format(6408);
  texture->set_type(5121);
  texture->set_name("t");
  // The explicit length is needed: the first byte is zero, and a string built from the bare
  // literal would be empty.
  texture->set_pixels(std::string("\x00\xff", 2));
  auto* option = command.mutable_pitavlix()->mutable_setplotoption();
  option->set_plotid(9);
  auto* setting = option->add_options();
  setting->set_opt(RemoteApi::PITavlix::PLOTSET_TITLE_LABEL);
  // The inner quotes make protoc escape them in its text output, which the committed file has to
  // show as well.
  setting->set_valuestring("Range \"km\"");
  command.mutable_picommon()->mutable_createoverlaytext()->set_alignment(RemoteApi::PICommon::TEXTALIGN_CENTER_Y);
  return command;
}

TEST(SchemaDecodeTest, ProtocDecodesCppBytesIntoTheCommittedText)
{
  struct Case {
    const char* fixture;
    RemoteApi::Command command;
  };
  const Case cases[] = {
      {"platform_configuration.txt", platformAndConfiguration()},
      {"display_plotting.txt", displayAndPlotting()},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.command.SerializeAsString();
    // The comparison covers the whole file, so spacing, field order and the final line break count
    // too.
    const std::string expected = RemoteApiTest::readFile(RemoteApiTest::testDataPath(std::string("decode/") + c.fixture));
    EXPECT_EQ(expected, protocDecode("RemoteApi.Command", bytes)) << c.fixture;
  }
}

}  // namespace
