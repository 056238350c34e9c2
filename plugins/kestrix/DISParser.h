#ifndef KORV_KESTRIX_DISPARSER_H
#define KORV_KESTRIX_DISPARSER_H

// The reception front end of the DIS plug-in: it opens the UDP socket for the
// configured address (127.0.0.1 unicast, a multicast group, or broadcast on any or
// one interface), and on the reception thread empties the socket into its backlog
// (batches of datagrams in one system call each, copied as they came), then hands
// the oldest datagrams of the backlog of a supported PDU type to the DIS library
// adapter, which decodes them into the four collectors, remembers the unsupported
// types that arrived, and lists the entities and beams no longer heard. The host's
// main thread takes everything gathered with swapData.
//
// The backlog is what keeps datagrams when decoding falls behind (a busy machine
// gives the thread less of a processor for a while): reading and copying a datagram
// costs a fraction of decoding it, so the socket's buffer, which the system may cap
// at a few milliseconds of traffic for a user, is emptied first, and the backlog
// holds far more (kBacklogDatagrams) in the process's own memory.
//
// Threads: idleDIS runs on the reception thread, every other operation on the main
// thread. The collectors, the adapter's decoding, the time-outs, the exercise
// filter, the unsupported types, the cull times, the counts, the texts reported and
// the last error text are guarded by the state mutex, taken once per batch; the
// socket is read outside it. What the collectors gathered reaches the main thread
// through the out-box, guarded by the hand-over mutex: at the end of each batch the
// reception thread moves it there only when that mutex is free at once (otherwise
// the records stay in the collectors until a later batch), and the main thread's
// swap takes the out-box under the hand-over mutex alone, moving what the collectors
// hold first when the state mutex is free at once. So neither thread ever waits for
// the other to be scheduled: a main thread busy in a long tick, or preempted in its
// swap, does not hold up the socket's reading, and the reception thread preempted
// in a batch does not hold up the host's tick. connectDIS and disconnectDIS run only
// while the reception thread is stopped. The active and debug flags are atomic.
//
// Security: DIS has no authentication; any host that can reach the port is heard.
// An address other than 127.0.0.1 or a multicast group listens on every interface
// (or the one given), and the port may be shared (SO_REUSEPORT) with other processes
// of the same user. What a sender can make the parser keep is bounded: a refused
// datagram's text is written once per connection for each kind of refusal (the text
// with its numbers left out), at most kReportedTexts kinds, and beyond them a count
// of the datagrams not shown at most every kUnreportedPeriod seconds.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/uio.h>

#include <OpenThreads/Mutex>

#include "plugins/kestrix/DISRecords.h"
#include "plugins/kestrix/KDISParser.h"
#include "plugins/kestrix/Sockets.h"

