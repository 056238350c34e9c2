// The DIS parser: the socket it opens for an address, the receive loop on a thread
// of its own against datagrams sent to the loop-back interface (good ones, and every
// kind of bad one, each counted), the hand-over to the main thread, and the cull
// periods under a replaced system clock.

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <stdexcept>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include "core/SystemTimeSource.h"
#include "plugins/kestrix/DISParser.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using namespace DISPlugin;
using namespace disTest;
using namespace receptionTest;

class Parser : public korvStandin::HostFixture
{
protected:
  // The notifications the plug-in sent, "severity: text".
  std::vector<std::string> notifications()
  {
    std::vector<std::string> out;
    for (const auto& n : host().family<korvStandin::CommonCoreFamily>()->notifications().notifications())
      out.push_back(std::to_string(n.severity) + ": " + n.text);
    return out;
  }
};

std::string localText(const SockInet& s)
{
  char text[16];
  return s.getIface(text, sizeof text);
}

TEST_F(Parser, TheAddressChoosesTheSocket)
{
  struct Case
  {
    const char* address;
    const char* kind;  // "unicast", "broadcast", or "" for a refusal
    const char* bound;
  };
  const Case cases[] = {
      {"0.0.0.0", "", ""},
      {"abc", "", ""},
      {"127.0.0.1", "unicast", "127.0.0.1"},
      {"192.168.1.20", "broadcast", ""},
      {"255.255.255.255", "broadcast", ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.address);
    DISParser parser;
    const std::uint16_t port = freePort();
    const int result = parser.connectDIS(c.address, port, "", 1);
    if (std::string(c.kind).empty())
    {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(parser.socket(), nullptr);
      ASSERT_FALSE(notifications().empty());
      EXPECT_EQ(notifications().back(), std::string("2: Invalid IP address: ") + c.address + "\n");
      continue;
    }
    ASSERT_EQ(result, 0);
    const SockUDP* s = parser.socket();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dynamic_cast<const SockUnicast*>(s) != nullptr, std::string(c.kind) == "unicast");
    EXPECT_EQ(dynamic_cast<const SockBroadcast*>(s) != nullptr, std::string(c.kind) == "broadcast");
    EXPECT_EQ(s->getLocalPort(), port);
    EXPECT_EQ(localText(*s), c.bound);
    parser.disconnectDIS();
    EXPECT_EQ(parser.socket(), nullptr);
  }

  // Broadcast on one of the machine's own interfaces.
  const std::string own = ownAddress();
  if (!own.empty())
  {
    DISParser parser;
    ASSERT_EQ(parser.connectDIS("192.168.1.20", freePort(), own, 1), 0);
    EXPECT_EQ(localText(*parser.socket()), own);
  }
}

TEST_F(Parser, TheReceiveBufferHoldsATenthOfASecondAtFiftyThousandDatagramsASecond)
{
  // Linux counts about 830 bytes for each small datagram against twice the size
  // asked for.
  EXPECT_GE(2 * DISParser::kReceiveBufferSize / 832, 5000);
  DISParser parser;
  ASSERT_EQ(parser.connectDIS("127.0.0.1", freePort(), "", 1), 0);
  int size = 0;
  socklen_t length = sizeof size;
  ASSERT_TRUE(parser.socket()->getSockOpt(SOL_SOCKET, SO_RCVBUF, &size, &length));
  // Linux keeps twice the request; a system that caps it (and does not let this
  // process past the cap) gets a warning that says so.
  if (size >= 2 * DISParser::kReceiveBufferSize)
    EXPECT_TRUE(notifications().empty());
  else
  {
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].rfind("3: DIS receive buffer is " + std::to_string(size / 2) + " bytes, below the " +
                                           std::to_string(DISParser::kReceiveBufferSize) + " asked for",
                                       0),
              0u)
        << notifications()[0];
  }
}

