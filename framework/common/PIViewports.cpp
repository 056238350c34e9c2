#include "framework/common/PIViewports.h"

#include "framework/binding/PIServiceCall.h"

namespace PICommon
{
// The one-argument services take the address of the caller's own value (the
// std::string object, not its characters); those without arguments take no record.

void setViewport(const std::string& name)
{
  handle(PI_SERVICE_SET_VIEWPORT, const_cast<std::string*>(&name));
}

std::string getViewport(int index)
{
  const char* name = static_cast<const char*>(handle(PI_SERVICE_VIEWPORT_NAME, &index));
  return name != nullptr ? std::string(name) : std::string();
}

int getNumViewports()
{
  int count = 0;
  handle(PI_SERVICE_VIEWPORT_COUNT, &count);
  return count;
}

void nextViewport() { handle(PI_SERVICE_NEXT_VIEWPORT, nullptr); }

void deleteAllViewports() { handle(PI_SERVICE_DELETE_VIEWPORT, nullptr); }

void deleteViewport(const std::string& name)
{
  handle(PI_SERVICE_DELETE_VIEWPORT, const_cast<std::string*>(&name));
}

void createViewport(int percentMode, const std::string& name, double leftX, double width, double bottomY,
                    double height)
{
  // No sub-operation and no result slot: the percent mode is the only int.
  PICatchAllCall(PI_SERVICE_CREATE_VIEWPORT)
      .doubles({leftX, width, bottomY, height})
      .ints({percentMode})
      .strings({name})
      .send();
}

void toggleViewport(const std::string& name, bool show)
{
  PICatchAllCall(PI_SERVICE_TOGGLE_VIEWPORT).ints({0, show ? 1 : 0}).strings({name}).send();
}
}