namespace DISPlugin
{
// Datagrams read but not yet decoded, oldest first, copied one after another into
// one ring of bytes (a datagram is never split), with a cap on their number. Used by
// one thread.
class DatagramBacklog
{
public:
  // At most `datagrams` datagrams in `bytes` bytes (left uninitialised: only the
  // pages datagrams land on are ever touched).
  DatagramBacklog(std::size_t bytes, std::size_t datagrams);
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // Whether `datagrams` more of `bytes` bytes in all fit now; when they do, the
  // next ones pushed go where there is room for them all.
  bool reserve(std::size_t bytes, std::size_t datagrams);
  // After a reserve that answered true, for the datagrams and bytes it counted.
  void push(const char* data, std::size_t length);
  // The oldest datagram; not empty.
  const char* frontData() const { return bytes_.get() + entries_[first_].offset; }
  std::size_t frontLength() const { return entries_[first_].length; }
  void pop();
  void clear();

private:
  struct Entry
  {
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::vector<Entry> entries_;
  std::size_t first_ = 0;  // the oldest entry
  std::size_t count_ = 0;
  std::size_t tail_ = 0;   // where the next datagram's bytes go
};

class DISParser
{
public:
  // The largest datagram read.
  static constexpr int kBufferSize = 65535;
  // Datagrams read in one system call, at most.
  static constexpr unsigned int kBatch = 64;
  // System calls of a step that empty the socket into the backlog, at most.
  static constexpr unsigned int kDrainReads = 16;
  // Datagrams of the backlog decoded in a step, at most (the oldest first).
  static constexpr std::size_t kDecodeBatch = 256;
  // Datagrams the backlog holds, at most: 0.65 s at 100,000 a second.
  static constexpr std::size_t kBacklogDatagrams = 65536;
  // Bytes of the backlog (only pages datagrams land on are ever touched). A batch is
  // read only while a whole batch of the largest datagrams fits, so 12 MiB of small
  // datagrams can wait; when the backlog is full the socket's buffer fills again.
  static constexpr std::size_t kBacklogBytes = std::size_t(16) << 20;
  // How long a step that woke for a datagram lets the ones after it gather before it
  // reads them (50 at 50,000 a second): the delay a datagram may see.
  static constexpr int kGatherMicroseconds = 1000;
  // The receive buffer (bytes, as the system counts them) below which a step reads
  // at once instead: a buffer the system capped (0.4 MiB, some 500 small datagrams,
  // by default) fills in a few milliseconds at 100,000 datagrams a second, less than
  // a thread that sleeps may take to run again on a busy machine.
  static constexpr int kGatherBufferMinimum = 0x200000;
  // Datagrams shorter than this hold no PDU and are ignored.
  static constexpr int kMinimumDatagram = 32;
  // The receive buffer asked for, bytes: what the kernel holds while the reception
  // thread is not running (a busy machine). Linux keeps twice the request and counts
  // about 830 bytes for each small datagram, so 4 MiB hold some 10,000 Entity State
  // PDUs: 200 ms at 50,000 a second. When the system caps the request
  // (net.core.rmem_max) the parser asks past the cap where it may (SO_RCVBUFFORCE)
  // and otherwise says so in a warning.
  static constexpr int kReceiveBufferSize = 0x400000;
  // Kinds of refusal whose text is written, per connection.
  static constexpr std::size_t kReportedTexts = 100;
  // Seconds between two lines that count the refused datagrams not written.
  static constexpr double kUnreportedPeriod = 10.0;

  // What the reception side saw, for the statistics and the tests.
  struct Counts
  {
    std::uint64_t datagrams = 0;       // datagrams read and decoded (or refused)
    std::uint64_t records = 0;         // records handed to the collectors
    std::uint64_t tooShort = 0;        // datagrams of 0 to 31 bytes
    std::uint64_t unsupported = 0;     // datagrams of a type not decoded
    std::uint64_t filtered = 0;        // dropped by the exercise or type filter
    std::uint64_t unknownVersion = 0;  // protocol version 0 or above 7
    std::uint64_t malformed = 0;       // refused by the decoder (or another failure of a step)
    std::uint64_t readErrors = 0;      // failed reads of the socket
    std::uint64_t overflowed = 0;      // Entity State records refused: kMaxQueuedEntityStates waited
  };

  DISParser();
  // With another DIS library adapter (the parser owns it).
  explicit DISParser(std::unique_ptr<DISLibraryInterface> library);
  virtual ~DISParser();
  DISParser(const DISParser&) = delete;
  DISParser& operator=(const DISParser&) = delete;

