#ifndef KORV_STANDIN_HOST_COMMON_CORE_NOTIFICATIONLOG_H
#define KORV_STANDIN_HOST_COMMON_CORE_NOTIFICATIONLOG_H

#include <string>
#include <vector>

namespace korvStandin
{
// The host's notification log with its level, and its plain debug output.
// Severities run from 0 (always) to 7 (floating-point debugging); the lower the
// number, the more severe. Every message is kept; the level only decides which
// ones the host shows.
class NotificationLog
{
public:
  struct Notification
  {
    std::string text;
    int severity = 0;
    std::string channel;  // empty: the sender's default channel
    void* plugin = nullptr;
  };
  struct DebugLine
  {
    std::string text;
    void* plugin = nullptr;
  };

  static constexpr int kDefaultLevel = 5;  // informational messages and above

  void add(Notification message) { notifications_.push_back(std::move(message)); }
  void addDebug(DebugLine line) { debug_.push_back(std::move(line)); }

  // False for a level outside 0..7, which leaves the level unchanged.
  bool setLevel(int level);
  int level() const { return level_; }
  // Whether a message of this severity is shown at the current level.
  bool shown(int severity) const { return severity <= level_; }

  const std::vector<Notification>& notifications() const { return notifications_; }
  const std::vector<DebugLine>& debugLines() const { return debug_; }
  void clear();

  // "ERROR", "WARN" ... as the notification library names them; "UNKNOWN" otherwise.
  static std::string severityName(int severity);
  // One line for the host's console: "notify WARN: text" or "notify WARN [channel]: text",
  // without the text's trailing line ends.
  static std::string describe(const Notification& message);

private:
  int level_ = kDefaultLevel;
  std::vector<Notification> notifications_;
  std::vector<DebugLine> debug_;
};
}

#endif