TEST_F(Parser, AMulticastGroupOpensAMulticastSocket)
{
  const char* group = "239.1.2.3";
  const std::string why = multicastProbe(group);
  DISParser parser;
  const std::uint16_t port = freePort();
  const int result = parser.connectDIS(group, port, "", 4);
  if (result == 0)
  {
    const auto* s = dynamic_cast<const SockMulticast*>(parser.socket());
    ASSERT_NE(s, nullptr);
    unsigned char ttl = 0;
    socklen_t length = sizeof ttl;
    ASSERT_TRUE(s->getSockOpt(IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &length));
    EXPECT_EQ(ttl, 4);
    EXPECT_EQ(localText(*s), group);
  }
  else
  {
    EXPECT_FALSE(why.empty()) << "multicast works here, the parser's socket should too";
    EXPECT_EQ(notifications().back(),
              "2: Opening multicast socket on 239.1.2.3 : " + std::to_string(port) + "\n");
  }
  if (!why.empty())
    GTEST_SKIP() << "multicast is not available here: " << why;
}

TEST_F(Parser, DisconnectedItHandsNothingOver)
{
  DISParser parser;
  DataSwapContainer container;
  container.errorText = "kept";
  EXPECT_EQ(parser.swapData(&container), 0);
  EXPECT_EQ(container.errorText, "kept");
  EXPECT_EQ(parser.disconnectDIS(), 0);
  EXPECT_TRUE(notifications().empty()) << "no unsupported types to report";
}

// Datagrams of the round trip.
EntityStateFields entity(std::uint16_t number, std::uint8_t exercise = 1)
{
  EntityStateFields f;
  f.header.version = 7;
  f.header.exercise = exercise;
  f.entity = {1, 2, number};
  f.type = {1, 2, 225, 1, 0, 0, 0};
  f.location[0] = 6378137.0;
  f.deadReckoning = 4;
  return f;
}

EmissionFields radar(int declaredTargets = -1)
{
  EmissionFields f;
  f.header.version = 7;
  f.header.exercise = 1;
  f.emitting = {1, 2, 3};
  SystemFields system;
  system.id = 1;
  BeamFields beam;
  beam.id = 1;
  beam.targets = {TargetFields{Id{1, 2, 4}, 0, 0}};
  beam.declaredTargets = declaredTargets;
  system.beams = {beam};
  f.systems = {system};
  return f;
}

Bytes withType(Bytes b, std::uint8_t type)
{
  b[2] = type;
  return b;
}

Bytes withVersion(Bytes b, std::uint8_t version)
{
  b[0] = version;
  return b;
}

