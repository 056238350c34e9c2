/*
 * Turns the option lines of a tab page into widgets and the state of those widgets into preference
 * rule texts. parseLine sends each line to a parser that builds its controls and remembers them
 * beside their category or colour. The widgets themselves hold the user's choices, so rulesOfPage
 * reads them afresh on each call and feeds them to PrefRuleSerializer. apply and reset meet in the
 * rule manager through name_, the key under which rules are added and removed.
 */
#include "plugins/rulesmith/PrefRuleValueTab.h"

#include "core/String.h"
#include "core/Tokenizer.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/rulesmith/CategoryValues.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "plugins/rulesmith/PrefRuleSerializer.h"
#include "utils/ColorBase.h"

namespace PlatformConfigPlugin
{
// The filter manager is kept by reference and handed to dialogs made much later, so it must
// outlive the tab.
PrefRuleValueTab::PrefRuleValueTab(PUCategoryFilter::Manager& categoryFilterManager, const std::string& ruleName,
                                   const std::string& entityTypes, const std::string& tabName,
                                   PrefRuleManager& manager, PIGUI::PIVerticalFrame* column)
  : PrefRuleTab(ruleName, entityTypes, tabName, manager),
    categoryFilterManager_(categoryFilterManager),
    allDataCheck_(new PIGUI::PICheckButton(
        column, "All Data\tApply the value to all entities, ignores category data filters if checked", nullptr, 0,
        0, 0, 0, 0, 0, 0))
{
}

PrefRuleValueTab::~PrefRuleValueTab()
{
  for (auto& dialog : valuesDialogs_)
    delete dialog.second;
}

// Answers 0 when the line was taken and 1 when it is empty, malformed or has an unknown keyword.
// The keyword is upper-cased before the comparison, so its case in the line does not matter.
int PrefRuleValueTab::parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                                PIGUI::PIVerticalFrame* column)
{
  if (tokens.empty())
    return 1;
  const std::string keyword = korvCore::upperCase(tokens[0]);
  if (keyword == CONTROL_BOOL_PREF_RULE_NAME)
  {
    if (tokens.size() != 2)
      return 1;
    // A non-empty name here is what makes rulesOfPage build the control rule; a later line with
    // this keyword replaces the name.
    controlRuleName_ = tokens[1];
    return 0;
  }
  if (keyword == CATEGORY_DATA_FILTER_NAME)
    return parseCategoryDataFilter_(tokens, row);
  if (keyword == CATEGORY_DATA_REGEXP_FILTER_NAME)
    return parseCategoryDataRegExpFilter_(tokens, column);
  if (keyword == COLOR_VALUE_NAME)
    return parseColorValue_(tokens, row);
  if (keyword == COLOR_DEFAULT_VALUE_NAME)
    return parseDefaultColorValue_(tokens);
  return 1;
}

