// The receive loop under load: a sender thread sends 50,000 Entity State PDUs a
// second, for 1,000 entities, to 127.0.0.1 for 10 s; the reception thread loops
// idleDIS and the main thread swaps every 200 ms, as the plug-in does. Nothing may be
// lost: the records handed over must equal the datagrams sent, and the kernel's UDP
// receive-buffer errors (RcvbufErrors in /proc/net/snmp, counted for the whole
// machine) must not grow. The program prints both (counters "lost" and
// "rcvbuf_errors"); a run that lost datagrams is reported as failed. The socket keeps
// the receive buffer the parser asks for; its size is printed. Beside them, the
// reception thread's processor time per datagram ("thread_us_per_datagram").
//
// Reference, measured in the same run: the offered load itself, 50,000 PDUs a second
// (20 us each). The target counts the records received over the 10 s of sending, so
// its ratio (goal >= 0.99; the sender's own pacing takes the rest) shows that
// reception kept pace with the sender. scripts/bench.sh prints the ratio.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <time.h>

#include <benchmark/benchmark.h>

#include "plugins/kestrix/DISParser.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"
#include "plugins/kestrix/tests/ReceptionTest.h"

namespace
{
using namespace DISPlugin;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 50000;        // datagrams per second
constexpr int kEntities = 1000;
constexpr int kSeconds = 10;

// RcvbufErrors of the Udp line of /proc/net/snmp; -1 when it cannot be read.
long receiveBufferErrors()
{
  std::ifstream snmp("/proc/net/snmp");
  std::string header, values;
  while (std::getline(snmp, header) && std::getline(snmp, values))
  {
    if (header.rfind("Udp:", 0) != 0)
      continue;
    std::istringstream names(header), numbers(values);
    std::string name, number;
    while (names >> name && numbers >> number)
    {
      if (name == "RcvbufErrors")
        return std::stol(number);
    }
  }
  return -1;
}

disTest::Bytes entityState(int n)
{
  disTest::EntityStateFields f;
  f.header.version = 7;
  f.header.exercise = 1;
  f.entity = {1, 2, static_cast<std::uint16_t>(n)};
  f.type = {1, 2, 225, 1, 0, 0, 0};
  f.location[0] = 6378137.0 + n;
  f.deadReckoning = 4;
  f.marking = "E" + std::to_string(n);
  return disTest::entityState(f);
}

void ReceiveEntityStates(benchmark::State& state)
{
  std::vector<disTest::Bytes> pdus;
  for (int n = 1; n <= kEntities; ++n)
    pdus.push_back(entityState(n));
  for (auto _ : state)
  {
    DISParser parser;
    const std::uint16_t port = receptionTest::freePort();
    if (parser.connectDIS("127.0.0.1", port, "", 1) != 0)
    {
      state.SkipWithError("cannot open the loop-back socket");
      return;
    }
    int buffer = 0;
    socklen_t length = sizeof buffer;
    parser.socket()->getSockOpt(SOL_SOCKET, SO_RCVBUF, &buffer, &length);
    std::printf("receive buffer: %d bytes\n", buffer);
    const long errorsBefore = receiveBufferErrors();

    parser.setActive(true);
    double threadSeconds = 0.0;
    std::thread reception([&parser, &threadSeconds] {
      while (parser.isActive())
        parser.idleDIS();
      timespec used{};
      ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
      threadSeconds = static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9;
    });
    std::atomic<bool> sending{true};
    std::atomic<long> sent{0};
    const Clock::time_point start = Clock::now();
    Clock::time_point sendingEnded = start;  // written by the sender, read after it is joined
    std::thread sender([&] {
      receptionTest::Sender out;
      const int perMillisecond = kRate / 1000;
      for (int ms = 0; ms < kSeconds * 1000; ++ms)
      {
        for (int k = 0; k < perMillisecond; ++k)
        {
          if (out.send(pdus[static_cast<std::size_t>((ms * perMillisecond + k) % kEntities)], port))
            ++sent;
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms + 1));
      }
      sendingEnded = Clock::now();
      sending = false;
    });

    DataSwapContainer container;
    long received = 0;
    const auto swap = [&] {
      parser.swapData(&container);
      received += static_cast<long>(container.entityStates.size());
      container.clearData();
    };
    while (sending)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      swap();
    }
    sender.join();
    // The sending time, not the time until the main loop next woke (up to a tick later).
    const double seconds = std::chrono::duration<double>(sendingEnded - start).count();
    // Let the reception side drain what is queued.
    const Clock::time_point drain = Clock::now() + std::chrono::seconds(5);
    while (static_cast<long>(parser.counts().datagrams) < sent && Clock::now() < drain)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    parser.setActive(false);
    reception.join();
    swap();
    const long errorsAfter = receiveBufferErrors();

    state.SetIterationTime(seconds);
    state.SetItemsProcessed(received);
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["received"] = static_cast<double>(received);
    state.counters["lost"] = static_cast<double>(sent - received);
    state.counters["rcvbuf_errors"] = static_cast<double>(errorsAfter - errorsBefore);
    state.counters["rcvbuf_bytes"] = buffer;
    const double perDatagram = received > 0 ? threadSeconds * 1e6 / static_cast<double>(received) : 0.0;
    state.counters["thread_us_per_datagram"] = perDatagram;
    std::printf("sent %ld, received %ld, receive-buffer errors %ld, %.2f s, reception thread %.2f us a datagram%s\n",
                static_cast<long>(sent), received, errorsAfter - errorsBefore, seconds, perDatagram,
                received != sent ? "  DATAGRAMS WERE LOST" : "");
    if (received != sent)
      state.SkipWithError((std::to_string(sent - received) + " datagrams lost").c_str());
  }
}

// The offered load: one PDU every 1 / 50,000 s.
void OfferedLoad(benchmark::State& state)
{
  for (auto _ : state)
    state.SetIterationTime(1.0 / kRate);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ReceiveEntityStates)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OfferedLoad)->Iterations(kRate)->UseManualTime();
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target ReceiveEntityStates", "OfferedLoad 0.99");
  benchmark::AddCustomContext("noisy ReceiveEntityStates",
                              "OfferedLoad is the nominal 50,000 PDUs a second; a sender short of processor time on a "
                              "busy machine sends slower than that, and the ratio falls with it though nothing is lost "
                              "(the counter \"lost\" is the reception's own figure)");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
