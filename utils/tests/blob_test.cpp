// The owned byte buffer of data-table cells.

#include <cstring>

#include <gtest/gtest.h>

#include "utils/Blob.h"
#include "utils/VariableType.h"

namespace
{
// The length comes from strlen, so the terminator is not part of the blob and the text cannot hold
// a zero byte.
UTILS::Blob makeBlob(const char* bytes)
{
  UTILS::Blob b;
  b.assign(reinterpret_cast<const unsigned char*>(bytes), static_cast<std::uint32_t>(std::strlen(bytes)));
  return b;
}

// A null array reads as empty text, so an empty blob can be compared like the others.
std::string bytesOf(const UTILS::Blob& b)
{
  return b.data ? std::string(reinterpret_cast<const char*>(b.data), b.size) : std::string();
}

TEST(Blob, StartsEmpty)
{
  UTILS::Blob b;
  EXPECT_EQ(b.size, 0u);
  EXPECT_EQ(b.data, nullptr);
}

TEST(Blob, AssignmentCopiesIntoANewArray)
{
  UTILS::Blob source = makeBlob("abcdef");
  UTILS::Blob target = makeBlob("xy");
  target = source;
  EXPECT_EQ(target.size, 6u);
  EXPECT_NE(target.data, source.data);
  EXPECT_EQ(bytesOf(target), "abcdef");
  // Changing the source afterwards shows that the target does not share its storage.
  source.data[0] = 'Z';
  EXPECT_EQ(bytesOf(target), "abcdef") << "the copy owns its own bytes";
}

TEST(Blob, AssigningAnEmptyBlobEmptiesTheTarget)
{
  UTILS::Blob target = makeBlob("xy");
  target = UTILS::Blob();
  EXPECT_EQ(target.size, 0u);
  EXPECT_EQ(target.data, nullptr);
}

TEST(Blob, SelfAssignmentAndSharedArraysChangeNothing)
{
  UTILS::Blob b = makeBlob("abc");
  // The address is kept because equal bytes alone would not show that the array stayed the same
  // one.
  unsigned char* before = b.data;
  UTILS::Blob& alias = b;
  b = alias;
  EXPECT_EQ(b.data, before);
  EXPECT_EQ(bytesOf(b), "abc");

  // Two blobs pointing at one array (set up by hand): assignment leaves both alone.
  UTILS::Blob other;
  other.data = b.data;
  other.size = 2;
  // The size stays 3 although the other blob says 2, so a shared array is enough to make the
  // assignment do nothing.
  b = other;
  EXPECT_EQ(b.data, before);
  EXPECT_EQ(b.size, 3u);
  other.data = nullptr;  // `b` owns the array
}

TEST(Blob, CopyConstructionIsDeep)
{
  UTILS::Blob a = makeBlob("hello");
  UTILS::Blob b(a);
  EXPECT_NE(a.data, b.data);
  EXPECT_EQ(bytesOf(b), "hello");
}

TEST(Blob, AssignFromItsOwnBytesAndClear)
{
  UTILS::Blob b = makeBlob("abcdef");
  // The source lies inside the array being replaced: three bytes from offset 2 give cde. The bytes
  // must be copied before the old array goes away.
  b.assign(b.data + 2, 3);
  EXPECT_EQ(bytesOf(b), "cde");
  b.clear();
  EXPECT_EQ(b.size, 0u);
  EXPECT_EQ(b.data, nullptr);
  b.assign(nullptr, 5);
  EXPECT_EQ(b.size, 0u) << "no bytes to copy from";
}

// Both edges are checked from each side: 0 and 12 lie just outside the range, 1 and 11 are its
// ends.
TEST(VariableType, CodesOneToElevenNameStorageTypes)
{
  EXPECT_EQ(UTILS::VT_UINT8, 1);
  EXPECT_EQ(UTILS::VT_INT64, 8);
  EXPECT_EQ(UTILS::VT_DOUBLE, 10);
  EXPECT_EQ(UTILS::VT_STRING, 11);
  EXPECT_FALSE(UTILS::isStorageType(0));
  EXPECT_TRUE(UTILS::isStorageType(1));
  EXPECT_TRUE(UTILS::isStorageType(11));
  EXPECT_FALSE(UTILS::isStorageType(12));
}
}