TEST_F(Parser, TheReceiveLoopDecodesCountsRefusesAndHandsOver)
{
  DISParser parser;
  parser.setDebugFlag(true);
  parser.setExerciseIdFilter(1);
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  parser.setActive(true);
  korvStandin::StderrCapture err;
  std::thread reception([&parser] {
    while (parser.isActive())
      parser.idleDIS();
  });

  FireFields fire;
  fire.header.version = 7;
  fire.header.exercise = 1;
  DetonationFields detonation;
  detonation.header.version = 7;
  detonation.header.exercise = 1;
  Bytes twoPdus = entityState(entity(8));
  const Bytes second = entityState(entity(9));
  twoPdus.insert(twoPdus.end(), second.begin(), second.end());
  Bytes truncated = entityState(entity(7));
  truncated.resize(100);
  const Bytes es = entityState(entity(7));
  const std::vector<Bytes> datagrams = {
      es,
      emission(radar()),
      disTest::fire(fire),
      disTest::detonation(detonation),
      twoPdus,                        // one record, and the multiple-PDU line
      Bytes(),                        // too short, all three
      Bytes(1, 7),
      Bytes(31, 7),
      withType(es, 0),                // unsupported, all three
      withType(es, 4),
      withType(es, 200),
      entityState(entity(10, 2)),     // another exercise
      withVersion(es, 0),             // unknown versions
      withVersion(es, 9),
      truncated,                      // malformed, all three
      emission(radar(255)),
      emission(radar(255)),
  };
  Sender sender;
  DataSwapContainer container;
  std::size_t records = 0;
  for (std::size_t i = 0; i < datagrams.size(); ++i)
  {
    ASSERT_TRUE(sender.send(datagrams[i], port)) << i;
    // What the main thread does meanwhile: settings and swaps.
    parser.setPlatformTimeout(900.0 + static_cast<double>(i));
    parser.setEmissionTimeout(900.0);
    parser.setDebugFlag(true);
    parser.setExerciseIdFilter(1);
    parser.swapData(&container);
    records += container.entityStates.size() + container.emissions.size() + container.engagements.size();
    container.clearData();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (parser.counts().datagrams < datagrams.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  parser.setActive(false);
  reception.join();
  const std::string errors = err.text();

  parser.swapData(&container);
  records += container.entityStates.size() + container.emissions.size() + container.engagements.size();
  EXPECT_EQ(records, 5u);
  const DISParser::Counts counts = parser.counts();
  EXPECT_EQ(counts.datagrams, datagrams.size());
  EXPECT_EQ(counts.records, 5u);
  EXPECT_EQ(counts.tooShort, 3u);
  EXPECT_EQ(counts.unsupported, 3u);
  EXPECT_EQ(counts.filtered, 1u);
  EXPECT_EQ(counts.unknownVersion, 2u);
  EXPECT_EQ(counts.malformed, 3u);
  EXPECT_EQ(counts.readErrors, 0u);

  const std::string overrun =
      "Electromagnetic Emission PDU: system 1 beam 1: 255 targets needs 2040 bytes at offset 100, 8 remain";
  EXPECT_EQ(container.errorText, overrun);
  DataSwapContainer later;
  parser.swapData(&later);
  EXPECT_EQ(later.errorText, overrun) << "the last error text stays until another replaces it";
  EXPECT_EQ(parser.lastErrorText(), overrun);

  EXPECT_NE(errors.find("Multiple PDUs: 144 : bytes rcvd 288\n"), std::string::npos) << errors;
  const std::string report = "\n< idleDIS EXC > The following exception was raised:\n\t " + overrun + "\n";
  const std::size_t first = errors.find(report);
  EXPECT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find(report, first + 1), std::string::npos) << "each text once per connection";
  EXPECT_NE(errors.find("Entity State PDU: PDU length 144 is above the 100 bytes given"), std::string::npos);

  parser.disconnectDIS();
  ASSERT_FALSE(notifications().empty());
  EXPECT_EQ(notifications().back(), "4: Unsupported PDU Types RCVD: 0 4 200 \n");
}

TEST_F(Parser, CullsRunEveryTimeOutOrEveryMinuteWhicheverIsShorter)
{
  double now = 5000.0;
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now); });
  struct Step
  {
    double time;
    double lastCull;
  };
  struct Case
  {
    double timeout;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {30.0, {{5029.0, 5000.0}, {5030.0, 5000.0}, {5030.5, 5030.5}, {5060.0, 5030.5}, {5061.0, 5061.0}}},
      {900.0, {{5059.0, 5000.0}, {5060.0, 5000.0}, {5060.5, 5060.5}, {5120.0, 5060.5}, {5121.0, 5121.0}}},
      {0.0, {{5000.0, 5000.0}, {5000.25, 5000.25}, {5000.25, 5000.25}, {5000.5, 5000.5}}},
  };
  Sender sender;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.timeout);
    now = 5000.0;
    DISParser parser;
    parser.setPlatformTimeout(c.timeout);
    parser.setEmissionTimeout(c.timeout);
    const std::uint16_t port = freePort();
    ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
    for (const Step& s : c.steps)
    {
      now = s.time;
      ASSERT_TRUE(sender.send(Bytes(1, 0), port));  // one short datagram: the step does not wait
      EXPECT_EQ(parser.idleDIS(), 0);
      EXPECT_EQ(parser.lastEntityStateCull(), s.lastCull) << "at " << s.time;
      EXPECT_EQ(parser.lastEmissionCull(), s.lastCull) << "at " << s.time;
    }
    // A step that reads an empty datagram does not cull.
    now += 1000.0;
    const double before = parser.lastEntityStateCull();
    ASSERT_TRUE(sender.send(Bytes(), port));
    EXPECT_EQ(parser.idleDIS(), 0);
    EXPECT_EQ(parser.lastEntityStateCull(), before);
  }
}

