#include "standin/notify/korvNotify.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <sstream>
#include <unordered_map>

namespace korvNotify {

namespace {

// A object made once in static storage of its own and never destroyed, so reporting
// from other static destructors stays safe. No heap block is involved: when a plug-in
// that carries this library is unloaded, nothing of it is left behind on the heap.
template <class T>
class NeverDestroyed {
public:
  template <class... Args>
  explicit NeverDestroyed(Args&&... args) {
    new (storage_) T(std::forward<Args>(args)...);
  }
  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

constexpr int kSeverityCount = NOTIFY_DEBUG_FP + 1;

bool inRange(NotifySeverity s) { return s >= NOTIFY_ALWAYS && s <= NOTIFY_DEBUG_FP; }

NotifySeverity clamp(NotifySeverity s) {
  if (s < NOTIFY_ALWAYS)
    return NOTIFY_ALWAYS;
  if (s > NOTIFY_DEBUG_FP)
    return NOTIFY_DEBUG_FP;
  return s;
}

std::array<std::atomic<bool>, kSeverityCount>& enabledFlags() {
  static NeverDestroyed<std::array<std::atomic<bool>, kSeverityCount>> flags;
  static const bool initialised = [] {
    for (auto& flag : flags.get())
      flag.store(true);
    return true;
  }();
  (void)initialised;
  return flags.get();
}

struct SinkState {
  std::mutex mutex;
  std::vector<CaptureSink*> captures;  // most recent last
};

SinkState& sinkState() {
  static NeverDestroyed<SinkState> state;
  return state.get();
}

std::atomic<std::uint64_t> nextHandlerId{1};

// The message each thread is building, per handler id.
using ThreadStreams = std::unordered_map<std::uint64_t, std::unique_ptr<std::ostringstream>>;
// The map lives on the heap behind a trivially destructible pointer, so code that
// reports from a destructor running after this thread's thread_local objects are
// gone (static destructors at exit) gets a fresh map instead of a destroyed one.
thread_local ThreadStreams* threadStreamsPtr = nullptr;
thread_local bool threadStreamsGone = false;

struct ThreadStreamsOwner {
  ~ThreadStreamsOwner() {
    delete threadStreamsPtr;
    threadStreamsPtr = nullptr;
    threadStreamsGone = true;
  }
};

ThreadStreams& threadStreams() {
  if (!threadStreamsPtr) {
    threadStreamsPtr = new ThreadStreams;
    if (!threadStreamsGone) {
      thread_local ThreadStreamsOwner owner;
      (void)owner;
    }
    // After teardown the map is left to the process's end.
  }
  return *threadStreamsPtr;
}

}  // namespace

struct SinkAccess {
  static void deliver(Message message) {
    if (!isNotifyEnabled(message.severity))
      return;
    SinkState& state = sinkState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.captures.empty()) {
      state.captures.back()->messages_.push_back(std::move(message));
      return;
    }
    std::string line = severityToString(message.severity);
    line += ": ";
    line += message.text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
};

NotifyHandler::NotifyHandler(NotifySeverity severity) : severity_(severity), id_(nextHandlerId++) {}

NotifyHandler::~NotifyHandler() { threadStreams().erase(id_); }

void NotifyHandler::lockMutex_() { mutex_.lock(); }

void NotifyHandler::unlockMutex_() { mutex_.unlock(); }

std::ostream& NotifyHandler::threadStream_() {
  std::unique_ptr<std::ostringstream>& stream = threadStreams()[id_];
  if (!stream)
    stream = std::make_unique<std::ostringstream>();
  return *stream;
}

std::string NotifyHandler::takeThreadText_() {
  ThreadStreams& streams = threadStreams();
  auto it = streams.find(id_);
  if (it == streams.end())
    return std::string();
  std::string text = it->second->str();
  streams.erase(it);
  return text;
}

NotifyHandler& NotifyHandler::operator<<(const char* text) {
  Lock lock(*this);
  threadStream_() << (text ? text : "(null)");
  return *this;
}

NotifyHandler& NotifyHandler::operator<<(const std::string& text) {
  Lock lock(*this);
  threadStream_() << text;
  return *this;
}

NotifyHandler& NotifyHandler::operator<<(std::ostream& (*manip)(std::ostream&)) {
  using Manip = std::ostream& (*)(std::ostream&);
  if (manip == static_cast<Manip>(std::endl)) {
    std::string text;
    {
      Lock lock(*this);
      text = takeThreadText_();
    }
    // Delivered outside the handler's lock so a sink can never deadlock with it.
    SinkAccess::deliver(Message{severity_, std::move(text)});
    return *this;
  }
  Lock lock(*this);
  manip(threadStream_());
  return *this;
}

NotifyHandler& NotifyHandler::operator<<(std::ios_base& (*manip)(std::ios_base&)) {
  Lock lock(*this);
  manip(threadStream_());
  return *this;
}

bool isNotifyEnabled(NotifySeverity s) { return enabledFlags()[clamp(s)].load(); }

NotifyHandler& notify(NotifySeverity s) {
  struct Handlers {
    Handlers() {
      for (int i = 0; i < kSeverityCount; ++i)
        new (&slots[i]) NotifyHandler(static_cast<NotifySeverity>(i));
    }
    NotifyHandler& at(int i) { return *std::launder(reinterpret_cast<NotifyHandler*>(&slots[i])); }
    struct alignas(NotifyHandler) Slot {
      unsigned char bytes[sizeof(NotifyHandler)];
    };
    Slot slots[kSeverityCount];
  };
  static NeverDestroyed<Handlers> handlers;
  return handlers.get().at(clamp(s));
}

std::string severityToString(NotifySeverity s) {
  static const char* const names[kSeverityCount] = {"ALWAYS", "FATAL",  "ERROR",      "WARN",
                                                    "NOTICE", "INFO",   "DEBUG_INFO", "DEBUG_FP"};
  return inRange(s) ? names[s] : "UNKNOWN";
}

void setNotifyEnabled(NotifySeverity s, bool on) {
  if (inRange(s))
    enabledFlags()[s].store(on);
}

CaptureSink::CaptureSink() {
  SinkState& state = sinkState();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.captures.push_back(this);
}

CaptureSink::~CaptureSink() {
  SinkState& state = sinkState();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.captures.erase(std::remove(state.captures.begin(), state.captures.end(), this),
                       state.captures.end());
}

std::vector<Message> CaptureSink::messages() const {
  std::lock_guard<std::mutex> lock(sinkState().mutex);
  return messages_;
}

void CaptureSink::clear() {
  std::lock_guard<std::mutex> lock(sinkState().mutex);
  messages_.clear();
}

}  // namespace korvNotify
