/*
 * Loads icons through the host and holds the latest result. File and memory loads build different
 * requests, but both end in takeLoaded_, which swaps hostObject and releases the icon held before.
 * A failed load therefore also drops the old icon.
 */
#include "framework/gui/PIIcon.h"

#include "framework/binding/PIBase.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/common/PICommonCore.h"
#include "framework/gui/PIGuiServices.h"

namespace PIGUI
{
PIIcon::PIIcon(const char* fileName)
{
  if (fileName != nullptr)
    loadByFilename(fileName, true);
}

PIIcon::~PIIcon() = default;

bool PIIcon::takeLoaded_(void* icon)
{
  void* replaced = hostObject;
  hostObject = icon;
  // If the host returns the handle already held, destroying it would leave the proxy with a dead
  // icon. With A held and a failed load, hostObject becomes null, an owned A is destroyed and the
  // result is false.
  if (replaced != nullptr && replaced != icon && ownsHostObject)
    handle(PI_SERVICE_DESTROY_OBJECT, replaced);
  return icon != nullptr;
}

bool PIIcon::loadByFilename(const std::string& fileName, bool flag)
{
  return takeLoaded_(
      PICatchAllCall(PI_GUI_ICON).ints({PI_ICON_LOAD_FILE, flag ? 1 : 0}).strings({fileName}).send().result());
}

bool PIIcon::loadBytes_(int format, const unsigned char* data, bool flag)
{
  void* bytes = const_cast<unsigned char*>(data);  // the host only reads them
  return takeLoaded_(PICatchAllCall(PI_GUI_ICON).ints({format, flag ? 1 : 0}).pointers({bytes}).send().result());
}

bool PIIcon::loadGIFByArray(const unsigned char* data, bool flag) { return loadBytes_(PI_ICON_LOAD_GIF, data, flag); }
bool PIIcon::loadBMPByArray(const unsigned char* data, bool flag) { return loadBytes_(PI_ICON_LOAD_BMP, data, flag); }
bool PIIcon::loadPNGByArray(const unsigned char* data, bool flag) { return loadBytes_(PI_ICON_LOAD_PNG, data, flag); }

FX::FXIcon* PIIcon::getFoxIcon()
{
  return PICommon::verifyFoxVersionDirectAccess() ? static_cast<FX::FXIcon*>(hostObject) : nullptr;
}
}
