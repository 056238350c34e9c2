#ifndef KORV_PLUGINS_RAVELIN_MESSAGELOGGER_H
#define KORV_PLUGINS_RAVELIN_MESSAGELOGGER_H

// The command log shared by every client of the remote-control server.
//
// File format (all integers big-endian): the magic 3F 1A 5B 0C, the version byte
// 1, then records, each a 4-byte length N followed by N bytes of one encoded
// RemoteApi::CommandLog (the command, the client id, the time).
//
// Every start creates a new file, never truncating one: the UTC time stamp
// "_YYYYMMDD-HHMMSS" goes before the last dot of the file name (or at its end),
// a name that exists already gets "_2", "_3", ... after the stamp, and the file
// is created exclusively.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/RemoteApiLibrary.h"

namespace RemoteApiPlugin {

// The first bytes of a command log, and its version.
constexpr std::uint32_t COMMAND_LOG_MAGIC = 0x3F1A5B0C;
constexpr unsigned char COMMAND_LOG_VERSION = 1;
// How many numbered names a start tries after the stamped one.
constexpr int MAX_LOG_NAME_ATTEMPTS = 1000;

// Offered by the file dialogs of the log and replay commands.
extern const char* const REMOTE_API_FILE_TYPE;

class MessageLogger : public RemoteApiLibrary::Server::MessageObserver {
public:
  class LoggerObserver {
  public:
    virtual ~LoggerObserver() = default;
    virtual void enabledChanged(bool enabled) = 0;
  };

  MessageLogger();
  ~MessageLogger() override;
  MessageLogger(const MessageLogger&) = delete;
  MessageLogger& operator=(const MessageLogger&) = delete;

  // A path chosen in the control window: environment references "$(NAME)" are
  // expanded and separators made native. Takes effect at the next start.
  void setFilename(const std::string& name);
  std::string filename() const;
  // Where a client's plain file name is written (empty: the current directory).
  void setLogDirectory(const std::string& directory);
  std::string logDirectory() const;
  // The stamped file being written; empty while logging is off.
  std::string currentFile() const;

  bool isEnabled() const;
  // 0 on success or when nothing had to change, 1 on failure.
  int setEnabled(bool enable);
  // The control window's path: stops, sets the name, starts.
  int logToPath(const std::string& path);

  // From a client's configuration command: a plain file name (checked by the
  // configuration processor) in the log directory.
  int logToFile(const std::string& fileName) override;
  int stopLogging() override;
  void newMessage(const std::vector<unsigned char>& record, const std::vector<unsigned char>& unused) override;
  bool wantsMessages() const override;

  void registerObserver(std::shared_ptr<LoggerObserver> observer);
  void removeObserver(std::shared_ptr<LoggerObserver> observer);

private:
  void fireEnabledChanged_(bool enabled);

  std::string filename_ = "messages.log";
  std::string directory_;
  std::FILE* file_ = nullptr;
  std::string currentFile_;
  std::vector<std::shared_ptr<LoggerObserver>> observers_;
};

// The stamped name of a log started at `secondsSince1970` (UTC), with "_n"
// after the stamp when n > 1: "logs.d/session" -> "logs.d/session_20200313-142501".
std::string stampedLogName(const std::string& name, double secondsSince1970, int n = 1);

}  // namespace RemoteApiPlugin

#endif
