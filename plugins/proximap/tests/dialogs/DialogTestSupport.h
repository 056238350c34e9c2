#ifndef KORV_PLUGINS_PROXIMAP_TESTS_DIALOGS_DIALOGTESTSUPPORT_H
#define KORV_PLUGINS_PROXIMAP_TESTS_DIALOGS_DIALOGTESTSUPPORT_H

// Test support of the smart range tool's dialogs: a tool on the stand-in host with no
// default settings file, and helpers that drive FOX widgets as a user does.

#include <memory>
#include <string>

#include <fox-1.6/fx.h>

#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"

namespace proximapTest
{
class DialogTest : public ProximapTest
{
protected:
  void SetUp() override
  {
    ProximapTest::SetUp();
    noHome = std::make_unique<ScopedEnv>("KORVID_HOME", nullptr);
    tool = std::make_unique<SmartRangeTool>();
  }
  void TearDown() override
  {
    foxtest::pump();
    tool.reset();
    noHome.reset();
    ProximapTest::TearDown();
  }
  SRTSettings& settings() { return *tool->settings(); }

  // Sends `widget` an update as FOX's idle pass does, so its target pushes values in.
  static void update(FX::FXWindow* widget) { widget->handle(widget, FXSEL(FX::SEL_UPDATE, 0), nullptr); }
  // FOX's whole update pass (a list box hears of its updates through its list, which
  // lives in the list box's drop-down).
  static void refresh() { foxtest::app()->forceRefresh(); }
  // Every widget of a window, as FOX's idle pass visits them.
  static void updateAll(FX::FXWindow* window)
  {
    update(window);
    for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
      updateAll(child);
  }
  // The rows of an icon list, as texts.
  static std::vector<std::string> rows(FX::FXIconList* list)
  {
    std::vector<std::string> out;
    for (FX::FXint i = 0; i < list->getNumItems(); ++i)
      out.push_back(list->getItemText(i).text());
    return out;
  }
  // The first widget below `window` whose label or text is `text` (buttons, labels,
  // check buttons, menu commands).
  static FX::FXWindow* findLabelled(FX::FXWindow* window, const std::string& text)
  {
    for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    {
      if (child->isMemberOf(FXMETACLASS(FX::FXLabel)) &&
          static_cast<FX::FXLabel*>(child)->getText().section('\t', 0) == text.c_str())
        return child;
      if (child->isMemberOf(FXMETACLASS(FX::FXMenuCaption)) &&
          static_cast<FX::FXMenuCaption*>(child)->getText() == text.c_str())
        return child;
      if (FX::FXWindow* found = findLabelled(child, text))
        return found;
    }
    return nullptr;
  }

  std::unique_ptr<ScopedEnv> noHome;
  std::unique_ptr<SmartRangeTool> tool;
};
}

#endif
