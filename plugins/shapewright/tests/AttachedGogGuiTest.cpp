// The platform attachment row and its platform dialog, driven through the
// stand-in's widgets and mouse events: platforms "alpha", "Bravo" and "Bravo".

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataServices.h"
#include "plugins/shapewright/AttachedGogGui.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "standin/host/common_core/CommonCoreFamily.h"

namespace
{
using OverlayEditor::AttachedGogGui;

// What the owner's functors heard: the attach data (-1 for null) and the pick ends.
struct Owner
{
  std::vector<long> attached;
  int pickEnded = 0;
  int onAttach(PIObject*, void* data)
  {
    attached.push_back(data != nullptr ? static_cast<long>(*static_cast<unsigned long*>(data)) : -1);
    return 1;
  }
  int onPickEnded(PIObject*, void* data)
  {
    EXPECT_EQ(nullptr, data);
    ++pickEnded;
    return 1;
  }
};

class AttachedGogGuiTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    alpha_ = platform("alpha");
    bravo1_ = platform("Bravo");
    bravo2_ = platform("Bravo");
    // Platform bravo2_ covers a rectangle of the view.
    display().user().pixels.platforms.push_back({korvStandin::PixelRect{300, 300, 400, 400}, bravo2_});
    editor_.reset(new PIGUI::PIDialogBox("Editor", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    editor_->show();
    row_.reset(new AttachedGogGui(editor_.get(), manager(), makeCallbackFunctor(&owner_, &Owner::onAttach),
                                  makeCallbackFunctor(&owner_, &Owner::onPickEnded)));
  }
  void TearDown() override
  {
    row_.reset();
    manager().clearMouseTool();
    editor_.reset();
    EditorTest::TearDown();
  }
  void* handle(PIGUI::PIWindow* widget) { return widget->hostObject; }
  const korvStandin::Widget& list() { return *driver().widget(handle(row_->dialog().list())); }
  std::string name() { return driver().widget(handle(row_->nameLabel()))->text; }
  void* okButton() { return driver().find(handle(&row_->dialog()), korvStandin::WidgetKind::PushButton,
                                          "OK\tAttach the current GOG to the selected platform"); }

  unsigned long alpha_ = 0, bravo1_ = 0, bravo2_ = 0;
  Owner owner_;
  std::unique_ptr<PIGUI::PIDialogBox> editor_;
  std::unique_ptr<AttachedGogGui> row_;
};

TEST_F(AttachedGogGuiTest, RowsRunInByteOrderAndReportTheirOwnIds)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  EXPECT_TRUE(row_->dialog().isShown());
  EXPECT_EQ(&row_->dialog().platformTool(), manager().currentMouseTool());
  EXPECT_TRUE(row_->dialog().platformTool().isActive());
  EXPECT_EQ(1, row_->dialog().pickButton()->getValueInt());
  EXPECT_TRUE(row_->centerOnHost());
  ASSERT_EQ(3u, list().rows.size());
  EXPECT_EQ("Bravo", list().rows[0].text);
  EXPECT_EQ("Bravo", list().rows[1].text);
  EXPECT_EQ("alpha", list().rows[2].text);
  const unsigned long expected[] = {bravo1_, bravo2_, alpha_};
  for (int row = 0; row < 3; ++row)
  {
    ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), row));
    EXPECT_EQ(expected[row], row_->dialog().selectedPlatform()) << row;
  }
}

