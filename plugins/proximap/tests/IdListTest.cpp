// Platform id lists: hand-picked and filtered sets, the composite that switches
// between them, its change notifications and its text form.

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryData.h"
#include "plugins/proximap/SRTIdList.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"

namespace
{
using proximapTest::ProximapTest;

// Counts the notifications of one list and remembers which list told.
class Counter : public SRTAbstractIdList::Listener
{
public:
  // Counts up without resetting, so a test that reuses the counter in a loop sets count back to 0
  // itself.
  void idListChanged(const SRTAbstractIdList& list) override
  {
    ++count;
    last = &list;
  }
  int count = 0;
  // Kept for comparing addresses and not read through, so it tells whether the sender was the
  // outer list or one inside it.
  const SRTAbstractIdList* last = nullptr;
};

// Copies in iteration order, so a comparison with a vector checks the order of the ids as well as
// the set.
std::vector<std::uint64_t> ids(const SRTAbstractIdList& list) { return {list.begin(), list.end()}; }

class IdListTest : public ProximapTest
{
protected:
  CategoryManager manager;
  std::shared_ptr<Counter> counter = std::make_shared<Counter>();
};

// Of the three inserts two change the set: 7 and 3 are new and the second 7 is not, hence a count
// of 2. Erasing the absent 5 leaves it at 2, and erasing 3 makes it 3.
TEST_F(IdListTest, HandPickedIdsNotifyOnlyWhenTheSetChanges)
{
  SRTIdList list;
  list.addListener(counter);
  list.insert(7);
  list.insert(3);
  list.insert(7);
  EXPECT_EQ(2, counter->count);
  // 7 went in before 3, yet the list is walked in ascending order.
  EXPECT_EQ((std::vector<std::uint64_t>{3, 7}), ids(list));
  list.erase(5);
  EXPECT_EQ(2, counter->count);
  list.erase(3);
  EXPECT_EQ(3, counter->count);
  EXPECT_EQ(&list, counter->last);
  EXPECT_TRUE(list.contains(7));
  EXPECT_FALSE(list.contains(3));
}

TEST_F(IdListTest, ListenersAreToldInOrderTwiceWhenAddedTwiceAndRemovedByIdentity)
{
  SRTIdList list;
  std::vector<int> order;
  // Writes its number into the test's vector, so the vector records who was told and in which
  // order. The vector is held by reference and must be alive for each insert.
  struct Tag : SRTAbstractIdList::Listener
  {
    Tag(std::vector<int>& o, int n) : order(o), number(n) {}
    void idListChanged(const SRTAbstractIdList&) override { order.push_back(number); }
    std::vector<int>& order;
    int number;
  };
  auto a = std::make_shared<Tag>(order, 1);
  auto b = std::make_shared<Tag>(order, 2);
  list.addListener(a);
  list.addListener(b);
  list.addListener(a);
  list.insert(1);
  // One insert walks the registrations a, b, a, so a is told twice, with b in between.
  EXPECT_EQ((std::vector<int>{1, 2, 1}), order);
  order.clear();
  // One call takes out both registrations of a, which is why the next insert leaves just 2 in the
  // vector.
  list.removeListener(a);
  list.insert(2);
  EXPECT_EQ((std::vector<int>{2}), order);
}

TEST_F(IdListTest, AListenerThatRemovesItselfWhileToldDoesNotUpsetTheOthers)
{
  SRTIdList list;
  struct SelfRemoving : SRTAbstractIdList::Listener
  {
    explicit SelfRemoving(SRTIdList& l) : list(l) {}
    // The weak pointer keeps the listener from owning itself, and lock() gives the shared pointer
    // that removeListener compares by.
    void idListChanged(const SRTAbstractIdList&) override { list.removeListener(self.lock()); }
    SRTIdList& list;
    std::weak_ptr<SelfRemoving> self;
  };
  auto remover = std::make_shared<SelfRemoving>(list);
  remover->self = remover;
  list.addListener(remover);
  list.addListener(counter);
  remover.reset();  // the list holds the only reference now
  list.insert(1);
  list.insert(2);
  // The counter stands behind the remover. It must hear the first insert, during which the entry
  // before it vanishes, and the second one too: 2 in all.
  EXPECT_EQ(2, counter->count);
}

TEST_F(IdListTest, APollKeepsThePassingPlatformsButNeverTheIgnoredId)
{
  const auto a = platform("Alpha", 0, 0);
  const auto b = platform("Bravo", 0, 0);
  const auto c = platform("Charlie", 0, 0);
  FilteredIdList list(manager);
  list.addListener(counter);
  // Lets Alpha and Charlie through and stops Bravo, so Charlie's absence after the first poll can
  // come from the ignored id alone.
  list.filter()->setRegex("^[AC]");
  list.setIgnoredId(c);
  EXPECT_EQ(0, counter->count);  // no poll, no notification
  // The input is unsorted and names a twice. c is ignored, b fails the expression and the two a's
  // become one entry, which leaves {a} and one notification.
  list.pollScenario({c, b, a, a});
  EXPECT_EQ((std::vector<std::uint64_t>{a}), ids(list));
  EXPECT_EQ(1, counter->count);
  list.pollScenario({a, b, c});  // unchanged
  EXPECT_EQ(1, counter->count);
  // Lifting the ignored id does not touch the set by itself. Charlie comes in with the next poll,
  // and that poll is what notifies.
  list.setIgnoredId(0);
  EXPECT_EQ(1, counter->count);
  list.pollScenario({a, b, c});
  EXPECT_EQ((std::vector<std::uint64_t>{a, c}), ids(list));
  EXPECT_EQ(2, counter->count);
  list.pollScenario({});
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(3, counter->count);
  list.pollScenario({});  // both empty: nothing
  EXPECT_EQ(3, counter->count);
}

// A poll in slices, each looking at a few platforms (a slice whose time is up looks
// at a few all the same): the set it ends with is the one poll's, told once at its
// end; a platform that went while it ran stays out, whichever slice it fell in.
TEST_F(IdListTest, APollInSlicesEndsWithTheOnePollsSetAndKeepsOutWhatWentMeanwhile)
{
  // The position in this vector equals k, so the rows below name platforms by k. Multiples of 3
  // are called Alpha and pass "^A", which gives 100 of the 300.
  std::vector<std::uint64_t> all;
  for (int k = 0; k < 300; ++k)
    all.push_back(platform((k % 3 == 0 ? "Alpha " : "Bravo ") + std::to_string(k), 0, 0));
  FilteredIdList whole(manager);
  whole.filter()->setRegex("^A");
  whole.pollScenario(all);
  ASSERT_EQ(100u, ids(whole).size());

  // A deadline that has already passed makes each step stop at its minimum. The number of slices
  // then does not depend on how fast the machine is.
  const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  // Which platforms go, and after how many slices.
  const struct
  {
    // Positions in all. 0, 3, 6, 150 and 297 are multiples of 3 and would pass the filter; 299
    // would not, so forgetting it must make no difference.
    std::vector<std::size_t> gone;
    // 0 forgets the platforms after startPoll but before the first step; larger values forget them
    // between two later steps.
    int afterSlices;
  } rows[] = {{{}, 0}, {{0, 3, 297}, 0}, {{0, 3, 297}, 2}, {{3, 150, 297}, 4}, {{6, 299}, 9}};
  for (const auto& row : rows)
  {
    FilteredIdList sliced(manager);
    sliced.filter()->setRegex("^A");
    sliced.addListener(counter);
    // The counter is shared by the rows, so each row starts it from 0.
    counter->count = 0;
    sliced.startPoll(all);
    int slices = 0;
    bool done = false;
    // Starts as the one poll's set and loses an id whenever the sliced list is told to forget it,
    // so it stays the expected result.
    std::set<std::uint64_t> wanted(whole.begin(), whole.end());
    while (!done)
    {
      if (slices == row.afterSlices)
      {
        for (const std::size_t k : row.gone)
        {
          sliced.forget(all[k]);
          wanted.erase(all[k]);
        }
      }
      done = sliced.pollStep(past);
      ++slices;
      // polling() and the result of pollStep must agree after each slice: the step that returns
      // true is the one that ends the poll.
      EXPECT_EQ(sliced.polling(), !done);
      EXPECT_EQ(counter->count, done ? 1 : 0) << "told at the end, once";
    }
    EXPECT_GT(slices, 3) << "a slice looks at a few platforms";
    EXPECT_EQ(std::vector<std::uint64_t>(wanted.begin(), wanted.end()), ids(sliced));
  }

  // Every platform going ends the poll.
  FilteredIdList ended(manager);
  ended.startPoll(all);
  ended.pollStep(past);
  // Called in the middle of a poll. No further step is needed for polling() to turn false.
  ended.forgetAll();
  EXPECT_FALSE(ended.polling());
  EXPECT_TRUE(ended.empty());
}

TEST_F(IdListTest, TheCompositePassesOnChangesOfItsActiveMemberOnly)
{
  const auto a = platform("Alpha", 0, 0);
  CompositeIdList list(manager);
  list.addListener(counter);
  list.insert(42);
  EXPECT_EQ(1, counter->count);
  // The composite names itself as the sender, not the inner list that took the id.
  EXPECT_EQ(&list, counter->last);
  list.pollScenario({a});  // the filtered member changed, but it is not active
  EXPECT_EQ(1, counter->count);
  EXPECT_FALSE(list.contains(a));

  // Switching the mode counts as a change and notifies once; setting the same mode again does not.
  list.setFiltering(true);
  EXPECT_EQ(2, counter->count);
  list.setFiltering(true);
  EXPECT_EQ(2, counter->count);
  // The poll made while the filtered member was inactive was silent but not lost: its result shows
  // as soon as filtering is on.
  EXPECT_EQ((std::vector<std::uint64_t>{a}), ids(list));
  list.insert(43);  // silent in filtered mode
  list.erase(42);
  EXPECT_EQ(2, counter->count);
  list.pollScenario({});
  EXPECT_EQ(3, counter->count);

  list.setFiltering(false);
  EXPECT_EQ(4, counter->count);
  // The silent edits reached the hand-picked member: {42} plus 43 minus 42 gives {43}.
  EXPECT_EQ((std::vector<std::uint64_t>{43}), ids(list));
  EXPECT_TRUE(list.idList()->contains(43));
}

TEST_F(IdListTest, ANewListSavesAsHandPickedWithAnEmptyFilter)
{
  CompositeIdList list(manager);
  // The text is the mode digit followed by the filter's own text: blank category checks, the
  // expression and the case flag, parted by semicolons. With "^B", case on and filtering on it
  // becomes "1 ;^B;True".
  EXPECT_EQ("0 ;;False", list.saveToString());
  list.filter()->setRegex("^B");
  list.filter()->setCaseSensitive(true);
  list.setFiltering(true);
  EXPECT_EQ("1 ;^B;True", list.saveToString());
}

TEST_F(IdListTest, TextsThatDoNotStartWithZeroOrOneLoadAsOneAndChangeNothing)
{
  struct Row
  {
    const char* text;
    int result;
  };
  // A number parser would take "+1" or " 1" as 1, but here the very first character must be 0 or
  // 1. A result of 1 means refused and 0 means loaded.
  const Row rows[] = {{"2 ;;False", 1}, {"-1 ;;False", 1}, {"x ;;True", 1}, {"+1 ;;True", 1}, {" 1;;True", 1}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.text);
    CompositeIdList list(manager);
    list.filter()->setRegex("keep");
    list.addListener(counter);
    counter->count = 0;
    EXPECT_EQ(row.result, list.loadFromString(row.text));
    EXPECT_EQ(0, counter->count);
    EXPECT_FALSE(list.isFiltering());
    // Set before loading, so finding it again shows that the refused text did not reset the
    // filter.
    EXPECT_EQ("keep", list.filter()->regex());
  }
}

