#ifndef KORV_STANDIN_HOST_COMMON_VIEW_ACTIONS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_ACTIONS_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FunctorTwoParams__;

namespace korvStandin
{
// The host's named actions and their hot keys.
//
// An action has a group, the callback the plug-in handed over (kept, never owned),
// the plug-in it came from, and enabled, checked and shown flags. Hot keys are bound
// by action name and position (0 first); a key code belongs to at most one binding.
// Bindings may name actions that do not exist yet: a hot-key file loaded at start
// binds keys before the plug-ins create their actions.
//
// Hot-key file, the host's own:
//   korvid-standin hot keys 1
//   <action> TAB <position> TAB <accelerator text>     one line per binding
class Actions
{
public:
  static const char* const kFileHeader;

  Actions();
  ~Actions();
  Actions(const Actions&) = delete;
  Actions& operator=(const Actions&) = delete;

  struct Action
  {
    std::string group;
    FunctorTwoParams__* callback = nullptr;
    void* plugin = nullptr;
    bool enabled = true;
    bool checked = false;
    bool shown = true;
  };

  struct Binding
  {
    std::string action;
    int position = 0;
    unsigned int key = 0;
  };

  // 0 created; 1 refused (empty or taken name).
  int create(const std::string& group, const std::string& name, FunctorTwoParams__* callback, void* plugin);
  bool exists(const std::string& name) const { return actions_.count(name) != 0; }
  const Action* find(const std::string& name) const;
  // In name order.
  std::vector<std::string> names() const;

  // Runs the action's callback as the host does when the action fires: Call(null,
  // null), its answer ignored. 0 when it ran; 1 for an unknown or disabled action or
  // one without a callback.
  int execute(const std::string& name);
  // A key press: runs the action bound to the key. 1 when no action ran.
  int pressKey(unsigned int key);

  // 0 done; 1 for an unknown action.
  int setEnabled(const std::string& name, bool on);
  int setChecked(const std::string& name, bool on);
  int setShown(const std::string& name, bool on);

  // The key at a position; 0 when none.
  unsigned int hotKey(const std::string& action, int position) const;
  // The action bound to a key; empty when none.
  std::string actionForKey(unsigned int key) const;
  // Binds `key` at `position` of an existing action, taking the key from any other
  // binding; key 0 clears the position. 0 done; 1 for an unknown action or a
  // negative position.
  int setHotKey(const std::string& action, unsigned int key, int position);
  // Every binding, by action name then position.
  std::vector<Binding> bindings() const;
  // What a menu entry shows of the hot key its text names after its first tab
  // ("DIS...\t["): the key, where pressing it runs the action the entry opens (an
  // action whose callback is one of the entry's `callbacks`); else "" (the key runs
  // another action, or none). `runsInstead`, when given, is set to the action the key
  // runs then ("" for none).
  std::string menuKeyShown(const std::string& keyText, const std::vector<FunctorTwoParams__*>& callbacks,
                           std::string* runsInstead = nullptr) const;

  bool saveHotKeys(const std::string& path, std::string& error) const;
  // Replaces every binding with the file's; a file that cannot be read or is
  // malformed changes nothing.
  bool loadHotKeys(const std::string& path, std::string& error);

  // Forgets the actions of a plug-in that is going away (their callbacks die with
  // it); their key bindings stay for the next time.
  void forgetPlugin(void* plugin);

  // An action of the host itself (no plug-in's), which only counts its runs (the
  // program has "Load Overlay Messages"). 0 created; 1 refused, as create.
  int createHostAction(const std::string& group, const std::string& name);
  // How often a host action ran; 0 for any other name.
  int hostActionRuns(const std::string& name) const;

  // Counts the changes of the actions and their hot keys: the same number, nothing changed.
  std::uint64_t revision() const { return revision_; }

private:
  class HostAction;

  void unbindKey(unsigned int key);

  std::uint64_t revision_ = 0;

  std::map<std::string, std::unique_ptr<HostAction>> hostActions_;

  std::map<std::string, Action> actions_;
  std::map<std::string, std::map<int, unsigned int>> hotKeys_;  // action -> position -> key
};
}

#endif
