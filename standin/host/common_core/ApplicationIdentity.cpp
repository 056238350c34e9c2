/*
 * Maps the running application to the id and version plug-ins see, splits build numbers into
 * interface versions, and remembers for each plug-in handle whether its toolkit release was
 * accepted. That stored answer is what directAccess later depends on.
 */
#include "standin/host/common_core/ApplicationIdentity.h"

namespace korvStandin
{
int ApplicationIdentity::id(Application app)
{
  switch (app)
  {
  case Application::Korvid: return 1;
  case Application::Tavlix: return 2;
  case Application::Korvid10: return 5;
  case Application::Tavlix10: return 6;
  }
  return 0;
}

std::string ApplicationIdentity::name(Application app) { return applicationName(app); }

double ApplicationIdentity::version(Application app)
{
  return (app == Application::Korvid10 || app == Application::Tavlix10) ? 10.0 : 9.0;
}

ApplicationIdentity::VersionTriple ApplicationIdentity::interfaceVersion(int buildNumber)
{
  VersionTriple v;
  v.major = buildNumber / 10000;
  v.minor = (buildNumber / 100) % 100;
  v.revision = buildNumber % 100;
  return v;
}

double ApplicationIdentity::interfaceVersionNumber(int buildNumber)
{
  const VersionTriple v = interfaceVersion(buildNumber);
  const double M = v.major;
  const double m = v.minor;
  const double r = v.revision;
  // The revision is dropped here: build 2803 gives 0.28.
  if (v.major == 0)
    return 0.01 * m;
  if (v.major == 1 && v.minor <= 9)
    return (1.0 + 0.1 * m) + 0.001 * r;
  // Build 12803 is 1, 28, 3 and gives 1.9 + 0.0028 + 0.000003 = 1.902803.
  if (v.major == 1)
    return (1.9 + 0.0001 * m) + 0.000001 * r;
  return (M + 0.01 * m) + 0.0001 * r;
}

bool ApplicationIdentity::registerToolkit(void* plugin, int major, int minor)
{
  const bool accepted = major == kFoxMajor && minor == kFoxMinor;
  // A refusal is stored too, and registering again replaces the earlier answer.
  toolkits_[plugin] = accepted;
  return accepted;
}

bool ApplicationIdentity::toolkitAgreed(void* plugin) const
{
  auto it = toolkits_.find(plugin);
  // A plug-in that never registered counts as not agreed.
  return it != toolkits_.end() && it->second;
}
}
