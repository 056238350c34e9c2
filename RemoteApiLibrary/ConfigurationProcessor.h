#ifndef KORV_REMOTEAPILIBRARY_CONFIGURATIONPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_CONFIGURATIONPROCESSOR_H

// The `configuration` command: what a client can change about its own session.
// One command applies one setting, the first present of `responseSetting`,
// `timeout`, `logToFile` and `stopLogging`.

#include <memory>
#include <string>

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

class AbstractCommandObserver;

// The refusal of a `logToFile` that is not a plain file name.
extern const char* const LOG_FILE_NAME_REFUSED;
// The reply when the command log could not be opened.
extern const char* const LOG_FILE_NOT_OPENED;
// The longest file name a client may give.
constexpr std::size_t MAX_LOG_FILE_NAME_BYTES = 255;

// True for a name a client may give `logToFile`: a plain file name of at most
// MAX_LOG_FILE_NAME_BYTES bytes, without '/', '\', "$(" or control characters,
// and not "." or "..". The log is written in the server's log directory.
bool isPlainLogFileName(const std::string& name);

class ConfigurationProcessor : public CompositeProcessor {
public:
  // The two references are the message processor's flag and time-out.
  ConfigurationProcessor(bool& returnResponses, int& timeoutInSeconds);
  ~ConfigurationProcessor() override;

  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;
  // An empty pointer installs an observer that does nothing.
  void setCommandObserver(std::shared_ptr<AbstractCommandObserver> observer);

private:
  bool logToFile_ = false;
  bool stopLogging_ = false;
  std::string logFileName_;
  std::shared_ptr<AbstractCommandObserver> observer_;
};

}  // namespace RemoteApiLibrary

#endif
