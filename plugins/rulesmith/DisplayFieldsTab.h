#ifndef KORV_PLUGINS_RULESMITH_DISPLAYFIELDSTAB_H
#define KORV_PLUGINS_RULESMITH_DISPLAYFIELDSTAB_H

// The "LABEL_TAB", "LEGEND_TAB", "HOVER_TAB" and "HOOK_TAB" tabs: which label
// display fields the host shows for every platform, and which category data the
// generated label code adds to the text. The four types differ only in the
// prefix of the preferences they set (none, "Lgd", "Bln", "Hk"). Apply switches
// the checked fields on (after switching all of them off); Reset switches every
// field and the label code off.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugins/rulesmith/TabData.h"

namespace PlatformConfigPlugin
{
class DisplayFieldsTab : public PrefRuleTab
{
public:
  DisplayFieldsTab(const std::string& prefix, const std::string& tabName, PrefRuleManager& manager);
  ~DisplayFieldsTab() override;

  void notifyNewFile() override {}
  void showHelp() override;
  void apply() override;
  // The checked fields' rules in the names' order, then, when a category is checked,
  // the control rule and the label code.
  std::vector<std::string> rulesOfPage() const override;
  int parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                PIGUI::PIVerticalFrame* column) override;
  void reset() override;

  const std::string& prefix() const { return prefix_; }
  // The label code showing the categories' values, one line each:
  //   return  'A: ' + categoryData('A') + '\\n' + 'B: ' + categoryData('B')
  // with a backslash before every backslash and apostrophe of a name. The list
  // must not be empty.
  std::string getPythonLabelCode_(std::vector<std::string> names) const;

private:
  int parseDisplayFieldOptions_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row);
  void applyControlPrefRule_(bool on);
  std::string controlRuleText_(bool on) const;
  // The rules switching the checked display fields on, in the names' order.
  std::vector<std::string> fieldRuleTexts_() const;
  // The labels of the checked category buttons, in creation order.
  std::vector<std::string> checkedCategories_() const;
  std::string labelCodeRuleText_(const std::vector<std::string>& categories) const;

  std::string prefix_;
  bool controlRuleOn_ = false;
  std::set<std::string> displayFieldNames_;
  std::map<std::string, PIGUI::PICheckButton*> displayFieldButtons_;
  std::vector<PIGUI::PICheckButton*> categoryButtons_;
};
}

#endif
