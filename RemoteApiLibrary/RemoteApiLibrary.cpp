/*
 * Runs one client's command and reply stream in polls. A poll first sends replies held from the
 * last one, then reads frames until the socket is empty, an error occurs or the deadline passes;
 * each accepted frame is executed and its reply queued, and replies leave in bursts. A reply that
 * cannot be sent ends the poll at once and stays pending in the status. The poll also keeps the
 * message rate, the missed-message count and the connection state up to date, while repeated
 * complaints about a client pass through a limiter. Observers receive serialized copies of the
 * commands through the logger given to the processor.
 */
#include "RemoteApiLibrary/RemoteApiLibrary.h"

#include <zmq.hpp>

#include <algorithm>
#include <climits>
#include <exception>

#include "RemoteApiLibrary/PassClock.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "core/SystemTime.h"
#include "standin/notify/korvNotify.h"

namespace RemoteApiLibrary {
namespace {

// The kinds of report a client's frames can cause, each limited on its own.
const char* const OUT_OF_SEQUENCE = "out of sequence";
const char* const REFUSED = "refused";

}  // namespace

// Several states may share one code: multi-part and oversized frames both become
// RETURN_INVALID_MESSAGE. The return after the switch covers a value outside the listed
// enumerators.
RemoteApi::ReturnCode translateCodes(UTILS::ConnectionState state)
{
  switch (state) {
  case UTILS::CONNECTION_OK:
    return RemoteApi::RETURN_OK;
  case UTILS::CONNECTION_BLOCKED:
    return RemoteApi::RETURN_BLOCKED;
  case UTILS::CONNECTION_INVALID:
    return RemoteApi::RETURN_INVALID;
  case UTILS::CONNECTION_MISSING_MESSAGE_HEADER:
    return RemoteApi::RETURN_MISSING_MESSAGE_HEADER;
  case UTILS::CONNECTION_RESPONSE_ALREADY_PASSED:
    return RemoteApi::RETURN_RESPONSE_ALREADY_PASSED;
  case UTILS::CONNECTION_MULTIPART_MESSAGE:
  case UTILS::CONNECTION_MESSAGE_TOO_LARGE:
    return RemoteApi::RETURN_INVALID_MESSAGE;
  }
  return RemoteApi::RETURN_INVALID;
}

// ---------------------------------------------------------------------------

RateCalculator::RateCalculator(unsigned int window) : window_(window) {}
RateCalculator::~RateCalculator() = default;

void RateCalculator::start()
{
  windowStart_ = korvCore::getSystemTime();
  count_ = 0;
  updates_ = 0;
}

// Measures over window_ calls, not over a fixed time; until the window is full it answers the
// previous rate. With a window of 10, ten calls of 5 items within 0.5 s give a rate of 100 and
// widen the window to 11.
double RateCalculator::update(unsigned int items)
{
  count_ += items;
  ++updates_;
  if (updates_ < window_)
    return rate_;
  const double now = korvCore::getSystemTime();
  // A clock that stood still or was set back would give a division by zero or a negative rate.
  if (now <= windowStart_) {
    rate_ = 0.0;
  } else {
    const double elapsed = now - windowStart_;
    rate_ = count_ / elapsed;
    // Moves the window one call at a time towards lasting about a second; it is not shrunk below
    // 1, so a window of one call remains possible.
    if (elapsed < 1.0)
      ++window_;
    else if (window_ > 1)
      --window_;
  }
  count_ = 0;
  updates_ = 0;
  windowStart_ = now;
  return rate_;
}

double RateCalculator::rate() const { return rate_; }
unsigned int RateCalculator::window() const { return window_; }

// ---------------------------------------------------------------------------

Server::CommandInfoLogger::CommandInfoLogger(const std::vector<std::shared_ptr<MessageObserver>>* observers)
    : observers_(observers)
{
}

// Reads the observer list through a pointer to the server's own vector, so an observer registered
// or removed later counts from the next command on. A command that cannot be serialized is
// reported and dropped from the log, without an exception from the serialization reaching the
// caller.
void Server::CommandInfoLogger::logMessage(const RemoteApi::Command& command, unsigned int clientId, double time)
{
  // Copying and serializing the command is costly, so it is done only if at least one observer
  // wants messages; the record then goes to every registered observer.
  const bool wanted = std::any_of(observers_->begin(), observers_->end(),
                                  [](const std::shared_ptr<MessageObserver>& o) { return o->wantsMessages(); });
  if (!wanted)
    return;
  std::vector<unsigned char> record;
  try {
    RemoteApi::CommandLog log;
    *log.mutable_command() = command;
    log.set_clientid(clientId);
    log.set_time(time);
    const size_t size = log.ByteSizeLong();
    record.resize(size);
    // SerializeToArray takes its size as an int, so a larger record has to be turned away before
    // the cast.
    if (size > static_cast<size_t>(INT_MAX) || !log.SerializeToArray(record.data(), static_cast<int>(size))) {
      if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
        korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Remote API Server: Could not serialize command." << std::endl;
      return;
    }
  } catch (const std::exception& error) {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR)
          << "Remote API Server: Could not serialize command: " << error.what() << std::endl;
    return;
  }
  const std::vector<unsigned char> unused;
  for (const auto& observer : *observers_)
    observer->newMessage(record, unused);
}

