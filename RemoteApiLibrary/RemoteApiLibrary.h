#ifndef KORV_REMOTEAPILIBRARY_REMOTEAPILIBRARY_H
#define KORV_REMOTEAPILIBRARY_REMOTEAPILIBRARY_H

// The per-client command server: one connected client's command/reply stream,
// its message processor and id maps, and a rate calculator. Polled from the
// host's timer (never blocking): each poll first sends a response that could not
// be sent last time, then executes every command frame waiting, answers each one
// while the client wants responses, and reports in a ServerStatus.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/PeerReports.h"

namespace zmq {
class context_t;
}

namespace RemoteApi {
enum ReturnCode : int;
}

namespace RemoteApiLibrary {

// One client's traffic as its last poll saw it.
struct ServerStatus {
  int lastReturnCode = 0;      // the stream result that ended the poll, as a return code
  double messageRate = 0.0;    // commands per second
  bool responsePending = false; // the poll ended on a response that could not be sent
  std::uint16_t lastMessageId = 0;
  int missedMessages = 0;      // skipped sequence numbers, saturating at the int range
  double lastReceiveTime = 0.0; // system time of the last poll that received a command
  unsigned int clientId = 0;   // set by the owner
};

// The return code of the same number for the stream results 0 to 4;
// RETURN_INVALID_MESSAGE for a frame the stream refused (multi-part, too large).
RemoteApi::ReturnCode translateCodes(UTILS::ConnectionState state);

// Items per second over a window of updates that adapts to last about a second.
class RateCalculator {
public:
  explicit RateCalculator(unsigned int window);
  virtual ~RateCalculator();
  void start();
  double update(unsigned int items);
  double rate() const;
  unsigned int window() const;

private:
  double rate_ = 0.0;
  double windowStart_ = 0.0;
  std::uint32_t count_ = 0;
  std::uint32_t window_;
  std::uint32_t updates_ = 0;
};

class Server {
public:
  // Receives the command-log records of every command a server's processor
  // parsed, and the switches of the command log.
  class MessageObserver {
  public:
    virtual ~MessageObserver() = default;
    // `record` holds one encoded RemoteApi::CommandLog; the second is empty.
    virtual void newMessage(const std::vector<unsigned char>& record, const std::vector<unsigned char>& unused) = 0;
    // 0 when logging started.
    virtual int logToFile(const std::string& fileName) = 0;
    virtual int stopLogging() = 0;
    // Records are built only while some observer wants them.
    virtual bool wantsMessages() const { return true; }
  };

  // Builds and hands on a record for every parsed command; passes the log
  // switches of a client's configuration command to the observers.
  class CommandInfoLogger : public AbstractCommandObserver {
  public:
    explicit CommandInfoLogger(const std::vector<std::shared_ptr<MessageObserver>>* observers);
    void logMessage(const RemoteApi::Command& command, unsigned int clientId, double time) override;
    int logToFile(const std::string& fileName) override;
    void stopLogging() override;

  private:
    const std::vector<std::shared_ptr<MessageObserver>>* observers_;
  };

  // The window of the rate calculator, in polls.
  static constexpr unsigned int RATE_WINDOW = 100;
  // Responses go to the stream in bursts of up to this many (and at the end of
  // each poll): its I/O thread then wakes once for a burst, not once for each
  // response. A burst that cannot be sent whole is held, and the next poll sends
  // it before it reads a command.
  static constexpr std::size_t RESPONSE_BURST = 64;
  // A poll reads the clock for its deadline before its first frame and then
  // after this many frames or payload bytes, whichever comes first: small
  // commands do not pay a clock reading each, and a poll still stops soon
  // after its deadline when commands are large.
  static constexpr unsigned int CLOCK_FRAMES = 16;
  static constexpr std::size_t CLOCK_BYTES = 64u * 1024u;

  // `announce`: the line that says where the server listens is written here (at
  // debug level); an owner that limits such lines writes startedText() itself.
  Server(zmq::context_t& context, const std::string& address, unsigned short commandPort,
         unsigned short responsePort, const PackageProcessorFactory& packages = {}, bool announce = true);
  virtual ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool isValid() const;
  unsigned short commandPort() const;
  unsigned short responsePort() const;
  // "Started Remote API Server, listening on tcp://..." with both ports; empty
  // when the sockets did not come up.
  const std::string& startedText() const;

  // One poll. Reading stops before a command once the deadline is seen to have
  // passed on the pass clock (RemoteApiLibrary/PassClock.h; the rest wait for the
  // next poll). Answers the number of frames read (commands and
  // refused frames; heartbeats are not counted).
  unsigned int processMessages(ServerStatus& status,
                       std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

  // The client's connection, as the stream's monitor reported it up to the last
  // poll (or updateConnections): whether a client is connected to the command
  // socket now (true also when the connections cannot be watched, as nothing is
  // known then), whether one ever was, and the system time since which none has
  // been (the construction time until the first one connects).
  bool clientConnected() const;
  bool clientEverConnected() const;
  double clientAbsentSince() const;
  // Reads the stream's connection events; every poll does so first.
  void updateConnections(double now);
  // For an owner that watches many servers with one poll of the system: the
  // descriptors that become readable when a command or a connection event may
  // have come, appended to `descriptors` (false, nothing appended, when they are
  // not known); and whether the server has work that no descriptor signals (a
  // poll that stopped at its deadline, or on a response it could not send; no
  // poll yet). While neither is the case, idle() stands for a poll.
  bool wakeDescriptors(std::vector<int>& descriptors) const;
  bool hasUnsignalledWork() const;
  // For tests: goes on as when ZeroMQ gives the sockets no descriptors.
  void forgetWakeDescriptors();
  // A poll that finds nothing, without a look at the sockets: the status as such
  // a poll leaves it (the rate over the polls, the reports due).
  void idle(ServerStatus& status);

  bool isFireAndForget() const;
  int timeoutInSeconds() const;
  int removeEntity(std::uint64_t hostEntityId);
  void removeAllEntities();

  void registerMessageCallback(std::shared_ptr<MessageObserver> observer);
  void removeMessageCallback(std::shared_ptr<MessageObserver> observer);

private:
  // Ends the poll on a response that could not be sent.
  void endPending_(ServerStatus& status, UTILS::ConnectionState result, unsigned int count);
  void countMissed_(ServerStatus& status, std::uint16_t sequence, double now);
  // Writes the count lines of the reports held back (all of them, or those due).
  void reportHeld_(const std::vector<korvCore::RepeatLimiter::Summary>& counts) const;

  std::unique_ptr<UTILS::CommandReplyServer> stream_;
  std::unique_ptr<MessageProcessor> processor_;
  std::unique_ptr<RateCalculator> rate_;
  double lastReceiveTime_ = 0.0;
  std::uint16_t lastSequence_ = 0;
  std::vector<unsigned char> response_;  // the response of the command executed last
  std::vector<std::shared_ptr<MessageObserver>> observers_;
  bool drained_ = false;  // the last poll read until nothing was waiting, and sent all
  bool connected_ = false;
  bool everConnected_ = false;
  double absentSince_ = 0.0;
  unsigned int clientId_ = 0;  // as the last poll's status gave it, for the count lines
  std::string startedText_;
  // The reports of this client's frames: out of sequence, refused.
  korvCore::RepeatLimiter reports_ = RemoteApiLibrary::peerReportLimiter();
};

}  // namespace RemoteApiLibrary

#endif
