// Writes the replies of four data-store commands, run against the stand-in host,
// one file each into the folder given: decode_data_replies.sh decodes them with
// protoc and compares the text.
//   create.bin      a platform created with a supplied id and one point
//   addData.bin     two more points
//   getData.bin     the three points read back in the frame they were given in
//   getHeader.bin   the header of an id the client never received

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/text_format.h>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/binding/PIBase.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  korvStandin::Host host(std::make_unique<korvStandin::VirtualClock>(0.0));
  korvStandin::installServiceFamilies(host);
  host.setReportGaps(false);
  int plugin = 0;
  g_FunctionMap = &host;
  g_This = &plugin;

  RemoteApiLibrary::MessageProcessor processor;
  const struct {
    const char* name;
    const char* command;
  } cases[] = {
      {"create.bin",
       R"(piData { platform { create { header { name: "jet" iconName: "f18.png" } suppliedId: 7
            frame { system: COORDSYS_LLA } points { time: 1 position { x: 0.5 y: 0.25 z: 1000 } } } } })"},
      {"addData.bin",
       R"(piData { platform { addData { id: 7 frame { system: COORDSYS_LLA }
            points { time: 2 position { x: 0.5 y: 0.25 z: 1100 } orientation { psi_yaw: 1.5 theta_pitch: 0 phi_roll: 0 } }
            points { time: 3 position { x: 0.5 y: 0.25 z: 1200 } velocity { vx: 10 vy: 0 vz: -1 } } } } })"},
      {"getData.bin", R"(piData { platform { getData { id: 7 startTime: 0 endTime: 10 } } })"},
      {"getHeader.bin", R"(piData { platform { getHeader: 8 } })"},
  };
  int status = 0;
  for (const auto& c : cases) {
    RemoteApi::Command command;
    if (!google::protobuf::TextFormat::ParseFromString(c.command, &command)) {
      std::fprintf(stderr, "bad command for %s\n", c.name);
      status = 1;
      continue;
    }
    const std::string bytes = command.SerializeAsString();
    std::vector<unsigned char> in(bytes.begin(), bytes.end()), reply;
    processor.execute(in, reply, 0, 0.0);
    const std::string path = std::string(argv[1]) + "/" + c.name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(reply.data(), 1, reply.size(), file) != reply.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
    }
    if (file != nullptr)
      std::fclose(file);
  }
  g_FunctionMap = nullptr;
  g_This = nullptr;
  return status;
}
