/*
 * Builds the tab's name choice from configuration lines and carries it out across the scenario.
 * parseLine leads to the radio buttons; apply reads them together with the check buttons of the
 * category filters, has a PlatformName write the names platform by platform, and then adds the
 * label rule through the shared rule manager. The rule is kept under the tab's name, which is how
 * reset removes it again. originalNames_ is filled on construction and on each new file, and reset
 * restores the header names from it.
 */
#include "plugins/rulesmith/PlatformNameTab.h"

#include "core/String.h"
#include "core/Tokenizer.h"
#include "framework/common/PIActions.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PlatformName.h"
#include "plugins/rulesmith/PrefRuleFile.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "plugins/rulesmith/PrefRuleSerializer.h"

namespace PlatformConfigPlugin
{
namespace
{
const char* const kPlatforms = "P";
const char* const kPlatformLabelsAction = "Platform Labels";
const char* const kNoLabel = "No Label";

std::vector<unsigned long> platformIds()
{
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  return ids;
}
}

PlatformNameTab::PlatformNameTab(const std::string& tabName, PrefRuleManager& manager,
                                 const PUCategoryFilter::Manager& categoryFilterManager)
  : TabData(tabName, manager), categoryFilterManager_(categoryFilterManager)
{
  getOriginalPlatformNames_();
}

PlatformNameTab::~PlatformNameTab() = default;

void PlatformNameTab::getOriginalPlatformNames_()
{
  // Cleared first so that ids of an earlier scenario do not linger. getHeader returns zero on
  // success; a platform whose header cannot be read gets no entry, and reset then leaves its name
  // alone.
  originalNames_.clear();
  for (unsigned long id : platformIds())
  {
    PIData::PIPlatformHeader header;
    if (!PIData::getHeader(id, &header))
      originalNames_[id] = header.name;
  }
}

void PlatformNameTab::notifyNewFile() { getOriginalPlatformNames_(); }

void PlatformNameTab::notifyEntityRemoved(unsigned long id) { originalNames_.erase(id); }

int PlatformNameTab::parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                               PIGUI::PIVerticalFrame*)
{
  if (tokens.empty())
    return 1;
  // The keyword is upper-cased before it is compared, so its letter case in the line does not
  // matter. A return of 1 reports a line that was not handled.
  const std::string keyword = korvCore::upperCase(tokens[0]);
  if (keyword == CATEGORY_DATA_FILTER_NAME)
    return parseCategoryDataFilter_(tokens, row);
  if (keyword == PLATFORM_VALUE_NAME)
    return parsePlatformName_(tokens, row);
  return 1;
}

