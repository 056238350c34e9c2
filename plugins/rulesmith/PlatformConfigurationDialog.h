#ifndef KORV_PLUGINS_RULESMITH_PLATFORMCONFIGURATIONDIALOG_H
#define KORV_PLUGINS_RULESMITH_PLATFORMCONFIGURATIONDIALOG_H

// The plug-in's window, "Platform Configuration": one page per tab of the tab
// configuration file, then the search page and the hook configuration page;
// below them the kill icon and the Apply, Reset and Help buttons, which act on
// the page shown.
//
// The tab configuration file, read once by buildDisplay, is line based:
//
//   TAB_NAME title type [preference entity-types]   opens a tab (keyword in any case)
//   KEYWORD arguments...                            an option of the current tab
//
// Tokens are separated by white space; '...', "..." and """...""" keep blanks
// (a \" does not close "..."); outside quotes "#" or "//" starts a comment. A bad
// line costs only that line: it is reported on the host's debug output and on
// standard error as "<file>:<line>: <message>" ("<built-in>" for the built-in
// configuration) and the reading goes on; the window lists the problems of its
// last reading above its buttons.

#include <istream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/binding/PIApplication.h"
#include "framework/gui/PIDialogBox.h"
#include "plugins/rulesmith/TabData.h"

namespace PIGUI
{
class PILabel;
class PITabWidget;
class PITextField;
}

namespace PUCategoryFilter
{
class Manager;
}

namespace PlatformConfigPlugin
{
class HookManager;
class PrefRuleManager;

// The tokens of one line of the tab configuration file, after the comment rule
// and before quote removal; empty for a line without tokens.
std::vector<std::string> splitTabFileLine(const std::string& line);

// The hook configuration page: its widgets talk to the dialog.
class HookConfigTab : public BasicTabData
{
public:
  ~HookConfigTab() override;
  void notifyNewFile() override {}
  void showHelp() override;
};

class PlatformConfigurationDialog : public PIGUI::PIDialogBox
{
public:
  // Builds the window without pages, with the category-filter manager that the
  // tabs share, filled from the scenario at once. The hook manager, the rule
  // manager and the kill icon text are the plug-in's and outlive the dialog; the
  // kill icon is changed in place when the user picks a file.
  PlatformConfigurationDialog(HookManager& hookManager, PrefRuleManager& prefRuleManager, std::string& killIcon);
  ~PlatformConfigurationDialog() override;

  // Builds the pages from the named file, or from the built-in configuration for
  // an empty name. 1 when the named file cannot be opened (the two fixed pages
  // are added all the same; openRefusal() says why), else 0.
  int buildDisplay(const std::string& fileName);
  // Why the named file of the last buildDisplay could not be opened ("no such file",
  // "it is a named pipe, not a file", ...); "" when it was.
  const std::string& openRefusal() const { return openRefusal_; }
  // Builds the pages from a configuration text; `source` names it in messages.
  int buildDisplay(std::istream& in, const std::string& source) { return parseStream_(in, source); }
  // Event 2 (a new scenario file): the category data and every page are refreshed.
  void listenToEvents(PIApplicationEvents_t event, void* data);
  // The category data and every page read again from the scenario, as for event 2.
  void refreshFromScenario();
  // For each page name, the rules Apply on its pages would leave in the host now.
  std::map<std::string, std::set<std::string>> rulesOfPages() const;
  // The messages of the last reading, one line each ("<file>:<line>: <message>").
  const std::vector<std::string>& problems() const { return problems_; }

  // Handlers; each answers 1.
  int applyTab_(PIObject* sender, void* data);
  int resetTab_(PIObject* sender, void* data);
  int helpTab_(PIObject* sender, void* data);
  int selectKillIcon_(PIObject* sender, void* data);
  int killHelp_(PIObject* sender, void* data);
  int toggleHookTrack(PIObject* sender, void* data);
  int setPrimaryColor(PIObject* sender, void* data);
  int setSecondaryColor(PIObject* sender, void* data);

  PIGUI::PITabWidget* tabWidget() const { return tabWidget_; }
  const std::map<int, std::shared_ptr<BasicTabData>>& tabs() const { return tabs_; }
  PUCategoryFilter::Manager& categoryFilterManager() const { return *categoryFilterManager_; }

private:
  // What the reader keeps from one line to the next.
  struct ReaderState
  {
    std::string source;  // the file name in messages
    int lineNumber = 0;
    std::string tabType;
    PIGUI::PIHorizontalFrame* row = nullptr;
    PIGUI::PIVerticalFrame* tabFrame = nullptr;
    PIGUI::PIVerticalFrame* page = nullptr;
    std::shared_ptr<TabData> tab;
  };

  int parseStream_(std::istream& in, const std::string& source);
  void parseLine_(const std::string& line, ReaderState& state);
  void closeTab_(ReaderState& state);
  void report_(const ReaderState& state, const std::string& message);
  // One message line: to the host's debug output, standard error and the window's list.
  void tell_(const std::string& line);
  // The window's list of problems: hidden when the last reading had none.
  void showProblems_(const std::string& source);
  void addHookConfigPage_();
  std::shared_ptr<BasicTabData> currentTab_() const;

  HookManager& hookManager_;
  PrefRuleManager& prefRuleManager_;
  std::string& killIcon_;
  PIGUI::PITextField* killIconField_ = nullptr;
  PIGUI::PILabel* problemsLabel_ = nullptr;
  std::vector<std::string> problems_;
  std::string openRefusal_;
  PIGUI::PITabWidget* tabWidget_ = nullptr;
  std::map<int, std::shared_ptr<BasicTabData>> tabs_;
  std::unique_ptr<PUCategoryFilter::Manager> categoryFilterManager_;
};
}

#endif
