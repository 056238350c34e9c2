#include "framework/common/PICommonCore.h"

#include <limits>

#include "framework/binding/PIServiceCall.h"
#include "framework/common/PICommonCoreServices.h"

namespace
{
// The single-value queries pass the address of their preset result as the record.
template <class T>
T askBare(int id, T preset)
{
  T value = preset;
  handle(id, &value);
  return value;
}
}

namespace PICommon
{
std::string getApplicationName() { return askBare<std::string>(SERVICE_APPLICATION_NAME, "Unknown"); }
int getApplicationId() { return askBare<int>(SERVICE_APPLICATION_ID, 0); }
double getApplicationVersion() { return askBare<double>(SERVICE_APPLICATION_VERSION, 0.0); }
double getApplicationPluginVersion() { return askBare<double>(SERVICE_APPLICATION_PLUGIN_VERSION, 0.0); }
void unloadSelf() { handle(SERVICE_UNLOAD_SELF, nullptr); }

int getApplicationPluginVersion(int& major, int& minor, int& revision)
{
  major = 0;
  minor = 0;
  revision = 0;
  PICatchAllCall call(SERVICE_PLUGIN_VERSION_TRIPLE);
  call.ints({0, 1}).pointers({&major, &minor, &revision}).send();
  const int status = call.intAt(0, 1);
  // The host answers in ints[0], which goes in as 0: an unanswered request would
  // read as success. No host has an interface version 0.0.0, so that answer is a
  // failure.
  if (status == 0 && major == 0 && minor == 0 && revision == 0)
    return 1;
  // Nor does any host have a negative version part.
  if (status == 0 && (major < 0 || minor < 0 || revision < 0))
    return 1;
  return status;
}

int getApplicationPluginVersionBuildNumber()
{
  int major = 0;
  int minor = 0;
  int revision = 0;
  if (getApplicationPluginVersion(major, minor, revision) != 0)
    return 0;
  // The parts are not negative here; a version whose number does not fit an int
  // is not one a host can have.
  const long long number = major * 10000LL + minor * 100LL + revision;
  if (number > std::numeric_limits<int>::max())
    return 0;
  return static_cast<int>(number);
}

int registerFoxVersion(int major, int minor)
{
  return PICatchAllCall(SERVICE_TOOLKIT_VERSION).ints({0, major, minor, 1}).send().intAt(3, 1);
}

bool verifyFoxVersion() { return PICatchAllCall(SERVICE_TOOLKIT_VERSION).ints({1, 0}).send().intAt(1, 0) != 0; }

bool verifyFoxVersionDirectAccess()
{
  return PICatchAllCall(SERVICE_TOOLKIT_VERSION).ints({2, 0}).send().intAt(1, 0) != 0;
}

void notify(const std::string& text, NotifySeverity severity, const std::string& channel)
{
  PICatchAllCall(SERVICE_NOTIFY).ints({2, severity}).strings({text, channel}).send();
}

void setNotifyLevel(NotifySeverity level) { PICatchAllCall(SERVICE_NOTIFY).ints({0, level}).send(); }

NotifySeverity getNotifyLevel()
{
  return static_cast<NotifySeverity>(PICatchAllCall(SERVICE_NOTIFY).ints({1, NOTIFY_INFO}).send().intAt(1, NOTIFY_INFO));
}

void debugPrint(const std::string& text)
{
  // c_str() of an empty text is still a valid empty C string, never null.
  handle(SERVICE_DEBUG_PRINT, const_cast<char*>(text.c_str()));
}

int startRecording(const std::string& fileName, bool forceOverwrite, bool interval, double length,
                   bool organizeByDate, double autoStartTime, double autoHaltTime)
{
  return PICatchAllCall(SERVICE_RECORDING)
      .ints({1, RECORDING_NO_SERVICE, forceOverwrite ? 1 : 0, interval ? 1 : 0, organizeByDate ? 1 : 0})
      .doubles({length, autoStartTime, autoHaltTime})
      .strings({fileName})
      .send()
      .intAt(1, RECORDING_NO_SERVICE);
}

int stopRecording()
{
  return PICatchAllCall(SERVICE_RECORDING).ints({2, RECORDING_NO_SERVICE}).send().intAt(1, RECORDING_NO_SERVICE);
}

void setServerStatus(PIServerStatus_t status) { PICatchAllCall(SERVICE_SERVER_STATUS).ints({0}).pointers({&status}).send(); }

PIServerStatus_t getServerStatus()
{
  PIServerStatus_t status = 3;
  PICatchAllCall(SERVICE_SERVER_STATUS).ints({1}).pointers({&status}).send();
  return status;
}

void setServerStatusColor(unsigned int color)
{
  PICatchAllCall(SERVICE_SERVER_STATUS).ints({2}).pointers({&color}).send();
}

unsigned int getServerStatusColor()
{
  unsigned int color = 0;
  PICatchAllCall(SERVICE_SERVER_STATUS).ints({3}).pointers({&color}).send();
  return color;
}

bool isNetworkEnabled() { return PICatchAllCall(SERVICE_SERVER_STATUS).ints({4, 1}).send().intAt(1, 1) != 0; }
}
