/*
 * Writes incoming command records to a log file whose name carries the start time, and tells
 * observers when logging goes on or off. An open file handle is the sole sign that logging is on.
 * Starts and stops pass through setEnabled, which opens the file, writes the header and fires the
 * change. A new name takes effect only on a start, so the two entry points that take a name stop
 * first, set it, then start again.
 */
#include "plugins/ravelin/MessageLogger.h"

#include <cerrno>
#include <cmath>
#include <ctime>

#include <algorithm>

#include "core/String.h"
#include "core/SystemTime.h"
#include "standin/notify/korvNotify.h"

namespace RemoteApiPlugin {

const char* const REMOTE_API_FILE_TYPE = "Remote API Files (*.raf)\nAll Files (*)";

std::string stampedLogName(const std::string& name, double secondsSince1970, int n)
{
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  // A dot counts only after the last slash. "logs.d/session" has no extension, while "a/run.raf"
  // with n = 2 becomes "a/run_20200313-142501_2.raf".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : std::string();

  // Rounds down also before 1970: -0.5 becomes -1, where a plain cast would give 0.
  const std::time_t seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
  std::tm utc{};
  // The epoch stamp stays in place if the time cannot be converted, so the name still has its
  // usual form.
  char stamp[32] = "19700101-000000";
  if (gmtime_r(&seconds, &utc) != nullptr)
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string result = stem + "_" + stamp;
  if (n > 1)
    result += "_" + std::to_string(n);
  return result + extension;
}

MessageLogger::MessageLogger() = default;

// Closing an active log still notifies the observers, so the list is cleared only afterwards.
MessageLogger::~MessageLogger()
{
  setEnabled(false);
  observers_.clear();
}

void MessageLogger::setFilename(const std::string& name)
{
  filename_ = korvCore::toNativeSeparators(korvCore::expandEnv(name));
}

std::string MessageLogger::filename() const { return filename_; }
void MessageLogger::setLogDirectory(const std::string& directory) { directory_ = directory; }
std::string MessageLogger::logDirectory() const { return directory_; }
std::string MessageLogger::currentFile() const { return currentFile_; }
bool MessageLogger::isEnabled() const { return file_ != nullptr; }
bool MessageLogger::wantsMessages() const { return isEnabled(); }

int MessageLogger::setEnabled(bool enable)
{
  // Asking for the state already in force does nothing and fires no event. A running log therefore
  // keeps its file even if the name has changed.
  if (enable == isEnabled())
    return 0;
  if (!enable) {
    std::fclose(file_);
    // The state is updated before observers are called, so one that asks isEnabled or currentFile
    // gets the new answer.
    file_ = nullptr;
    currentFile_.clear();
    fireEnabledChanged_(false);
    return 0;
  }
  if (filename_.empty()) {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
      korvNotify::notify(korvNotify::NOTIFY_WARN) << "Remote API Server: Could not log without a filename" << std::endl;
    return 1;
  }
  // Read once, so that all numbered candidates share one stamp.
  const double now = korvCore::getSystemTime();
  // Only a name that is already taken moves on to the next number. Another error, such as a
  // missing directory, would recur for every number and ends the loop.
  for (int n = 1; n <= MAX_LOG_NAME_ATTEMPTS && file_ == nullptr; ++n) {
    const std::string candidate = stampedLogName(filename_, now, n);
    file_ = std::fopen(candidate.c_str(), "wbx");  // exclusive: an existing file is never truncated
    if (file_ != nullptr)
      currentFile_ = candidate;
    else if (errno != EEXIST)
      break;
  }
  if (file_ == nullptr) {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
      korvNotify::notify(korvNotify::NOTIFY_WARN) << "Remote API Server: Could not open log file " << filename_
                                                  << std::endl;
    return 1;
  }
  // Each cast keeps the low 8 bits, so the file starts 3F 1A 5B 0C 01 whatever the machine's byte
  // order.
  const unsigned char header[5] = {static_cast<unsigned char>(COMMAND_LOG_MAGIC >> 24),
                                   static_cast<unsigned char>(COMMAND_LOG_MAGIC >> 16),
                                   static_cast<unsigned char>(COMMAND_LOG_MAGIC >> 8),
                                   static_cast<unsigned char>(COMMAND_LOG_MAGIC), COMMAND_LOG_VERSION};
  std::fwrite(header, 1, sizeof header, file_);
  fireEnabledChanged_(true);
  return 0;
}

// The old log is closed even if the new one cannot be opened, in which case logging stays off.
int MessageLogger::logToPath(const std::string& path)
{
  setEnabled(false);
  setFilename(path);
  return setEnabled(true);
}

int MessageLogger::logToFile(const std::string& fileName)
{
  setEnabled(false);
  // Sets the name directly rather than through setFilename, so a "$(NAME)" in a client's file name
  // is not expanded.
  filename_ = directory_.empty() ? fileName : directory_ + "/" + fileName;
  return setEnabled(true);
}

int MessageLogger::stopLogging() { return setEnabled(false); }

void MessageLogger::newMessage(const std::vector<unsigned char>& record, const std::vector<unsigned char>&)
{
  if (file_ == nullptr)
    return;
  const std::uint32_t size = static_cast<std::uint32_t>(record.size());
  // The length goes out high byte first, as readRecord expects: 300 bytes give 00 00 01 2C.
  const unsigned char length[4] = {static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                                   static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)};
  std::fwrite(length, 1, sizeof length, file_);
  if (!record.empty())
    std::fwrite(record.data(), 1, record.size(), file_);
}

void MessageLogger::registerObserver(std::shared_ptr<LoggerObserver> observer)
{
  // Null and repeated observers are ignored, so each one is called once per change.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(std::move(observer));
}

void MessageLogger::removeObserver(std::shared_ptr<LoggerObserver> observer)
{
  const auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found != observers_.end())
    observers_.erase(found);
}

void MessageLogger::fireEnabledChanged_(bool enabled)
{
  // The copied pointers also keep an observer alive until its call returns.
  const auto observers = observers_;  // an observer may remove itself
  for (const auto& observer : observers)
    observer->enabledChanged(enabled);
}

}  // namespace RemoteApiPlugin
