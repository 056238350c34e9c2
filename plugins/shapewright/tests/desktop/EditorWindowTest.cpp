// The Overlay Editor's window as the program shows it (the host's FOX windows, in
// process on the test's X server), driven as a person drives it: every text of the
// window whole, inside it, with no page scrolling sideways, for the panel of every kind
// of shape the Add menu makes, and when the point editor's line under the fields says
// why a typed latitude was refused.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foxwidgets/tests/TextsWhole.h"
#include "standin/app/tests/PluginWindows.h"

namespace
{
using korvStandin::WidgetKind;

class EditorWindow : public appTest::PluginWindows
{
protected:
  void open()
  {
    start({"shapewright"}, {"Overlay Editor Dialog"});
    editor_ = dialog("Overlay Editor");
    ASSERT_NE(editor_, nullptr) << err_.str();
    top_ = fox(editor_);
    ASSERT_NE(top_, nullptr);
    ASSERT_TRUE(top_->shown());
  }
  // The option menu that adds shapes.
  void* addMenu()
  {
    for (void* menu : driver().findAll(editor_, WidgetKind::OptionMenu))
    {
      const std::vector<std::string>& choices = driver().widget(menu)->choices;
      if (!choices.empty() && choices.front() == "Add")
        return menu;
    }
    return nullptr;
  }
  // Every text of the editor's window shown whole; how many were looked at.
  int expectWhole(const std::string& what)
  {
    SCOPED_TRACE(what);
    int checked = 0;
    const std::vector<std::string> faults = foxtest::textsNotWhole(top_, &checked);
    EXPECT_TRUE(faults.empty()) << foxtest::joined(faults);
    return checked;
  }

  void* editor_ = nullptr;
  FX::FXWindow* top_ = nullptr;
};

TEST_F(EditorWindow, EveryShapeKindsPanelShowsItsTextsWhole)
{
  open();
  const int empty = expectWhole("no shape");
  void* menu = addMenu();
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> kinds = driver().widget(menu)->choices;
  ASSERT_EQ(16u, kinds.size());
  for (std::size_t kind = 1; kind < kinds.size(); ++kind)
  {
    ASSERT_TRUE(driver().choose(menu, static_cast<int>(kind))) << driver().lastError();
    settle();
    EXPECT_GT(expectWhole(kinds[kind]), empty) << kinds[kind] << ": its panel is shown";
  }
}

TEST_F(EditorWindow, TheLineUnderThePointFieldsShowsWholeWithTheWindow)
{
  open();
  korvStandin::WidgetDriver d = driver();
  void* load = d.find(editor_, WidgetKind::PushButton, "...\tLoad a GOG file from file system to edit");
  ASSERT_NE(load, nullptr);
  view().fileDialogs().scriptAnswer(std::string(std::getenv("KORV_SOURCE_DIR")) + "/examples/gog/harbour.gog");
  ASSERT_TRUE(d.click(load)) << d.lastError();
  settle();
  std::vector<void*> lists = d.findAll(editor_, WidgetKind::List);
  ASSERT_FALSE(lists.empty());
  const std::vector<korvStandin::ListRow>& rows = d.widget(lists.front())->rows;
  const auto watch = std::find_if(rows.begin(), rows.end(), [](const korvStandin::ListRow& r) {
    return r.text == "Harbour Watch";
  });
  ASSERT_NE(watch, rows.end());
  ASSERT_TRUE(d.selectRow(lists.front(), static_cast<int>(watch - rows.begin()))) << d.lastError();
  settle();
  const int before = top_->getHeight();
  expectWhole("the circle's panel");

  void* latitude = nullptr;
  for (void* field : d.findAll(editor_, WidgetKind::TextField))
  {
    if (d.widget(field)->valueText.rfind("36 51'", 0) == 0)
      latitude = field;
  }
  ASSERT_NE(latitude, nullptr);
  ASSERT_TRUE(d.typeText(latitude, "36,85")) << d.lastError();
  settle();
  bool told = false;
  for (void* label : d.findAll(editor_, WidgetKind::Label))
    told = told || d.widget(label)->text.find("Latitude \"36,85\"") != std::string::npos;
  ASSERT_TRUE(told) << "the line says why";
  expectWhole("the refused latitude's line");
  EXPECT_GT(top_->getHeight(), before) << "the window grew to hold the line";
}
}
