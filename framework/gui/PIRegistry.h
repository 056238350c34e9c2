#ifndef KORV_FRAMEWORK_GUI_PIREGISTRY_H
#define KORV_FRAMEWORK_GUI_PIREGISTRY_H

// The host registry: text values under text keys, kept by the host between runs.
// Keys and values pass unchanged. And the mouse grab: a plug-in mode that works with
// the mouse in the view grabs it when it begins and releases it when it ends.

#include <string>

#include "framework/binding/PIObject.h"

namespace PIGUI
{
// Used through its two static operations; an instance stands for no host object.
class PIRegistry : public PIObject
{
public:
  PIRegistry();
  ~PIRegistry() override;

  // Service 102. "" when no value is stored, and when no host answered.
  static std::string getValue(const std::string& key);
  // Service 101.
  static void setValue(const std::string& key, const std::string& value);
};

// Service 155, sub-operations 0 and 1; one request per call, not counted here.
void grabMouse();
void ungrabMouse();
}

#endif