  // Opens the socket (address empty: 127.0.0.1; port 0: 3000; interface empty: any;
  // the low 8 bits of the TTL) and connects the adapter to fresh collectors. 0, or
  // -1 with a notification when the address is invalid or the socket cannot be opened.
  int connectDIS(const std::string& address, std::uint16_t port, const std::string& interface, std::uint16_t ttl);
  // One step of the reception thread: moves the datagrams waiting into the backlog
  // (when none waits and the backlog is empty, first waits up to 0.1 s for one),
  // decodes the oldest of the backlog (at most kDecodeBatch), culls. 0, or -1 when a
  // datagram of the step raised an exception (its text becomes the last error text;
  // the other datagrams of the step are decoded all the same).
  int idleDIS();
  // Hands what the collectors gathered, and the last error text, to the container
  // (what a batch being decoded right now gathers comes with the next swap); takes
  // the container's spent Entity State records back for reuse. Nothing without a
  // valid socket. Always 0.
  int swapData(DataSwapContainer* container);
  // Once a burst is over: keeps at most `keep` spare Entity State records on the
  // reception side and gives up the room its lists and its table of entities heard
  // took for the burst. Answers how many records went, or -1 when a batch was being
  // decoded (nothing changed: ask again at the next turn). Main thread.
  long trimSpare(std::size_t keep);
  // Entity State records kept for reuse on the reception side (for tests).
  std::size_t spareEntityStates();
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
  // Kinds of refusal whose text was written this connection (at most kReportedTexts).
  std::size_t reportedKinds() const;
  std::string lastErrorText() const;
  // System times of the last culls (seconds since 1970).
  double lastEntityStateCull() const;
  double lastEmissionCull() const;
  // The open socket; null while disconnected. Main thread, reception stopped.
  const SockUDP* socket() const { return socket_.get(); }

protected:
  // The mutex of the out-box (for tests that play a main thread holding it).
  OpenThreads::Mutex& handOverMutex() { return handOverMutex_; }
  // The most Entity State records held for the main thread, from the next connectDIS
  // on (kMaxQueuedEntityStates; tests take a small one).
  std::size_t maxQueuedEntityStates_ = kMaxQueuedEntityStates;

private:
  // Under both mutexes: moves what the collectors gathered (records, zombies, the
  // last error text) to the out-box, in order, and the spent records waiting there to
  // the collector's spare ones.
  void fillOutbox_();
  // Moves what waits in the socket into the backlog (kDrainReads reads at most,
  // while the backlog has room for a batch). The number of datagrams moved; `error`
  // is the system's error number of a failed read, 0 otherwise.
  int drain_(int& error);
  // Decodes one datagram; under the mutex. Throws what decoding throws.
  void decode_(const char* bytes, int received);
  // Asks for kReceiveBufferSize, past the system's cap where allowed; warns when the
  // socket holds less.
  void raiseReceiveBuffer_();
  void cull_();
  // Under the mutex: the text becomes the last error text and is counted; the lines
  // to write for it, if any, are appended to `lines`.
  void note_(const std::string& text, bool unexpected, std::string& lines);
  // Under the mutex: the line counting the refused datagrams not written, when there
  // are any and `force` or the period has passed since the last one.
  void unreportedLine_(bool force, std::string& lines);
  const char* slot_(unsigned int slot) const { return batchBytes_.get() + std::size_t(slot) * kBufferSize; }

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
  bool gather_ = true;  // whether a step that woke lets datagrams gather; reception thread
  std::string lastError_;
  double lastEntityStateCull_;
  double lastEmissionCull_;
  mutable OpenThreads::Mutex mutex_;
  // Guards outbox_ only; never waited for on the reception thread.
  OpenThreads::Mutex handOverMutex_;
  // The out-box: what the collectors handed over and the main thread has not taken
  // yet (in collectors of their own, whose swap the main thread's is), the spent
  // Entity State records on their way back as its spare ones, and the last error text.
  std::unique_ptr<EntityStatePduProcessor> outEntityStates_;
  std::unique_ptr<ElectronicEmissionsPduProcessor> outEmissions_;
  std::unique_ptr<FirePduProcessor> outFires_;
  std::unique_ptr<DetonationPduProcessor> outDetonations_;
  std::string outError_;
  std::atomic<bool> active_{false};
  std::set<std::uint32_t> unsupported_;
  std::set<std::string> reported_;  // kinds of refusal written this connection
  std::uint64_t unreported_ = 0;    // refused datagrams not written since the last count line
  double lastUnreportedLine_ = 0.0;
  Counts counts_;
  // The reception thread's batch: kBatch buffers of kBufferSize bytes, left
  // uninitialised so that only the pages datagrams land on are ever touched.
  std::unique_ptr<char[]> batchBytes_;
  std::vector<iovec> batchVectors_;
  std::vector<mmsghdr> batchMessages_;
  DatagramBacklog backlog_{kBacklogBytes, kBacklogDatagrams};
};
}

#endif