int PrefRuleValueTab::parseCategoryDataRegExpFilter_(const std::vector<std::string>& tokens,
                                                      PIGUI::PIVerticalFrame* column)
{
  if (tokens.size() < 2)
    return 1;
  const std::string categoryName = trimWhiteSpace(korvCore::removeQuotes(tokens[1]));
  auto* group = new PIGUI::PIGroupBox(column, categoryName.c_str(), kGroupBoxOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* frame = new PIGUI::PIHorizontalFrame(group, kRowOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* field = new PIGUI::PITextField(frame, 15, nullptr, kRowOptions, 0, 0, 0, 0, 0, 0);
  auto* button = new PIGUI::PIButton(frame, "Values...\tShows all the Category Values in a dialog",
                                     makeCallbackFunctor(this, &PrefRuleValueTab::onCmdValue_), kValuesButtonOptions,
                                     0, 0, 0, 0, 0, 0);
  // All "Values..." buttons share one callback, so the button's address is the key that leads
  // onCmdValue_ back to the category.
  valuesButtonCategories_[button] = categoryName;
  regExpFilters_.push_back(std::make_shared<CategoryDataRegExpFilter>(CategoryDataRegExpFilter{categoryName, field}));
  return 0;
}

int PrefRuleValueTab::parseColorValue_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row)
{
  std::vector<std::string> values;
  // parseValuesString_ answers true on failure. Testing it before any widget is created means a
  // refused line leaves nothing on the page.
  if (tokens.size() < 3 || parseValuesString_(tokens[2], values))
    return 1;
  const std::string title = korvCore::removeQuotes(tokens[1]);
  auto* group = new PIGUI::PIGroupBox(row, title.c_str(), kGroupBoxOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* matrix = new PIGUI::PIHorizontalMatrix(group, 2, kGroupContentOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const std::string& value : values)
  {
    std::string name;
    std::string color;
    const std::string error = korvCore::getNameAndValueFromToken(value, name, color);
    if (!error.empty())
    {
      report_("Failed to parse color token " + korvCore::quotedForMessage(value) + " : " +
              korvCore::quotedForMessage(error));
      // One bad token costs only its own colour: the others still get their buttons and the line
      // still counts as taken.
      continue;
    }
    auto* radio = new PIGUI::PIRadioButton(matrix, trimWhiteSpace(name), nullptr, 0, 0, 0, 0, 0, 0, 0);
    auto* well = new PIGUI::PIColorWell(matrix, UTILS::colorGetColorInt(trimWhiteSpace(color).c_str(), true),
                                        nullptr, 0, 0, 0, 0, 0, 0, 0);
    addColorValue_(radio, well);
  }
  new PIGUI::PIVerticalFrame(group, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  return 0;
}

// The default may come before or after the colour line, because it is only read on reset. Without
// this line it stays 0xFFFFFFFF.
int PrefRuleValueTab::parseDefaultColorValue_(const std::vector<std::string>& tokens)
{
  if (tokens.size() < 2)
    return 1;
  defaultColor_ = UTILS::colorGetColorInt(tokens[1].c_str(), true);
  return 0;
}

// The first stored colour fixes the tab's value kind. A tab where no colour was stored keeps
// kNoValue, so rulesOfPage returns nothing for it and reset adds no default.
int PrefRuleValueTab::addColorValue_(PIGUI::PIRadioButton* radio, PIGUI::PIColorWell* well)
{
  if (valueKind_ != kNoValue && valueKind_ != kColorValue)
    return 1;
  valueKind_ = kColorValue;
  colorValues_.push_back(std::make_shared<ColorValue>(ColorValue{radio, well}));
  return 0;
}

void PrefRuleValueTab::apply()
{
  for (const std::string& text : rulesOfPage())
    prefRuleManager_.addPrefRule(name_, text, true);
}

// Fills two serializers side by side with the same entity types and filters, so the control
// preference is switched on for the same entities that get the colour.
std::vector<std::string> PrefRuleValueTab::rulesOfPage() const
{
  const bool withControl = !controlRuleName_.empty();
  PrefRuleSerializer control(controlRuleName_, entityTypes_);
  if (withControl)
    control.setBoolValue(true);
  PrefRuleSerializer rule(ruleName_, entityTypes_);
  // With "All Data" checked both loops are skipped, which leaves the two rules without filters
  // whatever the filter widgets contain.
  if (!allDataCheck_->isChecked())
  {
    for (const auto& filter : categoryDataFilters_)
    {
      const std::vector<std::string> values = checkedValues_(*filter);
      rule.addCategoryDataFilter(filter->categoryName, values);
      if (withControl)
        control.addCategoryDataFilter(filter->categoryName, values);
    }
    for (const auto& filter : regExpFilters_)
    {
      const std::string expression = filter->textField->getValueText();
      rule.addCategoryDataRegExpFilter(filter->categoryName, expression);
      if (withControl)
        control.addCategoryDataRegExpFilter(filter->categoryName, expression);
    }
  }
  if (valueKind_ == kColorValue)
  {
    for (const auto& value : colorValues_)
    {
      if (value->radioButton->isChecked())
      {
        // The first checked radio button decides, and the loop stops there. The cast keeps the bit
        // pattern, so a packed colour that reads as a negative int, such as 0xFF336699, passes
        // through unchanged.
        rule.setColorValue(static_cast<unsigned int>(value->colorWell->getValueInt()));
        break;
      }
    }
  }
  // Only a stored colour makes the rule valid. Leaving here also keeps the control rule from being
  // returned when no colour is chosen.
  if (!rule.isValid())
    return {};
  // A text a serializer refused is empty: the host is not asked for it.
  std::vector<std::string> texts;
  // The loop copies each text because the elements of an initializer list are const and could not
  // be moved from. A page without a control rule contributes an empty string, which the same test
  // drops.
  for (std::string text : {rule.getPrefRuleString(), withControl ? control.getPrefRuleString() : std::string()})
  {
    if (!text.empty())
      texts.push_back(std::move(text));
  }
  return texts;
}

void PrefRuleValueTab::reset()
{
  // Removal has to come first: the default rule is added under the same name_ and would otherwise
  // be removed with the rest.
  prefRuleManager_.removePrefRules(name_);
  applyDefaults_();
}

// The default rule gets no filters, so it covers the tab's entity types as a whole. Check buttons,
// text fields and radio buttons keep their state, and the next apply uses them again.
void PrefRuleValueTab::applyDefaults_()
{
  if (valueKind_ != kColorValue)
    return;
  PrefRuleSerializer rule(ruleName_, entityTypes_);
  rule.setColorValue(defaultColor_);
  prefRuleManager_.addPrefRule(name_, rule.getPrefRuleString(), false);
}

// Only dialogs that were opened before exist in the map; the others are made when their button is
// first pressed.
void PrefRuleValueTab::notifyNewFile()
{
  for (auto& dialog : valuesDialogs_)
    dialog.second->refreshValues();
}

void PrefRuleValueTab::showHelp()
{
  PICommon::debugMsgBox(name_ + " Help",
                        "Creates a pref rule for " + ruleName_ +
                            " with the selected value. Affects all platforms that match the category data filter "
                            "options selected. Rules can be saved to a file in KORVID for reuse.",
                        nullptr);
}

int PrefRuleValueTab::onCmdValue_(PIObject* sender, void*)
{
  auto* button = dynamic_cast<PIGUI::PIButton*>(sender);
  const auto it = valuesButtonCategories_.find(button);
  // A sender that is not a PIButton gives a null pointer after the cast. Looking that up is
  // harmless, since null is just a key that is not found.
  if (button == nullptr || it == valuesButtonCategories_.end())
  {
    PICommon::debugPrint("Internal Error, button missing Category Name");
    return 1;
  }
  displayValues_(button, it->second);
  return 1;
}

void PrefRuleValueTab::displayValues_(PIGUI::PIButton* button, const std::string& categoryName)
{
  // The reference is to the map slot itself: operator[] inserts a null pointer for a new button,
  // and the assignment below stores the new dialog there. Each button therefore keeps one dialog,
  // reused on later presses and deleted by the destructor.
  CategoryValuesDialog*& dialog = valuesDialogs_[button];
  if (dialog == nullptr)
    dialog = new CategoryValuesDialog(categoryFilterManager_, nullptr);
  dialog->setCategoryName(categoryName);
  dialog->show();
}
}