int PlatformNameTab::parsePlatformName_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row)
{
  // A later line takes over: the earlier "No Label" goes, even when this line fails.
  delete noLabelButton_;
  noLabelButton_ = nullptr;
  std::vector<std::string> values;
  // The line needs a keyword, a title and a value list. A failure ends here before any widget is
  // made, and nameButtons_ still holds the buttons of the earlier line.
  if (tokens.size() < 3 || parseValuesString_(tokens[2], values))
    return 1;
  const std::string title = trimWhiteSpace(korvCore::removeQuotes(tokens[1]));
  auto* group = new PIGUI::PIGroupBox(row, title.c_str(), kGroupBoxOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* frame = new PIGUI::PIVerticalFrame(group, kGroupContentOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  std::vector<PIGUI::PIRadioButton*> buttons;
  // The button text is the escaped form of the value, so nameCategory_ has to remove the escape to
  // get the category name back.
  for (const std::string& value : values)
    buttons.push_back(new PIGUI::PIRadioButton(frame, escape_(value), nullptr, 0, 0, 0, 0, 0, 0, 0));
  // This button stays out of the buttons vector; otherwise nameCategory_ could return its text as
  // if it were a category.
  noLabelButton_ = new PIGUI::PIRadioButton(frame, kNoLabel, nullptr, 0, 0, 0, 0, 0, 0, 0);
  // One name is checked from the start, so Apply has a category to work with before the user
  // clicks anything.
  buttons.front()->setCheck(true);
  new PIGUI::PIVerticalFrame(group, kFillerOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  addPlatformNameValue_(buttons);
  return 0;
}

void PlatformNameTab::apply()
{
  PlatformName renamer(categoryFilterManager_);
  if (noLabelChosen_())
  {
    // Hiding the labels leaves the call-sign data as they are; only a rule is added.
    prefRuleManager_.addPrefRule(name_, labelRuleText_(false), true);
    return;
  }
  const std::string nameCategory = nameCategory_();
  if (nameCategory.empty())
    return;
  std::multimap<std::string, PlatformName::Entry> selections;
  for (const auto& filter : categoryDataFilters_)
  {
    // Unchecked values are passed on too, because PlatformName learns from the selections which
    // categories belong to the filter.
    for (PIGUI::PICheckButton* button : filter->checkButtons)
    {
      PlatformName::Entry entry;
      entry.value = removeEscape_(button->getValueText());
      entry.checked = button->isChecked();
      selections.emplace(filter->categoryName, entry);
    }
  }
  renamer.setFilter(nameCategory, selections);
  for (unsigned long id : platformIds())
    renamer.apply(id);
  prefRuleManager_.addPrefRule(name_, labelRuleText_(true), true);
}

std::vector<std::string> PlatformNameTab::rulesOfPage() const
{
  // Makes the same choices as apply in the same order, so the page reports the rule that Apply
  // would add.
  std::string text;
  if (noLabelChosen_())
    text = labelRuleText_(false);
  else if (!nameCategory_().empty())
    text = labelRuleText_(true);
  return text.empty() ? std::vector<std::string>() : std::vector<std::string>{text};
}

bool PlatformNameTab::noLabelChosen_() const { return noLabelButton_ != nullptr && noLabelButton_->isChecked(); }

std::string PlatformNameTab::nameCategory_() const
{
  for (PIGUI::PIRadioButton* button : nameButtons_)
  {
    if (button->isChecked())
      return removeEscape_(button->getValueText());
  }
  return std::string();
}

std::string PlatformNameTab::labelRuleText_(bool on) const
{
  PrefRuleSerializer label(PrefRuleFile::LABEL_DRAW_KEYWORD, kPlatforms);
  // A filter with nothing checked adds no condition, because the serializer leaves out filters
  // without values. The text comes back empty when a name or value holds a reserved character, and
  // addPrefRule then ignores it.
  for (const auto& filter : categoryDataFilters_)
    label.addCategoryDataFilter(filter->categoryName, checkedValues_(*filter));
  label.setBoolValue(on);
  return label.getPrefRuleString();
}

void PlatformNameTab::reset()
{
  // This rule has no category filter, so it addresses platforms whatever their category data. With
  // keep passed as false it is applied once and leaves no entry under the tab's name.
  PrefRuleSerializer label(PrefRuleFile::LABEL_DRAW_KEYWORD, kPlatforms);
  label.setBoolValue(PICommon::isActionChecked(kPlatformLabelsAction));
  prefRuleManager_.addPrefRule(name_, label.getPrefRuleString(), false);
  prefRuleManager_.removePrefRules(name_);
  for (unsigned long id : platformIds())
  {
    PIData::deleteGenericData(id, KORVID_GD_CALLSIGN);
    const auto stored = originalNames_.find(id);
    if (stored == originalNames_.end())
      continue;
    PIData::PIPlatformHeader header;
    // The header is read whole so that the update changes nothing but the name, and it is written
    // only when the name differs.
    if (!PIData::getHeader(id, &header) && header.name != stored->second)
    {
      header.name = stored->second;
      PIData::updateHeader(id, &header);
    }
  }
}

void PlatformNameTab::showHelp()
{
  PICommon::debugMsgBox(name_ + " Help",
                        "Changes the platform name to the value of the selected category data. Affects all platforms "
                        "that match the category data filter options selected.",
                        nullptr);
}
}
