// Writes the server's replies to four messages, one file each, into the folder
// given: decode_replies.sh decodes them with protoc and compares the text.
//   empty.bin          an empty message
//   garbage.bin        bytes that are not a command
//   unknown.bin        a command holding only an unknown field
//   handled.bin        a command a processor took without filling the reply

#include <cstdio>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/tests/DispatchTestSupport.h"

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  RemoteApiLibrary::MessageProcessor processor(RemoteApiTest::testPackages());
  RemoteApi::Command handled;
  handled.mutable_pidata();
  const struct {
    const char* name;
    std::vector<unsigned char> message;
  } cases[] = {
      {"empty.bin", {}},
      {"garbage.bin", {0xFF, 0xFF, 0xFF}},
      {"unknown.bin", {0xF8, 0x06, 0x05}},
      {"handled.bin", RemoteApiTest::encode(handled)},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> reply;
    processor.execute(c.message, reply, 0, 0.0);
    const std::string path = std::string(argv[1]) + "/" + c.name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(reply.data(), 1, reply.size(), file) != reply.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(file);
  }
  return 0;
}
