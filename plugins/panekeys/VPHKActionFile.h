#ifndef KORV_PLUGINS_PANEKEYS_VPHKACTIONFILE_H
#define KORV_PLUGINS_PANEKEYS_VPHKACTIONFILE_H

// The viewport action file: plain text (conventionally .vfm), one statement a
// line, keywords in any case, "#" or "//" starting a comment.
//
//   action <id> <hotkey>                         defines action id 1..10 and binds
//                                                the host key of the accelerator text
//   viewport <id> <viewport> off                 hides the viewport
//   viewport <id> <viewport> on|change [<view> [frame <n> | time <t>]]
//                                                switches the viewport's view (at once,
//                                                over n frames or over t seconds); "on"
//                                                also shows it and makes it the one to
//                                                become current
//
// A name with blanks is written between double quotes and reaches the host with
// its quotes. A bad line is reported on the warning stream as
// "WARNING [L<line>]: <text>" and dropped; reading goes on. Control bytes of a
// token quoted in a warning are written \xNN, so that a file of another kind
// cannot garble the terminal.

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace UTILS
{
class RegexObject;
}

// One step of an action.
struct IndividualAction
{
  enum State
  {
    STATE_OFF = 0,    // hide the viewport
    STATE_ON = 1,     // switch its view, show it, make it the candidate current viewport
    STATE_CHANGE = 2  // only switch its view
  };
  enum Transition
  {
    TRANSITION_NOW = 0,     // switch at once
    TRANSITION_FRAMES = 1,  // move over `value` frames
    TRANSITION_TIME = 2     // move over `value` seconds
  };

  int state = STATE_OFF;
  std::string viewportName;
  std::string viewName;  // empty when the line named none
  int transition = TRANSITION_NOW;
  double value = 0.0;  // frames or seconds; 0 when the line gave none
};

namespace VPHotKey
{
constexpr int ACTION_COUNT = 10;

// One action id: its hot-key text (empty while the id is not defined) and its
// steps in file order.
struct ActionSlot
{
  std::string hotKey;
  std::vector<IndividualAction> steps;
};

// Slot i holds action id i + 1.
typedef std::array<ActionSlot, ACTION_COUNT> ActionSlots;

// "Viewport Action <id>".
std::string actionName(int id);

// The tokens of one line, in order: runs of double quotes enclosing text without
// quotes (kept with their quotes), else runs of non-blank characters.
void splitTokens(const UTILS::RegexObject& tokenPattern, const std::string& line,
                 std::vector<std::string>& tokens);

// What one reading met: the lines read (blank and comment lines included) and
// those dropped with a warning.
struct ReadCounts
{
  std::size_t lines = 0;
  std::size_t dropped = 0;
};

// Reads every line of the stream into the slots (which the caller has emptied),
// binding the host hot key of every action line accepted; warnings go to
// `warnings`, each flushed.
ReadCounts readActionFile(std::istream& in, ActionSlots& slots, std::ostream& warnings);
}

#endif
