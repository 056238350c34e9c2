/*
 * Keeps named actions in one table and hot keys in another, linked only by action name. A key
 * press runs from pressKey through actionForKey to execute, which calls the stored functor.
 * setHotKey and loadHotKeys both keep a key code in at most one binding, which lets actionForKey
 * stop at its first match. Because the link is a name, forgetPlugin can drop actions while their
 * keys stay, and a file can bind keys for actions created later. Changes advance revision_, so a
 * reader can notice them by comparing numbers.
 */
#include "standin/host/common_view/Actions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <set>

#include "framework/gui/PIFunctor.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/TextFiles.h"

namespace korvStandin
{
const char* const Actions::kFileHeader = "korvid-standin hot keys 1";

namespace
{
bool parsePosition(const std::string& text, int& position)
{
  // Nine digits at most keep the value within a 32-bit int, so atoi cannot overflow. The digit
  // check also rules out signs and spaces.
  if (text.empty() || text.size() > 9)
    return false;
  for (char c : text)
  {
    if (c < '0' || c > '9')
      return false;
  }
  position = std::atoi(text.c_str());
  return true;
}
}

// A host action's callback: counts the runs.
class Actions::HostAction : public FunctorTwoParams__
{
public:
  // Both ways of invoking the functor share one counter; execute uses Call.
  int operator()(PIObject*, void*) override { return ++runs; }
  int Call(PIObject*, void*) override { return ++runs; }
  int runs = 0;
};

// Constructor and destructor are defined here because the unique_ptr members need the complete
// HostAction, which the header only declares.
Actions::Actions() = default;
Actions::~Actions() = default;

int Actions::createHostAction(const std::string& group, const std::string& name)
{
  auto action = std::make_unique<HostAction>();
  // actions_ gets the bare pointer and hostActions_ the ownership; moving the unique_ptr leaves
  // the object where it is. On refusal the new functor is freed on return and no table refers to
  // it.
  if (create(group, name, action.get(), nullptr) != 0)
    return 1;
  hostActions_[name] = std::move(action);
  return 0;
}

int Actions::hostActionRuns(const std::string& name) const
{
  auto it = hostActions_.find(name);
  return it == hostActions_.end() ? 0 : it->second->runs;
}

int Actions::create(const std::string& group, const std::string& name, FunctorTwoParams__* callback, void* plugin)
{
  // An empty name is refused because actionForKey answers an empty string for "no action".
  if (name.empty() || exists(name))
    return 1;
  Action action;
  action.group = group;
  action.callback = callback;
  action.plugin = plugin;
  actions_[name] = action;
  ++revision_;
  return 0;
}

const Actions::Action* Actions::find(const std::string& name) const
{
  auto it = actions_.find(name);
  // The pointer stays valid while other actions come and go, until this action itself is erased.
  return it == actions_.end() ? nullptr : &it->second;
}

std::vector<std::string> Actions::names() const
{
  std::vector<std::string> out;
  for (const auto& a : actions_)
    out.push_back(a.first);
  return out;
}

int Actions::execute(const std::string& name)
{
  auto it = actions_.find(name);
  // Only the enabled flag blocks a run; a hidden or checked action still executes.
  if (it == actions_.end() || !it->second.enabled || it->second.callback == nullptr)
    return 1;
  // The callback may create or change actions; hold nothing of the map across it.
  FunctorTwoParams__* callback = it->second.callback;
  callback->Call(nullptr, nullptr);
  return 0;
}

int Actions::pressKey(unsigned int key)
{
  const std::string action = actionForKey(key);
  return action.empty() ? 1 : execute(action);
}

namespace
{
// The flag is passed as a pointer to member, such as &Action::checked, so the three setters share
// one lookup.
template <class Flag>
int setFlag(std::map<std::string, Actions::Action>& actions, const std::string& name, Flag flag, bool on)
{
  auto it = actions.find(name);
  if (it == actions.end())
    return 1;
  it->second.*flag = on;
  return 0;
}
}

int Actions::setEnabled(const std::string& name, bool on)
{
  // Advanced before the lookup, so an unknown name counts too: an equal number proves that nothing
  // changed, but a different one does not prove a change.
  ++revision_;
  return setFlag(actions_, name, &Action::enabled, on);
}
int Actions::setChecked(const std::string& name, bool on)
{
  ++revision_;
  return setFlag(actions_, name, &Action::checked, on);
}
int Actions::setShown(const std::string& name, bool on)
{
  ++revision_;
  return setFlag(actions_, name, &Action::shown, on);
}

unsigned int Actions::hotKey(const std::string& action, int position) const
{
  auto a = hotKeys_.find(action);
  if (a == hotKeys_.end())
    return 0;
  auto p = a->second.find(position);
  return p == a->second.end() ? 0 : p->second;
}

std::string Actions::actionForKey(unsigned int key) const
{
  // 0 is what parseAcceleratorText gives for unreadable text, and it is never stored as a binding.
  if (key == 0)
    return std::string();
  for (const auto& a : hotKeys_)
  {
    for (const auto& p : a.second)
    {
      if (p.second == key)
        return a.first;
    }
  }
  return std::string();
}

void Actions::unbindKey(unsigned int key)
{
  ++revision_;
  for (auto a = hotKeys_.begin(); a != hotKeys_.end();)
  {
    // erase returns the following element, which keeps the walk valid. Actions left without keys
    // are dropped below, so hotKeys_ holds no empty inner maps.
    for (auto p = a->second.begin(); p != a->second.end();)
      p = p->second == key ? a->second.erase(p) : std::next(p);
    a = a->second.empty() ? hotKeys_.erase(a) : std::next(a);
  }
}

int Actions::setHotKey(const std::string& action, unsigned int key, int position)
{
  if (!exists(action) || position < 0)
    return 1;
  ++revision_;
  if (key == 0)
  {
    auto a = hotKeys_.find(action);
    if (a != hotKeys_.end())
    {
      a->second.erase(position);
      if (a->second.empty())
        hotKeys_.erase(a);
    }
    return 0;
  }
  // Taking the key away everywhere first keeps it unique. If "Open" holds "x" at position 0 and
  // "Close" is given "x" at position 1, "Open" loses it, and any key "Close" had at position 1 is
  // replaced.
  unbindKey(key);
  hotKeys_[action][position] = key;
  return 0;
}

std::vector<Actions::Binding> Actions::bindings() const
{
  std::vector<Binding> out;
  for (const auto& a : hotKeys_)
  {
    for (const auto& p : a.second)
      out.push_back(Binding{a.first, p.first, p.second});
  }
  return out;
}

std::string Actions::menuKeyShown(const std::string& keyText, const std::vector<FunctorTwoParams__*>& callbacks,
                                  std::string* runsInstead) const
{
  // Cleared first so that the early return and the match below both leave it empty.
  if (runsInstead != nullptr)
    runsInstead->clear();
  if (keyText.empty())
    return std::string();
  const std::string action = actionForKey(parseAcceleratorText(keyText));
  // Unreadable text gives key 0, then an empty action name, then null here, since no action can
  // have an empty name. Otherwise the comparison is by callback, not by action name.
  const Action* runs = find(action);
  if (runs != nullptr && runs->callback != nullptr &&
      std::find(callbacks.begin(), callbacks.end(), runs->callback) != callbacks.end())
    return keyText;
  if (runsInstead != nullptr)
    *runsInstead = action;
  return std::string();
}

bool Actions::saveHotKeys(const std::string& path, std::string& error) const
{
  std::string text = std::string(kFileHeader) + "\n";
  // Reads the key table alone, so bindings of actions that do not exist at the moment are saved
  // too.
  for (const Binding& b : bindings())
  {
    const std::string accelerator = unparseAcceleratorCode(b.key);
    if (accelerator.empty())
      continue;  // a code with no text cannot be read back
    text += joinFields({b.action, std::to_string(b.position), accelerator}) + "\n";
  }
  return writeTextFile(path, text, error);
}

bool Actions::loadHotKeys(const std::string& path, std::string& error)
{
  std::string text;
  if (!readTextFile(path, text, error))
    return false;
  const std::vector<std::string> lines = splitLines(text);
  if (lines.empty() || lines[0] != kFileHeader)
  {
    error = "\"" + path + "\" is not a hot-key file (first line must be \"" + kFileHeader + "\")";
    return false;
  }
  // Filled aside and swapped in only after the last line passes, so an error at any line leaves
  // the current bindings untouched.
  std::map<std::string, std::map<int, unsigned int>> loaded;
  std::set<unsigned int> keys;
  for (std::size_t i = 1; i < lines.size(); ++i)
  {
    if (lines[i].empty())
      continue;
    const std::string where = "\"" + path + "\" line " + std::to_string(i + 1) + ": ";
    std::vector<std::string> fields;
    int position = 0;
    if (!splitFields(lines[i], fields) || fields.size() != 3 || fields[0].empty() ||
        !parsePosition(fields[1], position))
    {
      error = where + "expected action, position (0 to 999999999) and accelerator separated by tabs";
      return false;
    }
    const unsigned int key = parseAcceleratorText(fields[2]);
    if (key == 0)
    {
      error = where + "\"" + fields[2] + "\" is not an accelerator";
      return false;
    }
    // A duplicate is an error instead of the later line winning, which keeps each key in one
    // binding without calling unbindKey.
    if (!keys.insert(key).second)
    {
      error = where + "key \"" + fields[2] + "\" is bound twice";
      return false;
    }
    // emplace never overwrites, so a repeated position is detected. Positions are compared as
    // numbers: "0" and "00" collide.
    if (!loaded[fields[0]].emplace(position, key).second)
    {
      error = where + "position " + fields[1] + " of \"" + fields[0] + "\" is bound twice";
      return false;
    }
  }
  hotKeys_.swap(loaded);
  ++revision_;
  return true;
}

void Actions::forgetPlugin(void* plugin)
{
  ++revision_;
  // Host actions are stored with a null plug-in, so a null argument would match them; the
  // hostActions_ check keeps them and their counters in step.
  for (auto it = actions_.begin(); it != actions_.end();)
    it = it->second.plugin == plugin && hostActions_.count(it->first) == 0 ? actions_.erase(it) : std::next(it);
}
}