TEST_F(Parser, ACulledEntityReachesTheMainThreadAsAZombie)
{
  // The entity times out whether other traffic goes on or its sender fell silent and
  // nothing at all arrives.
  for (const bool quiet : {false, true})
  {
    SCOPED_TRACE(quiet ? "nothing arrives" : "a short datagram arrives");
    double now = 100.0;
    korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now); });
    DISParser parser;
    parser.setPlatformTimeout(30.0);
    const std::uint16_t port = freePort();
    ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
    Sender sender;
    ASSERT_TRUE(sender.send(entityState(entity(7)), port));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (parser.counts().datagrams < 1 && std::chrono::steady_clock::now() < deadline)
      EXPECT_EQ(parser.idleDIS(), 0);
    ASSERT_EQ(parser.counts().datagrams, 1u);
    now = 131.0;
    if (!quiet) {
      ASSERT_TRUE(sender.send(Bytes(1, 0), port));
    }
    EXPECT_EQ(parser.idleDIS(), 0);
    EXPECT_EQ(parser.lastEntityStateCull(), 131.0);
    DataSwapContainer container;
    parser.swapData(&container);
    EXPECT_EQ(container.entityStates.size(), 1u);
    EXPECT_EQ(container.entityZombies, std::vector<std::uint64_t>{uniqueID(1, 2, 7, 1)});
  }
}
}

namespace
{
// Waits (polled, up to 30 s) until the parser has read `datagrams` datagrams.
bool readAll(const DISParser& parser, std::uint64_t datagrams)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (parser.counts().datagrams < datagrams)
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST_F(Parser, AStreamAtFiveThousandDatagramsASecondArrivesWhole)
{
  // A steady stream at a rate any machine here holds (sanitizers and a busy machine
  // included): every datagram becomes a record, none is lost.
  constexpr int kRate = 5000;
  constexpr int kSeconds = 2;
  DISParser parser;
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  parser.setActive(true);
  std::thread reception([&parser] {
    while (parser.isActive())
      parser.idleDIS();
  });
  std::vector<Bytes> pdus;
  for (std::uint16_t n = 1; n <= 100; ++n)
    pdus.push_back(entityState(entity(n)));
  Sender sender;
  DataSwapContainer container;
  std::size_t records = 0;
  int sent = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int ms = 0; ms < kSeconds * 1000; ++ms)
  {
    for (int k = 0; k < kRate / 1000; ++k, ++sent)
      ASSERT_TRUE(sender.send(pdus[static_cast<std::size_t>(sent) % pdus.size()], port));
    if (ms % 200 == 0)
    {
      parser.swapData(&container);  // the main thread's ticks
      records += container.entityStates.size();
      container.clearData();
    }
    std::this_thread::sleep_until(start + std::chrono::milliseconds(ms + 1));
  }
  const bool all = readAll(parser, static_cast<std::uint64_t>(sent));
  parser.setActive(false);
  reception.join();
  parser.swapData(&container);
  records += container.entityStates.size();
  EXPECT_TRUE(all) << parser.counts().datagrams << " of " << sent << " read";
  EXPECT_EQ(records, static_cast<std::size_t>(sent));
  EXPECT_EQ(parser.counts().records, static_cast<std::uint64_t>(sent));
  EXPECT_EQ(parser.counts().malformed, 0u);
}

