/*
 * Builds a tab page's check buttons from an option line and turns the checked ones into preference
 * rules in text form. Parsing sorts each listed value into a display field or a category, and
 * apply() and rulesOfPage() later read those buttons through the same helpers, so their
 * switching-on texts agree. A checked field gives a rule of its own, while all checked categories
 * share one label code rule, backed by a control rule. Rules go to the manager under the tab's
 * name, which is how reset() removes the page's earlier ones before new ones are added.
 */
#include "plugins/rulesmith/DisplayFieldsTab.h"

#include <algorithm>

#include "core/String.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PrefRuleFile.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "plugins/rulesmith/PrefRuleSerializer.h"

namespace PlatformConfigPlugin
{
namespace
{
const char* const kPlatforms = "P";

// A name inside a quoted piece of label code.
std::string quoted(const std::string& name)
{
  std::string out;
  for (char c : name)
  {
    // Without the backslash an apostrophe would end the Python string early: O'Hare becomes
    // O\'Hare inside the quotes.
    if (c == '\\' || c == '\'')
      out += '\\';
    out += c;
  }
  return out;
}
}

// The field names are copied from a fixed array into a sorted set. The set decides which values of
// an option line count as fields, and it fixes the order in which rules are made, whatever order
// the line lists them in.
DisplayFieldsTab::DisplayFieldsTab(const std::string& prefix, const std::string& tabName, PrefRuleManager& manager)
  : PrefRuleTab("", kPlatforms, tabName, manager),
    prefix_(prefix),
    displayFieldNames_(PrefRuleFile::LABEL_DISPLAY_NAMES,
                       PrefRuleFile::LABEL_DISPLAY_NAMES + PrefRuleFile::LABEL_DISPLAY_NAME_COUNT)
{
  controlRuleName_ = prefix_ + PrefRuleFile::LABEL_USE_CODE_KEYWORD;
}

DisplayFieldsTab::~DisplayFieldsTab() = default;

// Answers 0 when the line was used and 1 when it was not, which the caller reports as a failed
// line. The keyword may be in either case.
int DisplayFieldsTab::parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                                PIGUI::PIVerticalFrame*)
{
  if (!tokens.empty() && korvCore::upperCase(tokens[0]) == DISPLAY_FIELD_OPTIONS_NAME)
    return parseDisplayFieldOptions_(tokens, row);
  return 1;
}

