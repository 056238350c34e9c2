#ifndef KORV_STANDIN_HOST_COMMON_VIEW_FILEDIALOGS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_FILEDIALOGS_H

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standin/host/common_view/Preferences.h"

namespace korvStandin
{
// The host's file and directory dialogs, answered without a person: tests script the
// answers one by one (a path, or cancelled); once the script is used up the program's
// standing answer applies, and without one every dialog is cancelled.
//
// Each dialog remembers where its choice was made under its key and group in the
// preferences (the directory of a chosen file, or the chosen directory itself) and
// offers that location the next time a dialog with the same key and group opens,
// unless the caller names a starting path of its own.
class FileDialogs
{
public:
  enum class Kind
  {
    Load,
    Save,
    Directory
  };

  struct Request
  {
    Kind kind = Kind::Load;
    // startPath: where the dialog opens, a folder or a file (a save offering a name:
    // its folder, with the name given).
    std::string caption, key, filter, group, startPath;
    // For a save: a file of the name chosen is replaced only after the person said so
    // (the program's dialog asks "NAME exists. Replace it?"; No goes back to it).
    bool flag = false;
    void* parent = nullptr;  // the parent window's host handle, or null
    std::string offered;     // where the dialog opened
    std::string answer;      // empty: cancelled
  };

  explicit FileDialogs(Preferences& preferences) : preferences_(preferences) {}

  void scriptAnswer(const std::string& path) { script_.push_back(path); }
  void scriptCancel() { script_.push_back(std::nullopt); }
  std::size_t scriptedLeft() const { return script_.size(); }
  // The answer once the script is used up; nullopt cancels.
  void setStandingAnswer(std::optional<std::string> answer) { standing_ = std::move(answer); }
  // Without a script and a standing answer, `person` is asked (the program shows a
  // real dialog); it answers the path chosen, or nullopt when cancelled. Null: every
  // such dialog is cancelled.
  typedef std::function<std::optional<std::string>(const Request& request)> Person;
  void setPerson(Person person) { person_ = std::move(person); }

  // Shows a dialog: fills in where it opened and what it answered, remembers the
  // location, and returns the answer (empty when cancelled).
  std::string show(Request request);
  const std::vector<Request>& requests() const { return requests_; }

  void setStoredDirectory(const std::string& key, const std::string& group, const std::string& directory);
  std::string storedDirectory(const std::string& key, const std::string& group) const;

private:
  Preferences& preferences_;
  std::deque<std::optional<std::string>> script_;
  std::optional<std::string> standing_;
  Person person_;
  std::vector<Request> requests_;
};
}

#endif