TEST_F(AttachedGogGuiTest, APickSelectsTheRowAndOkAttaches)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  // OK with no row: the box is unchecked and nothing is called.
  ASSERT_TRUE(driver().click(okButton()));
  EXPECT_FALSE(row_->attachButton()->isChecked());
  EXPECT_FALSE(row_->dialog().isShown());
  EXPECT_TRUE(owner_.attached.empty());

  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  press(350, 350);
  release(350, 350);
  EXPECT_EQ(bravo2_, row_->dialog().selectedPlatform());
  EXPECT_TRUE(owner_.attached.empty());
  EXPECT_EQ(0u, row_->dialog().platformTool().selectedPlatform());
  ASSERT_TRUE(driver().click(okButton()));
  EXPECT_EQ((std::vector<long>{static_cast<long>(bravo2_)}), owner_.attached);
  EXPECT_FALSE(row_->dialog().isShown());
  EXPECT_EQ("Bravo", name());
  EXPECT_EQ(bravo2_, row_->attachedPlatform());

  // Unchecking detaches.
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  EXPECT_EQ((std::vector<long>{static_cast<long>(bravo2_), -1}), owner_.attached);
  EXPECT_EQ("--", name());
}

TEST_F(AttachedGogGuiTest, ThePickToggleStartsAndEndsPicking)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  PIGUI::PIButton* pick = row_->dialog().pickButton();
  // The toggle button pressed as the user does: its value flips, then it tells the dialog.
  const auto press = [&](int value) {
    pick->setValue(value);
    ASSERT_EQ(1, driver().deliver(handle(pick), nullptr));
  };
  press(0);
  EXPECT_EQ(1, owner_.pickEnded);
  manager().clearMouseTool();
  press(1);
  EXPECT_EQ(&row_->dialog().platformTool(), manager().currentMouseTool());
  EXPECT_EQ(1, owner_.pickEnded);
}

TEST_F(AttachedGogGuiTest, AnAttachmentMadeElsewhereIsShownWithoutTheFunctor)
{
  row_->setAttachPlatform(alpha_);
  EXPECT_EQ("alpha", name());
  EXPECT_TRUE(row_->attachButton()->isChecked());
  row_->setAttachPlatform(987654);
  EXPECT_EQ("Unknown", name());
  row_->reset();
  EXPECT_EQ("--", name());
  EXPECT_FALSE(row_->attachButton()->isChecked());
  EXPECT_EQ(987654u, row_->attachedPlatform());
  row_->setAttachPlatform(0);
  EXPECT_EQ("--", name());
  EXPECT_TRUE(owner_.attached.empty());
}

TEST_F(AttachedGogGuiTest, APickOfAnUnlistedEntityLooksOnceMoreAndStops)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  // A platform created after the list was made is found after one refresh.
  const unsigned long late = platform("charlie");
  display().user().pixels.platforms.push_back({korvStandin::PixelRect{500, 500, 600, 600}, late});
  press(550, 550);
  release(550, 550);
  EXPECT_EQ(late, row_->dialog().selectedPlatform());
  EXPECT_EQ(4u, list().rows.size());
  // An entity the host never lists: the list is asked for twice, nothing is selected.
  display().user().pixels.platforms.push_back({korvStandin::PixelRect{700, 700, 800, 800}, 424242});
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 0));
  journal().clear();
  press(750, 750);
  release(750, 750);
  // The list of every kind of object goes through one service: platform lists
  // are the only ones asked for here.
  EXPECT_EQ(1u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
  EXPECT_EQ(0u, row_->dialog().selectedPlatform());
  EXPECT_EQ(4u, list().rows.size());
}
}