int Server::CommandInfoLogger::logToFile(const std::string& fileName)
{
  int result = 0;
  // One observer's failure does not stop the others from being asked; it only turns the combined
  // answer into 1.
  for (const auto& observer : *observers_)
    if (observer->logToFile(fileName) != 0)
      result = 1;
  return result;
}

void Server::CommandInfoLogger::stopLogging()
{
  for (const auto& observer : *observers_)
    observer->stopLogging();
}

// ---------------------------------------------------------------------------

Server::Server(zmq::context_t& context, const std::string& address, unsigned short commandPort,
               unsigned short responsePort, const PackageProcessorFactory& packages, bool announce)
    : stream_(std::make_unique<UTILS::CommandReplyServer>(context, address, commandPort, responsePort)),
      processor_(std::make_unique<MessageProcessor>(packages ? packages() : PackageProcessors::standard())),
      rate_(std::make_unique<RateCalculator>(RATE_WINDOW)),
      lastReceiveTime_(korvCore::getSystemTime())
{
  // An invalid stream does not throw: the object is still built in full, and callers have to ask
  // isValid.
  if (stream_->isValid()) {
    startedText_ = "Started Remote API Server, listening on tcp://" + address + ":" +
                   std::to_string(stream_->commandPort()) + " and tcp://" + address + ":" +
                   std::to_string(stream_->responsePort());
    if (announce && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_DEBUG_INFO))
      korvNotify::notify(korvNotify::NOTIFY_DEBUG_INFO) << startedText_ << std::endl;
    rate_->start();
  } else if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN)) {
    korvNotify::notify(korvNotify::NOTIFY_WARN) << "Unable to start Remote API Server." << std::endl;
  }
  processor_->setObserver(std::make_shared<CommandInfoLogger>(&observers_));
  // Set before the first connection check, because that check records an absence only when a
  // connected client goes away. Without this, a server nobody has joined yet would not count its
  // absence from its start.
  absentSince_ = lastReceiveTime_;
  updateConnections(lastReceiveTime_);
}

Server::~Server()
{
  // Counts still held back by the limiter are printed now, since no later poll will do it. The
  // processor goes next, while observers_, which its logger points to, still exists.
  reportHeld_(reports_.takeAll());
  rate_.reset();
  processor_.reset();
  stream_.reset();
}

bool Server::isValid() const { return stream_->isValid(); }
unsigned short Server::commandPort() const { return stream_->commandPort(); }
unsigned short Server::responsePort() const { return stream_->responsePort(); }
const std::string& Server::startedText() const { return startedText_; }
bool Server::clientConnected() const { return connected_; }
bool Server::clientEverConnected() const { return everConnected_; }
double Server::clientAbsentSince() const { return absentSince_; }

// Only the change from connected to absent stamps the time: a client lost at 100 s and still
// missing at 105 s keeps 100. An unknown state (negative) marks the client connected but leaves
// everConnected_ alone.
void Server::updateConnections(double now)
{
  const int connections = stream_->updateConnections();
  if (connections < 0) {  // nothing known: the client counts as there
    connected_ = true;
  } else if (connections > 0) {
    connected_ = true;
    everConnected_ = true;
  } else if (connected_) {
    connected_ = false;
    absentSince_ = now;
  }
}