int DisplayFieldsTab::parseDisplayFieldOptions_(const std::vector<std::string>& tokens,
                                                PIGUI::PIHorizontalFrame* row)
{
  std::vector<std::string> values;
  // The value list is the third token, after the keyword and a title that is not used here.
  // Leaving before the first widget is made means a bad line adds no empty group boxes to the
  // page.
  if (tokens.size() < 3 || parseValuesString_(tokens[2], values))
    return 1;
  auto* fieldGroup = new PIGUI::PIGroupBox(row, "Display Field Prefs", kGroupBoxOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* fieldFrame = new PIGUI::PIVerticalFrame(fieldGroup, kGroupContentOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* categoryGroup = new PIGUI::PIGroupBox(row, "Category Data", kGroupBoxOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* categoryFrame = new PIGUI::PIVerticalFrame(categoryGroup, kGroupContentOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const std::string& value : values)
  {
    // With "X, Flag", where only X is a known field name, X gets a button in the field group,
    // found later by name, and Flag gets one in the category group, kept in creation order.
    if (displayFieldNames_.count(value) != 0)
      displayFieldButtons_[value] = new PIGUI::PICheckButton(fieldFrame, escape_(value), nullptr, 0, 0, 0, 0, 0, 0, 0);
    else
      categoryButtons_.push_back(new PIGUI::PICheckButton(categoryFrame, escape_(value), nullptr, 0, 0, 0, 0, 0, 0, 0));
  }
  new PIGUI::PIVerticalFrame(fieldFrame, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIVerticalFrame(categoryFrame, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIVerticalFrame(categoryGroup, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  return 0;
}

// Adds nothing once the control rule is on. reset() clears the flag first, so its own call with
// false always gets through, and a following call with true from apply() does too.
void DisplayFieldsTab::applyControlPrefRule_(bool on)
{
  if (controlRuleOn_)
    return;
  prefRuleManager_.addPrefRule(name_, controlRuleText_(on), on);
  controlRuleOn_ = on;
}

std::string DisplayFieldsTab::controlRuleText_(bool on) const
{
  PrefRuleSerializer rule(prefix_ + PrefRuleFile::LABEL_USE_CODE_KEYWORD, kPlatforms);
  rule.setBoolValue(on);
  return rule.getPrefRuleString();
}

std::string DisplayFieldsTab::getPythonLabelCode_(std::vector<std::string> names) const
{
  std::string code = "return ";
  for (std::size_t k = 0; k < names.size(); ++k)
  {
    const std::string name = quoted(names[k]);
    // Only the first name goes without the joining line break; each later one is preceded by it. A
    // name appears twice, once as visible text and once as the argument of categoryData, so both
    // places need the escaped form.
    code += (k == 0 ? " '" : " + '\\\\n' + '") + name + ": ' + categoryData('" + name + "')";
  }
  return code;
}

// Starts from reset(), so the off rules are added before the on rules and a field unchecked since
// the last Apply ends up off. With no category checked, the control rule stays off, as reset()
// left it, and no label code is added.
void DisplayFieldsTab::apply()
{
  reset();
  for (const std::string& text : fieldRuleTexts_())
    prefRuleManager_.addPrefRule(name_, text, true);
  const std::vector<std::string> categories = checkedCategories_();
  if (categories.empty())
    return;
  applyControlPrefRule_(true);
  prefRuleManager_.addPrefRule(name_, labelCodeRuleText_(categories), true);
}

// Lists what apply() switches on, without the off rules that reset() adds. The texts must stay
// identical to those apply() hands over, because held rules are compared with them as whole
// strings.
std::vector<std::string> DisplayFieldsTab::rulesOfPage() const
{
  std::vector<std::string> texts = fieldRuleTexts_();
  const std::vector<std::string> categories = checkedCategories_();
  if (!categories.empty())
  {
    texts.push_back(controlRuleText_(true));
    texts.push_back(labelCodeRuleText_(categories));
  }
  // A text a serializer refused is empty: Apply does not ask the host for it.
  texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
  return texts;
}

std::vector<std::string> DisplayFieldsTab::fieldRuleTexts_() const
{
  std::vector<std::string> texts;
  for (const std::string& field : displayFieldNames_)
  {
    const auto button = displayFieldButtons_.find(field);
    // A known field that no option line offered has no button and is passed over like an unchecked
    // one.
    if (button == displayFieldButtons_.end() || !button->second->isChecked())
      continue;
    PrefRuleSerializer rule(prefix_ + field, kPlatforms);
    rule.setBoolValue(true);
    texts.push_back(rule.getPrefRuleString());
  }
  return texts;
}

std::vector<std::string> DisplayFieldsTab::checkedCategories_() const
{
  std::vector<std::string> categories;
  for (PIGUI::PICheckButton* button : categoryButtons_)
  {
    // The button shows the escaped name, so the escape is undone here to get back the category
    // name that the label code looks up.
    if (button->isChecked())
      categories.push_back(removeEscape_(button->getValueText()));
  }
  return categories;
}

std::string DisplayFieldsTab::labelCodeRuleText_(const std::vector<std::string>& categories) const
{
  PrefRuleSerializer code(prefix_ + PrefRuleFile::LABEL_CODE_KEYWORD, kPlatforms);
  code.setStringValue(getPythonLabelCode_(categories));
  return code.getPrefRuleString();
}

// Goes through every known field, not just those with a button, so fields this page never offered
// are switched off too. The page's old rules must be removed first, or the removal would take the
// new off rules with it.
void DisplayFieldsTab::reset()
{
  prefRuleManager_.removePrefRules(name_);
  controlRuleOn_ = false;
  for (const std::string& field : displayFieldNames_)
  {
    PrefRuleSerializer rule(prefix_ + field, kPlatforms);
    rule.setBoolValue(false);
    prefRuleManager_.addPrefRule(name_, rule.getPrefRuleString(), false);
  }
  applyControlPrefRule_(false);
}

void DisplayFieldsTab::showHelp()
{
  PICommon::debugMsgBox(
      name_ + " Help",
      "Creates pref rules to define the contents of the Label Display Fields preferences, based on selections. There "
      "are two selection types, category data, that generates a pref rule using python label code to fill in the "
      "category data, and platform pref fields, which each create their own pref rule. Applies to all platforms Rules "
      "can be saved to a file in KORVID for reuse.",
      nullptr);
}
}
