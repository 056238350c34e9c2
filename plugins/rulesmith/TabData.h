#ifndef KORV_PLUGINS_RULESMITH_TABDATA_H
#define KORV_PLUGINS_RULESMITH_TABDATA_H

// The objects behind the pages of the configuration dialog. Every page object is
// a BasicTabData (help and a refresh when a new scenario file is loaded); the
// pages built from the tab configuration file are TabData: they take the file's
// option lines (parseLine answers 0 when it took the line, 1 otherwise) and turn
// the user's selections into host preference rules on Apply, which Reset takes
// away again. Option lines only build widgets; rules are made only by apply and
// reset, always through the rule manager under the tab's name.
//
// Widget proxies made here are released by the framework at clean-up; a tab
// keeps plain pointers to the ones it reads later.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/binding/PIObject.h"

namespace PIGUI
{
class PICanvas;
class PICheckButton;
class PIHorizontalFrame;
class PIVerticalFrame;
}

namespace PlatformConfigPlugin
{
class PrefRuleManager;

// Host layout options of the tabs' widgets.
constexpr int kGroupBoxOptions = 19459;      // group box of one option line
constexpr int kGroupContentOptions = 3075;   // frame or matrix directly inside it
constexpr int kFillerOptions = 2050;         // empty filler keeping content at the top
constexpr int kRowOptions = 1025;            // row frame and text field of a number filter
constexpr int kValuesButtonOptions = 16384;  // "Values..." push button

class BasicTabData : public PIObject
{
public:
  ~BasicTabData() override;
  // A new scenario file was loaded: refresh what was read from the scenario.
  virtual void notifyNewFile() = 0;
  virtual void showHelp() = 0;
  // The host removed the entity: forget what is kept of it. Nothing by default.
  virtual void notifyEntityRemoved(unsigned long id);
};

class TabData : public BasicTabData
{
public:
  // One "CATEGORY_DATA_FILTER" line: its category and one check button per value.
  struct CategoryDataFilter
  {
    std::string categoryName;
    std::vector<PIGUI::PICheckButton*> checkButtons;
  };

  TabData(const std::string& name, PrefRuleManager& prefRuleManager);
  ~TabData() override;

  virtual void apply() = 0;
  // The rules Apply would leave in the host, made from what the page shows now, in
  // the order Apply adds them; none when Apply would leave none.
  virtual std::vector<std::string> rulesOfPage() const = 0;
  // Closes the tab's page: an empty filler frame at its bottom.
  virtual void finishGui(PIGUI::PICanvas* page);
  virtual int parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                        PIGUI::PIVerticalFrame* column) = 0;
  virtual void reset() = 0;

  const std::string& name() const { return name_; }
  // Text put in front of the messages the tab writes while it reads an option
  // line (the reader's file and line); empty by default.
  void setMessagePrefix(const std::string& prefix) { messagePrefix_ = prefix; }
  // Where those messages go (one line each, without its line end); the host's
  // debug output when none is set.
  void setReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

  // Reads a value list ("Red, Blue ,Green") into `values` (appended): true when
  // it fails (two characters or fewer, or nothing but commas).
  bool parseValuesString_(const std::string& text, std::vector<std::string>& values) const;
  // Labels on the version-10 host double each "&" (a plain "&" there marks a
  // keyboard shortcut); removeEscape_ undoes it. Elsewhere both change nothing.
  std::string escape_(const std::string& text) const;
  std::string removeEscape_(const std::string& text) const;

protected:
  // "CATEGORY_DATA_FILTER" name values: a group of unchecked check buttons.
  int parseCategoryDataFilter_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row);
  void addCategoryDataFilter_(const std::string& categoryName, const std::vector<PIGUI::PICheckButton*>& buttons);
  // The labels of a filter's checked buttons, unescaped, in button order.
  std::vector<std::string> checkedValues_(const CategoryDataFilter& filter) const;

  std::string name_;
  PrefRuleManager& prefRuleManager_;
  std::vector<std::shared_ptr<CategoryDataFilter>> categoryDataFilters_;
  std::string messagePrefix_;
  std::function<void(const std::string&)> reporter_;

  // A message about the option line being read, with the prefix, to the reporter.
  void report_(const std::string& message) const;
};

// A tab whose rules set one preference for the given entity types, with an
// optional boolean preference switched on alongside.
class PrefRuleTab : public TabData
{
public:
  PrefRuleTab(const std::string& ruleName, const std::string& entityTypes, const std::string& tabName,
              PrefRuleManager& prefRuleManager);
  ~PrefRuleTab() override;

  const std::string& controlRuleName() const { return controlRuleName_; }

protected:
  std::string ruleName_;
  std::string entityTypes_;
  std::string controlRuleName_;
};

// Whitespace of the tabs' trimming: blank, line feed, carriage return, tab.
std::string trimWhiteSpace(const std::string& text);
}

#endif