// Prints the limiter's summaries of suppressed lines at the severity of their kind: debug for
// sequence gaps, warning for refusals. A summary whose severity is disabled is skipped.
void Server::reportHeld_(const std::vector<korvCore::RepeatLimiter::Summary>& counts) const
{
  for (const korvCore::RepeatLimiter::Summary& count : counts) {
    const bool sequence = count.kind == OUT_OF_SEQUENCE;
    const korvNotify::NotifySeverity severity = sequence ? korvNotify::NOTIFY_DEBUG_INFO : korvNotify::NOTIFY_WARN;
    if (!korvNotify::isNotifyEnabled(severity))
      continue;
    if (sequence)
      korvNotify::notify(severity) << "Remote API Server: client " << clientId_ << " sent messages out of sequence "
                                   << korvCore::RepeatLimiter::moreText(count.suppressed) << "." << std::endl;
    else
      korvNotify::notify(severity) << "Remote API Server: refused messages of client " << clientId_ << " "
                                   << korvCore::RepeatLimiter::moreText(count.suppressed) << "." << std::endl;
  }
}

bool Server::wakeDescriptors(std::vector<int>& descriptors) const { return stream_->wakeDescriptors(descriptors); }
bool Server::hasUnsignalledWork() const { return !drained_; }
void Server::forgetWakeDescriptors() { stream_->forgetWakeDescriptors(); }

// Stands in for a poll when there is nothing to read. The zero passed to the rate still counts as
// a call, so the reported rate falls once the current window fills up with idle calls.
void Server::idle(ServerStatus& status)
{
  const double now = korvCore::getSystemTime();
  clientId_ = status.clientId;
  reportHeld_(reports_.due(now));
  status.responsePending = false;
  status.lastReturnCode = translateCodes(UTILS::CONNECTION_BLOCKED);
  status.messageRate = rate_->update(0);
  status.lastReceiveTime = lastReceiveTime_;
}

bool Server::isFireAndForget() const { return !processor_->returnResponses(); }
int Server::timeoutInSeconds() const { return processor_->timeoutInSeconds(); }
int Server::removeEntity(std::uint64_t hostEntityId) { return processor_->removeEntity(hostEntityId); }
void Server::removeAllEntities() { processor_->clear(); }

void Server::registerMessageCallback(std::shared_ptr<MessageObserver> observer)
{
  // Null and already registered observers are ignored, so one observer does not get the same
  // command twice.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(std::move(observer));
}

void Server::removeMessageCallback(std::shared_ptr<MessageObserver> observer)
{
  const auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found != observers_.end())
    observers_.erase(found);
}

// Closes a poll whose replies could not all be sent. The polls that end here have already cleared
// drained_, so hasUnsignalledWork stays true and the caller knows to come back without waiting for
// a socket signal.
void Server::endPending_(ServerStatus& status, UTILS::ConnectionState result, unsigned int count)
{
  status.lastReturnCode = translateCodes(result);
  status.messageRate = rate_->update(count);
  status.responsePending = true;
  status.lastReceiveTime = lastReceiveTime_;
}

// Adds the distance from the expected number: after 7, a frame numbered 10 adds 2, while a frame
// numbered 5 takes 3 away. Sequence 0 is exempt, which also covers the wrap from 65535 to 0. It
// has to run before lastSequence_ takes the new number.
void Server::countMissed_(ServerStatus& status, std::uint16_t sequence, double now)
{
  const long long expected = static_cast<long long>(lastSequence_) + 1;
  if (sequence == 0 || sequence == expected)
    return;
  // Counted without wrapping at 16 bits, and saturating at the range of int.
  const long long sum = static_cast<long long>(status.missedMessages) + (sequence - expected);
  status.missedMessages = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
  if (reports_.admit(OUT_OF_SEQUENCE, std::string(), now) &&
      korvNotify::isNotifyEnabled(korvNotify::NOTIFY_DEBUG_INFO))
    korvNotify::notify(korvNotify::NOTIFY_DEBUG_INFO)
        << "Remote API Server: client " << status.clientId << " sent message " << sequence << ", expected "
        << (expected & 0xFFFF) << "." << std::endl;
}