// A live feed adds platforms by the thousand: a shown list takes them in one pass a
// moment after the first of a burst, reading the new platforms only (not the whole list
// again), and a hidden one forgets them and reads every platform when it is shown. The
// selected platform stays selected as rows come and go; a refresh selects no row.
TEST_F(AttachedGogGuiTest, ABurstOfNewPlatformsIsListedInOnePassThatReadsThemOnly)
{
  auto& core = *host().family<korvStandin::CommonCoreFamily>();
  const auto reads = [&] {
    return std::make_pair(journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size(),
                          journal().withId(PIData::PI_SERVICE_GET_HEADER).size());
  };
  const auto texts = [&] {
    std::vector<std::string> out;
    for (const auto& r : list().rows)
      out.push_back(r.text);
    return out;
  };
  row_->platformAdded(platform("hidden"));  // hidden: nothing to do now
  EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{0}), reads());
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  ASSERT_EQ(4u, list().rows.size());
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 2));
  ASSERT_EQ(alpha_, row_->dialog().selectedPlatform());

  journal().clear();
  for (const char* name : {"delta", "Echo", "charlie"})
    row_->platformAdded(platform(name));
  EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{0}), reads()) << "nothing before the moment passed";
  clock().advance(0.2);
  core.runDueTimeouts();
  EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{3}), reads());
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Bravo", "Echo", "alpha", "charlie", "delta", "hidden"}), texts());
  EXPECT_EQ(alpha_, row_->dialog().selectedPlatform());
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 2));
  EXPECT_NE(alpha_, row_->dialog().selectedPlatform());
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 3));

  // A removal reads nothing; the selected platform keeps its selection.
  journal().clear();
  PIData::removePlatformBeamOrGate(bravo1_, true);
  row_->entityRemoved(bravo1_);
  clock().advance(0.2);
  core.runDueTimeouts();
  EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{0}), reads());
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Echo", "alpha", "charlie", "delta", "hidden"}), texts());
  EXPECT_EQ(alpha_, row_->dialog().selectedPlatform());
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 0));
  EXPECT_EQ(bravo2_, row_->dialog().selectedPlatform());

  // A refresh reads every platform and selects no row.
  journal().clear();
  row_->dialog().refreshPlatformList();
  EXPECT_EQ(std::make_pair(std::size_t{1}, std::size_t{6}), reads());
  EXPECT_EQ(0u, row_->dialog().selectedPlatform());
}

