// A plug-in for the stand-in host's tests that shows lists of any length: its action
// "Show Long Lists" opens a host-drawn dialog with a list of 100,000 rows and a FOX
// window of its own with a detailed icon list, a plain list and a table (as emitcheck's
// results) of 100,000 rows each; the first row of the host's list, of the plain list
// and of the table holds 25,000 names in one text (some 325 KB, which FOX draws whole). Over the next periodic callbacks it
// scrolls its lists to their ends and back, so that other rows are drawn too, then
// says "long lists: shown" on standard output.

#include <cstdio>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "framework/binding/PIPluginExports.h"
#include "framework/common/PIActions.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"

namespace
{
constexpr int kRows = 100000;

// FOX's lists grow their store one row at a time as rows are appended, which a
// sanitizer's allocator makes slow for many thousand rows: these take them at once.
class ManyIcons : public FX::FXIconList
{
public:
  using FX::FXIconList::FXIconList;
  void fill(const std::vector<std::string>& texts)
  {
    std::vector<FX::FXObject*> made;
    for (const std::string& t : texts)
      made.push_back(createItem(t.c_str(), nullptr, nullptr, nullptr));
    items.append(made.data(), static_cast<FX::FXint>(made.size()));
    recalc();
  }
};

class ManyRows : public FX::FXList
{
public:
  using FX::FXList::FXList;
  void fill(const std::vector<std::string>& texts)
  {
    std::vector<FX::FXObject*> made;
    for (const std::string& t : texts)
      made.push_back(createItem(t.c_str(), nullptr, nullptr));
    items.append(made.data(), static_cast<FX::FXint>(made.size()));
    recalc();
  }
};

// A table's cells made at once, as the lists' rows above.
class ManyCells : public FX::FXTable
{
public:
  using FX::FXTable::FXTable;
  void fill(const std::vector<std::string>& first, const std::vector<std::string>& second)
  {
    setTableSize(static_cast<FX::FXint>(first.size()), 2);
    for (std::size_t r = 0; r < first.size(); ++r)
    {
      cells[r * 2] = createItem(first[r].c_str(), nullptr, nullptr);
      cells[r * 2 + 1] = createItem(second[r].c_str(), nullptr, nullptr);
    }
    recalc();
  }
};

std::string names()
{
  std::string all;
  char name[32];
  for (int i = 0; i < 25000; ++i)
  {
    std::snprintf(name, sizeof name, "%sBoat %06d", i == 0 ? "" : ", ", i);
    all += name;
  }
  return all;
}

class LongListPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "LongListProbe"; }

  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const&) override
  {
    PICommon::createAction("Probe", "Show Long Lists", makeCallbackFunctor(this, &LongListPlugin::onShow));
    return 0;
  }

  int Close() override
  {
    delete window_;
    window_ = nullptr;
    delete dialog_;
    dialog_ = nullptr;
    return 0;
  }

  int onShow(PIObject*, void*)
  {
    FX::FXApp* app = PICommon::getApplication();
    const std::string longText = names();
    dialog_ = new PIGUI::PIDialogBox("Long host list", nullptr, 0, 500, 400, 4, 4, 4, 4, 2, 2);
    auto* frame = new PIGUI::PIVerticalFrame(dialog_, FX::LAYOUT_FILL, 0, 0, 2, 2, 2, 2, 2, 2);
    auto* list = new PIGUI::PIList(frame, "Names", 400, FX::LAYOUT_FILL, 0, 0);
    list->appendItem(longText, nullptr);
    for (int i = 1; i < kRows; ++i)
      list->appendItem("Row " + std::to_string(i), nullptr);
    dialog_->show();
    if (app != nullptr)
    {
      window_ = new FX::FXDialogBox(app, "Long FOX lists", FX::DECOR_ALL, 0, 0, 600, 400);
      auto* row = new FX::FXHorizontalFrame(window_, FX::LAYOUT_FILL);
      icons_ = new ManyIcons(row, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL);
      icons_->appendHeader("Zone", nullptr, 100);
      icons_->appendHeader("List", nullptr, 300);
      plain_ = new ManyRows(row, nullptr, 0, FX::LIST_BROWSESELECT | FX::LAYOUT_FILL);
      table_ = new ManyCells(row, nullptr, 0, FX::TABLE_READONLY | FX::LAYOUT_FILL);
      std::vector<std::string> detailed{"Harbour\t" + longText.substr(0, 200)}, plain{longText};
      std::vector<std::string> firstCells{"Emitter 0"}, secondCells{longText};
      for (int i = 1; i < kRows; ++i)
      {
        const std::string text = "Row " + std::to_string(i);
        detailed.push_back("Zone " + std::to_string(i % 7) + "\t" + text);
        plain.push_back(text);
        firstCells.push_back("Emitter " + std::to_string(i));
        secondCells.push_back(text);
      }
      icons_->fill(detailed);
      plain_->fill(plain);
      table_->fill(firstCells, secondCells);
      window_->create();
      window_->show(FX::PLACEMENT_SCREEN);
    }
    step_ = 1;
    return 1;
  }

  int Callback() override
  {
    if (step_ == 0 || icons_ == nullptr)
      return 0;
    ++step_;
    if (step_ == 4)
    {
      icons_->makeItemVisible(kRows - 1);
      plain_->makeItemVisible(kRows - 1);
      table_->makePositionVisible(kRows - 1, 1);
    }
    else if (step_ == 8)
    {
      icons_->makeItemVisible(0);
      plain_->makeItemVisible(0);
      table_->makePositionVisible(0, 1);
    }
    else if (step_ == 12)
    {
      std::printf("long lists: shown\n");
      std::fflush(stdout);
      step_ = 0;
    }
    return 0;
  }

private:
  PIGUI::PIDialogBox* dialog_ = nullptr;
  FX::FXDialogBox* window_ = nullptr;
  ManyIcons* icons_ = nullptr;
  ManyRows* plain_ = nullptr;
  ManyCells* table_ = nullptr;
  int step_ = 0;
};
}

KORV_PLUGIN_EXPORTS(LongListPlugin, 1.902, 20, 0, 1, 12000)
