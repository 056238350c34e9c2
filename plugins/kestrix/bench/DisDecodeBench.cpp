// Decoding speed of the DIS layer, per PDU: an Entity State PDU (144 bytes, two
// variable parameters) and an Electromagnetic Emission PDU (two systems, four beams,
// six targets), each decoded from its datagram's bytes.
//
// Reference, measured in the same run: the loop-back round trip of the same
// datagram (sendto and recvfrom on 127.0.0.1), which the reception thread pays for
// every datagram anyway. Goal: decoding costs at most a fifth of it (ratio >= 5),
// so decoding never dominates reception. scripts/bench.sh prints the ratios.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "plugins/kestrix/dis/PDU_Factory.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"

namespace
{
using namespace disTest;

Bytes entityStatePdu()
{
  EntityStateFields s;
  s.header.version = 7;
  s.entity = {1, 2, 3};
  s.type = {1, 2, 225, 1, 3, 5, 7};
  s.location[0] = 1113194.9;
  s.location[1] = -4842942.2;
  s.location[2] = 3985519.5;
  s.marking = "ALPHA";
  s.parameters = 2;
  return entityState(s);
}

Bytes emissionPdu()
{
  EmissionFields s;
  s.header.version = 7;
  s.emitting = {1, 2, 3};
  for (std::uint8_t id : {1, 2})
  {
    SystemFields system;
    system.id = id;
    for (std::size_t targets : {0u, 1u})
    {
      BeamFields beam;
      beam.id = static_cast<std::uint8_t>(targets + 1);
      for (std::size_t t = 0; t <= targets * 2; ++t)
        beam.targets.push_back(TargetFields{Id{1, 2, static_cast<std::uint16_t>(t)}, 0, 0});
      system.beams.push_back(beam);
    }
    s.systems.push_back(system);
  }
  return emission(s);
}

void decode(benchmark::State& state, const Bytes& pdu)
{
  KDIS::UTILS::PDU_Factory factory;
  for (auto _ : state)
  {
    KDIS::KDataStream stream(pdu.data(), pdu.size());
    auto decoded = factory.Decode(stream);
    benchmark::DoNotOptimize(decoded.get());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pdu.size()));
}

void DecodeEntityState(benchmark::State& state) { decode(state, entityStatePdu()); }
void DecodeEmission(benchmark::State& state) { decode(state, emissionPdu()); }

// One datagram sent to and received from a socket bound to 127.0.0.1.
void LoopbackRoundTrip(benchmark::State& state)
{
  const Bytes pdu = entityStatePdu();
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
  {
    state.SkipWithError("no loop-back socket");
    if (fd >= 0)
      ::close(fd);
    return;
  }
  static unsigned char buffer[65535];
  for (auto _ : state)
  {
    ::sendto(fd, pdu.data(), pdu.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    benchmark::DoNotOptimize(::recvfrom(fd, buffer, sizeof buffer, 0, nullptr, nullptr));
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(DecodeEntityState);
BENCHMARK(DecodeEmission);
BENCHMARK(LoopbackRoundTrip);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target DecodeEntityState", "LoopbackRoundTrip 5");
  benchmark::AddCustomContext("target DecodeEmission", "LoopbackRoundTrip 5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
