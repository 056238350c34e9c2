// Field paths into protocol-buffer messages through reflection.

#include <string>

#include <gtest/gtest.h>

#include "field_path_test.pb.h"
#include "utils/ProtobufUtils.h"

namespace
{
using korvutils::test::Root;
namespace pb = google::protobuf;

TEST(ProtobufFieldPath, GetMessageFollowsSetMessageFields)
{
  Root m;
  m.mutable_response()->mutable_b()->set_x(7);
  m.set_count(3);
  struct Case
  {
    const char* path;
    const pb::Message* expected;
  };
  const Case cases[] = {
      {"response", &m.response()},
      {".response.", &m.response()},
      {"..response", &m.response()},
      {"response.b", &m.response().b()},
      {"response..b.", &m.response().b()},
      {"", nullptr},
      {"...", nullptr},
      {"a", nullptr},            // not set
      {"count", nullptr},        // not a message
      {"response.b.x", nullptr},
      {"response.b.label", nullptr},
      {"nothing", nullptr},
      {"Response", nullptr},     // names are case-sensitive
      {"many", nullptr},         // repeated
      {"response.items", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::protobuf::getMessage(m, c.path), c.expected) << "'" << c.path << "'";
  EXPECT_FALSE(m.has_a());
}

TEST(ProtobufFieldPath, GetOrCreateFieldCreatesTheWay)
{
  Root m;
  pb::Message* holder = reinterpret_cast<pb::Message*>(&m);
  const pb::FieldDescriptor* field = UTILS::protobuf::getOrCreateField(m, "a.b.x", &holder);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field, korvutils::test::Leaf::descriptor()->FindFieldByName("x"));
  EXPECT_TRUE(m.has_a());
  EXPECT_TRUE(m.a().has_b());
  EXPECT_EQ(holder, &m.a().b());

  // The holder takes the value through reflection.
  holder->GetReflection()->SetInt32(holder, field, 42);
  EXPECT_EQ(m.a().b().x(), 42);

  // ".a.b.label" names the same walk.
  EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, ".a..b.label.", &holder)->name(), "label");
  EXPECT_EQ(holder, &m.a().b());
  // A repeated number field at the end is a field too; nothing is read from it.
  EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, "a.b.values", &holder)->name(), "values");
  // The out pointer may be null.
  EXPECT_NE(UTILS::protobuf::getOrCreateField(m, "count", nullptr), nullptr);
}

TEST(ProtobufFieldPath, GetOrCreateFieldFailures)
{
  {
    // Ending on a message: null, but a and b are set afterwards.
    Root m;
    pb::Message* holder = reinterpret_cast<pb::Message*>(&m);
    EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, "a.b", &holder), nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(m.has_a());
    EXPECT_TRUE(m.a().has_b());
  }
  {
    // A number field in the middle changes nothing.
    Root m;
    pb::Message* holder = reinterpret_cast<pb::Message*>(&m);
    EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, "count.y", &holder), nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(m.ByteSizeLong(), 0u);
  }
  {
    // Through a repeated message field: null, without touching it.
    Root m;
    pb::Message* holder = reinterpret_cast<pb::Message*>(&m);
    EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, "many.b.x", &holder), nullptr);
    EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, "a.items.x", &holder), nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(m.many_size(), 0);
    EXPECT_TRUE(m.has_a());  // created before the repeated field was met
    EXPECT_EQ(m.a().items_size(), 0);
  }
  {
    Root m;
    pb::Message* holder = reinterpret_cast<pb::Message*>(&m);
    for (const char* path : {"", "..", "unknown", "a.unknown"})
    {
      EXPECT_EQ(UTILS::protobuf::getOrCreateField(m, path, &holder), nullptr) << path;
      EXPECT_EQ(holder, nullptr) << path;
    }
  }
}
}
