// Client ids against host ids, and range-calculation types against host masks.

#include <gtest/gtest.h>

#include <cstdint>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/schema/Constants.pb.h"

namespace {

using RemoteApiLibrary::IdMaps;

// Automatic ids count up from this value. Expectations are written as AUTO plus an offset, so each
// one also shows how many automatic ids its kind has handed out before.
constexpr std::uint64_t AUTO = IdMaps::FIRST_AUTOMATIC_ID;

// Makes a pointer-typed host value from a plain number. The tests only store and compare these
// pointers and never dereference them.
void* handle(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

// A supplied id is honoured only when the flag is true, the id is not 0 and it is free in that
// kind. Otherwise the next automatic id is used. Taking 7 does not advance the automatic counter,
// so the first fallback is still AUTO.
TEST(IdMapsTest, SuppliedIdsAreUsedOnceThenAutomaticIdsFollow)
{
  IdMaps maps;
  EXPECT_EQ(7u, maps.entityCreateId(true, 7, 1001));
  EXPECT_EQ(1001u, maps.entityInterface(7));
  EXPECT_EQ(7u, maps.entityPlugin(1001));
  EXPECT_EQ(AUTO, maps.entityCreateId(true, 7, 1002));  // 7 is taken
  EXPECT_EQ(AUTO + 1, maps.entityCreateId(false, 8, 1003));
  // Zero counts as no id even with the flag set, which fits 0 being the answer for an unknown
  // entity.
  EXPECT_EQ(AUTO + 2, maps.entityCreateId(true, 0, 1004));
  EXPECT_EQ(8u, maps.entityCreateId(true, 8, 1005));  // 8 was never taken
}

// The two directions differ: looking up an unknown client id returns 0 or null and records
// nothing, while looking up an unknown host value mints an id and records it both ways.
TEST(IdMapsTest, LookupsOfUnknownIdsCreateNothing)
{
  IdMaps maps;
  EXPECT_EQ(0u, maps.entityInterface(5));
  EXPECT_EQ(0u, maps.entityInterface(0));
  EXPECT_EQ(nullptr, maps.gogInterface(5));
  EXPECT_EQ(AUTO, maps.entityCreateId(false, 0, 42));  // nothing was minted by the misses
  // A host value never recorded gets an automatic id, the same one every time.
  EXPECT_EQ(AUTO + 1, maps.entityPlugin(99));
  EXPECT_EQ(AUTO + 1, maps.entityPlugin(99));
  EXPECT_EQ(99u, maps.entityInterface(AUTO + 1));
  // Host value 0 is no exception here; it gets the next automatic id like any other.
  EXPECT_EQ(AUTO + 2, maps.entityPlugin(0));
}

// Repeating host values 1 and 0x10 across kinds shows that neither the counters nor the recorded
// values mix.
TEST(IdMapsTest, EachKindCountsByItselfAndGraphicsShareOneMap)
{
  IdMaps maps;
  EXPECT_EQ(AUTO, maps.entityCreateId(false, 0, 1));
  EXPECT_EQ(AUTO, maps.tableCreateId(false, 0, 1));
  EXPECT_EQ(AUTO, maps.gogCreateId(false, 0, handle(0x10)));
  EXPECT_EQ(AUTO, maps.prefRuleCreateId(false, 0, 1));
  EXPECT_EQ(AUTO, maps.plotCreateId(false, 0, 1));
  EXPECT_EQ(AUTO, maps.tsEventCreateId(false, 0, handle(0x10)));
  EXPECT_EQ(AUTO, maps.plotPairCreateId(false, 0, handle(0x10)));
  EXPECT_EQ(AUTO, maps.bookmarkCreateId(false, 0, handle(0x10)));
  EXPECT_EQ(AUTO, maps.textureCreateId(false, 0, 1));

  EXPECT_EQ(3u, maps.graphicsCreateId(true, 3, 77));
  EXPECT_EQ(AUTO, maps.tavlixGraphicsCreateId(true, 3, handle(0x20)));  // 3 is taken in the shared map
  // The tavlix graphic took AUTO from the shared counter, so this one gets AUTO + 1.
  EXPECT_EQ(AUTO + 1, maps.graphicsCreateId(false, 0, 78));
  EXPECT_EQ(77, maps.graphicsInterface(3));
  EXPECT_EQ(handle(0x20), maps.tavlixGraphicsInterface(AUTO));
  EXPECT_EQ(AUTO, maps.tavlixGraphicsPlugin(handle(0x20)));
}

// Negative, full-width and above-32-bit values would come back changed if a map narrowed them. The
// reverse lookups must find the existing record, since a miss would mint a different id.
TEST(IdMapsTest, HostValuesRoundTripInTheirOwnTypes)
{
  IdMaps maps;
  const std::uint64_t graphic = maps.graphicsCreateId(false, 0, -1);
  EXPECT_EQ(-1, maps.graphicsInterface(graphic));
  const std::uint64_t plot = maps.plotCreateId(false, 0, -5);
  EXPECT_EQ(-5, maps.plotInterface(plot));
  EXPECT_EQ(plot, maps.plotPlugin(-5));
  const std::uint64_t table = maps.tableCreateId(false, 0, -7);
  EXPECT_EQ(-7, maps.tableInterface(table));
  EXPECT_EQ(table, maps.tablePlugin(-7));
  const std::uint64_t rule = maps.prefRuleCreateId(false, 0, 0xFFFFFFFFu);
  EXPECT_EQ(0xFFFFFFFFu, maps.prefRuleInterface(rule));
  const std::uint64_t texture = maps.textureCreateId(false, 0, 1ll << 40);
  EXPECT_EQ(1ll << 40, maps.textureInterface(texture));
  const std::uint64_t entity = maps.entityCreateId(false, 0, ~std::uint64_t{0});
  EXPECT_EQ(~std::uint64_t{0}, maps.entityInterface(entity));
}

// Removal returns 0 when the id was found and 1 when it was not.
TEST(IdMapsTest, RemovalFreesASuppliedId)
{
  IdMaps maps;
  EXPECT_EQ(7u, maps.gogCreateId(true, 7, handle(0x70)));
  EXPECT_EQ(0, maps.gogRemoveByPluginId(7));
  EXPECT_EQ(nullptr, maps.gogInterface(7));
  EXPECT_EQ(1, maps.gogRemoveByPluginId(7));
  EXPECT_EQ(7u, maps.gogCreateId(true, 7, handle(0x71)));  // free again

  // Removing an automatic id leaves a supplied id of the same low bits in use.
  EXPECT_EQ(5u, maps.bookmarkCreateId(true, 5, handle(0x50)));
  const std::uint64_t automatic = maps.bookmarkCreateId(true, 5, handle(0x51));
  EXPECT_EQ(AUTO, automatic);
  EXPECT_EQ(0, maps.bookmarkRemoveByPluginId(automatic));
  // Id 5 still belongs to 0x50, so this falls back to an automatic id; AUTO is not reused although
  // it was just removed.
  EXPECT_EQ(AUTO + 1, maps.bookmarkCreateId(true, 5, handle(0x52)));

  // By host id for entities.
  EXPECT_EQ(9u, maps.entityCreateId(true, 9, 900));
  EXPECT_EQ(1, maps.entityRemoveByInterfaceId(901));
  EXPECT_EQ(0, maps.entityRemoveByInterfaceId(900));
  EXPECT_EQ(0u, maps.entityInterface(9));
  EXPECT_EQ(9u, maps.entityCreateId(true, 9, 902));
}

// Host value 500 is recorded under 1, then 2, and the reverse lookup follows the newer. If
// removing 1 also dropped the reverse entry, tablePlugin(500) would mint an automatic id instead
// of returning 2.
TEST(IdMapsTest, RemovingAnOlderIdKeepsTheNewerIdOfTheSameHostValue)
{
  IdMaps maps;
  EXPECT_EQ(1u, maps.tableCreateId(true, 1, 500));
  EXPECT_EQ(2u, maps.tableCreateId(true, 2, 500));  // the host reused the value
  EXPECT_EQ(0, maps.tableRemoveByPluginId(1));
  EXPECT_EQ(2u, maps.tablePlugin(500));
  EXPECT_EQ(500, maps.tableInterface(2));
}

// Unlike removing single ids, clearing a kind restarts its counter at AUTO as well as freeing its
// supplied ids.
TEST(IdMapsTest, ClearingRestartsAutomaticIds)
{
  IdMaps maps;
  maps.entityCreateId(false, 0, 1);
  maps.entityCreateId(true, 4, 2);
  maps.tsEventCreateId(false, 0, handle(0x1));
  maps.tsEventClear();
  EXPECT_EQ(nullptr, maps.tsEventInterface(AUTO));
  EXPECT_EQ(1u, maps.entityInterface(AUTO));  // other kinds survive
  EXPECT_EQ(AUTO, maps.tsEventCreateId(false, 0, handle(0x2)));
  maps.prefRuleCreateId(true, 3, 30);
  maps.prefRuleClear();
  EXPECT_EQ(3u, maps.prefRuleCreateId(true, 3, 31));
  maps.bookmarkCreateId(false, 0, handle(0x3));
  maps.bookmarkClear();
  EXPECT_EQ(AUTO, maps.bookmarkCreateId(false, 0, handle(0x4)));

  maps.clear();
  EXPECT_EQ(0u, maps.entityInterface(AUTO));
  EXPECT_EQ(0u, maps.entityInterface(4));
  EXPECT_EQ(AUTO, maps.entityCreateId(false, 0, 10));
  EXPECT_EQ(4u, maps.entityCreateId(true, 4, 11));
  EXPECT_EQ(AUTO, maps.textureCreateId(false, 0, 12));
}

TEST(ConvertTypesTest, SingleCalculationsAllAndNone)
{
  using RemoteApiLibrary::ConvertTypes;
  namespace C = RemoteApi::Constants;
  EXPECT_EQ(0x2u, ConvertTypes::toPiCalculationType(C::RANGECALC_SLANT));
  EXPECT_EQ(C::RANGECALC_SLANT, ConvertTypes::fromPiCalculationType(0x2));
  EXPECT_EQ(0x8000000000u, ConvertTypes::toPiCalculationType(C::RANGECALC_VELAZIMGEODESICCROSSRANGE));
  EXPECT_EQ(C::RANGECALC_VELAZIMGEODESICCROSSRANGE, ConvertTypes::fromPiCalculationType(0x8000000000u));
  EXPECT_EQ(~std::uint64_t{0}, ConvertTypes::toPiCalculationType(C::RANGECALC_ALL));
  EXPECT_EQ(C::RANGECALC_ALL, ConvertTypes::fromPiCalculationType(~std::uint64_t{0}));
  EXPECT_EQ(0u, ConvertTypes::toPiCalculationType(C::RANGECALC_NONE));
  EXPECT_EQ(0u, ConvertTypes::toPiCalculationType(static_cast<C::RangeCalculationType>(42)));
  // No mask here is exactly one known calculation: 0x3 sets two bits, and bits 40 and 63 lie above
  // the highest one checked, bit 39 (0x8000000000).
  for (std::uint64_t mask : {std::uint64_t{0}, std::uint64_t{0x3}, std::uint64_t{1} << 40, std::uint64_t{1} << 63})
    EXPECT_EQ(C::RANGECALC_NONE, ConvertTypes::fromPiCalculationType(mask)) << mask;
}

TEST(ConvertTypesTest, EveryDeclaredValueRoundTrips)
{
  using RemoteApiLibrary::ConvertTypes;
  const google::protobuf::EnumDescriptor* calculations = RemoteApi::Constants::RangeCalculationType_descriptor();
  // Pins the size of the enum, so adding a value fails here until the conversion has been looked
  // at again.
  ASSERT_EQ(42, calculations->value_count());
  for (int i = 0; i < calculations->value_count(); ++i) {
    // Goes through the descriptor's index because enum numbers need not be contiguous. A value
    // without a mask would become 0 and return as RANGECALC_NONE, failing the comparison.
    const auto value = static_cast<RemoteApi::Constants::RangeCalculationType>(calculations->value(i)->number());
    EXPECT_EQ(value, ConvertTypes::fromPiCalculationType(ConvertTypes::toPiCalculationType(value)))
        << calculations->value(i)->name();
  }
}

}  // namespace
