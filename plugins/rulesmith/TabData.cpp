/*
 * Holds what the tab pages share: splitting value lists, reporting problems, and building and
 * reading exact category filters. parseCategoryDataFilter_ turns one option line into a group of
 * check buttons and stores them with their category; checkedValues_ later reads the chosen values
 * back from the button captions. Since the captions are the only place the values are kept,
 * escape_ and removeEscape_ must stay exact opposites.
 */
#include "plugins/rulesmith/TabData.h"

#include "core/Constants.h"
#include "core/Tokenizer.h"
#include "framework/common/PICommonCore.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"

namespace PlatformConfigPlugin
{
namespace
{
// Continues the search behind each match in the source text, so inserted text is never searched
// again and replacing "&" by "&&" ends. The from text must not be empty: start would then never
// advance.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to)
{
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start))
  {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  return out.append(text, start, std::string::npos);
}
}

std::string trimWhiteSpace(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(korvCore::STR_WHITE_SPACE_CHARS);
  // Text of white space alone gives an empty string; without this exit substr would be called with
  // npos and throw.
  if (first == std::string::npos)
    return std::string();
  // Both positions are inclusive, hence the plus one: two blanks, "ab" and a blank give first 2,
  // last 3 and length 2.
  return text.substr(first, text.find_last_not_of(korvCore::STR_WHITE_SPACE_CHARS) - first + 1);
}

BasicTabData::~BasicTabData() = default;

void BasicTabData::notifyEntityRemoved(unsigned long) {}

TabData::TabData(const std::string& name, PrefRuleManager& prefRuleManager)
  : name_(name), prefRuleManager_(prefRuleManager)
{
}

TabData::~TabData() = default;

void TabData::report_(const std::string& message) const
{
  if (reporter_)
    reporter_(messagePrefix_ + message);
  else
    PICommon::debugPrint(messagePrefix_ + message + "\n");
}

void TabData::finishGui(PIGUI::PICanvas* page)
{
  if (page != nullptr)
    new PIGUI::PIVerticalFrame(page, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Answers true when no value was found, so callers treat true as failure. Values are appended to
// the caller's vector, which is not cleared.
bool TabData::parseValuesString_(const std::string& text, std::vector<std::string>& values) const
{
  // Two characters are no more than a pair of quotes, so such a text counts as having no values.
  if (text.size() <= 2)
    return true;
  const std::string list = korvCore::removeQuotes(text);
  bool found = false;
  std::size_t start = list.find_first_not_of(CATEGORY_VALUE_DELIMITER);
  while (start != std::string::npos)
  {
    std::size_t end = list.find(CATEGORY_VALUE_DELIMITER, start);
    if (end == std::string::npos)
      end = list.size();
    values.push_back(trimWhiteSpace(list.substr(start, end - start)));
    found = true;
    // Skips a whole run of delimiters, so doubled, leading or trailing ones add no empty values.
    start = list.find_first_not_of(CATEGORY_VALUE_DELIMITER, end);
  }
  return !found;
}

// In KORVID 10 a caption needs "&&" to show one ampersand, so the value "R&D" becomes "R&&D" on
// its button.
std::string TabData::escape_(const std::string& text) const
{
  return PIKorvid::runningInKORVID10() ? replaceAll(text, "&", "&&") : text;
}

std::string TabData::removeEscape_(const std::string& text) const
{
  return PIKorvid::runningInKORVID10() ? replaceAll(text, "&&", "&") : text;
}

int TabData::parseCategoryDataFilter_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row)
{
  std::vector<std::string> values;
  // The size test must stay first, as it guards the access to tokens[2].
  if (tokens.size() < 3 || parseValuesString_(tokens[2], values))
    return 1;
  const std::string categoryName = trimWhiteSpace(korvCore::removeQuotes(tokens[1]));
  auto* group = new PIGUI::PIGroupBox(row, categoryName.c_str(), kGroupBoxOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* frame = new PIGUI::PIVerticalFrame(group, kGroupContentOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  std::vector<PIGUI::PICheckButton*> buttons;
  for (const std::string& value : values)
  {
    auto* button = new PIGUI::PICheckButton(frame, escape_(value), nullptr, 0, 0, 0, 0, 0, 0, 0);
    button->setCheck(false);
    buttons.push_back(button);
  }
  new PIGUI::PIVerticalFrame(group, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  addCategoryDataFilter_(categoryName, buttons);
  return 0;
}

void TabData::addCategoryDataFilter_(const std::string& categoryName, const std::vector<PIGUI::PICheckButton*>& buttons)
{
  categoryDataFilters_.push_back(std::make_shared<CategoryDataFilter>(CategoryDataFilter{categoryName, buttons}));
}

std::vector<std::string> TabData::checkedValues_(const CategoryDataFilter& filter) const
{
  std::vector<std::string> values;
  for (PIGUI::PICheckButton* button : filter.checkButtons)
  {
    if (button->isChecked())
      values.push_back(removeEscape_(button->getValueText()));
  }
  return values;
}

// The tab name becomes name_ in TabData, while the rule name and entity types are kept for the
// derived tabs to build their rules from.
PrefRuleTab::PrefRuleTab(const std::string& ruleName, const std::string& entityTypes, const std::string& tabName,
                         PrefRuleManager& prefRuleManager)
  : TabData(tabName, prefRuleManager), ruleName_(ruleName), entityTypes_(entityTypes)
{
}

PrefRuleTab::~PrefRuleTab() = default;
}
