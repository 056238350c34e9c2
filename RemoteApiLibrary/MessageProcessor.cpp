#include "RemoteApiLibrary/MessageProcessor.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/io/coded_stream.h>

#include <climits>
#include <exception>
#include <mutex>
#include <vector>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/ConfigurationProcessor.h"
#include "RemoteApiLibrary/PICommonProcessor.h"
#include "RemoteApiLibrary/PIDataProcessor.h"
#include "RemoteApiLibrary/PIKorvidProcessor.h"
#include "RemoteApiLibrary/PITavlixProcessor.h"
#include "RemoteApiLibrary/RawReply.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/schema/SchemaFiles.h"

namespace RemoteApiLibrary {

const char* const MESSAGE_EMPTY = "The message is empty.";
const char* const MESSAGE_INVALID = "The message is invalid, most likely missing a required field.";
const char* const MESSAGE_NOT_IMPLEMENTED = "The requested message format has not been implemented.";
const char* const MESSAGE_NOT_ONE_PART = "The message must be one part.";
const char* const MESSAGE_TOO_LARGE = "The message is too large.";

static_assert(MAX_COMMAND_BYTES == UTILS::MAX_PAYLOAD_BYTES, "the processor takes what the transport takes");

namespace {
// The first block of each message's arena: small commands and their replies fit.
constexpr std::size_t ARENA_FIRST_BLOCK = 4096;
// Later blocks grow to this size: a large batch costs a few allocations.
constexpr std::size_t ARENA_MAX_BLOCK = 64u * 1024u;
// Blocks of that size kept for the next large command (MessageProcessor::ARENA_KEPT_BLOCKS).
constexpr std::size_t ARENA_KEPT_BLOCKS = MessageProcessor::ARENA_KEPT_BLOCKS;

class BlockPool {
public:
  ~BlockPool()
  {
    for (void* block : free_)
      ::operator delete(block);
  }
  void* take(std::size_t size)
  {
    if (size == ARENA_MAX_BLOCK) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!free_.empty()) {
        void* block = free_.back();
        free_.pop_back();
        return block;
      }
    }
    return ::operator new(size);
  }
  void give(void* block, std::size_t size)
  {
    if (size == ARENA_MAX_BLOCK) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (free_.size() < ARENA_KEPT_BLOCKS) {
        free_.push_back(block);
        return;
      }
    }
    ::operator delete(block);
  }
  std::size_t kept()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return free_.size();
  }

private:
  std::mutex mutex_;
  std::vector<void*> free_;
};

BlockPool& blockPool()
{
  static BlockPool pool;
  return pool;
}
void* takeBlock(std::size_t size) { return blockPool().take(size); }
void giveBlock(void* block, std::size_t size) { blockPool().give(block, size); }
}  // namespace

std::size_t MessageProcessor::keptArenaBlocks() { return blockPool().kept(); }

PackageProcessors::PackageProcessors() = default;
PackageProcessors::PackageProcessors(PackageProcessors&&) noexcept = default;
PackageProcessors& PackageProcessors::operator=(PackageProcessors&&) noexcept = default;
PackageProcessors::~PackageProcessors() = default;

PackageProcessors PackageProcessors::standard()
{
  PackageProcessors packages;
  packages.data = std::make_unique<PIDataProcessor>();
  packages.common = std::make_unique<PICommonProcessor>();
  packages.korvid = std::make_unique<PIKorvidProcessor>();
  packages.tavlix = std::make_unique<PITavlixProcessor>();
  return packages;
}

MessageProcessor::MessageProcessor() : MessageProcessor(PackageProcessors::standard()) {}

MessageProcessor::MessageProcessor(PackageProcessors packages)
    : command_(std::make_unique<RemoteApi::Command>()),
      response_(std::make_unique<RemoteApi::Response>()),
      observer_(std::make_shared<NullCommandObserver>()),
      arenaBlock_(ARENA_FIRST_BLOCK)
{
  for (auto* package : {&packages.data, &packages.common, &packages.korvid, &packages.tavlix})
    if (*package)
      processors_.push_back(std::move(*package));
  auto configuration = std::make_unique<ConfigurationProcessor>(returnResponses_, timeoutInSeconds_);
  configuration_ = configuration.get();
  configuration_->setCommandObserver(observer_);
  processors_.push_back(std::move(configuration));
  RemoteApi::Response ok;
  ok.mutable_response()->set_returncode(RemoteApi::RETURN_OK);
  serialize_(ok, ok.ByteSizeLong(), okReply_);
}

MessageProcessor::~MessageProcessor()
{
  for (auto& processor : processors_)  // in the order of construction
    processor.reset();
}

int MessageProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, unsigned int clientId,
                              double time)
{
  int result = 1;
  for (const auto& processor : processors_)
    if (processor->execute(command, response, idMaps_) == 0) {
      result = 0;
      break;
    }
  observer_->logMessage(command, clientId, time);
  return result;
}

void MessageProcessor::execute(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                               unsigned int clientId, double time)
{
  execute(in.data(), in.size(), out, clientId, time);
}

