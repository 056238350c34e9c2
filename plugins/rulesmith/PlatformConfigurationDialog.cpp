/*
 * Reads a tab configuration line by line into a window of pages and routes the window's buttons to
 * the page in front. A tab line opens a page and the following lines are handed to that page's tab
 * object until the next tab line or the end of input; a search page and a hook settings page are
 * then added after them. Tab objects are filed under their page's index in the tab widget, which
 * ties a click on Apply, Reset or Help to the right object. Problems in the input are collected,
 * logged and listed in the window without stopping the reading.
 */
#include "plugins/rulesmith/PlatformConfigurationDialog.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/Constants.h"
#include "core/FileRead.h"
#include "core/String.h"
#include "core/Tokenizer.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITabWidget.h"
#include "framework/gui/PITextField.h"
#include "pluginutils/Manager.h"
#include "plugins/rulesmith/DisplayFieldsTab.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PlatformNameTab.h"
#include "plugins/rulesmith/PrefRuleFile.h"
#include "plugins/rulesmith/PrefRuleValueTab.h"
#include "plugins/rulesmith/SearchTab.h"

namespace PlatformConfigPlugin
{
namespace
{
constexpr int kNewFileEvent = 2;
constexpr int kEntityRemovedEvent = 4;  // its data: the id, as an unsigned 64-bit value
constexpr int kFrameOptions = 0x401;
const char* const kBuiltIn = "<built-in>";
// The window lists this many problems of a reading, each cut to this many characters.
constexpr std::size_t kProblemsShown = 8;
constexpr std::size_t kProblemWidth = 100;

// A line or word of the file as a message quotes it: control bytes and bytes that
// are not UTF-8 as \xNN, long lines cut, so that a binary file cannot cut or garble
// the debug output or the terminal.
std::string printable(const std::string& text) { return korvCore::quotedForMessage(text); }

bool isQuote(char c) { return c == '\'' || c == '"'; }
}

// Cuts a line into tokens at blanks, keeping a quoted text whole and its quotes in place, because
// the comment search below needs to see which tokens were quoted. An empty or blank line gives no
// tokens.
std::vector<std::string> splitTabFileLine(const std::string& line)
{
  const std::string& blanks = korvCore::STR_WHITE_SPACE_CHARS;
  std::vector<std::string> tokens;
  std::size_t pos = line.find_first_not_of(blanks);
  while (pos != std::string::npos)
  {
    const std::string closing = korvCore::getTerminateForStringPos(line, pos);
    std::size_t end = korvCore::getFirstCharPosAfterString(line, pos + 1, closing);
    // A token whose end is not found, such as a quote never closed, runs to the end of the line.
    if (end == std::string::npos)
      end = line.size();
    tokens.push_back(line.substr(pos, end - pos));
    pos = end < line.size() ? line.find_first_not_of(blanks, end) : std::string::npos;
  }
  // Comments: the first bare token holding "#" or "//" is cut there, and the
  // tokens after it dropped.
  for (std::size_t k = 0; k < tokens.size(); ++k)
  {
    // A mark inside quotes is text, so a tab title such as "Track #1" survives.
    if (isQuote(tokens[k][0]))
      continue;
    // npos is the largest value of its type, so the minimum is the earlier mark, or the only one
    // there is.
    const std::size_t mark = std::min(tokens[k].find('#'), tokens[k].find("//"));
    if (mark == std::string::npos)
      continue;
    // A mark at the token's start drops the token as well; otherwise the part before it stays.
    // HOOK_TAB//note has its mark at 8 and is cut to HOOK_TAB.
    tokens.resize(mark == 0 ? k : k + 1);
    if (mark > 0)
      tokens[k].resize(mark);
    break;
  }
  return tokens;
}

HookConfigTab::~HookConfigTab() = default;

void HookConfigTab::showHelp()
{
  PICommon::debugMsgBox("Hook Configuration Help",
                        "Configure the hook track options. Can change the primary and secondary hook track color. "
                        "Can also enable or disable the hook track functionality. Disabling will automatically unhook "
                        "all tracks",
                        nullptr);
}

// Builds the frame of the window only; the pages come with buildDisplay(). The category lists are
// filled from the scenario first, as the tabs made later work on the same manager.
PlatformConfigurationDialog::PlatformConfigurationDialog(HookManager& hookManager, PrefRuleManager& prefRuleManager,
                                                         std::string& killIcon)
  : PIGUI::PIDialogBox("Platform Configuration", nullptr, 0, 420, 520, 2, 2, 2, 2, 2, 2),
    hookManager_(hookManager),
    prefRuleManager_(prefRuleManager),
    killIcon_(killIcon),
    categoryFilterManager_(std::make_unique<PUCategoryFilter::Manager>())
{
  categoryFilterManager_->syncListsToScenario(true);

  auto* main = new PIGUI::PIVerticalFrame(this, 0xC03, 0, 0, 0, 0, 0, 0, 0, 0);
  tabWidget_ = new PIGUI::PITabWidget(main, 0xC03, 0, 0, 2, 2, 2, 2);
  problemsLabel_ = new PIGUI::PILabel(main, "", kFrameOptions, 0, 0, 2, 2, 2, 2);
  problemsLabel_->hide();
  auto* killRow = new PIGUI::PIHorizontalFrame(main, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  // As wide as its text in the host's font (a fixed 50 pixels cut the colon).
  new PIGUI::PILabel(killRow, "Kill Icon:", 0, 50, 0, 2, 2, 2, 2);
  killIconField_ = new PIGUI::PITextField(killRow, 30, nullptr, kFrameOptions, 0, 0, 2, 2, 2, 2);
  new PIGUI::PIButton(killRow, "...\tSelect the kill icon file",
                      makeCallbackFunctor(this, &PlatformConfigurationDialog::selectKillIcon_), 0x2100, 30, 0, 2, 2,
                      2, 2);
  new PIGUI::PIButton(killRow, "?\tShow Help for platform kill capability",
                      makeCallbackFunctor(this, &PlatformConfigurationDialog::killHelp_), 0x2100, 20, 0, 2, 2, 2, 2);
  auto* buttonRow = new PIGUI::PIHorizontalFrame(main, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIButton(buttonRow, "Apply\tApply the selected tab's function",
                      makeCallbackFunctor(this, &PlatformConfigurationDialog::applyTab_), 0x2401, 0, 0, 2, 2, 2, 2);
  new PIGUI::PIButton(buttonRow, "Reset\tReset the selected tab's function",
                      makeCallbackFunctor(this, &PlatformConfigurationDialog::resetTab_), 0x2401, 0, 0, 2, 2, 2, 2);
  new PIGUI::PIButton(buttonRow, "Help\tShow help information for the current tab",
                      makeCallbackFunctor(this, &PlatformConfigurationDialog::helpTab_), 0x2401, 0, 0, 2, 2, 2, 2);
  killIconField_->setValue(killIcon_);
  // The field only displays the path; choosing a file with the button beside it is how the user
  // changes it.
  killIconField_->disable();
}

PlatformConfigurationDialog::~PlatformConfigurationDialog()
{
  // The tabs go before the category data they borrow.
  tabs_.clear();
  categoryFilterManager_.reset();
}

// Answers 1 only when the named file cannot be opened, with the reason left in openRefusal_. Lines
// that cannot be parsed still give 0 and show up in the problem list. Messages use the name as it
// was given, not the converted path.
int PlatformConfigurationDialog::buildDisplay(const std::string& fileName)
{
  openRefusal_.clear();
  if (fileName.empty())
  {
    std::istringstream builtIn(DEFAULT_CONFIG);
    return parseStream_(builtIn, kBuiltIn);
  }
  const std::string path = korvCore::toNativeSeparators(fileName);
  // Opened as every file is read: a folder, a pipe or a device is refused at once.
  korvCore::InputFile in(path);
  if (!in.isOpen())
  {
    openRefusal_ = in.reason();
    // The fixed pages are there all the same.
    std::istringstream nothing;
    // Parsing an empty stream clears the old pages and adds the fixed ones, so the window never
    // keeps pages of an earlier file.
    parseStream_(nothing, fileName);
    return 1;
  }
  return parseStream_(in, fileName);
}

// Replaces all pages and problems by those of the stream, so it can be called again on a window
// already filled. The built-in text gives three pages: its hook tab at index 0, the search page at
// 1 and the hook settings at 2.
int PlatformConfigurationDialog::parseStream_(std::istream& in, const std::string& source)
{
  // Every page goes, at most as many removals as pages first reported.
  for (int pages = tabWidget_->numTabs(); pages > 0 && tabWidget_->numTabs() > 0; --pages)
    tabWidget_->removeTab(0);
  tabs_.clear();

  problems_.clear();
  ReaderState state;
  state.source = source;
  // Text in UTF-16 has a NUL byte in every character: no line of it could be read, and
  // one sentence says so instead of one for each line.
  if (korvCore::utf16ByteOrderAtStart(in) != korvCore::Utf16Mark::NONE)
  {
    state.lineNumber = 1;
    report_(state, "it is UTF-16 text; save it as UTF-8");
  }
  else
  {
    std::string line;
    while (korvCore::getStrippedLine(in, line))
    {
      ++state.lineNumber;
      parseLine_(line, state);
    }
  }
  // No further tab line comes to finish the last tab, so it is done here, before the search page
  // changes the page count.
  closeTab_(state);

  auto search = std::make_shared<SearchTab>(tabWidget_, *categoryFilterManager_, hookManager_);
  // The index is taken from the page count after construction, so the search tab must have added
  // its page to the widget in its constructor.
  tabs_[tabWidget_->numTabs() - 1] = search;
  addHookConfigPage_();
  showProblems_(source);
  return 0;
}

// Builds the form "source:line: message", which showProblems_ depends on when it strips the source
// name.
void PlatformConfigurationDialog::report_(const ReaderState& state, const std::string& message)
{
  tell_(state.source + ":" + std::to_string(state.lineNumber) + ": " + message);
}

void PlatformConfigurationDialog::tell_(const std::string& line)
{
  PICommon::debugPrint(line + "\n");
  std::cerr << line << std::endl;
  problems_.push_back(line);
}

void PlatformConfigurationDialog::showProblems_(const std::string& source)
{
  if (problems_.empty())
  {
    problemsLabel_->setValue(std::string());
    problemsLabel_->hide();
    return;
  }
  std::string text = std::to_string(problems_.size()) + (problems_.size() == 1 ? " problem" : " problems") + " in " +
                     source + ":";
  const std::size_t shown = std::min<std::size_t>(problems_.size(), kProblemsShown);
  for (std::size_t i = 0; i < shown; ++i)
  {
    // The file name is in the first line; long lines are cut.
    std::string line = problems_[i].substr(std::min(problems_[i].size(), source.size() + 1));
    if (line.size() > kProblemWidth)
      line = line.substr(0, kProblemWidth) + "...";
    text += "\nline " + line;
  }
  // With 10 problems, 8 are listed and the last line says "... and 2 more".
  if (shown < problems_.size())
    text += "\n... and " + std::to_string(problems_.size() - shown) + " more (see standard error)";
  problemsLabel_->setValue(text);
  problemsLabel_->show();
}

// Finishes the tab being read and files it; does nothing when none is open. It must run before
// another page is added, because the index is taken from the last page and would otherwise belong
// to the next one.
void PlatformConfigurationDialog::closeTab_(ReaderState& state)
{
  if (state.tab == nullptr)
    return;
  state.tab->finishGui(state.page);
  state.tab->setMessagePrefix("");
  // The reporter holds a pointer to this dialog and the prefix names a line, and both are meant
  // only for the time of parsing.
  state.tab->setReporter(nullptr);
  tabs_[tabWidget_->numTabs() - 1] = state.tab;
  state.tab.reset();
}

// A tab line has the keyword, the page title and the type, with two more tokens for a preference
// rule tab. The keyword may be in either case, but the type has to be written exactly. Any other
// line belongs to the tab opened last.
void PlatformConfigurationDialog::parseLine_(const std::string& line, ReaderState& state)
{
  std::vector<std::string> tokens = splitTabFileLine(line);
  if (tokens.empty())
    return;
  korvCore::removeQuotes(tokens);

  if (korvCore::upperCase(tokens[0]) == TAB_NAME)
  {
    if (tokens.size() < 3)
    {
      report_(state, "Failed to parse line : " + printable(line));
    }
    else
    {
      closeTab_(state);
      state.page = tabWidget_->addTab(korvCore::removeQuotes(tokens[1]));
      state.tabFrame = new PIGUI::PIVerticalFrame(state.page, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
      state.tabType = tokens[2];
      const std::string& type = state.tabType;
      if (type == PREF_RULE_TAB_TYPE)
      {
        // The page is already there and stays, but with no tab object: the lines below it are
        // reported as invalid, and its buttons do nothing. An unknown type ends the same way.
        if (tokens.size() < 5)
          report_(state, "Failed to parse line : " + printable(line));
        else
          state.tab = std::make_shared<PrefRuleValueTab>(*categoryFilterManager_, tokens[3], tokens[4], tokens[1],
                                                         prefRuleManager_, state.tabFrame);
      }
      else if (type == PLATFORM_NAME_TAB_TYPE)
      {
        state.tab = std::make_shared<PlatformNameTab>(tokens[1], prefRuleManager_, *categoryFilterManager_);
      }
      else if (type == LEGEND_TAB_TYPE)
      {
        // The display field types share one class and differ in the prefix alone; the label tab
        // further down passes an empty one.
        state.tab = std::make_shared<DisplayFieldsTab>(PrefRuleFile::LABEL_DISPLAY_FIELDS_LEGEND_PREFIX, tokens[1],
                                                       prefRuleManager_);
      }
      else if (type == HOVER_TAB_TYPE)
      {
        state.tab = std::make_shared<DisplayFieldsTab>(PrefRuleFile::LABEL_DISPLAY_FIELDS_HOVER_PREFIX, tokens[1],
                                                       prefRuleManager_);
      }
      else if (type == LABEL_TAB_TYPE)
      {
        state.tab = std::make_shared<DisplayFieldsTab>("", tokens[1], prefRuleManager_);
      }
      else if (type == HOOK_TAB_TYPE)
      {
        state.tab = std::make_shared<DisplayFieldsTab>(PrefRuleFile::LABEL_DISPLAY_FIELDS_HOOK_PREFIX, tokens[1],
                                                       prefRuleManager_);
      }
      else
      {
        report_(state, "Invalid tab type found : " + printable(type));
      }
      // Made after the tab object, so anything a tab's constructor put into the frame comes before
      // this row.
      state.row = new PIGUI::PIHorizontalFrame(state.tabFrame, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
      return;
    }
  }

  // Reached by lines ahead of the first tab line and by those under a tab that could not be made.
  if (state.tab == nullptr)
  {
    report_(state, "Found invalid line : " + printable(line));
    return;
  }
  // Set anew for each line, so that whatever the tab reports while parsing carries the current
  // line number. Its reports go through tell_ and so land in the same list as the dialog's own.
  state.tab->setMessagePrefix(state.source + ":" + std::to_string(state.lineNumber) + ": ");
  state.tab->setReporter([this](const std::string& line) { tell_(line); });
  if (state.tab->parseLine(tokens, state.row, state.tabFrame) != 0)
    report_(state, "Failed to parse line for tab type " + printable(state.tabType) + " : " + printable(line));
}

void PlatformConfigurationDialog::addHookConfigPage_()
{
  PIGUI::PIVerticalFrame* page = tabWidget_->addTab("Configure Hook Tracks");
  auto* column = new PIGUI::PIVerticalFrame(page, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* enable = new PIGUI::PICheckButton(
      column,
      "Enable Hook Tracks\tIf checked then clicking a track will hook it, unchecking unhooks all tracks",
      makeCallbackFunctor(this, &PlatformConfigurationDialog::toggleHookTrack), 0, 0, 0, 2, 2, 2, 2);
  // The check mark and the two colour wells start from the hook manager's present state, so
  // reading another configuration changes neither the hooking nor the colours.
  enable->setCheck(hookManager_.enabled());
  auto* primary = new PIGUI::PIHorizontalFrame(column, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(primary, "Set Primary Hook Color:\tDefine the primary hooked track color", 0, 0, 0, 2, 2, 2, 2);
  new PIGUI::PIColorWell(primary, hookManager_.primaryColor(),
                         makeCallbackFunctor(this, &PlatformConfigurationDialog::setPrimaryColor), 0, 0, 0, 0, 0, 0,
                         0);
  auto* secondary = new PIGUI::PIHorizontalFrame(column, kFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(secondary, "Set Secondary Hook Color:\tDefine the secondary hooked track color", 0, 0, 0, 2, 2,
                     2, 2);
  new PIGUI::PIColorWell(secondary, hookManager_.secondaryColor(),
                         makeCallbackFunctor(this, &PlatformConfigurationDialog::setSecondaryColor), 0, 0, 0, 0, 0,
                         0, 0);
  new PIGUI::PIVerticalFrame(page, 0x802, 0, 0, 2, 2, 2, 2, 2, 2);
  tabs_[tabWidget_->numTabs() - 1] = std::make_shared<HookConfigTab>();
}

// Gives null for a page without an entry, such as one whose tab type was not recognised; callers
// test for it.
std::shared_ptr<BasicTabData> PlatformConfigurationDialog::currentTab_() const
{
  const auto it = tabs_.find(tabWidget_->current());
  return it == tabs_.end() ? nullptr : it->second;
}

// The cast gives null both for a page without a tab object and for one that is not a TabData, and
// the click then has no effect. Reset works the same way, while Help needs only a tab object.
int PlatformConfigurationDialog::applyTab_(PIObject*, void*)
{
  if (auto tab = std::dynamic_pointer_cast<TabData>(currentTab_()))
    tab->apply();
  return 1;
}

int PlatformConfigurationDialog::resetTab_(PIObject*, void*)
{
  if (auto tab = std::dynamic_pointer_cast<TabData>(currentTab_()))
    tab->reset();
  return 1;
}

int PlatformConfigurationDialog::helpTab_(PIObject*, void*)
{
  if (auto tab = currentTab_())
    tab->showHelp();
  return 1;
}

int PlatformConfigurationDialog::selectKillIcon_(PIObject*, void*)
{
  const std::string chosen = PICommon::showFileLoadDialog("Kill Icon", "PlatformConfigurationDialog/KillIcon",
                                                          "All Files (*)", "SETTINGS", false, nullptr, "");
  // An empty answer means no file was chosen, and the present icon is kept.
  if (chosen.empty())
    return 1;
  killIcon_ = chosen;
  killIconField_->setValue(killIcon_);
  return 1;
}

int PlatformConfigurationDialog::killHelp_(PIObject*, void*)
{
  PICommon::debugMsgBox(
      "Platform Kill Help",
      "'Kill' option is added to the Korvid platform right-click context menu. When activated, platform icon will be "
      "replaced with the kill icon specified here. Can revert killed platforms back to original icon by selecting "
      "'Rebirth' option in right-click context menu.\n\nHotkey option is also available to toggle kill icon, simply "
      "hover over platform and press hotkey 'k'.",
      nullptr);
  return 1;
}

int PlatformConfigurationDialog::toggleHookTrack(PIObject* sender, void*)
{
  if (auto* check = dynamic_cast<PIGUI::PICheckButton*>(sender))
    hookManager_.setEnabled(check->isChecked());
  return 1;
}

// The cast keeps all 32 bits of a colour: the default secondary colour 0xFFFF00FF is -65281 as a
// signed int and turns back into 0xFFFF00FF. The hook manager ignores a colour equal to the one it
// has.
int PlatformConfigurationDialog::setPrimaryColor(PIObject* sender, void*)
{
  if (auto* well = dynamic_cast<PIGUI::PIColorWell*>(sender))
    hookManager_.setPrimaryColor(static_cast<unsigned int>(well->getValueInt()));
  return 1;
}

int PlatformConfigurationDialog::setSecondaryColor(PIObject* sender, void*)
{
  if (auto* well = dynamic_cast<PIGUI::PIColorWell*>(sender))
    hookManager_.setSecondaryColor(static_cast<unsigned int>(well->getValueInt()));
  return 1;
}

// Passes host events on to the tabs alone; the hook manager is not told from here. A removal
// without data is ignored, since there is no id to read.
void PlatformConfigurationDialog::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (static_cast<int>(event) == kNewFileEvent)
    refreshFromScenario();
  else if (static_cast<int>(event) == kEntityRemovedEvent && data != nullptr)
  {
    const auto id = static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data));
    for (auto& tab : tabs_)
      tab.second->notifyEntityRemoved(id);
  }
}

// Gathers, under each tab's name, the rules its Apply would add now, in the form needed for
// comparison with the held rules. Pages sharing a name are merged into one set, as their rules
// share one group too. A page with nothing checked gets no entry, which the comparison treats like
// an empty set.
std::map<std::string, std::set<std::string>> PlatformConfigurationDialog::rulesOfPages() const
{
  std::map<std::string, std::set<std::string>> rules;
  for (const auto& page : tabs_)
  {
    if (const auto* tab = dynamic_cast<const TabData*>(page.second.get()))
    {
      for (const std::string& text : tab->rulesOfPage())
        rules[tab->name()].insert(text);
    }
  }
  return rules;
}

// The category lists are brought up to date first, so that tabs reading them in notifyNewFile()
// find the new scenario's data.
void PlatformConfigurationDialog::refreshFromScenario()
{
  categoryFilterManager_->syncListsToScenario(true);
  for (auto& tab : tabs_)
    tab.second->notifyNewFile();
}
}