TEST_F(IdListTest, LoadingTextsSetsTheModeAndTellsTheListenersOnce)
{
  CompositeIdList list(manager);
  list.addListener(counter);
  // An empty text counts as loaded but changes nothing, so no one is told.
  EXPECT_EQ(0, list.loadFromString(""));
  EXPECT_EQ(0, counter->count);

  // The digit alone sets the mode and notifies once. The result is not checked here: without a ";"
  // the call returns 1, as the last test shows.
  list.loadFromString("1");
  EXPECT_TRUE(list.isFiltering());
  EXPECT_EQ(1, counter->count);

  // Mode, expression and case flag all change in this one call, yet the count rises by just 1.
  EXPECT_EQ(0, list.loadFromString("0 ;^Z;True"));
  EXPECT_FALSE(list.isFiltering());
  EXPECT_EQ(2, counter->count);
  EXPECT_EQ("^Z", list.filter()->regex());
  EXPECT_TRUE(list.filter()->isCaseSensitive());

  EXPECT_EQ(0, list.loadFromString("0 ;^Z;True"));  // the same text still tells once
  EXPECT_EQ(3, counter->count);
}

TEST_F(IdListTest, ASavedTextLoadsIntoAFreshListWithTheSameModeAndFilter)
{
  const auto a = platform("Alpha", 0, 0);
  category(a, "Platform Type", "Aircraft");
  manager.addAndGetCategoryNameAndValue("Platform Type", "Aircraft", nullptr, nullptr);
  CompositeIdList saved(manager);
  saved.filter()->synchronize();
  // Clears the checks first, so that the Aircraft value checked next is the one left standing. The
  // other order would wipe it.
  saved.filter()->checkAll(false);
  saved.filter()->checkValue("Platform Type", "Aircraft", true);
  saved.filter()->setRegex("lph");
  saved.setFiltering(true);
  // Goes to the hand-picked member. The loaded list must come up without it, since the text
  // carries the mode and the filter but no ids.
  saved.insert(99);

  CompositeIdList loaded(manager);
  EXPECT_EQ(0, loaded.loadFromString(saved.saveToString()));
  EXPECT_TRUE(loaded.isFiltering());
  EXPECT_EQ(saved.filter()->saveToString(), loaded.filter()->saveToString());
  EXPECT_TRUE(loaded.idList()->empty());
  // Shows that the loaded filter works and not just that its text matches: Alpha contains "lph"
  // and has the checked category value.
  loaded.pollScenario({a});
  EXPECT_TRUE(loaded.contains(a));
}
}

