// One script of operations and synthetic events, run against FOX's own tree list and
// against the check-tree list: the current, anchor and selected items and the
// messages the target sees must agree, except where the check tree is meant to
// differ (listed in kIntendedDifferences).

#include <functional>
#include <set>
#include <sstream>

#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/CheckTreeSupport.h"

namespace
{
using foxtest::Recorder;
using foxtest::Stage;

// The operations the script needs, the same for both lists.
template <class List, class Item>
struct Peer
{
  List* list;
  Recorder* target;

  Item* find(const char* label) const
  {
    for (Item* i = list->getFirstItem(); i != nullptr; i = i->getBelow())
      if (i->getText() == label)
        return i;
    return nullptr;
  }
  std::string name(const Item* item) const { return item != nullptr ? item->getText().text() : "-"; }

  // A window point on the label of `item`.
  FX::FXPoint labelPoint(Item* item) const
  {
    list->getContentHeight();
    for (FX::FXint y = 0; y < list->getHeight(); ++y)
    {
      if (list->getItemAt(0, y) != item)
        continue;
      for (FX::FXint x = 0; x < list->getWidth(); ++x)
        if (list->hitItem(item, x, y) == 2)
          return FX::FXPoint(static_cast<FX::FXshort>(x + 3), static_cast<FX::FXshort>(y + 2));
    }
    ADD_FAILURE() << "no label point for " << name(item);
    return FX::FXPoint(0, 0);
  }

