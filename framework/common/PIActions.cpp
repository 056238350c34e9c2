/*
 * Turns calls on the host's named actions into requests to one service, told apart by the
 * operation in ints[0]. Results come back in the record that was sent, so each slot is filled
 * beforehand with the value to report if nobody answers: 1 for status operations, 0 or empty text
 * for questions. Nothing is cached here; initializeHotKey builds on the other calls and asks the
 * host afresh at each step.
 */
#include "framework/common/PIActions.h"

#include "framework/binding/PIServiceCall.h"

namespace PICommon
{
namespace
{
// The usual shape: ints {operation, result slot preset, more...}; strings {action
// name}; the answer is ints[1].
int askAction(PIActionOperation_t operation, const std::string& actionName, int preset,
              std::initializer_list<int> more = {})
{
  // Extra ints follow the result slot: setHotKey sends {6, 1, keyCode, position}, and the answer
  // replaces the 1.
  PICatchAllCall call(PI_SERVICE_ACTIONS);
  return call.ints({operation, preset}).ints(more).strings({actionName}).send().intAt(1, preset);
}

// The key-code questions: ints {operation, key code}; the answer comes back in
// strings[0], preset empty.
std::string askText(PIActionOperation_t operation, unsigned int keyCode)
{
  // Slot 1 holds the key code here and not a result preset, so this cannot go through askAction.
  PICatchAllCall call(PI_SERVICE_ACTIONS);
  return call.ints({operation, static_cast<int>(keyCode)}).strings({std::string()}).send().stringAt(0);
}

int flag(bool on) { return on ? 1 : 0; }
}

unsigned int parseAccelerator(const std::string& text)
{
  return static_cast<unsigned int>(askAction(PI_ACTION_PARSE_ACCELERATOR, text, 0));
}

std::string unparseAccelerator(unsigned int keyCode) { return askText(PI_ACTION_UNPARSE_ACCELERATOR, keyCode); }

int createAction(const std::string& group, const std::string& actionName, FunctorTwoParams__* callback)
{
  // Needs two strings and a pointer, so it fills the record itself, group before action name. The
  // answer slot is still ints[1].
  PICatchAllCall call(PI_SERVICE_ACTIONS);
  call.ints({PI_ACTION_CREATE, 1}).strings({group, actionName}).pointers({callback}).send();
  return call.intAt(1, 1);
}

int executeAction(const std::string& actionName) { return askAction(PI_ACTION_EXECUTE, actionName, 1); }

bool doesActionExist(const std::string& actionName) { return askAction(PI_ACTION_EXISTS, actionName, 0) != 0; }

unsigned int getHotKey(const std::string& actionName, int position)
{
  return static_cast<unsigned int>(askAction(PI_ACTION_GET_HOT_KEY, actionName, 0, {position}));
}

int setHotKey(const std::string& actionName, unsigned int keyCode, int position)
{
  return askAction(PI_ACTION_SET_HOT_KEY, actionName, 1, {static_cast<int>(keyCode), position});
}

std::string getActionForHotKey(unsigned int keyCode) { return askText(PI_ACTION_FOR_HOT_KEY, keyCode); }

int initializeHotKey(const std::string& actionName, unsigned int keyCode)
{
  // Must come first: getHotKey answers 0 both for a free position and when nobody answers. With no
  // host this test already returns 1.
  if (!doesActionExist(actionName))
    return 1;
  if (getHotKey(actionName, 0) != 0)
    return 2;
  // Any owner counts, the same action at another position included.
  if (!getActionForHotKey(keyCode).empty())
    return 3;
  return setHotKey(actionName, keyCode, 0);
}

bool isActionEnabled(const std::string& actionName) { return askAction(PI_ACTION_IS_ENABLED, actionName, 0) != 0; }
bool isActionChecked(const std::string& actionName) { return askAction(PI_ACTION_IS_CHECKED, actionName, 0) != 0; }
bool isActionShown(const std::string& actionName) { return askAction(PI_ACTION_IS_SHOWN, actionName, 0) != 0; }

int setActionEnabled(const std::string& actionName, bool enabled)
{
  return askAction(PI_ACTION_SET_ENABLED, actionName, 1, {flag(enabled)});
}

int setActionChecked(const std::string& actionName, bool checked)
{
  return askAction(PI_ACTION_SET_CHECKED, actionName, 1, {flag(checked)});
}

int setActionVisible(const std::string& actionName, bool visible)
{
  return askAction(PI_ACTION_SET_VISIBLE, actionName, 1, {flag(visible)});
}

void getActionNames(std::vector<std::string>& names)
{
  // The host writes into the caller's vector through its address; with no answer the list stays as
  // it was.
  PICatchAllCall(PI_SERVICE_ACTIONS).ints({PI_ACTION_NAMES}).pointers({&names}).send();
}
}
