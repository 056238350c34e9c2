#ifndef KORV_PLUGINS_RULESMITH_PREFRULEVALUETAB_H
#define KORV_PLUGINS_RULESMITH_PREFRULEVALUETAB_H

// A "PREF_RULE_TAB": sets one host preference to a colour for the entities whose
// category data the user selects. Its option lines give exact filters (check
// buttons of values), number filters (a text field of numbers and ranges per
// category), the colours to choose from, the colour Reset applies and an
// optional boolean preference switched on alongside. Apply adds one rule (and
// the control rule); Reset removes the tab's rules and applies the default
// colour once.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/rulesmith/TabData.h"

class PIObject;

namespace PIGUI
{
class PIButton;
class PIColorWell;
class PIRadioButton;
class PITextField;
}

namespace PUCategoryFilter
{
class Manager;
}

namespace PlatformConfigPlugin
{
class CategoryValuesDialog;

class PrefRuleValueTab : public PrefRuleTab
{
public:
  struct CategoryDataRegExpFilter
  {
    std::string categoryName;
    PIGUI::PITextField* textField;
  };
  struct ColorValue
  {
    PIGUI::PIRadioButton* radioButton;
    PIGUI::PIColorWell* colorWell;
  };

  // Puts the "All Data" check button into the page's column.
  PrefRuleValueTab(PUCategoryFilter::Manager& categoryFilterManager, const std::string& ruleName, const std::string& entityTypes,
                   const std::string& tabName, PrefRuleManager& manager, PIGUI::PIVerticalFrame* column);
  // Deletes the values dialogs it made.
  ~PrefRuleValueTab() override;

  void notifyNewFile() override;
  void showHelp() override;
  void apply() override;
  // The colour rule, then the control rule (when the page names one); none while no
  // colour is chosen.
  std::vector<std::string> rulesOfPage() const override;
  int parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                PIGUI::PIVerticalFrame* column) override;
  void reset() override;

  unsigned int defaultColor() const { return defaultColor_; }
  // The "Values..." buttons' callback.
  int onCmdValue_(PIObject* sender, void* data);

private:
  int parseCategoryDataRegExpFilter_(const std::vector<std::string>& tokens, PIGUI::PIVerticalFrame* column);
  int parseColorValue_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row);
  int parseDefaultColorValue_(const std::vector<std::string>& tokens);
  int addColorValue_(PIGUI::PIRadioButton* radio, PIGUI::PIColorWell* well);
  void applyDefaults_();
  void displayValues_(PIGUI::PIButton* button, const std::string& categoryName);

  enum ValueKind
  {
    kNoValue = 0,
    kColorValue = 1
  };

  PUCategoryFilter::Manager& categoryFilterManager_;
  PIGUI::PICheckButton* allDataCheck_;
  int valueKind_ = kNoValue;
  unsigned int defaultColor_ = 0xFFFFFFFF;
  std::vector<std::shared_ptr<CategoryDataRegExpFilter>> regExpFilters_;
  std::vector<std::shared_ptr<ColorValue>> colorValues_;
  std::map<PIGUI::PIButton*, std::string> valuesButtonCategories_;
  std::map<PIGUI::PIButton*, CategoryValuesDialog*> valuesDialogs_;  // owned
};
}

#endif