namespace
{
TEST_F(IdListTest, AFilterWithoutCategoryChecksBringsBackItsExpressionAndCaseFlag)
{
  // The filter alone refuses the blank check text it writes for checks that pass
  // everything, and with it the expression after it.
  PUCategoryFilter::CategoryAndNameFilter plain(manager);
  // True means refused here, and the expression stays empty.
  EXPECT_TRUE(plain.loadFromString(" ;^Ref;True"));
  EXPECT_EQ("", plain.regex());

  CompositeIdList saved(manager);
  // The semicolon inside the expression is also the separator of the text, so "^Ref;x" must come
  // back whole and not cut at "^Ref".
  saved.filter()->setRegex("^Ref;x");
  saved.filter()->setCaseSensitive(true);
  saved.setFiltering(true);
  CompositeIdList loaded(manager);
  loaded.addListener(counter);
  EXPECT_EQ(0, loaded.loadFromString(saved.saveToString()));
  EXPECT_EQ(1, counter->count);
  EXPECT_TRUE(loaded.isFiltering());
  EXPECT_EQ("^Ref;x", loaded.filter()->regex());
  EXPECT_TRUE(loaded.filter()->isCaseSensitive());
  EXPECT_EQ(saved.saveToString(), loaded.saveToString());

  // Without a ";" the text is not a filter's: still refused.
  EXPECT_EQ(1, loaded.loadFromString("1"));
  EXPECT_EQ(1, loaded.loadFromString("0   "));
}
}