TEST(DatagramBacklog, KeepsOrderAndBytesAcrossTheRingsEndAndRefusesWhatDoesNotFit)
{
  // A ring of 100 bytes and 4 datagrams: each step reserves, pushes, then pops as
  // many as it says; what comes out is what went in, in order.
  struct Step
  {
    std::size_t reserveBytes, reserveDatagrams;
    bool fits;
    std::vector<std::size_t> push;  // lengths, each filled with its own byte
    std::size_t pop;
  };
  const std::vector<Step> steps = {
      {40, 2, true, {30, 10}, 0},     // bytes 0-39
      {60, 2, true, {20, 0}, 1},      // 40-59 and an empty one; the 30 go
      {40, 1, true, {40}, 0},         // no room before the end (60-99 is 40: fits exactly)
      {10, 1, false, {}, 0},          // four held: no entry left
      {10, 1, false, {}, 2},          // still four at the reserve; the 10 and the 20 go
      {30, 1, true, {30}, 0},         // wraps: 0-29 (the oldest, the empty one, lies at 60)
      {35, 1, false, {}, 0},          // the oldest lie from 60: 30 bytes free before them, not 35
      {30, 1, false, {}, 0},          // nor 30: the tail would meet the oldest
      {200, 1, false, {}, 3},         // larger than the ring; everything goes
      {100, 2, true, {50, 50}, 2},    // empty again: from the start, the whole ring
  };
  DatagramBacklog backlog(100, 4);
  std::deque<std::string> expected;
  char fill = 'a';
  for (std::size_t i = 0; i < steps.size(); ++i)
  {
    const Step& step = steps[i];
    ASSERT_EQ(backlog.reserve(step.reserveBytes, step.reserveDatagrams), step.fits) << "step " << i;
    for (std::size_t length : step.push)
    {
      const std::string bytes(length, fill++);
      backlog.push(bytes.data(), bytes.size());
      expected.push_back(bytes);
    }
    for (std::size_t k = 0; k < step.pop; ++k)
    {
      ASSERT_FALSE(backlog.empty()) << "step " << i;
      EXPECT_EQ(std::string(backlog.frontData(), backlog.frontLength()), expected.front()) << "step " << i;
      expected.pop_front();
      backlog.pop();
    }
    EXPECT_EQ(backlog.size(), expected.size()) << "step " << i;
  }
  backlog.clear();
  EXPECT_TRUE(backlog.empty());
  EXPECT_TRUE(backlog.reserve(100, 4)) << "cleared, the whole ring is free";
}

// The head of the unread datagrams leaves too little room before it: the tail may not
// wrap there, or new datagrams would overwrite unread ones.
TEST(DatagramBacklog, NeverWrapsOntoUnreadDatagrams)
{
  DatagramBacklog backlog(100, 10);
  ASSERT_TRUE(backlog.reserve(90, 2));
  const std::string first(30, 'a');
  const std::string second(60, 'b');
  backlog.push(first.data(), first.size());
  backlog.push(second.data(), second.size());
  backlog.pop();
  // 10 bytes after the tail, 30 before the unread 60: 40 fit in neither.
  EXPECT_FALSE(backlog.reserve(40, 1));
  EXPECT_EQ(std::string(backlog.frontData(), backlog.frontLength()), second);
  // 29 fit before them (the tail never meets the head).
  ASSERT_TRUE(backlog.reserve(29, 1));
  const std::string third(29, 'c');
  backlog.push(third.data(), third.size());
  EXPECT_EQ(std::string(backlog.frontData(), backlog.frontLength()), second);
  backlog.pop();
  EXPECT_EQ(std::string(backlog.frontData(), backlog.frontLength()), third);
}

// A parser whose cap of Entity State records held for the main thread is small.
class SmallQueueParser : public DISParser
{
public:
  explicit SmallQueueParser(std::size_t cap) { maxQueuedEntityStates_ = cap; }
};

TEST_F(Parser, RecordsBeyondTheCapWaitingForTheMainThreadAreRefusedAndCounted)
{
  // The main thread does not swap while several batches are decoded: what the out-box
  // holds already counts against the cap, batch after batch.
  constexpr std::size_t kCap = 10;
  SmallQueueParser parser(kCap);
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  Sender sender;
  std::uint16_t next = 1;
  for (int batch = 0; batch < 4; ++batch)
  {
    for (int n = 0; n < 5; ++n)
      ASSERT_TRUE(sender.send(entityState(entity(next++)), port));
    EXPECT_EQ(parser.idleDIS(), 0);
  }
  EXPECT_EQ(parser.counts().datagrams, 20u);
  EXPECT_EQ(parser.counts().overflowed, 10u);
  DataSwapContainer container;
  parser.swapData(&container);
  ASSERT_EQ(container.entityStates.size(), kCap);
  for (std::size_t n = 0; n < kCap; ++n)
    EXPECT_EQ(container.entityStates[n]->uniqueId >> 16 & 0xFFFF, 1 + n) << "the first ones are kept, in order";
  container.clearData();
  // Taken by the main thread: room again.
  ASSERT_TRUE(sender.send(entityState(entity(next++)), port));
  EXPECT_EQ(parser.idleDIS(), 0);
  parser.swapData(&container);
  EXPECT_EQ(container.entityStates.size(), 1u);
  EXPECT_EQ(parser.counts().overflowed, 10u);
  container.clearData();
}

