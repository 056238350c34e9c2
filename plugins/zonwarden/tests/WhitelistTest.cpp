// The whitelists by platform name and by category data, and the group of all
// whitelist entries kept in step with the zones of the shared zone service.

#include <algorithm>

#include "core/String.h"
#include "geofilter/GeoFilterClient.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "plugins/zonwarden/WrittenName.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/Manager.h"

namespace
{
using GeoAlerts::CategoryFilterWhitelist;
using GeoAlerts::PlatformNamesWhitelist;
using GeoAlerts::Whitelist;
using GeoAlerts::WhitelistGroup;
using Lines = std::vector<std::string>;

// Counts the change notifications of a whitelist.
struct ChangeCount : Whitelist::ChangeObserver
{
  void settingsChanged(Whitelist&) override { ++count; }
  // A running total that nothing here sets back to zero: a test either takes the difference around
  // a step or expects the sum so far.
  int count = 0;
};

// What a group observer and a change observer of the group hear, in one list:
// "added <listText>", "removed ...", "changed ...", "group changed".
struct GroupLog : WhitelistGroup::GroupObserver, Whitelist::ChangeObserver
{
  // The text is taken at the moment of the call, so a line records the state the entry had when
  // the observer was told. That is how later tests can see that a zone pointer was already cleared
  // before the removal was announced.
  void entryAdded(std::shared_ptr<Whitelist> e) override { lines.push_back("added " + e->listText()); }
  void entryRemoved(std::shared_ptr<Whitelist> e) override { lines.push_back("removed " + e->listText()); }
  void entryChanged(std::shared_ptr<Whitelist> e) override { lines.push_back("changed " + e->listText()); }
  void settingsChanged(Whitelist&) override { lines.push_back("group changed"); }
  Lines lines;
};

// Zones and a platform for tests that need no zone service. The whitelists get raw pointers to
// harbor_ and reef_, while the fixture owns both objects, so they stay valid for the whole test
// body.
class WhitelistTest : public zwTest::EngineTest
{
protected:
  std::unique_ptr<UTILS::GeoFilter> harbor_{zwTest::circle("Harbor", 10, 20, 500)};
  std::unique_ptr<UTILS::GeoFilter> reef_{zwTest::circle("Reef", 11, 20, 500)};
  zwTest::FakePlatform alpha_{1, "Alpha"};
};

TEST_F(WhitelistTest, NamesAreComparedWholeAndCaseSensitiveOnlyWhenAsked)
{
  // Without regard to case only ASCII letters are folded: "CAF\xE9" matches "caf\xC3\xA9" because
  // the accented letter is the same small one on both sides, while "CAF\xC9" has the capital one
  // and does not match. Spaces at the end count, and a mere beginning such as "Alp" is no match.
  const struct
  {
    const char* listed;
    const char* platform;
    bool caseSensitive;
    bool approved;
  } cases[] = {
      {"ALPHA", "alpha", false, true},  {"ALPHA", "alpha", true, false}, {"Alpha", "Alpha", true, true},
      {"Alpha ", "Alpha", false, false}, {"Alpha", "Alpha ", false, false}, {"Alp", "Alpha", false, false},
      {"", "Alpha", false, false},       {"ÄLPHA", "älpha", false, false},
      // Names as the configuration writes them (a person is shown them the same):
      // Windows-1252 and UTF-8 of one letter, a character XML cannot hold dropped.
      {"Caf\xE9", "Caf\xC3\xA9", true, true}, {"Caf\xC3\xA9", "Caf\xE9", true, true},
      {"CAF\xE9", "caf\xC3\xA9", false, true}, {"CAF\xC9", "caf\xC3\xA9", false, false},
      {"Pier\x92s", "Pier\xE2\x80\x99s", true, true}, {"Tug\x01", "Tug", true, true},
      {"Caf\xE9", "Cafe", false, false},
  };
  for (const auto& c : cases)
  {
    PlatformNamesWhitelist list(c.listed, harbor_.get());
    // Set after the names were given, so the flag has to take effect on names already in the list.
    list.setCaseSensitive(c.caseSensitive);
    zwTest::FakePlatform platform(7, c.platform);
    EXPECT_EQ(list.isApproved(platform, *harbor_), c.approved) << c.listed << " / " << c.platform;
    // Asked in every row, including those that approve the platform in harbor_: a matching name
    // counts only in the list's own zone.
    EXPECT_FALSE(list.isApproved(platform, *reef_)) << "another zone";
  }
  PlatformNamesWhitelist noZone("Alpha", nullptr);
  // The vector starts with an unrelated zone on purpose. A refusal empties it, so a caller cannot
  // take leftovers for approved zones.
  std::vector<const UTILS::GeoFilter*> zones{reef_.get()};
  EXPECT_FALSE(noZone.isApproved(alpha_, *harbor_));
  EXPECT_FALSE(noZone.isApproved(alpha_, zones));
  EXPECT_TRUE(zones.empty());
  EXPECT_FALSE(PlatformNamesWhitelist(std::vector<std::string>{}, harbor_.get()).isApproved(alpha_, *harbor_));
}

// The names are looked up in an index of their own: after every kind of change (names
// set, added, removed, the flag switched, a copy, an assignment) a name is approved
// exactly when a scan of the names finds it, with and without regard to case.
TEST_F(WhitelistTest, TheLookupOfANameFollowsEveryChangeOfTheNamesAndTheFlag)
{
  std::vector<std::string> names;
  // As 7 and 500 share no factor, i * 7 % 500 gives each number from 0 to 499 once, in a scattered
  // order: UNIT-0, unit-7, Unit-14 and so on. "unit-500" is therefore a sure miss, and "Unit-499"
  // is listed only as "UNIT-499", a hit only without regard to case.
  for (int i = 0; i < 500; ++i)
    names.push_back((i % 3 == 0 ? "UNIT-" : i % 3 == 1 ? "unit-" : "Unit-") + std::to_string(i * 7 % 500));
  // Names longer than the index's key that share its first bytes, and names in
  // Windows-1252 and in UTF-8.
  for (int i = 0; i < 300; ++i)
  {
    // The factor 13 shares no divisor with 300, so each number from 0 to 299 occurs once and the
    // names differ only in their last characters. A lookup that stopped at the common beginning
    // would approve "Harbour Patrol Boat" with no number, or "Harbour Patrol Boats 1".
    names.push_back((i % 2 == 0 ? "Harbour Patrol Boat " : "HARBOUR PATROL BOAT ") + std::to_string(i * 13 % 300));
    // Even numbers are written in Windows-1252 and odd ones in UTF-8. The probes for 2 and 3 use
    // the opposite encoding, so they match only through the written form.
    names.push_back((i % 2 == 0 ? "Caf\xE9 " : "Caf\xC3\xA9 ") + std::to_string(i));
  }
  // The length is given because a string made from the bare literal would end at the zero byte and
  // hold just "Nul".
  names.push_back(std::string("Nul\0Byte", 8));
  names.push_back("");
  PlatformNamesWhitelist list(names, harbor_.get());
  // Hits, near misses and plain misses together: another letter case, a space before or after, a
  // number outside the range, a bare prefix. Some, such as "Zulu" and "Alpha", become hits only
  // through the changes made further down.
  const std::vector<std::string> probes = {"unit-0",    "UNIT-7",   "Unit-499", "unit-500", "uNiT-250", "Unit-",
                                           "Zulu",      "zulu",     "ZULU",     "Nul",      std::string("NUL\0byte", 8),
                                           "unit-0 ",   " unit-0",  "Alpha",
                                           "harbour patrol boat 12", "Harbour Patrol Boat 60", "Harbour Patrol Boat",
                                           "Harbour Patrol Boat 1",  "HARBOUR PATROL BOAT 59", "Harbour Patrol Boats 1",
                                           "Caf\xC3\xA9 2",          "Caf\xE9 3",             "CAF\xE9 4",
                                           "Caf\xE9 60"};
  // The reference: every name's written form against the probe's.
  const auto check = [&](const PlatformNamesWhitelist& l, const char* after) {
    // Every listed name is found, in every letter case.
    for (const std::string& name : l.names())
    {
      // A case-sensitive list has to be asked for the exact spelling. Otherwise the name is put in
      // capitals, so that the lookup must fold the case to find it.
      zwTest::FakePlatform platform(9, l.isCaseSensitive() ? name : korvCore::upperCase(name));
      EXPECT_TRUE(l.isApproved(platform, *harbor_)) << after << ": " << name;
    }
    for (const std::string& probe : probes)
    {
      // This slow scan reads the names and the flag from the list on each call, so it stays a
      // valid reference after any change. It also covers wrong approvals, which the loop above
      // cannot show.
      const bool scanned = std::any_of(l.names().begin(), l.names().end(), [&](const std::string& n) {
        const std::string a = GeoAlerts::writtenName(n), b = GeoAlerts::writtenName(probe);
        return l.isCaseSensitive() ? a == b : korvCore::caseEqual(a, b);
      });
      zwTest::FakePlatform platform(9, probe);
      EXPECT_EQ(l.isApproved(platform, *harbor_), scanned) << after << ": " << probe;
    }
  };
  check(list, "made");
  list.setCaseSensitive(true);
  check(list, "case-sensitive");
  // Added while case matters, so only the probe "Zulu" is a hit. Once the flag is switched back
  // below, "zulu" and "ZULU" must be hits too, which requires the index to follow the flag for
  // names added in between.
  list.addName("Zulu");
  check(list, "Zulu added, case-sensitive");
  list.setCaseSensitive(false);
  check(list, "not case-sensitive");
  // Both are spelled otherwise than in the list, which has "unit-7" and "UNIT-0". The check reads
  // the names anew, so it asks that the lookup agree with whatever the list holds after the two
  // calls.
  list.removeName("UNIT-7");
  list.removeName("unit-0");
  check(list, "two removed");
  // Two spellings that fall together when case is ignored, and neither is exactly "Alpha", the
  // probe they must answer.
  list.addName("alpha");
  list.addName("ALPHA");
  check(list, "alpha added twice");
  const PlatformNamesWhitelist copy(list);
  check(copy, "a copy");
  // Starts without names and without a zone. The check asks about harbor_, so the assignment has
  // to bring the zone along as well as the names, the flag and the lookup.
  PlatformNamesWhitelist assigned;
  assigned = list;
  check(assigned, "assigned");
  // Replaces more than a thousand names by two. Any old name left in the index would show up as an
  // approval of "unit-0" or of a patrol boat that the scan no longer finds.
  list.setNames({"ZULU", "Unit-250"});
  check(list, "names set");
  // A name written otherwise added to names that are all written as they stand.
  list.addName("Caf\xE9 3");
  check(list, "names set, a name in Windows-1252 added");
  list.setCaseSensitive(true);
  // With case counting again, "uNiT-250" and "Zulu" are misses, since the list holds "Unit-250"
  // and "ZULU".
  check(list, "names set, case-sensitive");
}

TEST_F(WhitelistTest, AFreshCategoryFilterWhitelistApprovesEveryPlatformInItsZone)
{
  // Declared before the list and so destroyed after it, because the list is built on the category
  // manager obtained from here.
  PUCategoryFilter::Manager categories;
  CategoryFilterWhitelist list(*categories.categoryManager(), harbor_.get());
  const unsigned long id = platform("Zulu");
  zwTest::FakePlatform zulu(id, "Zulu");
  EXPECT_TRUE(list.isApproved(zulu, *harbor_));
  EXPECT_TRUE(list.isApproved(alpha_, *harbor_));
  EXPECT_FALSE(list.isApproved(zulu, *reef_));
  std::vector<const UTILS::GeoFilter*> zones{reef_.get()};
  EXPECT_TRUE(list.isApproved(zulu, zones));
  // An approval appends to what the vector already held and keeps the order, unlike a refusal,
  // which empties it.
  EXPECT_EQ(zones, (std::vector<const UTILS::GeoFilter*>{reef_.get(), harbor_.get()}));
  // Even a filter that lets every platform through approves nothing as long as the list has no
  // zone.
  EXPECT_FALSE(CategoryFilterWhitelist(*categories.categoryManager()).isApproved(zulu, *harbor_));
}

TEST_F(WhitelistTest, OnlyEffectiveChangesNotify)
{
  PlatformNamesWhitelist list(std::vector<std::string>{"Alpha", "Bravo"}, harbor_.get());
  auto changes = std::make_shared<ChangeCount>();
  list.addChangeObserver(changes);
  // The steps share one list and build on each other, so their order matters. Setting equal names,
  // flag or zone is silent, but adding and removing a name notify in each of these cases, even
  // when "Charlie" was not listed. The zone steps show that after the replacement only an update
  // of reef_ counts.
  const struct
  {
    const char* what;
    std::function<void()> change;
    int notified;
  } steps[] = {
      {"same names, same order", [&] { list.setNames({"Alpha", "Bravo"}); }, 0},
      {"same names, other order", [&] { list.setNames({"Bravo", "Alpha"}); }, 1},
      {"same flag", [&] { list.setCaseSensitive(false); }, 0},
      {"other flag", [&] { list.setCaseSensitive(true); }, 1},
      {"same zone", [&] { list.setZone(harbor_.get()); }, 0},
      {"a name listed already", [&] { list.addName("Alpha"); }, 1},
      {"a name listed twice", [&] { list.removeName("Alpha"); }, 1},
      {"a name not listed", [&] { list.removeName("Charlie"); }, 1},
      {"the zone replaced", [&] { list.updateZonePointer(harbor_.get(), reef_.get()); }, 0},
      {"an update of another zone", [&] { list.processZoneUpdate(harbor_.get()); }, 0},
      {"an update of its zone", [&] { list.processZoneUpdate(reef_.get()); }, 1},
  };
  for (const auto& step : steps)
  {
    // Measured per step, so a wrong count in one row does not spoil the rows after it.
    const int before = changes->count;
    step.change();
    EXPECT_EQ(changes->count - before, step.notified) << step.what;
  }
  std::vector<std::string> names;
  list.getNames(names);
  // The second "Alpha" was really added, and one removal took both of them out.
  EXPECT_EQ(names, (std::vector<std::string>{"Bravo"}));
  EXPECT_EQ(list.zone(), reef_.get());
}

TEST_F(WhitelistTest, AssigningCopiesEverythingAndNotifiesOnlyWhenItDiffers)
{
  PlatformNamesWhitelist stored(std::vector<std::string>{"Alpha"}, harbor_.get());
  stored.setCaseSensitive(true);
  auto changes = std::make_shared<ChangeCount>();
  stored.addChangeObserver(changes);

  PlatformNamesWhitelist equal(stored);
  stored = equal;
  EXPECT_EQ(changes->count, 0);

  // A fresh entry of the whitelist page is never case-sensitive.
  const PlatformNamesWhitelist fresh(std::vector<std::string>{"Alpha"}, harbor_.get());
  // Names and zone are equal and only the flag differs, which is enough for one notification. The
  // observer stays registered on the target through the assignment.
  stored = fresh;
  EXPECT_EQ(changes->count, 1);
  EXPECT_FALSE(stored.isCaseSensitive());
  EXPECT_TRUE(stored == fresh);

  PUCategoryFilter::Manager categories;
  CategoryFilterWhitelist a(*categories.categoryManager(), harbor_.get());
  CategoryFilterWhitelist b(*categories.categoryManager(), harbor_.get());
  // The same counter now listens to this list too, so the expected totals go on from 1.
  a.addChangeObserver(changes);
  EXPECT_TRUE(a == b);
  a = b;
  a.setFilter(b.filter());
  EXPECT_EQ(changes->count, 1);
  PUCategoryFilter::CategoryAndNameFilter other(*categories.categoryManager());
  // The first real difference of the filter: the total goes from 1 to 2, while the two equal
  // assignments before it added nothing.
  other.setRegex("^A");
  a.setFilter(other);
  EXPECT_EQ(changes->count, 2);
  EXPECT_FALSE(a == b);
  // No observer listens to b, so this assignment leaves the counter alone. Its result is compared
  // through the saved text of the filters.
  b = a;
  EXPECT_EQ(b.filter().saveToString(), a.filter().saveToString());
  // A replaced zone object is a change of a category-filter whitelist.
  a.updateZonePointer(harbor_.get(), reef_.get());
  // A platform-name list stays silent on the same call, as the step "the zone replaced" shows in
  // the test before.
  EXPECT_EQ(changes->count, 3);
}

TEST_F(WhitelistTest, ListTexts)
{
  PUCategoryFilter::Manager categories;
  CategoryFilterWhitelist category(*categories.categoryManager(), harbor_.get());
  const struct
  {
    // An own copy of the text, since most lists in the rows are temporaries that are gone once the
    // table is built.
    std::string text;
    std::string expected;
  } cases[] = {
      {PlatformNamesWhitelist(std::vector<std::string>{"Alpha", "Bravo"}, harbor_.get()).listText(),
       "Harbor\tAlpha, Bravo"},
      {PlatformNamesWhitelist(std::vector<std::string>{}, harbor_.get()).listText(), "Harbor\t"},
      {PlatformNamesWhitelist("Alpha", nullptr).listText(), "N/A\tAlpha"},
      {CategoryFilterWhitelist(*categories.categoryManager()).listText().substr(0, 4), "N/A\t"},
      {category.listText(), "Harbor\t" + category.filter().saveToString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, c.expected);
}

class WhitelistGroupTest : public WhitelistTest
{
protected:
  void SetUp() override
  {
    // The base goes first, then the zone service, then the group built on it. The log is one
    // object in two roles, registered separately for the entry events and for the group's own
    // change.
    WhitelistTest::SetUp();
    zones_ = std::make_unique<PluginUtils::GeoFilterManagerService>();
    group_ = std::make_unique<WhitelistGroup>(*zones_, enableState_);
    log_ = std::make_shared<GroupLog>();
    group_->addGroupObserver(log_);
    group_->addChangeObserver(log_);
  }
  void TearDown() override
  {
    // The reverse of the set-up: the group has to go while the zone service it was built on still
    // exists.
    group_.reset();
    zones_.reset();
    WhitelistTest::TearDown();
  }
  std::shared_ptr<PlatformNamesWhitelist> names(const std::string& name, const UTILS::GeoFilter* zone)
  {
    return std::make_shared<PlatformNamesWhitelist>(name, zone);
  }

  GeoFilterEnableState enableState_;
  std::unique_ptr<PluginUtils::GeoFilterManagerService> zones_;
  std::unique_ptr<WhitelistGroup> group_;
  std::shared_ptr<GroupLog> log_;
};

TEST_F(WhitelistGroupTest, AddingAndRemovingEntries)
{
  // Unlike harbor_ and reef_, these zones are put into the shared zone service, so that their
  // changes can reach the group.
  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 10, 20, 500));
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 11, 20, 500));
  auto a = names("Alpha", harbor);
  auto b = names("Alpha", reef);
  auto c = names("Bravo", harbor);
  group_->addEntry(a);
  group_->addEntry(b);
  group_->addEntry(c);
  EXPECT_TRUE(group_->isApproved(alpha_, *harbor));
  std::vector<const UTILS::GeoFilter*> zones{harbor};
  EXPECT_TRUE(group_->isApproved(alpha_, zones));
  // The group merges the zones of its entries with those already in the vector: harbor appears
  // once although it was there before, and the result is ordered by address. Which zone has the
  // lower address varies, hence min and max.
  EXPECT_EQ(zones, (std::vector<const UTILS::GeoFilter*>{std::min(harbor, reef), std::max(harbor, reef)}));

  log_->lines.clear();
  // The change is made on the entry itself. The group hears it, tells its group observers first
  // and then reports a change of its own.
  a->addName("Charlie");
  EXPECT_EQ(log_->lines, (Lines{"changed Harbor\tAlpha, Charlie", "group changed"}));

  log_->lines.clear();
  group_->clearAll();
  // Entries leave in the order they were added, and each removal is followed by its own "group
  // changed", unlike the removal of a zone, which ends with a single one.
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor\tAlpha, Charlie", "group changed", "removed Reef\tAlpha",
                                "group changed", "removed Harbor\tBravo", "group changed"}));
  EXPECT_FALSE(group_->isApproved(alpha_, *harbor));
  EXPECT_FALSE(group_->isApproved(alpha_, zones));
  EXPECT_TRUE(zones.empty());

  // A removed entry is no longer heard; an absent one is still announced.
  log_->lines.clear();
  a->addName("Delta");
  group_->removeEntry(a);
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor\tAlpha, Charlie, Delta", "group changed"}));
  log_->lines.clear();
  group_->clearAll();
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(WhitelistGroupTest, AnEntryAddedTwiceIsListedAndHeardTwiceUntilOneRemoval)
{
  auto a = names("Alpha", harbor_.get());
  group_->addEntry(a);
  group_->addEntry(a);
  std::vector<std::shared_ptr<Whitelist>> entries;
  group_->entries(entries);
  EXPECT_EQ(entries.size(), 2u);
  log_->lines.clear();
  a->addName("Bravo");
  // Each of the two registrations yields "changed" and "group changed", so one added name gives
  // four lines.
  EXPECT_EQ(log_->lines.size(), 4u);
  group_->removeEntry(a);
  // The call replaces what the vector held: the two entries from above give way to none.
  group_->entries(entries);
  EXPECT_TRUE(entries.empty());
  log_->lines.clear();
  a->addName("Charlie");
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(WhitelistGroupTest, AGroupObserverRegisteredTwiceIsCalledOnce)
{
  // The log was already registered during set-up. One removal below is enough to end it, as
  // registrations of the same observer do not add up.
  group_->addGroupObserver(log_);
  group_->addEntry(names("Alpha", harbor_.get()));
  EXPECT_EQ(log_->lines, (Lines{"added Harbor\tAlpha", "group changed"}));
  group_->removeGroupObserver(log_);
  log_->lines.clear();
  group_->addEntry(names("Bravo", harbor_.get()));
  // The registration as change observer is separate and still in force, so only the "added" line
  // is gone.
  EXPECT_EQ(log_->lines, (Lines{"group changed"}));
}

TEST_F(WhitelistGroupTest, ARemovedZoneTakesItsEntriesAlong)
{
  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 10, 20, 500));
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 11, 20, 500));
  auto a = names("Alpha", harbor);
  auto b = names("Bravo", harbor);
  auto r = names("Alpha", reef);
  group_->addEntry(a);
  group_->addEntry(b);
  group_->addEntry(r);
  log_->lines.clear();

  zoneService().removeFilter(harbor);
  // The zone pointers are cleared before the removals are announced, hence "N/A" in place of
  // "Harbor". The group reports its own change once, after both entries are out.
  EXPECT_EQ(log_->lines, (Lines{"removed N/A\tAlpha", "removed N/A\tBravo", "group changed"}));
  std::vector<std::shared_ptr<Whitelist>> entries;
  group_->entries(entries);
  // Stops the test here if the count is wrong, since the next line reads the first element.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], r);
  // The test still holds this entry, and it no longer points to the removed zone.
  EXPECT_EQ(a->zone(), nullptr);

  // A dropped entry is detached: its later changes reach nobody.
  log_->lines.clear();
  a->addName("Charlie");
  EXPECT_TRUE(log_->lines.empty());

  // A zone that no entry names goes silently; a category-filter entry tells its
  // change (without a resync of its own) before it goes.
  PUCategoryFilter::Manager categories;
  // Put on reef beside the platform-name entry r, so that removing that zone shows both kinds of
  // entry in one log.
  auto category = std::make_shared<CategoryFilterWhitelist>(*categories.categoryManager(), reef);
  group_->addEntry(category);
  UTILS::GeoFilter* bay = addZone(zwTest::circle("Bay", 12, 20, 500));
  log_->lines.clear();
  zoneService().removeFilter(bay);
  EXPECT_TRUE(log_->lines.empty());
  zoneService().removeFilter(reef);
  const std::string filter = category->filter().saveToString();
  EXPECT_EQ(log_->lines, (Lines{"removed N/A\tAlpha", "changed N/A\t" + filter, "removed N/A\t" + filter,
                                "group changed"}));
}

