/*
 * Applies one `configuration` command by offering it to four small handlers, each of which returns
 * 1 when its field is absent and 0 when it has dealt with the command. The response and time-out
 * handlers write straight into variables owned by whoever built the ConfigurationProcessor. The
 * two logging handlers only leave a request in the processor's own members, and execute() turns
 * that request into an observer call afterwards. That is why execute() clears the members before
 * the handlers run and reads them only once they have finished.
 */
#include "RemoteApiLibrary/ConfigurationProcessor.h"

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

const char* const LOG_FILE_NAME_REFUSED = "logToFile takes a file name only; the log is written in the log directory.";
const char* const LOG_FILE_NOT_OPENED = "Could not open log file.";

bool isPlainLogFileName(const std::string& name)
{
  // The bound is inclusive: 255 bytes pass, 256 do not.
  if (name.empty() || name.size() > MAX_LOG_FILE_NAME_BYTES || name == "." || name == "..")
    return false;
  // Only the pair is refused, so "a$b.log" passes and "$(x).log" does not.
  if (name.find("$(") != std::string::npos)
    return false;
  // The byte is read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they
  // would fall below 0x20 and be refused.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
      return false;
  return true;
}

namespace {

const RemoteApi::Configuration::Command& configurationOf(const RemoteApi::Command& command)
{
  return command.configuration();  // the default message when absent
}

class ResponseSetting : public MessageProcessorInterface {
public:
  explicit ResponseSetting(bool& returnResponses) : returnResponses_(returnResponses) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response&, IdMaps&) override
  {
    const auto& configuration = configurationOf(command);
    if (!configuration.has_responsesetting())
      return 1;
    // Any value other than ALL_RESPONSES switches the flag off.
    returnResponses_ = configuration.responsesetting() == RemoteApi::Configuration::ALL_RESPONSES;
    return 0;
  }

private:
  bool& returnResponses_;
};

class TimeoutSetting : public MessageProcessorInterface {
public:
  explicit TimeoutSetting(int& timeout) : timeout_(timeout) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response&, IdMaps&) override
  {
    const auto& configuration = configurationOf(command);
    if (!configuration.has_timeout())
      return 1;
    timeout_ = configuration.timeout();  // zero and negative values too: never time out
    return 0;
  }

private:
  int& timeout_;
};

// A non-empty name must be a plain file name: the log goes to the server's log
// directory, never to a path a client chose.
class LogToFileSetting : public MessageProcessorInterface {
public:
  LogToFileSetting(std::string& fileName, bool& logToFile) : fileName_(fileName), logToFile_(logToFile) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps&) override
  {
    const auto& configuration = configurationOf(command);
    if (!configuration.has_logtofile())
      return 1;
    const std::string& name = configuration.logtofile();
    // An empty name counts as handled but requests nothing: no log is opened and no error is set.
    if (name.empty())
      return 0;
    if (!isPlainLogFileName(name)) {
      // The refusal travels in the response, while the 0 says the command was recognised.
      // logToFile_ stays false, so the observer is not called.
      setErrorCode(response, RemoteApi::RETURN_INVALID_ARGUMENTS, LOG_FILE_NAME_REFUSED);
      return 0;
    }
    fileName_ = name;
    logToFile_ = true;
    return 0;
  }

private:
  std::string& fileName_;
  bool& logToFile_;
};

class StopLoggingSetting : public MessageProcessorInterface {
public:
  explicit StopLoggingSetting(bool& stopLogging) : stopLogging_(stopLogging) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response&, IdMaps&) override
  {
    if (!configurationOf(command).has_stoplogging())
      return 1;
    stopLogging_ = true;  // whatever the value, false included
    return 0;
  }

private:
  bool& stopLogging_;
};

}  // namespace

ConfigurationProcessor::ConfigurationProcessor(bool& returnResponses, int& timeoutInSeconds)
    : observer_(std::make_shared<NullCommandObserver>())
{
  // The handlers keep references, so the caller's two variables must outlive this processor.
  addChild_(std::make_unique<ResponseSetting>(returnResponses));
  addChild_(std::make_unique<TimeoutSetting>(timeoutInSeconds));
  addChild_(std::make_unique<LogToFileSetting>(logFileName_, logToFile_));
  addChild_(std::make_unique<StopLoggingSetting>(stopLogging_));
}

ConfigurationProcessor::~ConfigurationProcessor() = default;

int ConfigurationProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_configuration())
    return 1;
  // These members survive between commands. Without the reset, an earlier stopLogging would be
  // carried out again by a later command that only sets the time-out.
  logToFile_ = false;
  stopLogging_ = false;
  logFileName_.clear();
  if (CompositeProcessor::execute(command, response, idMaps) != 0)
    return 1;
  // A log that cannot be opened is reported in the response; execute() still returns 0 because the
  // command was a configuration command.
  if (stopLogging_)
    observer_->stopLogging();
  else if (logToFile_ && observer_->logToFile(logFileName_) != 0)
    setErrorCode(response, RemoteApi::RETURN_INTERNAL_ERROR, LOG_FILE_NOT_OPENED);
  logFileName_.clear();
  return 0;
}

void ConfigurationProcessor::setCommandObserver(std::shared_ptr<AbstractCommandObserver> observer)
{
  // observer_ is never left null, which lets execute() call it without a test.
  observer_ = observer ? std::move(observer) : std::make_shared<NullCommandObserver>();
}

}  // namespace RemoteApiLibrary
