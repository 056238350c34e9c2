#ifndef KORV_PLUGINS_RULESMITH_PLATFORMNAMETAB_H
#define KORV_PLUGINS_RULESMITH_PLATFORMNAMETAB_H

// A "PLATFORM_NAME_TAB": renames platforms after a category chosen by the user,
// for the platforms whose category data the check buttons select. Apply writes
// the names as call-sign generic data and shows the labels of those platforms
// through a "LabelDraw" rule; "No Label" hides their labels instead. Reset
// deletes every platform's call-sign data, puts back the names stored when the
// scenario was loaded and returns label drawing to the host's own setting.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plugins/rulesmith/TabData.h"

namespace PIGUI
{
class PIRadioButton;
}

namespace PUCategoryFilter
{
class Manager;
}

namespace PlatformConfigPlugin
{

class PlatformNameTab : public TabData
{
public:
  // Stores the platforms' names as they are now.
  PlatformNameTab(const std::string& tabName, PrefRuleManager& manager,
                  const PUCategoryFilter::Manager& categoryFilterManager);
  ~PlatformNameTab() override;

  // Stores the platforms' names again.
  void notifyNewFile() override;
  // The stored name of a removed platform is forgotten.
  void notifyEntityRemoved(unsigned long id) override;
  void showHelp() override;
  void apply() override;
  // The label rule: labels off with "No Label", on with a name chosen; none without
  // a choice.
  std::vector<std::string> rulesOfPage() const override;
  int parseLine(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row,
                PIGUI::PIVerticalFrame* column) override;
  void reset() override;

  const std::map<std::uint64_t, std::string>& originalNames() const { return originalNames_; }

private:
  int parsePlatformName_(const std::vector<std::string>& tokens, PIGUI::PIHorizontalFrame* row);
  void addPlatformNameValue_(const std::vector<PIGUI::PIRadioButton*>& buttons) { nameButtons_ = buttons; }
  void getOriginalPlatformNames_();
  bool noLabelChosen_() const;
  // The name category chosen; empty with none.
  std::string nameCategory_() const;
  // The "LabelDraw" rule of the platforms the check buttons select.
  std::string labelRuleText_(bool on) const;

  const PUCategoryFilter::Manager& categoryFilterManager_;
  PIGUI::PIRadioButton* noLabelButton_ = nullptr;
  std::vector<PIGUI::PIRadioButton*> nameButtons_;
  std::map<std::uint64_t, std::string> originalNames_;
};
}

#endif
