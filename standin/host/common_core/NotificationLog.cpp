/*
 * Sets the display level, empties the log and formats messages for the console.
 */
#include "standin/host/common_core/NotificationLog.h"

namespace korvStandin
{
bool NotificationLog::setLevel(int level)
{
  if (level < 0 || level > 7)
    return false;
  level_ = level;
  return true;
}

void NotificationLog::clear()
{
  // Both lists go, but the level stays as set.
  notifications_.clear();
  debug_.clear();
}

std::string NotificationLog::severityName(int severity)
{
  // Indexed by severity, so the order matters: 3 gives WARN, while 8 fails the range check and
  // gives UNKNOWN.
  static const char* const names[] = {"ALWAYS", "FATAL", "ERROR", "WARN", "NOTICE", "INFO", "DEBUG_INFO", "DEBUG_FP"};
  if (severity < 0 || severity > 7)
    return "UNKNOWN";
  return names[severity];
}

std::string NotificationLog::describe(const Notification& message)
{
  std::string text = message.text;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  std::string line = "notify " + severityName(message.severity);
  if (!message.channel.empty())
    line += " [" + message.channel + "]";
  return line + ": " + text;
}
}
