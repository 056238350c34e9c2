// The real plug-ins' host-drawn windows as the program shows them, opened as a person
// opens them: each shows every text whole when it opens (each label, button, check
// button, tab, option menu and menu title as wide as its text needs and inside the
// window, each column as wide as its title, no page or list scrolling sideways), on
// every page it may show.

#include <string>
#include <vector>

#include "foxwidgets/tests/TextsWhole.h"
#include "standin/app/tests/PluginWindows.h"

namespace
{
using korvStandin::WidgetKind;

struct Window
{
  const char* plugin;
  const char* action;
  const char* title;
  // What a person then does in the window the action opened to open this one: the
  // caption of a push button to click, or of a check button to tick; empty: nothing.
  const char* click;
  const char* tick;
  const char* opener;  // the window those are in
};

std::ostream& operator<<(std::ostream& out, const Window& w) { return out << w.title; }

class PluginWindowTexts : public appTest::PluginWindows, public ::testing::WithParamInterface<Window>
{
protected:
  // Every text of the window whole, on the page shown now.
  void expectWhole(FX::FXWindow* top, const std::string& page)
  {
    SCOPED_TRACE(page);
    int checked = 0;
    const std::vector<std::string> faults = foxtest::textsNotWhole(top, &checked);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(faults.empty()) << foxtest::joined(faults);
  }
};

TEST_P(PluginWindowTexts, ShowsEveryTextWholeOnEveryPage)
{
  const Window& w = GetParam();
  start({w.plugin}, {w.action});
  korvStandin::WidgetDriver d = driver();
  if (*w.click != '\0' || *w.tick != '\0')
  {
    void* opener = dialog(w.opener);
    ASSERT_NE(opener, nullptr) << err_.str();
    void* control = *w.click != '\0' ? d.find(opener, WidgetKind::PushButton, w.click)
                                     : d.find(opener, WidgetKind::CheckButton, w.tick);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(*w.click != '\0' ? d.click(control) : d.toggle(control)) << d.lastError();
    settle();
  }
  void* handle = dialog(w.title);
  ASSERT_NE(handle, nullptr) << err_.str();
  FX::FXWindow* top = fox(handle);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->shown());
  expectWhole(top, "as it opens");
  // The pages: a category list's rows, a tab widget's tabs.
  for (void* list : d.findAll(handle, WidgetKind::List))
  {
    const korvStandin::Widget* l = d.widget(list);
    if (l->columns.empty() || l->columns.front().header != "Category")
      continue;
    for (int row = 0; row < static_cast<int>(l->rows.size()); ++row)
    {
      ASSERT_TRUE(d.selectRow(list, row)) << d.lastError();
      settle();
      expectWhole(top, l->rows[static_cast<std::size_t>(row)].text);
    }
  }
  for (void* tabs : d.findAll(handle, WidgetKind::TabWidget))
  {
    const std::vector<void*> pages = d.widget(tabs)->children;
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
    {
      ASSERT_TRUE(d.selectTab(tabs, page)) << d.lastError();
      settle();
      expectWhole(top, d.widget(pages[static_cast<std::size_t>(page)])->text);
    }
  }
}

const Window kWindows[] = {
    {"kestrix", "Show DIS", "DIS Plug-in", "", "", ""},
    {"orbitar", "Show TLE", "REAL TIME TLE", "", "", ""},
    {"ravelin", "Show Remote API Server Plug-in", "Remote API Server Controls", "", "", ""},
    {"ravelin", "Remote API Status", "Remote API Status", "", "", ""},
    {"rulesmith", "Show Platform Configuration Plug-in", "Platform Configuration", "", "", ""},
    {"shapewright", "Overlay Editor Dialog", "Select Existing GOG\tDisplays all the GOGs currently loaded in KORVID",
     "Load KORVID...\tLoad a GOG file currently loaded in KORVID", "", "Overlay Editor"},
    {"shapewright", "Overlay Editor Dialog", "Select Platform", "",
     "\tAttach the current GOG to a selected platform, requires save to be effective", "Overlay Editor"},
};

INSTANTIATE_TEST_SUITE_P(HostDrawn, PluginWindowTexts, ::testing::ValuesIn(kWindows));
}
