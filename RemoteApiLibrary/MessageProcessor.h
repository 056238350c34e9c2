#ifndef KORV_REMOTEAPILIBRARY_MESSAGEPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_MESSAGEPROCESSOR_H

// One serialized command of a remote client in, one serialized response out: the
// message processor parses the bytes with the checking parse, offers the command
// to its top-level processors (data store, common API, display host, plotting
// host, configuration, in that order) with the session's id maps, tells its
// command observer about every parsed command and serializes the reply. One
// exists per client session and one per replayed command file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"

namespace RemoteApi {
class Command;
class Response;
}  // namespace RemoteApi

namespace RemoteApiLibrary {

class ConfigurationProcessor;
class MessageProcessorInterface;

// Told about every command that parsed, after it ran, and asked to start or stop
// the command log.
class AbstractCommandObserver {
public:
  virtual ~AbstractCommandObserver() = default;
  virtual void logMessage(const RemoteApi::Command& command, unsigned int clientId, double time) = 0;
  // 0 when logging started, non-zero when the log could not be opened.
  virtual int logToFile(const std::string& fileName) = 0;
  virtual void stopLogging() = 0;
};

class NullCommandObserver : public AbstractCommandObserver {
public:
  void logMessage(const RemoteApi::Command&, unsigned int, double) override {}
  int logToFile(const std::string&) override { return 0; }
  void stopLogging() override {}
};

// The four package processors of a message processor; a missing one is left
// out of the tree.
struct PackageProcessors {
  std::unique_ptr<MessageProcessorInterface> data;
  std::unique_ptr<MessageProcessorInterface> common;
  std::unique_ptr<MessageProcessorInterface> korvid;
  std::unique_ptr<MessageProcessorInterface> tavlix;

  PackageProcessors();
  PackageProcessors(PackageProcessors&&) noexcept;
  PackageProcessors& operator=(PackageProcessors&&) noexcept;
  ~PackageProcessors();

  // PIDataProcessor, PICommonProcessor, PIKorvidProcessor and PITavlixProcessor.
  static PackageProcessors standard();
};

// Makes the package processors of each new message processor (a session's or a
// replay's); empty means the standard ones.
using PackageProcessorFactory = std::function<PackageProcessors()>;

// Reply texts of the server's own handling of a message.
extern const char* const MESSAGE_EMPTY;
extern const char* const MESSAGE_INVALID;
extern const char* const MESSAGE_NOT_IMPLEMENTED;
extern const char* const MESSAGE_NOT_ONE_PART;
extern const char* const MESSAGE_TOO_LARGE;

// The largest command the byte form of execute parses (the protocol-buffer
// library's own default limit, and the transport's): a larger one is refused
// with MESSAGE_TOO_LARGE before any of it is read.
constexpr std::size_t MAX_COMMAND_BYTES = 64u * 1024u * 1024u;

class MessageProcessor {
public:
  // The standard tree.
  MessageProcessor();
  // The tree on the given package processors, then the configuration processor.
  explicit MessageProcessor(PackageProcessors packages);
  virtual ~MessageProcessor();
  MessageProcessor(const MessageProcessor&) = delete;
  MessageProcessor& operator=(const MessageProcessor&) = delete;

  // One received command into its serialized reply (`out` is replaced). The
  // client id and time reach the observer only.
  void execute(const std::vector<unsigned char>& in, std::vector<unsigned char>& out, unsigned int clientId,
               double time);
  // The same, on `size` bytes at `in` (a received frame's payload, read in place).
  void execute(const unsigned char* in, std::size_t size, std::vector<unsigned char>& out, unsigned int clientId,
               double time);
  // Routes a parsed command; 0 when a processor took it, 1 when none did. The
  // observer is told either way.
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, unsigned int clientId, double time);
  // The serialized reply that refuses a frame the server does not take:
  // RETURN_INVALID_MESSAGE with the text.
  void refuse(const std::string& description, std::vector<unsigned char>& out) const;

  void clear();
  int removeEntity(std::uint64_t hostEntityId);
  bool returnResponses() const;
  int timeoutInSeconds() const;
  // An empty pointer installs an observer that does nothing.
  void setObserver(std::shared_ptr<AbstractCommandObserver> observer);

  // Commands of up to this many bytes are parsed into a command and a reply that
  // the processor keeps from one command to the next: cleared, they keep their
  // parts, and a small command costs no allocation. Larger ones (batches of
  // points) live on an arena released with their reply, so that nothing of them
  // stays.
  static constexpr std::size_t REUSED_MESSAGE_BYTES = 4096;
  // The arena blocks of the largest size kept for the next large command, for all
  // processors together (64 of 64 KiB): a stream of large batches reuses its blocks
  // instead of asking the system for fresh pages each time, and a burst keeps no more.
  static constexpr std::size_t ARENA_KEPT_BLOCKS = 64;
  // How many are kept now.
  static std::size_t keptArenaBlocks();

private:
  // Parses, runs and answers one command in the two messages given.
  void run_(const unsigned char* in, std::size_t size, RemoteApi::Command& command, RemoteApi::Response& response,
            std::vector<unsigned char>& out, unsigned int clientId, double time);
  // `size`: the response's ByteSizeLong, computed just before (its parts' sizes cached).
  void serialize_(const RemoteApi::Response& response, std::size_t size, std::vector<unsigned char>& out) const;
  void internalError_(const std::string& message, std::vector<unsigned char>& out) const;

  bool returnResponses_ = true;
  int timeoutInSeconds_ = 300;
  std::vector<std::unique_ptr<MessageProcessorInterface>> processors_;
  ConfigurationProcessor* configuration_ = nullptr;
  std::vector<unsigned char> okReply_;  // the serialized bare RETURN_OK, the reply of a command that sets none
  std::unique_ptr<RemoteApi::Command> command_;    // for small commands
  std::unique_ptr<RemoteApi::Response> response_;  // their replies
  bool running_ = false;  // a command runs (one a body runs meanwhile gets messages of its own)
  IdMaps idMaps_;
  std::shared_ptr<AbstractCommandObserver> observer_;
  std::vector<char> arenaBlock_;  // the first block of each message's arena
};

}  // namespace RemoteApiLibrary

#endif