void MessageProcessor::execute(const unsigned char* in, std::size_t size, std::vector<unsigned char>& out,
                               unsigned int clientId, double time)
{
  // A command that a body runs through this processor while another runs (nested)
  // gets messages and an arena of its own.
  const bool nested = running_;
  running_ = true;
  struct Done {
    bool& running;
    bool previous;
    RemoteApi::Response* kept;
    ~Done()
    {
      // The kept reply is cleared once it is written, while it is at hand (and
      // also when a body threw); the kept command is cleared by its next parse.
      if (kept != nullptr)
        kept->Clear();
      running = previous;
    }
  } done{running_, nested, nullptr};
  if (!nested && size <= REUSED_MESSAGE_BYTES) {
    done.kept = response_.get();
    run_(in, size, *command_, *response_, out, clientId, time);
    return;
  }
  // The command and its reply live on one arena, released at once when the reply
  // is serialized: a batch of points costs a few blocks, not an allocation each.
  google::protobuf::ArenaOptions options;
  if (!nested) {
    options.initial_block = arenaBlock_.data();
    options.initial_block_size = arenaBlock_.size();
  }
  options.max_block_size = ARENA_MAX_BLOCK;
  options.block_alloc = takeBlock;
  options.block_dealloc = giveBlock;
  google::protobuf::Arena arena(options);
  RemoteApi::Response& response = *google::protobuf::Arena::CreateMessage<RemoteApi::Response>(&arena);
  RemoteApi::Command& command = *google::protobuf::Arena::CreateMessage<RemoteApi::Command>(&arena);
  run_(in, size, command, response, out, clientId, time);
}

void MessageProcessor::run_(const unsigned char* in, std::size_t size, RemoteApi::Command& command,
                            RemoteApi::Response& response, std::vector<unsigned char>& out, unsigned int clientId,
                            double time)
{
  // `out` keeps its old bytes until the reply is written over them (a body that
  // writes the reply itself starts it over).
  RawReply raw(out, &response);  // a body may write its reply straight into `out`
  bool handled = false;
  if (size == 0) {
    MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_MESSAGE, MESSAGE_EMPTY);
  } else if (size > MAX_COMMAND_BYTES) {  // before parsing: nothing of it is read
    MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_MESSAGE, MESSAGE_TOO_LARGE);
  } else if (!checkedParse(command, in, static_cast<int>(size))) {
    MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_MESSAGE, MESSAGE_INVALID);
  } else if (execute(command, response, clientId, time) != 0) {
    MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_MESSAGE, MESSAGE_NOT_IMPLEMENTED);
  } else {
    handled = true;
  }
  // One pass over the reply for its size, which also leaves the size of every
  // part cached for the serialization.
  std::size_t replySize = response.ByteSizeLong();
  if (handled && raw.written()) {
    if (replySize == 0)
      return;  // the body wrote the whole reply
    // A reply partly written by the body: its bytes join the message (a
    // field repeated on the wire merges into the one before), whose
    // serialization then answers.
    google::protobuf::io::CodedInputStream bytes(out.data(), static_cast<int>(out.size()));
    if (!response.MergePartialFromCodedStream(&bytes)) {
      internalError_(std::string(), out);
      return;
    }
    replySize = response.ByteSizeLong();
  } else if (handled && replySize == 0) {
    out.assign(okReply_.begin(), okReply_.end());  // the same bytes every time
    return;
  }
  serialize_(response, replySize, out);
}

void MessageProcessor::refuse(const std::string& description, std::vector<unsigned char>& out) const
{
  RemoteApi::Response response;
  MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_MESSAGE, description);
  serialize_(response, response.ByteSizeLong(), out);
}

void MessageProcessor::serialize_(const RemoteApi::Response& response, std::size_t size,
                                  std::vector<unsigned char>& out) const
{
  if (size == 0) {
    out.clear();
    return;
  }
  try {
    // What SerializeToArray checks, without computing the size again.
    if (size > static_cast<size_t>(INT_MAX) || !response.IsInitialized()) {
      internalError_(std::string(), out);
      return;
    }
    out.resize(size);  // every byte is written: only the bytes beyond the old size are filled first
    response.SerializeWithCachedSizesToArray(out.data());
  } catch (const std::exception& error) {
    internalError_(error.what(), out);
  }
}

void MessageProcessor::internalError_(const std::string& message, std::vector<unsigned char>& out) const
{
  out.clear();
  RemoteApi::Response response;
  std::string text = "Internal Error: Failed to generate valid response";
  if (!message.empty())
    text += " - " + message;
  MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INTERNAL_ERROR, text);
  out.resize(response.ByteSizeLong());
  response.SerializeToArray(out.data(), static_cast<int>(out.size()));
}

void MessageProcessor::clear() { idMaps_.clear(); }
int MessageProcessor::removeEntity(std::uint64_t hostEntityId) { return idMaps_.entityRemoveByInterfaceId(hostEntityId); }
bool MessageProcessor::returnResponses() const { return returnResponses_; }
int MessageProcessor::timeoutInSeconds() const { return timeoutInSeconds_; }

void MessageProcessor::setObserver(std::shared_ptr<AbstractCommandObserver> observer)
{
  observer_ = observer ? std::move(observer) : std::make_shared<NullCommandObserver>();
  configuration_->setCommandObserver(observer_);
}

}  // namespace RemoteApiLibrary
