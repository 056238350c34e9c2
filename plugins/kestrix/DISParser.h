#ifndef KORV_KESTRIX_DISPARSER_H
#define KORV_KESTRIX_DISPARSER_H

// The reception front end of the DIS plug-in: it opens the UDP socket for the
// configured address (127.0.0.1 unicast, a multicast group, or broadcast on any or
// one interface), and on the reception thread reads one datagram per step, hands
// those of a supported PDU type to the DIS library adapter, which decodes them into
// the four collectors, remembers the unsupported types that arrived, and lists the
// entities and beams no longer heard. The host's main thread takes everything
// gathered with swapData.
//
// Threads: idleDIS runs on the reception thread, every other operation on the main
// thread. The collectors, the adapter's decoding, the time-outs, the exercise
// filter, the unsupported types, the cull times, the counts and the last error text
// are guarded by one mutex; the socket is read outside it. connectDIS and
// disconnectDIS run only while the reception thread is stopped. The active and debug
// flags are atomic.
//
// Security: DIS has no authentication; any host that can reach the port is heard.
// An address other than 127.0.0.1 or a multicast group listens on every interface
// (or the one given), and the port may be shared (SO_REUSEPORT) with other processes
// of the same user.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <OpenThreads/Mutex>

#include "plugins/kestrix/DISRecords.h"
#include "plugins/kestrix/KDISParser.h"
#include "plugins/kestrix/Sockets.h"

namespace DISPlugin
{
class DISParser
{
public:
  // The largest datagram read.
  static constexpr int kBufferSize = 65535;
  // Datagrams shorter than this hold no PDU and are ignored.
  static constexpr int kMinimumDatagram = 32;
  // The receive buffer asked for, bytes.
  static constexpr int kReceiveBufferSize = 0x20000;

  // What the reception side saw, for the statistics and the tests.
  struct Counts
  {
    std::uint64_t datagrams = 0;       // datagrams read
    std::uint64_t records = 0;         // records handed to the collectors
    std::uint64_t tooShort = 0;        // datagrams of 0 to 31 bytes
    std::uint64_t unsupported = 0;     // datagrams of a type not decoded
    std::uint64_t filtered = 0;        // dropped by the exercise or type filter
    std::uint64_t unknownVersion = 0;  // protocol version 0 or above 7
    std::uint64_t malformed = 0;       // refused by the decoder (or another failure of a step)
    std::uint64_t readErrors = 0;      // failed reads of the socket
  };

  DISParser();
  virtual ~DISParser();
  DISParser(const DISParser&) = delete;
  DISParser& operator=(const DISParser&) = delete;

  // Opens the socket (address empty: 127.0.0.1; port 0: 3000; interface empty: any;
  // the low 8 bits of the TTL) and connects the adapter to fresh collectors. 0, or
  // -1 with a notification when the address is invalid or the socket cannot be opened.
  int connectDIS(const std::string& address, std::uint16_t port, const std::string& interface, std::uint16_t ttl);
  // One step of the reception thread: waits up to 0.1 s for a datagram, decodes it,
  // culls. 0, or -1 after a caught exception (its text becomes the last error text).
  int idleDIS();
  // Hands what the collectors gathered, and the last error text, to the container.
  // Nothing without a valid socket. Always 0.
  int swapData(DataSwapContainer* container);
  // Closes the socket, drops the collectors, notifies the unsupported types seen. 0.
  int disconnectDIS();

  void setExerciseIdFilter(int exerciseId);
  void setPlatformTimeout(double seconds);
  void setEmissionTimeout(double seconds);
  double platformTimeout() const;
  double emissionTimeout() const;
  int exerciseIdFilter() const;
  bool debugFlag() const { return debug_; }
  void setDebugFlag(bool on) { debug_ = on; }
  bool isActive() const { return active_; }
  void setActive(bool on) { active_ = on; }

  Counts counts() const;
  std::string lastErrorText() const;
  // System times of the last culls (seconds since 1970).
  double lastEntityStateCull() const;
  double lastEmissionCull() const;
  // The open socket; null while disconnected. Main thread, reception stopped.
  const SockUDP* socket() const { return socket_.get(); }

private:
  // Decodes a datagram and culls; under the mutex.
  void step_(int received);
  void cull_();
  // Writes an exception's text to standard error once per text and connection.
  void report_(const std::string& text, bool unexpected);

  std::uint16_t port_ = 3000;
  std::string address_ = "127.0.0.1";
  std::uint8_t ttl_ = 1;
  std::string interface_;
  std::unique_ptr<SockUDP> socket_;
  std::unique_ptr<DISLibraryInterface> library_;
  std::shared_ptr<EntityStatePduProcessor> entityStates_;
  std::shared_ptr<ElectronicEmissionsPduProcessor> emissions_;
  std::shared_ptr<FirePduProcessor> fires_;
  std::shared_ptr<DetonationPduProcessor> detonations_;
  double platformTimeout_ = 900.0;
  double emissionTimeout_ = 900.0;
  int exerciseFilter_ = 0;
  std::atomic<bool> debug_{false};
  std::string lastError_;
  double lastEntityStateCull_;
  double lastEmissionCull_;
  mutable OpenThreads::Mutex mutex_;
  std::atomic<bool> active_{false};
  std::set<std::uint32_t> unsupported_;
  std::set<std::string> reported_;  // exception texts written this connection
  Counts counts_;
  std::vector<char> buffer_;  // the reception thread's
};
}

#endif
