#ifndef KORV_REMOTEAPILIBRARY_BENCH_STANDINBENCH_H
#define KORV_REMOTEAPILIBRARY_BENCH_STANDINBENCH_H

// What the command benchmarks share: a stand-in host bound to the framework,
// and a command as the bytes a client sends.

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/binding/PIBase.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"

namespace remoteApiBench {

// A stand-in host with every family, bound to the framework for its lifetime.
class BoundHost {
public:
  BoundHost() : host_(std::make_unique<korvStandin::VirtualClock>(0.0))
  {
    korvStandin::installServiceFamilies(host_);
    host_.setReportGaps(false);
    g_FunctionMap = &host_;
    g_This = this;
  }
  ~BoundHost()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }
  BoundHost(const BoundHost&) = delete;
  BoundHost& operator=(const BoundHost&) = delete;

  korvStandin::Host& host() { return host_; }

private:
  korvStandin::Host host_;
};

inline std::vector<unsigned char> bytesOf(const google::protobuf::Message& message)
{
  const std::string bytes = message.SerializeAsString();
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace remoteApiBench

#endif
