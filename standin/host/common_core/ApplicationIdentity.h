#ifndef KORV_STANDIN_HOST_COMMON_CORE_APPLICATIONIDENTITY_H
#define KORV_STANDIN_HOST_COMMON_CORE_APPLICATIONIDENTITY_H

#include <map>
#include <string>
#include <vector>

#include "standin/host/Host.h"

namespace korvStandin
{
// Who the host is to a plug-in: its name, id and versions, the FOX release agreed
// with each plug-in, and the plug-ins that asked to be unloaded.
class ApplicationIdentity
{
public:
  struct VersionTriple
  {
    int major = 0;
    int minor = 0;
    int revision = 0;
  };

  // 1 Korvid, 2 Tavlix; 4 more for the version-10 line (5, 6).
  static int id(Application app);
  static std::string name(Application app);
  // The application's own version: 10.0 for the version-10 line, 9.0 otherwise.
  static double version(Application app);
  // The plug-in interface version from a build number (12800 is 1, 28, 0).
  static VersionTriple interfaceVersion(int buildNumber);
  // The same version as one number, in the form the plug-ins' version entry points
  // use (1.28.0 is 1.9028).
  static double interfaceVersionNumber(int buildNumber);

  // The FOX release the host was built with; a plug-in built against another one
  // is refused.
  static constexpr int kFoxMajor = 1;
  static constexpr int kFoxMinor = 6;
  // Records the plug-in's FOX release; true when it is the host's.
  bool registerToolkit(void* plugin, int major, int minor);
  bool toolkitAgreed(void* plugin) const;
  // Whether a plug-in may reach the FOX widgets behind the host's widget proxies:
  // only with an agreed release, and only when the host's widgets are FOX widgets.
  bool directAccess(void* plugin) const { return directAccess_ && toolkitAgreed(plugin); }
  void setDirectAccess(bool on) { directAccess_ = on; }

  void requestUnload(void* plugin) { unloadRequests_.push_back(plugin); }
  const std::vector<void*>& unloadRequests() const { return unloadRequests_; }

private:
  std::map<void*, bool> toolkits_;
  bool directAccess_ = false;
  std::vector<void*> unloadRequests_;
};
}

#endif
