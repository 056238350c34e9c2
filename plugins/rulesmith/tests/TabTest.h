#ifndef KORV_PLUGINS_RULESMITH_TESTS_TABTEST_H
#define KORV_PLUGINS_RULESMITH_TESTS_TABTEST_H

// Test support of the tabs: a shown dialog holding a tab widget, on whose pages
// the tests build tabs the way the configuration dialog does (a column, the tab,
// a row, then the option lines), and a driver that acts on their widgets.

#include <memory>
#include <string>
#include <vector>

#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PITabWidget.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "plugins/rulesmith/TabData.h"
#include "plugins/rulesmith/tests/RulesmithTest.h"
#include "standin/host/gui/WidgetDriver.h"

namespace rulesTest
{
class TabTest : public RulesmithTest
{
protected:
  void SetUp() override
  {
    RulesmithTest::SetUp();
    dialog_ = new PIGUI::PIDialogBox("Tabs", nullptr, 0, 400, 400, 0, 0, 0, 0, 0, 0);
    auto* column = new PIGUI::PIVerticalFrame(dialog_, 0xC03, 0, 0, 0, 0, 0, 0, 0, 0);
    tabs_ = new PIGUI::PITabWidget(column, 0xC03, 0, 0, 2, 2, 2, 2);
    dialog_->show();
    filters_ = std::make_unique<PUCategoryFilter::Manager>();
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
  }
  void TearDown() override
  {
    tabsMade_.clear();
    delete dialog_;
    RulesmithTest::TearDown();
  }

  // A page as the dialog makes one: the page, its column, then (after the tab
  // object is made by `make`) its row.
  struct Page
  {
    PIGUI::PIVerticalFrame* page = nullptr;
    PIGUI::PIVerticalFrame* column = nullptr;
    PIGUI::PIHorizontalFrame* row = nullptr;
  };
  Page addPage(const std::string& title)
  {
    Page p;
    p.page = tabs_->addTab(title);
    p.column = new PIGUI::PIVerticalFrame(p.page, 0x401, 0, 0, 0, 0, 0, 0, 0, 0);
    return p;
  }
  void addRow(Page& p) { p.row = new PIGUI::PIHorizontalFrame(p.column, 0x401, 0, 0, 0, 0, 0, 0, 0, 0); }
  // Shows the page as the user would.
  void selectPage(const Page& p)
  {
    const korvStandin::Widget* tabs = driver().widget(tabs_->hostObject);
    for (std::size_t k = 0; tabs != nullptr && k < tabs->children.size(); ++k)
    {
      if (tabs->children[k] == p.page->hostObject)
        driver().selectTab(tabs_->hostObject, static_cast<int>(k));
    }
  }
  int parse(PlatformConfigPlugin::TabData& tab, const Page& p, const std::vector<std::string>& tokens)
  {
    return tab.parseLine(tokens, p.row, p.column);
  }

  korvStandin::WidgetDriver& driver() { return *driver_; }
  // The one widget of that kind and text on the page (null, and a failure, when
  // there is not exactly one).
  void* find(const Page& p, korvStandin::WidgetKind kind, const std::string& text)
  {
    void* w = driver().find(p.page->hostObject, kind, text);
    EXPECT_NE(w, nullptr) << text;
    return w;
  }
  std::size_t count(const Page& p, korvStandin::WidgetKind kind)
  {
    return driver().findAll(p.page->hostObject, kind).size();
  }
  std::size_t widgetCount() { return gui().widgets().widgetCount(); }
  bool toggle(const Page& p, korvStandin::WidgetKind kind, const std::string& text)
  {
    const bool done = driver().toggle(find(p, kind, text));
    EXPECT_TRUE(done) << text << ": " << driver().lastError();
    return done;
  }

  PlatformConfigPlugin::PrefRuleManager manager_;
  std::unique_ptr<PUCategoryFilter::Manager> filters_;
  PIGUI::PITabWidget* tabs_ = nullptr;
  std::vector<std::shared_ptr<PlatformConfigPlugin::BasicTabData>> tabsMade_;

private:
  PIGUI::PIDialogBox* dialog_ = nullptr;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
};
}

#endif