// The result counts all frames read, refused ones included, whereas count, which feeds the message
// rate, covers executed commands only.
unsigned int Server::processMessages(ServerStatus& status, std::chrono::steady_clock::time_point deadline)
{
  const double now = korvCore::getSystemTime();
  unsigned int count = 0;
  unsigned int frames = 0;
  // Stays false on every early return; only a poll that emptied the command socket sets it again
  // at the end.
  drained_ = false;
  updateConnections(now);
  clientId_ = status.clientId;
  reportHeld_(reports_.due(now));

  // Responses held by the last poll go first; no command is read while any is held.
  if (stream_->queuedResponses() > 0) {
    // If the held replies still cannot go out, the poll ends with 0 frames read, so a client that
    // does not collect its replies cannot make them pile up.
    const UTILS::ConnectionState resent = stream_->sendQueuedResponses();
    if (resent != UTILS::CONNECTION_OK) {
      endPending_(status, resent, count);
      return frames;
    }
  }
  // Queues a response; a full burst goes out at once. False when it could not.
  const auto answer = [&](std::uint16_t sequence) {
    // Queueing below RESPONSE_BURST sends nothing yet; what remains below a full burst is flushed
    // after the loop.
    stream_->queueResponse(sequence, response_);
    if (stream_->queuedResponses() < RESPONSE_BURST)
      return true;
    const UTILS::ConnectionState sent = stream_->sendQueuedResponses();
    if (sent == UTILS::CONNECTION_OK)
      return true;
    endPending_(status, sent, count);
    return false;
  };

  bool refusalReported = false;
  bool cutShort = false;  // stopped at the deadline, frames perhaps still waiting
  UTILS::ConnectionState result = UTILS::CONNECTION_BLOCKED;
  // The clock is read before the first frame, then once CLOCK_FRAMES frames or
  // CLOCK_BYTES payload bytes have been read since the last reading.
  unsigned int framesUnclocked = CLOCK_FRAMES;
  std::size_t bytesUnclocked = 0;
  for (;;) {
    if (framesUnclocked >= CLOCK_FRAMES || bytesUnclocked >= CLOCK_BYTES) {
      // The counter starts at CLOCK_FRAMES, so this test precedes the first read: a deadline
      // already past reads no frame, though held replies have been sent by then.
      if (passNow() >= deadline) {
        // The last read may have left CONNECTION_OK here; running out of time is reported as
        // blocked instead, and cutShort keeps it from being taken for an empty socket.
        result = UTILS::CONNECTION_BLOCKED;
        cutShort = true;
        break;
      }
      framesUnclocked = 0;
      bytesUnclocked = 0;
    }
    ++framesUnclocked;
    std::uint16_t sequence = 0;
    bool hasSequence = false;
    const unsigned char* payload = nullptr;
    std::size_t size = 0;
    result = stream_->getMessage(sequence, payload, size, &hasSequence);
    // A refused frame does not end the poll. It counts as a frame and as a sign of life, but
    // leaves lastSequence_, the last message id and the command count as they were.
    if (result == UTILS::CONNECTION_MULTIPART_MESSAGE || result == UTILS::CONNECTION_MESSAGE_TOO_LARGE) {
      const char* text = (result == UTILS::CONNECTION_MULTIPART_MESSAGE) ? MESSAGE_NOT_ONE_PART : MESSAGE_TOO_LARGE;
      // One line per poll at most, and those limited in turn.
      if (!refusalReported && reports_.admit(REFUSED, std::string(), now) &&
          korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
        korvNotify::notify(korvNotify::NOTIFY_WARN)
            << "Remote API Server: refused a message of client " << status.clientId << ": " << text << std::endl;
      refusalReported = true;
      lastReceiveTime_ = now;
      ++frames;
      // Without a readable sequence number there is nothing to address the refusal to, so the
      // frame is dropped without a reply.
      if (hasSequence && processor_->returnResponses()) {
        processor_->refuse(text, response_);
        if (!answer(sequence))
          return frames;
      }
      continue;
    }
    // An empty socket and a stream error both leave the loop here; result tells them apart below.
    if (result != UTILS::CONNECTION_OK)
      break;
    bytesUnclocked += size;
    lastReceiveTime_ = now;
    ++frames;
    // Compares with the previous frame's number, so it must come before the assignment that
    // follows.
    countMissed_(status, sequence, now);
    lastSequence_ = sequence;
    status.lastMessageId = sequence;
    processor_->execute(payload, size, response_, status.clientId, now);  // read in place
    ++count;
    // Asked after execute, so the reply setting in force once the command has run decides whether
    // that command is answered.
    if (processor_->returnResponses() && !answer(sequence))
      return frames;
  }
  // Sends the last, partly filled burst; otherwise these replies would wait until the next poll.
  if (stream_->queuedResponses() > 0) {
    const UTILS::ConnectionState sent = stream_->sendQueuedResponses();
    if (sent != UTILS::CONNECTION_OK) {
      endPending_(status, sent, count);
      return frames;
    }
  }
  status.responsePending = false;
  status.lastReturnCode = translateCodes(result);
  status.messageRate = rate_->update(count);
  status.lastReceiveTime = lastReceiveTime_;
  // Read until the command socket had nothing: the next frame signals itself.
  drained_ = result == UTILS::CONNECTION_BLOCKED && !cutShort;
  return frames;
}

}  // namespace RemoteApiLibrary
