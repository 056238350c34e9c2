// The platform list's table from ids to values: look-ups, changes and removals as a
// node map gives them, through growth, shrinking and runs of ids that share places.
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "pluginutils/IdTable.h"

namespace
{
using PUPlatformList::IdTable;

// The table and a map given the same changes hold the same ids and values.
void expectSame(const IdTable<std::uint64_t>& table, const std::map<unsigned long, std::uint64_t>& reference,
                const std::vector<unsigned long>& asked)
{
  ASSERT_EQ(reference.size(), table.size());
  for (unsigned long id : asked)
  {
    const auto found = reference.find(id);
    EXPECT_EQ(found == reference.end() ? 0u : found->second, table.find(id)) << "id " << id;
  }
  std::map<unsigned long, std::uint64_t> visited;
  table.forEach([&visited](unsigned long id, std::uint64_t value) { visited[id] = value; });
  EXPECT_EQ(reference, visited);
}

TEST(IdTable, ChangesAsAMapWouldHoldThem)
{
  struct Case
  {
    const char* what;
    std::vector<unsigned long> ids;  // the ids the changes draw from
  };
  std::vector<unsigned long> consecutive;
  std::vector<unsigned long> spread;
  std::vector<unsigned long> random;
  std::mt19937_64 draw(9);
  for (unsigned long k = 0; k < 3000; ++k)
  {
    consecutive.push_back(k + 1);
    spread.push_back((k + 1) * 0x10001ul);
    random.push_back(draw());
  }
  // Ids whose Fibonacci hash begins with ten ones or ten zeros: in a table of up to
  // 1,024 places they share the last home or the first, and their runs meet round the
  // end of the table.
  std::vector<unsigned long> sameHome;
  for (unsigned long k = 1; sameHome.size() < 600; ++k)
  {
    const std::uint64_t top = (k * 0x9E3779B97F4A7C15ull) >> 54;
    if (top == 1023 || top == 0)
      sameHome.push_back(k);
  }
  const std::vector<Case> cases = {
      {"consecutive ids (a host's)", consecutive},
      {"spread ids", spread},
      {"random ids", random},
      {"ids that share their home", sameHome},
      {"id 0 among them", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    IdTable<std::uint64_t> table;
    std::map<unsigned long, std::uint64_t> reference;
    std::mt19937 random(5);
    const auto pick = [&] { return c.ids[random() % c.ids.size()]; };
    EXPECT_EQ(0u, table.find(c.ids[0]));
    EXPECT_EQ(0u, table.erase(c.ids[0]));
    // Waves that fill the table, change values, then empty it mostly, so that places are
    // taken, moved back and given back over and over.
    for (int wave = 0; wave < 4; ++wave)
    {
      for (int k = 0; k < 4000; ++k)
      {
        const unsigned long id = pick();
        const std::uint64_t value = 1 + random() % 1000;
        table.set(id, value);
        reference[id] = value;
      }
      expectSame(table, reference, c.ids);
      for (int k = 0; k < 6000; ++k)
      {
        const unsigned long id = pick();
        const auto found = reference.find(id);
        EXPECT_EQ(found == reference.end() ? 0u : found->second, table.erase(id)) << "id " << id;
        if (found != reference.end())
          reference.erase(found);
      }
      expectSame(table, reference, c.ids);
      table.shrinkToFit();
      expectSame(table, reference, c.ids);
    }
    table.reserve(5000);
    EXPECT_GE(table.capacity(), 10000u);
    expectSame(table, reference, c.ids);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(0u, table.find(c.ids[1]));
    table.set(c.ids[1], 7);
    EXPECT_EQ(7u, table.find(c.ids[1]));
  }
}

// A table that held many ids and holds few now gives its places back; one that holds
// many keeps them.
TEST(IdTable, ShrinksOnceItHoldsFarLess)
{
  IdTable<std::uint64_t> table;
  for (unsigned long id = 1; id <= 100000; ++id)
    table.set(id, id);
  const std::size_t full = table.capacity();
  EXPECT_GE(full, 200000u);
  table.shrinkToFit();
  EXPECT_EQ(full, table.capacity());
  for (unsigned long id = 11; id <= 100000; ++id)
    ASSERT_EQ(id, table.erase(id));
  table.shrinkToFit();
  EXPECT_LE(table.capacity(), 64u);
  for (unsigned long id = 1; id <= 10; ++id)
    EXPECT_EQ(id, table.find(id));
}
}