TEST_F(Parser, AStepEmptiesTheSocketFirstAndDecodesABoundedPartOfWhatWaits)
{
  // Reading costs far less than decoding: a step takes everything waiting off the
  // socket (whose buffer the system may keep small), decodes the oldest of it, and
  // the following steps decode the rest in the order it came.
  constexpr std::size_t kSent = DISParser::kDecodeBatch + 150;
  static_assert(kSent <= DISParser::kDrainReads * DISParser::kBatch, "one step reads them all");
  DISParser parser;
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  Sender sender;
  for (std::size_t n = 0; n < kSent; ++n)
    ASSERT_TRUE(sender.send(entityState(entity(static_cast<std::uint16_t>(1 + n))), port));
  EXPECT_EQ(parser.idleDIS(), 0);
  int waiting = -1;
  ASSERT_EQ(::ioctl(parser.socket()->getDescriptor(), FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0) << "the socket is empty after one step";
  EXPECT_EQ(parser.counts().datagrams, DISParser::kDecodeBatch);
  EXPECT_EQ(parser.idleDIS(), 0);
  EXPECT_EQ(parser.counts().datagrams, kSent);
  DataSwapContainer container;
  parser.swapData(&container);
  ASSERT_EQ(container.entityStates.size(), kSent);
  for (std::size_t n = 0; n < kSent; ++n)
    EXPECT_EQ(container.entityStates[n]->uniqueId >> 16 & 0xFFFF, 1 + n) << n;
  container.clearData();
}

// A parser whose hand-over mutex the test holds, as a main thread in its swap would.
class HeldParser : public DISParser
{
public:
  using DISParser::handOverMutex;
};

TEST_F(Parser, TheReceptionThreadReadsOnWhileTheMainThreadHoldsTheHandOver)
{
  // A main thread preempted in its swap (or in a long tick) must not stop the socket
  // being read: the reception thread keeps what it decodes and hands it over later,
  // nothing lost, in the order it came.
  HeldParser parser;
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  parser.setActive(true);
  std::atomic<std::uint64_t> steps{0};
  std::thread reception([&parser, &steps] {
    while (parser.isActive())
    {
      parser.idleDIS();
      ++steps;
    }
  });
  Sender sender;
  const std::vector<std::uint16_t> numbers = {5, 3, 9, 4, 1, 8, 2};
  parser.handOverMutex().lock();
  for (std::uint16_t n : numbers)
    ASSERT_TRUE(sender.send(entityState(entity(n)), port));
  // A loop-back datagram waits in the socket once sent: the first step that starts
  // from here on reads them all; the one after it shows that step ended.
  const std::uint64_t sent = steps;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (steps < sent + 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool readOn = steps >= sent + 2;
  const DISParser::Counts held = parser.counts();
  parser.handOverMutex().unlock();
  EXPECT_TRUE(readOn) << "the reception thread waited for the hand-over";
  EXPECT_EQ(held.datagrams, numbers.size());
  EXPECT_EQ(held.records, numbers.size());

  DataSwapContainer container;
  std::vector<std::uint16_t> arrived;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (arrived.size() < numbers.size() && std::chrono::steady_clock::now() < until)
  {
    parser.swapData(&container);
    for (const IncomingESPDU* r : container.entityStates)
      arrived.push_back(static_cast<std::uint16_t>(r->uniqueId >> 16 & 0xFFFF));
    container.clearData();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  parser.setActive(false);
  reception.join();
  parser.swapData(&container);
  EXPECT_TRUE(container.entityStates.empty()) << "each record handed over once";
  EXPECT_EQ(arrived, numbers);
  EXPECT_EQ(parser.counts().overflowed, 0u);
  container.clearData();
}

TEST_F(Parser, RecordsGoRoundBetweenTheReceptionThreadAndTheMainThreadAndCarryOnlyTheirOwnPdu)
{
  // The main thread uses each batch, hands the records back as spent, and the
  // reception thread fills them again. Every record must hold its own PDU (the
  // entity's number decides its marking, place and force), and the records in use
  // stay as few as a batch or two, however many datagrams pass.
  constexpr int kChunk = 50;
  constexpr int kChunks = 40;
  DISParser parser;
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  parser.setActive(true);
  std::thread reception([&parser] {
    while (parser.isActive())
      parser.idleDIS();
  });
  const auto fields = [](std::uint16_t n) {
    EntityStateFields f = entity(n);
    f.marking = n % 2 == 0 ? "E" + std::to_string(n) : "";
    f.location[1] = 1000.0 * n;
    f.force = static_cast<std::uint8_t>(n % 3);
    return f;
  };
  Sender sender;
  DataSwapContainer container;
  std::set<const IncomingESPDU*> used;
  std::vector<std::string> wrong;
  int sent = 0;
  std::size_t records = 0;
  const auto take = [&] {
    parser.swapData(&container);
    for (IncomingESPDU* r : container.entityStates)
    {
      used.insert(r);
      const auto n = static_cast<std::uint16_t>(r->uniqueId >> 16 & 0xFFFF);
      const EntityStateFields f = fields(n);
      const std::string callsign = f.marking.empty() ? "Air_1_2_" + std::to_string(n) + "_1" : f.marking;
      const bool right = r->uniqueId == uniqueID(1, 2, n, 1) && r->callsign == callsign &&
                         r->platformPoint.position.y == f.location[1] && r->forceId == f.force &&
                         r->categoryData.size() == 6 && r->categoryData[2].value == std::to_string(n);
      if (!right)
        wrong.push_back(std::to_string(n) + ": " + r->callsign);
    }
    records += container.entityStates.size();
    container.spentEntityStates.insert(container.spentEntityStates.end(), container.entityStates.begin(),
                                       container.entityStates.end());
    container.entityStates.clear();
  };
  for (int chunk = 0; chunk < kChunks; ++chunk)
  {
    for (int k = 0; k < kChunk; ++k, ++sent)
      ASSERT_TRUE(sender.send(entityState(fields(static_cast<std::uint16_t>(1 + sent % 300))), port));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (records < static_cast<std::size_t>(sent) && std::chrono::steady_clock::now() < deadline)
    {
      take();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(records, static_cast<std::size_t>(sent)) << "chunk " << chunk;
  }
  parser.setActive(false);
  reception.join();
  take();
  EXPECT_EQ(records, static_cast<std::size_t>(sent));
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " records hold another PDU's fields, the first " << wrong[0];
  EXPECT_LE(used.size(), static_cast<std::size_t>(3 * kChunk)) << "records are filled again, not made afresh";
  container.clearData();
}

TEST_F(Parser, AFloodOfRefusalsThatDifferOnlyInTheirNumbersWritesOneText)
{
  DISParser parser;
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  parser.setActive(true);
  korvStandin::StderrCapture err;
  std::thread reception([&parser] {
    while (parser.isActive())
      parser.idleDIS();
  });
  // Every datagram declares another PDU length, and so has a refusal text of its own.
  constexpr int kDatagrams = 20000;
  constexpr int kChunk = 1000;
  Sender sender;
  Bytes es = entityState(entity(7));
  bool read = true;
  for (int sent = 0; sent < kDatagrams && read; sent += kChunk)
  {
    for (int i = sent; i < sent + kChunk; ++i)
    {
      const int length = 145 + i;
      es[8] = static_cast<std::uint8_t>(length >> 8);
      es[9] = static_cast<std::uint8_t>(length);
      ASSERT_TRUE(sender.send(es, port));
    }
    read = readAll(parser, static_cast<std::uint64_t>(sent + kChunk));
  }
  parser.setActive(false);
  reception.join();
  ASSERT_TRUE(read) << parser.counts().datagrams << " of " << kDatagrams << " read";

  EXPECT_EQ(parser.counts().malformed, static_cast<std::uint64_t>(kDatagrams));
  EXPECT_EQ(parser.lastErrorText(), "Entity State PDU: PDU length " + std::to_string(145 + kDatagrams - 1) +
                                        " is above the 144 bytes given");
  EXPECT_EQ(parser.reportedKinds(), 1u) << "what the parser keeps does not grow with the flood";
  const std::string errors = err.text();
  EXPECT_EQ(occurrences(errors, "< idleDIS EXC >"), 1u) << errors.substr(0, 2000);
  EXPECT_EQ(errors, "\n< idleDIS EXC > The following exception was raised:\n\t Entity State PDU: PDU length 145 is "
                    "above the 144 bytes given\n");
}

// An adapter that refuses every PDU with a text of the datagram's own letters.
class RefusingLibrary : public DISLibraryInterface
{
public:
  bool isSupportedPDU(unsigned int) override { return true; }
  void onConnect(int, std::shared_ptr<EntityStatePduProcessor>, std::shared_ptr<ElectronicEmissionsPduProcessor>,
                 std::shared_ptr<FirePduProcessor>, std::shared_ptr<DetonationPduProcessor>) override
  {
  }
  void process(const char* buffer, unsigned int length) override
  {
    throw std::runtime_error("refused " + std::string(buffer + 12, length - 12));
  }
  void setExerciseIdFilter(int) override {}
  void onDisconnect() override {}
  DISLibraryCounts counts() const override { return DISLibraryCounts(); }
};

// A 32-byte datagram whose bytes from 12 on spell `n` in letters.
Bytes lettered(int n)
{
  Bytes b(32, 'a');
  b[0] = 7;
  b[2] = 1;
  for (std::size_t at = 12; n > 0; ++at, n /= 26)
    b[at] = static_cast<std::uint8_t>('a' + n % 26);
  return b;
}

TEST_F(Parser, BeyondAHundredKindsOfRefusalOnlyACountIsWrittenNowAndThen)
{
  double now = 1000.0;
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now); });
  DISParser parser(std::make_unique<RefusingLibrary>());
  const std::uint16_t port = freePort();
  ASSERT_EQ(parser.connectDIS("127.0.0.1", port, "", 1), 0);
  Sender sender;
  const auto sendAndRead = [&](int from, int to) {
    for (int n = from; n < to; ++n)
      ASSERT_TRUE(sender.send(lettered(n), port));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (parser.counts().datagrams < static_cast<std::uint64_t>(to) && std::chrono::steady_clock::now() < deadline)
      EXPECT_EQ(parser.idleDIS(), -1);
    ASSERT_EQ(parser.counts().datagrams, static_cast<std::uint64_t>(to));
  };
  // The sum of the counts in the lines "N more malformed datagrams".
  const auto counted = [](const std::string& text) {
    const std::string tail = " more malformed datagrams\n";
    std::size_t sum = 0;
    for (std::size_t at = text.find(tail); at != std::string::npos; at = text.find(tail, at + 1))
    {
      const std::size_t start = text.rfind("> ", at) + 2;
      sum += std::stoul(text.substr(start, at - start));
    }
    return sum;
  };

  std::string first;
  {
    korvStandin::StderrCapture err;
    sendAndRead(0, 150);
    first = err.text();
  }
  EXPECT_EQ(parser.reportedKinds(), DISParser::kReportedTexts);
  EXPECT_EQ(occurrences(first, "The following exception was raised"), DISParser::kReportedTexts);
  EXPECT_LE(occurrences(first, "more malformed datagrams"), 1u) << "at most one count line a period";
  EXPECT_LE(counted(first), 50u);

  // A step after the period writes the rest of the count.
  std::string second;
  {
    korvStandin::StderrCapture err;
    now += DISParser::kUnreportedPeriod + 1.0;
    parser.idleDIS();
    second = err.text();
  }
  EXPECT_EQ(counted(first) + counted(second), 50u);
  EXPECT_EQ(occurrences(second, "The following exception was raised"), 0u);

  // Within the period the count waits; the disconnection writes it.
  std::string third;
  {
    korvStandin::StderrCapture err;
    sendAndRead(150, 170);
    EXPECT_EQ(parser.reportedKinds(), DISParser::kReportedTexts);
    parser.disconnectDIS();
    third = err.text();
  }
  EXPECT_EQ(third, "\n< idleDIS EXC > 20 more malformed datagrams\n");
  EXPECT_EQ(parser.counts().malformed, 170u);
  EXPECT_EQ(parser.reportedKinds(), 0u) << "a new connection writes its texts again";
}
}