// What a shown list's pass makes of the host's events, case by case: the rows a full
// read of the host gives, the platforms read (the new ones, once each; none removed or
// gone before the pass), and the selected platform still selected while it is listed.
// Few removals go one by one, many by moving the rows up; both give the same rows.
TEST_F(AttachedGogGuiTest, APassListsWhatAFullReadWould)
{
  enum Kind
  {
    ADD,     // made, then told
    TELL,    // told again (no new platform)
    GONE,    // removed from the host, then told
    UNTOLD,  // removed from the host, not told
    RENAME,  // its header changed, then told as made
    RESET
  };
  struct Case
  {
    const char* what;
    const char* selected;  // the name of the selected row before, "" for none
    std::vector<std::pair<Kind, std::string>> events;  // names; "x2" names the second "x"
    std::vector<std::string> rows;
    const char* selectedAfter;
    std::size_t headersRead;
    std::size_t listsRead;
  };
  const std::vector<Case> cases = {
    {"new ones first, last, between and equal to a name there",
     "D",
     {{ADD, "0"}, {ADD, "Z"}, {ADD, "Ca"}, {ADD, "B"}},
     {"0", "A", "B", "B", "C", "Ca", "D", "E", "F", "Z"},
     "D",
     4,
     0},
    {"the first row removed: one removal", "B", {{GONE, "A"}}, {"B", "C", "D", "E", "F"}, "B", 0, 0},
    {"the last row removed", "B", {{GONE, "F"}}, {"A", "B", "C", "D", "E"}, "B", 0, 0},
    {"most rows removed, the selected one among them",
     "C",
     {{GONE, "E"}, {GONE, "A"}, {GONE, "C"}, {GONE, "B"}},
     {"D", "F"},
     "",
     0,
     0},
    {"every row removed", "A", {{GONE, "C"}, {GONE, "A"}, {GONE, "F"}, {GONE, "B"}, {GONE, "E"}, {GONE, "D"}},
     {}, "", 0, 0},
    {"removals and adds mixed", "E", {{ADD, "G"}, {GONE, "B"}, {ADD, "AA"}, {GONE, "F"}},
     {"A", "AA", "C", "D", "E", "G"}, "E", 2, 0},
    {"a new one told twice: one row, read once", "", {{ADD, "G"}, {TELL, "G"}}, {"A", "B", "C", "D", "E", "F", "G"},
     "", 1, 0},
    {"made and removed within the burst: not read", "", {{ADD, "G"}, {GONE, "G"}}, {"A", "B", "C", "D", "E", "F"},
     "", 0, 0},
    {"gone before the pass, untold: read, not listed", "", {{ADD, "G"}, {UNTOLD, "G"}},
     {"A", "B", "C", "D", "E", "F"}, "", 1, 0},
    {"a removal of an entity never listed", "A", {{GONE, "nothing"}}, {"A", "B", "C", "D", "E", "F"}, "A", 0, 0},
    {"a renamed platform told as made: read again, in its new place",
     "B",
     {{RENAME, "B"}},
     {"A", "C", "D", "E", "F", "b"},
     "b",
     1,
     0},
    {"a reset: every platform read", "C", {{ADD, "G"}, {RESET, ""}, {ADD, "H"}},
     {"A", "B", "C", "D", "E", "F", "G", "H"}, "", 8, 1},
  };
  auto& core = *host().family<korvStandin::CommonCoreFamily>();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    row_.reset();
    scenario().clear();
    scenario().initialize(korvStandin::ScenarioSource{});
    std::map<std::string, unsigned long> ids;
    for (const char* name : {"C", "A", "F", "B", "E", "D"})
      ids[name] = platform(name);
    ids["nothing"] = 987654;
    row_.reset(new AttachedGogGui(editor_.get(), manager(), nullptr, nullptr));
    ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
    ASSERT_EQ(6u, list().rows.size());
    const auto rowOf = [&](const std::string& name) {
      for (std::size_t r = 0; r < list().rows.size(); ++r)
        if (list().rows[r].text == name)
          return static_cast<int>(r);
      return -1;
    };
    if (*c.selected != '\0')
      ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), rowOf(c.selected)));

    journal().clear();
    for (const auto& [kind, name] : c.events)
    {
      switch (kind)
      {
      case ADD:
        ids[name] = platform(name);
        row_->platformAdded(ids[name]);
        break;
      case TELL: row_->platformAdded(ids[name]); break;
      case GONE:
        PIData::removePlatformBeamOrGate(ids[name], true);
        row_->entityRemoved(ids[name]);
        break;
      case UNTOLD: PIData::removePlatformBeamOrGate(ids[name], true); break;
      case RENAME:
      {
        PIData::PIPlatformHeader header;
        ASSERT_FALSE(PIData::getHeader(ids[name], &header));
        header.name = "b";
        PIData::updateHeader(ids[name], &header);
        ids["b"] = ids[name];
        row_->platformAdded(ids[name]);
        break;
      }
      case RESET: row_->scenarioReset(); break;
      }
    }
    journal().clear();
    clock().advance(0.2);
    core.runDueTimeouts();
    std::vector<std::string> texts;
    std::vector<unsigned long> rowIds;
    for (int r = 0; r < static_cast<int>(list().rows.size()); ++r)
    {
      texts.push_back(list().rows[static_cast<std::size_t>(r)].text);
      rowIds.push_back(*static_cast<unsigned long*>(list().rows[static_cast<std::size_t>(r)].data));
    }
    EXPECT_EQ(c.rows, texts);
    EXPECT_EQ(c.headersRead, journal().withId(PIData::PI_SERVICE_GET_HEADER).size());
    EXPECT_EQ(c.listsRead, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
    const unsigned long selected = row_->dialog().selectedPlatform();
    if (*c.selectedAfter == '\0')
      EXPECT_EQ(0u, selected);
    else
      EXPECT_EQ(ids[c.selectedAfter], selected);
    // The same rows, with the same ids, as a full read gives them.
    row_->dialog().refreshPlatformList();
    std::vector<std::string> readTexts;
    std::vector<unsigned long> readIds;
    for (const auto& r : list().rows)
    {
      readTexts.push_back(r.text);
      readIds.push_back(*static_cast<unsigned long*>(r.data));
    }
    EXPECT_EQ(readTexts, texts);
    EXPECT_EQ(readIds, rowIds);
  }
}
