#ifndef KORV_FRAMEWORK_COMMON_PICOMMONCORE_H
#define KORV_FRAMEWORK_COMMON_PICOMMONCORE_H

// The host's core common services: who the host is, its notification log and
// debug output, its recorder, its live-server status and its networking switch.
// Each call is one host request; with no host bound each answers the preset named
// beside it.

#include <string>

namespace PICommon
{
// Application identity and toolkit version ------------------------------------

// Service 300. "Unknown" when no host answers.
std::string getApplicationName();
// Service 301: 1 Korvid, 2 Tavlix, 5 Korvid version-10 line, 6 Tavlix version-10
// line. 0 when no host answers.
int getApplicationId();
// Service 302. 0.0 when no host answers.
double getApplicationVersion();
// Service 303: the plug-in interface version as one number. 0.0 when no host answers.
double getApplicationPluginVersion();
// Service 304: asks the host to unload the calling plug-in.
void unloadSelf();
// Service 326: the host's plug-in interface version triple. The outputs are set to
// 0 before the call. Answers 0 on success; non-zero when the host did not answer
// (then the outputs stay 0).
int getApplicationPluginVersion(int& major, int& minor, int& revision);
// major * 10000 + minor * 100 + revision of the triple above; 0 when it failed.
int getApplicationPluginVersionBuildNumber();
// Service 15, sub-operation 0: agree on the FOX release (every caller passes 1, 6).
// 0 when the host accepts it; 1 when refused or no host answers.
int registerFoxVersion(int major, int minor);
// Service 15, sub-operations 1 and 2. false when no host answers.
bool verifyFoxVersion();
bool verifyFoxVersionDirectAccess();

// Notifications and debug output -----------------------------------------------

// Severities of the host's notification log, most severe first. An int on the
// wire, passed through unchanged in both directions.
enum NotifySeverity : int
{
  NOTIFY_ALWAYS = 0,
  NOTIFY_FATAL = 1,
  NOTIFY_ERROR = 2,
  NOTIFY_WARN = 3,
  NOTIFY_NOTICE = 4,
  NOTIFY_INFO = 5,
  NOTIFY_DEBUG_INFO = 6,
  NOTIFY_DEBUG_FP = 7
};

// Service 325, sub-operation 2. The text goes as it is (no line end is added);
// an empty channel means the plug-in's default channel.
void notify(const std::string& text, NotifySeverity severity, const std::string& channel);
// Service 325, sub-operation 0: the host-wide notification level.
void setNotifyLevel(NotifySeverity level);
// Service 325, sub-operation 1. NOTIFY_INFO when no host answers.
NotifySeverity getNotifyLevel();
// Service 305: the text as a zero-terminated C string.
void debugPrint(const std::string& text);

// Recording, server status and network state -------------------------------------

// Recording result codes (the remote-control protocol's RecordingState numbers).
enum PIRecordingResult_t : int
{
  RECORDING_OK = 0,
  RECORDING_ALREADY_ACTIVE = 1,
  RECORDING_NOT_ACTIVE = 2,
  RECORDING_NO_SERVICE = 3,
  RECORDING_INVALID_FILENAME = 4,
  RECORDING_FILE_ALREADY_EXIST = 5,
  RECORDING_NOT_IN_LIVE_MODE = 6,
  RECORDING_PENDING = 7
};

// The host's live-server status: 2 while a live feed delivers data, 0 once it has
// gone quiet; other values are the host's own.
typedef int PIServerStatus_t;

// Service 323, sub-operation 1. `length`, `autoStartTime` and `autoHaltTime` are
// interpreted by the host. A recording result code; RECORDING_NO_SERVICE when no
// host answers.
int startRecording(const std::string& fileName, bool forceOverwrite, bool interval, double length,
                   bool organizeByDate, double autoStartTime, double autoHaltTime);
// Service 323, sub-operation 2. RECORDING_NO_SERVICE when no host answers.
int stopRecording();
// Service 309, sub-operations 0 to 4.
void setServerStatus(PIServerStatus_t status);
// 3 when no host answers.
PIServerStatus_t getServerStatus();
void setServerStatusColor(unsigned int color);
// 0 when no host answers.
unsigned int getServerStatusColor();
// true when no host answers, so a plug-in outside a host behaves as if networking
// were on.
bool isNetworkEnabled();
}

#endif
