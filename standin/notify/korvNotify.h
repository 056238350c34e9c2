#ifndef KORV_STANDIN_NOTIFY_KORVNOTIFY_H
#define KORV_STANDIN_NOTIFY_KORVNOTIFY_H

// Stand-in for the host's notification library. Reporting code writes
//
//   if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
//     korvNotify::notify(korvNotify::NOTIFY_WARN) << "value " << x << std::endl;
//
// std::endl ends the message; the finished text goes to the current sink as one
// Message. The default sink writes "<SEVERITY>: <text>\n" to standard error;
// while a CaptureSink lives, messages go to it instead.
//
// Threads: there is one NotifyHandler per severity, shared by every caller. The
// message under construction is kept per thread (each thread has its own output
// stream inside each handler), so messages built at the same time by different
// threads never mix; each append runs between lockMutex_() and unlockMutex_().

#include <cstdint>
#include <ios>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace korvNotify {

// Lower values are more severe. The underlying type is fixed so that any int
// cast to NotifySeverity is a valid value (out-of-range ones are handled below).
enum NotifySeverity : int {
  NOTIFY_ALWAYS = 0,
  NOTIFY_FATAL = 1,
  NOTIFY_ERROR = 2,
  NOTIFY_WARN = 3,
  NOTIFY_NOTICE = 4,
  NOTIFY_INFO = 5,
  NOTIFY_DEBUG_INFO = 6,
  NOTIFY_DEBUG_FP = 7
};

struct Message {
  NotifySeverity severity;
  std::string text;  // without the trailing newline
};

class NotifyHandler {
public:
  explicit NotifyHandler(NotifySeverity severity);
  virtual ~NotifyHandler();
  NotifyHandler(const NotifyHandler&) = delete;
  NotifyHandler& operator=(const NotifyHandler&) = delete;

  NotifySeverity severity() const { return severity_; }

  NotifyHandler& operator<<(const char* text);  // a null pointer appends "(null)"
  NotifyHandler& operator<<(const std::string& text);
  // std::endl ends the message; every other manipulator (std::flush included)
  // only acts on this thread's stream.
  NotifyHandler& operator<<(std::ostream& (*manip)(std::ostream&));
  NotifyHandler& operator<<(std::ios_base& (*manip)(std::ios_base&));

  // Numbers and anything else an output stream can format.
  template <class T>
  NotifyHandler& operator<<(const T& value) {
    Lock lock(*this);
    threadStream_() << value;
    return *this;
  }

protected:
  virtual void lockMutex_();
  virtual void unlockMutex_();

private:
  struct Lock {
    explicit Lock(NotifyHandler& h) : handler(h) { handler.lockMutex_(); }
    ~Lock() { handler.unlockMutex_(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    NotifyHandler& handler;
  };

  // This thread's stream for this handler; call with the lock held.
  std::ostream& threadStream_();
  // Takes and removes this thread's text; call with the lock held.
  std::string takeThreadText_();

  NotifySeverity severity_;
  std::uint64_t id_;  // keys the per-thread streams; never reused
  std::mutex mutex_;
};

// True when messages of severity s are wanted. Values below NOTIFY_ALWAYS are
// treated as NOTIFY_ALWAYS, values above NOTIFY_DEBUG_FP as NOTIFY_DEBUG_FP.
bool isNotifyEnabled(NotifySeverity s);

// The shared handler collecting messages of severity s (out-of-range values are
// clamped as in isNotifyEnabled). Messages finished while their severity is
// disabled are dropped.
NotifyHandler& notify(NotifySeverity s);

// "ALWAYS", "FATAL", "ERROR", "WARN", "NOTICE", "INFO", "DEBUG_INFO",
// "DEBUG_FP"; "UNKNOWN" for any other value.
std::string severityToString(NotifySeverity s);

// Per-severity switch, all on at start. Out-of-range values are ignored.
void setNotifyEnabled(NotifySeverity s, bool on);

// While one lives, finished messages go to it instead of standard error. When
// several live, the most recently constructed one still alive receives them.
class CaptureSink {
public:
  CaptureSink();
  ~CaptureSink();
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;

  std::vector<Message> messages() const;
  void clear();

private:
  friend struct SinkAccess;  // the delivery code in korvNotify.cpp
  std::vector<Message> messages_;  // guarded by the library's sink mutex
};

}  // namespace korvNotify

#endif
