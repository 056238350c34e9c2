#ifndef KORV_FRAMEWORK_COMMON_PIACTIONS_H
#define KORV_FRAMEWORK_COMMON_PIACTIONS_H

// The host's named actions: its own commands and those plug-ins add, each with a
// group, a callback, hot keys by position (0 is the first) and enabled, checked and
// shown flags. Key codes are the host's: only the host converts accelerator text
// ("Ctrl-x", "Shift-F3", "[") to a code and back; 0 means no key.

#include <string>
#include <vector>

class FunctorTwoParams__;

enum PIActionService_t
{
  PI_SERVICE_ACTIONS = 319
};

enum PIActionOperation_t
{
  PI_ACTION_PARSE_ACCELERATOR = 0,
  PI_ACTION_UNPARSE_ACCELERATOR = 1,
  PI_ACTION_CREATE = 2,
  PI_ACTION_EXECUTE = 3,
  PI_ACTION_EXISTS = 4,
  PI_ACTION_GET_HOT_KEY = 5,
  PI_ACTION_SET_HOT_KEY = 6,
  PI_ACTION_FOR_HOT_KEY = 7,
  PI_ACTION_IS_ENABLED = 8,
  PI_ACTION_IS_CHECKED = 9,
  PI_ACTION_IS_SHOWN = 10,
  PI_ACTION_LOAD_HOT_KEY_FILE = 11,
  PI_ACTION_SAVE_HOT_KEY_FILE = 12,
  PI_ACTION_SET_ENABLED = 13,
  PI_ACTION_SET_CHECKED = 14,
  PI_ACTION_SET_VISIBLE = 15,
  PI_ACTION_NAMES = 16
};

namespace PICommon
{
// 0 when the host cannot read the text (or no host answered).
unsigned int parseAccelerator(const std::string& text);
// Empty when the host knows no text for the code.
std::string unparseAccelerator(unsigned int keyCode);

// Status operations answer 0 on success, non-zero otherwise (1 without a host).
// The callback stays the plug-in's (it belongs to g_FunctorList), also when the host
// refuses the action.
int createAction(const std::string& group, const std::string& actionName, FunctorTwoParams__* callback);
int executeAction(const std::string& actionName);
bool doesActionExist(const std::string& actionName);
// The key at `position`; 0 when there is none.
unsigned int getHotKey(const std::string& actionName, int position);
int setHotKey(const std::string& actionName, unsigned int keyCode, int position);
// Name of the action that owns the key; empty when none does.
std::string getActionForHotKey(unsigned int keyCode);
// Gives the action `keyCode` as its first hot key only when neither its first
// position nor the key is taken: 0 done, 1 no such action (or the host refused),
// 2 the action already has a first key, 3 the key belongs to an action.
int initializeHotKey(const std::string& actionName, unsigned int keyCode);

bool isActionEnabled(const std::string& actionName);
bool isActionChecked(const std::string& actionName);
bool isActionShown(const std::string& actionName);
int setActionEnabled(const std::string& actionName, bool enabled);
int setActionChecked(const std::string& actionName, bool checked);
int setActionVisible(const std::string& actionName, bool visible);
// The host adds the names to `names`; the list is not cleared first.
void getActionNames(std::vector<std::string>& names);
}

#endif
