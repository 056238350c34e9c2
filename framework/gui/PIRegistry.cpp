/*
 * Reads and writes registry texts and switches the mouse grab, with one host request per call. No
 * value is cached here, so a repeated read asks the host again.
 */
#include "framework/gui/PIRegistry.h"

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIGuiServices.h"

namespace PIGUI
{
PIRegistry::PIRegistry()
{
  // An instance has no host widget, so the owns flag is cleared and destruction has nothing to
  // release.
  hostObject = nullptr;
  ownsHostObject = false;
}

PIRegistry::~PIRegistry() = default;

std::string PIRegistry::getValue(const std::string& key)
{
  // One text field carries the key out and the value back; the record holds a copy, so the
  // caller's key is untouched.
  PI_DATA_POINTER_AND_STRING record;
  record.text = key;
  // The host answers non-null once it has written the value over the key.
  if (handle(PI_GUI_REGISTRY_GET, &record) == nullptr)
    return std::string();
  return record.text;
}

void PIRegistry::setValue(const std::string& key, const std::string& value)
{
  PI_DATA_POINTER_STRING_AND_STRING record;
  record.text = key;
  record.secondText = value;
  handle(PI_GUI_REGISTRY_SET, &record);
}

void grabMouse() { PICatchAllCall(PI_GUI_MOUSE).ints({PI_MOUSE_GRAB}).send(); }

void ungrabMouse() { PICatchAllCall(PI_GUI_MOUSE).ints({PI_MOUSE_UNGRAB}).send(); }
}