TEST_F(WhitelistGroupTest, ZoneChangesReachTheEntriesOfThatZone)
{
  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 10, 20, 500));
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 11, 20, 500));
  group_->addEntry(names("Alpha", harbor));
  group_->addEntry(names("Alpha", reef));
  log_->lines.clear();

  // Only the entry of harbor reports a change; the one of reef stays quiet although it lists the
  // same name.
  enableState_.setEnableState(harbor, false);
  EXPECT_EQ(log_->lines, (Lines{"changed Harbor\tAlpha", "group changed"}));

  // Adding a zone leaves the entries alone; a replaced object is taken silently by
  // a platform-name entry (the change heard is the zone service's update of the new
  // object that follows the replacement).
  log_->lines.clear();
  addZone(zwTest::circle("Bay", 12, 20, 500));
  // A different object under the same name. The entry has to follow to the new pointer, which the
  // two checks at the end ask for.
  UTILS::GeoFilter* moved = zwTest::circle("Reef", 11.5, 20, 500);
  ASSERT_EQ(zoneService().replaceFilter(reef, moved), 0);
  EXPECT_EQ(log_->lines, (Lines{"changed Reef\tAlpha", "group changed"}));
  EXPECT_TRUE(group_->isApproved(alpha_, *moved));
  EXPECT_TRUE(group_->isZoneReferenced(moved));
}

TEST_F(WhitelistGroupTest, ClearingEveryZoneDropsEveryEntryThatNamesOne)
{
  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 10, 20, 500));
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 11, 20, 500));
  group_->addEntry(names("Alpha", harbor));
  group_->addEntry(names("Bravo", reef));
  group_->addEntry(names("Charlie", nullptr));
  log_->lines.clear();
  // Takes away all zones in one go. Two different zones lose their entries, yet the group reports
  // its change once.
  ASSERT_EQ(zoneFamily().withdraw(), 0);
  EXPECT_EQ(log_->lines, (Lines{"removed N/A\tAlpha", "removed N/A\tBravo", "group changed"}));
  std::vector<std::shared_ptr<Whitelist>> entries;
  group_->entries(entries);
  ASSERT_EQ(entries.size(), 1u);
  // An entry that had no zone from the start survives, so the group must tell it apart from
  // entries whose pointer has just been cleared.
  EXPECT_EQ(entries[0]->listText(), "N/A\tCharlie");
}
}
