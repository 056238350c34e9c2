// The whitelist watch: approvals of the known platforms, followed through the
// whitelist group's changes and the data collector's platforms.

#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"

namespace
{
using GeoAlerts::PlatformNamesWhitelist;
using Lines = std::vector<std::string>;

// Runs the whitelist inside a whole engine and compares the lines an approval observer wrote with
// the expected ones, in order. An approval is a pair of platform and zone: entries added, changed
// or removed in the group alter the set of pairs, and so do platforms that come and go in the
// collector. The observer joins before a test adds its first entry, so nothing is missed. Where
// only a later step matters, the test clears the lines first, and an empty log then proves that
// the step was silent.
struct ApprovalLog : GeoAlerts::WhitelistWatch::ApprovalObserver
{
  void approvalAdded(const GeoAlerts::Platform* p, const UTILS::GeoFilter* z) override
  {
    lines.push_back("added " + p->name() + " " + zwTest::nameOf(z));
  }
  void approvalRevoked(const GeoAlerts::Platform* p, const UTILS::GeoFilter* z) override
  {
    lines.push_back("revoked " + p->name() + " " + zwTest::nameOf(z));
  }
  Lines lines;
};

class WhitelistWatchTest : public zwTest::EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    // The platforms must exist before the engine is built: its constructor takes in the scenario's
    // platforms once, and later ones have to come through event().
    platform("Alpha");
    platform("Bravo");
    engine_ = std::make_unique<zwTest::Engine>();
    log_ = std::make_shared<ApprovalLog>();
    engine_->whitelist->addApprovalObserver(log_);
    harbor_ = addZone(zwTest::circle("Harbor", 10, 20, 500));
  }
  void TearDown() override
  {
    // The engine goes while the host and its zone service still stand.
    engine_.reset();
    EngineTest::TearDown();
  }
  // Calls the collector directly. The id is handed over as the address of this parameter, so the
  // pointer is good only during the call.
  void event(int code, unsigned long id)
  {
    engine_->collector->listenToEvents(static_cast<PIApplicationEvents_t>(code), &id);
  }

  std::unique_ptr<zwTest::Engine> engine_;
  std::shared_ptr<ApprovalLog> log_;
  UTILS::GeoFilter* harbor_ = nullptr;
};

TEST_F(WhitelistWatchTest, AnEntryForAKnownPlatformApprovesItUntilItGoes)
{
  auto alpha = std::make_shared<PlatformNamesWhitelist>("Alpha", harbor_);
  engine_->whitelist->addEntry(alpha);
  EXPECT_EQ(log_->lines, (Lines{"added Alpha Harbor"}));

  // A second entry with the same approval, and a change that alters none, are silent.
  auto again = std::make_shared<PlatformNamesWhitelist>("ALPHA", harbor_);
  // Names match without regard to case, so "ALPHA" yields the pair that is already approved.
  engine_->whitelist->addEntry(again);
  alpha->addName("Zulu");
  // The first entry still approves Alpha for Harbor, so the pair outlives this removal.
  engine_->whitelist->removeEntry(again);
  EXPECT_EQ(log_->lines, (Lines{"added Alpha Harbor"}));

  engine_->whitelist->removeEntry(alpha);
  EXPECT_EQ(log_->lines, (Lines{"added Alpha Harbor", "revoked Alpha Harbor"}));
  EXPECT_TRUE(engine_->whitelist->watch().approvals().empty());
}

TEST_F(WhitelistWatchTest, AResyncTellsEveryAdditionBeforeAnyRevocation)
{
  auto entry = std::make_shared<PlatformNamesWhitelist>("Alpha", harbor_);
  engine_->whitelist->addEntry(entry);
  log_->lines.clear();
  *entry = PlatformNamesWhitelist(std::vector<std::string>{"Bravo"}, harbor_);
  // The entry was assigned in place, with no call on the group, and the watch still noticed.
  EXPECT_EQ(log_->lines, (Lines{"added Bravo Harbor", "revoked Alpha Harbor"}));
}

TEST_F(WhitelistWatchTest, NewPlatformsAreApprovedAtOnceAndLeaveSilently)
{
  // Charlie does not exist yet, so only Alpha is approved here.
  engine_->whitelist->addEntry(std::make_shared<PlatformNamesWhitelist>(std::vector<std::string>{"Alpha", "Charlie"}, harbor_));
  log_->lines.clear();
  const unsigned long charlie = platform("Charlie");
  event(5, charlie);
  EXPECT_TRUE(log_->lines.empty()) << "set up at the next redraw tick";
  engine_->collector->processPendingPlatforms();
  EXPECT_EQ(log_->lines, (Lines{"added Charlie Harbor"}));

  log_->lines.clear();
  event(4, charlie);
  EXPECT_TRUE(log_->lines.empty());
  // Of the two approvals, Alpha's remains.
  EXPECT_EQ(engine_->whitelist->watch().approvals().size(), 1u);

  // A scenario deletion forgets the rest silently; a collector set again announces
  // every approval anew.
  engine_->collector->listenToEvents(static_cast<PIApplicationEvents_t>(3), nullptr);
  EXPECT_TRUE(log_->lines.empty());
  EXPECT_TRUE(engine_->whitelist->watch().approvals().empty());
}

TEST_F(WhitelistWatchTest, AReplacedZoneKeepsItsApprovalsSilently)
{
  engine_->whitelist->addEntry(std::make_shared<PlatformNamesWhitelist>("Alpha", harbor_));
  log_->lines.clear();
  UTILS::GeoFilter* moved = zwTest::circle("Harbor", 10.5, 20, 500);
  ASSERT_EQ(zoneService().replaceFilter(harbor_, moved), 0);
  EXPECT_TRUE(log_->lines.empty());
  const auto& approvals = engine_->whitelist->watch().approvals();
  ASSERT_EQ(approvals.size(), 1u);
  // Both zones are named Harbor, so only the pointer shows that the approval moved to the new
  // object.
  EXPECT_EQ(approvals.begin()->second, moved);

  engine_->whitelist->setDataCollector(nullptr);
  EXPECT_TRUE(approvals.empty());
  engine_->whitelist->setDataCollector(engine_->collector.get());
  // The log holds just the addition, so taking the collector away emptied the approvals without a
  // revocation.
  EXPECT_EQ(log_->lines, (Lines{"added Alpha Harbor"}));
}
}