  std::string snapshot() const
  {
    std::ostringstream out;
    out << "current=" << name(list->getCurrentItem()) << " anchor=" << name(list->getAnchorItem()) << " selected=[";
    for (Item* i = list->getFirstItem(); i != nullptr; i = i->getBelow())
      if (list->isItemSelected(i))
        out << name(i) << " ";
    out << "] expanded=[";
    for (Item* i = list->getFirstItem(); i != nullptr; i = i->getBelow())
      if (i->isExpanded())
        out << name(i) << " ";
    out << "] top=[";
    for (Item* i = list->getFirstItem(); i != nullptr; i = i->getNext())
      out << name(i) << " ";
    out << "] messages=[";
    for (const std::string& m : foxtest::described(*target))
      out << m << " ";
    out << "]";
    target->clear();
    return out.str();
  }
};


// The script: each step acts and is then compared by its snapshot.
template <class List, class Item>
std::vector<std::pair<std::string, std::string>> runScript(FX::FXuint mode,
                                                            const std::function<void(List*, Item*, Item*, const char*)>& insertBefore)
{
  Stage stage(300, 400);
  Recorder target;
  foxtest::watchItems(target);
  auto* list = new List(stage.window(), &target, 4, mode | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  Peer<List, Item> p{list, &target};
  std::vector<std::pair<std::string, std::string>> log;
  auto step = [&](const std::string& what, const std::function<void()>& act) {
    act();
    foxtest::pump();
    log.emplace_back(what, p.snapshot());
  };
  auto key = [&](FX::FXint keysym, FX::FXint state = 0, const char* text = "") {
    foxtest::pressKey(list, keysym, state, text);
  };
  auto click = [&](const char* label, FX::FXint state = 0) {
    foxtest::clickAt(list, p.labelPoint(p.find(label)), state);
  };

  step("append A", [&] { list->appendItem(nullptr, "A", nullptr, nullptr, nullptr, true); });
  step("append children", [&] {
    Item* a = p.find("A");
    list->appendItem(a, "A1", nullptr, nullptr, nullptr, true);
    list->appendItem(a, "A2", nullptr, nullptr, nullptr, true);
    list->appendItem(p.find("A1"), "A1x", nullptr, nullptr, nullptr, true);
  });
  step("append B, prepend Z", [&] {
    list->appendItem(nullptr, "B", nullptr, nullptr, nullptr, true);
    list->appendItem(nullptr, "abc", nullptr, nullptr, nullptr, true);
    list->prependItem(nullptr, "Z", nullptr, nullptr, nullptr, true);
  });
  step("insert before B", [&] { insertBefore(list, p.find("B"), nullptr, "AB"); });
  stage.show();
  step("expand A", [&] { list->expandTree(p.find("A"), true); });
  step("current A2", [&] { list->setCurrentItem(p.find("A2"), true); });
  step("select A1, A2", [&] {
    list->selectItem(p.find("A1"), true);
    list->selectItem(p.find("A2"), true);
  });
  step("deselect A1", [&] { list->deselectItem(p.find("A1"), true); });
  step("toggle B", [&] { list->toggleItem(p.find("B"), true); });
  step("anchor A, extend to B", [&] {
    list->setAnchorItem(p.find("A"));
    list->extendSelection(p.find("B"), true);
  });
  step("extend back to A2", [&] { list->extendSelection(p.find("A2"), true); });
  step("kill selection", [&] { list->killSelection(true); });
  step("find", [&] {
    const Item* found[] = {
        list->findItem("ab", p.find("B"), FX::SEARCH_PREFIX | FX::SEARCH_WRAP),
        list->findItem("A1", nullptr, FX::SEARCH_WRAP),
        list->findItem("b", nullptr, FX::SEARCH_IGNORECASE),
        list->findItem("A", p.find("abc"), FX::SEARCH_BACKWARD),
    };
    std::string names;
    for (const Item* f : found)
      names += p.name(f) + ",";
    target.messages.push_back(Recorder::Message{0, 0, nullptr, nullptr, "found " + names});
  });
  step("click A1", [&] { click("A1"); });
  step("click A2 shift", [&] { click("A2", FX::SHIFTMASK); });
  step("click B control", [&] { click("B", FX::CONTROLMASK); });
  step("click A2 again", [&] { click("A2"); });
  step("key Down", [&] { key(FX::KEY_Down); });
  step("key Down shift", [&] { key(FX::KEY_Down, FX::SHIFTMASK); });
  step("key Up", [&] { key(FX::KEY_Up); });
  step("key Home", [&] { key(FX::KEY_Home); });
  step("key End", [&] { key(FX::KEY_End); });
  step("key Left", [&] { key(FX::KEY_Left); });
  step("key Right", [&] { key(FX::KEY_Right); });
  step("type a", [&] { key(FX::KEY_a, 0, "a"); });
  step("key Return", [&] {
    list->setCurrentItem(p.find("A"));
    target.clear();
    key(FX::KEY_Return);
  });
  step("space", [&] { key(FX::KEY_space, 0, " "); });
  step("sort ascending", [&] {
    list->setSortFunc(List::ascending);
    list->sortItems();
  });
  step("remove current A", [&] {
    list->setCurrentItem(p.find("A"), true);
    list->setAnchorItem(p.find("A"));
    target.clear();
    list->removeItem(p.find("A"), true);
  });
  step("remove last with current", [&] {
    list->setCurrentItem(list->getLastItem(), true);
    target.clear();
    list->removeItem(list->getLastItem(), true);
  });
  step("remove lone child", [&] {
    Item* b = p.find("B");
    Item* child = list->appendItem(b, "Bchild");
    list->setCurrentItem(child, true);
    target.clear();
    list->removeItem(child, true);
  });
  step("clear", [&] { list->clearItems(true); });
  return log;
}

// Where the check tree is meant to differ from FOX's tree list: steps whose snapshots
// differ, for the select modes given (kEveryMode: all four).
//   space                 Space also toggles the check (not in browse mode).
//   find                  a search stays among the siblings of its start; FOX's
//                         searches the whole tree and finds the child A1.
//   remove current A      descendants are removed and announced first to last; FOX
//                         goes last to first.
//   remove lone child     the current item never moves to the parent; FOX's does.
//   clear                 items are removed first to last (and, after the step
//                         before, no item is current any more).
constexpr FX::FXuint kEveryMode = 0xffffffffu;
struct Difference
{
  FX::FXuint mode;
  const char* step;
};
const Difference kIntendedDifferences[] = {
    {FX::TREELIST_EXTENDEDSELECT, "space"}, {FX::TREELIST_SINGLESELECT, "space"},
    {FX::TREELIST_MULTIPLESELECT, "space"}, {kEveryMode, "find"},
    {kEveryMode, "remove current A"},       {kEveryMode, "remove lone child"},
    {kEveryMode, "clear"},
};

class CheckTreePeer : public ::testing::TestWithParam<FX::FXuint>
{
};

TEST_P(CheckTreePeer, AgreesWithFoxTreeListOutsideTheCheckBoxes)
{
  const FX::FXuint mode = GetParam();
  const auto fox = runScript<FX::FXTreeList, FX::FXTreeItem>(
      mode, [](FX::FXTreeList* l, FX::FXTreeItem* other, FX::FXTreeItem*, const char* text) {
        l->insertItem(other, other->getParent(), text, nullptr, nullptr, nullptr, true);
      });
  const auto check = runScript<FXEX::FXCheckTreeList, FXEX::FXCheckTreeItem>(
      mode, [](FXEX::FXCheckTreeList* l, FXEX::FXCheckTreeItem* other, FXEX::FXCheckTreeItem*, const char* text) {
        l->insertItem(other, text, nullptr, nullptr, nullptr, true);
      });
  ASSERT_EQ(fox.size(), check.size());
  for (std::size_t i = 0; i < fox.size(); ++i)
  {
    bool intended = false;
    for (const Difference& d : kIntendedDifferences)
      intended = intended || ((d.mode == mode || d.mode == kEveryMode) && fox[i].first == d.step);
    if (intended)
    {
      EXPECT_NE(fox[i].second, check[i].second) << "expected a difference at " << fox[i].first;
      continue;
    }
    EXPECT_EQ(check[i].second, fox[i].second) << "mode " << std::hex << mode << " step " << fox[i].first;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CheckTreePeer,
                         ::testing::Values(FX::TREELIST_EXTENDEDSELECT, FX::TREELIST_SINGLESELECT,
                                           FX::TREELIST_BROWSESELECT, FX::TREELIST_MULTIPLESELECT));
}
