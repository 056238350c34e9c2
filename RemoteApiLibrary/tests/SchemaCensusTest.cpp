// The generated pool against schema_census.json, the reading of the protocol's
// message tables made by tests/data/schema_census.py: every file, message, field
// and enum as the tables give them, in declaration order.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <set>
#include <string>

#include "RemoteApiLibrary/schema/SchemaFiles.h"
#include "RemoteApiLibrary/tests/SchemaTestSupport.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using nlohmann::json;

// Compares the descriptors compiled into the program with a JSON census of the same schema. The
// suite loads the census and the list of schema files once, and the tests read both without
// changing them. Comparison runs in both directions: census entries are looked up in the generated
// pool by name, then the files are walked to show that nothing extra exists there. Checks that
// guard a pointer or an index use ASSERT and end the test, while plain value differences use
// EXPECT, so one run can report many of them.
class SchemaCensusTest : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // Reading and parsing happen once for the whole suite. json::parse throws on malformed text,
    // so a damaged census cannot pass as an empty one.
    census_ = new json(json::parse(RemoteApiTest::readFile(RemoteApiTest::testDataPath("schema_census.json"))));
    files_ = RemoteApiLibrary::schemaFiles();
  }
  static void TearDownTestSuite()
  {
    delete census_;
    // The suite can be set up again in the same process, for instance with --gtest_repeat, and
    // then starts from null rather than from a dangling pointer.
    census_ = nullptr;
  }
  static const DescriptorPool* pool() { return DescriptorPool::generated_pool(); }

  static json* census_;
  // The descriptors belong to the generated pool and live as long as the program, so teardown
  // frees the census and leaves these alone.
  static std::vector<const FileDescriptor*> files_;
};

json* SchemaCensusTest::census_ = nullptr;
std::vector<const FileDescriptor*> SchemaCensusTest::files_;

const char* labelName(FieldDescriptor::Label label)
{
  switch (label) {
  case FieldDescriptor::LABEL_OPTIONAL:
    return "optional";
  case FieldDescriptor::LABEL_REQUIRED:
    return "required";
  case FieldDescriptor::LABEL_REPEATED:
    return "repeated";
  }
  // Reached for a value outside the three labels. The text matches no label word, so the
  // comparison with the census fails instead of passing by accident.
  return "?";
}

// message_type() and enum_type() are null for fields of another kind, which makes the order of
// these checks enough to choose the name. Messages and enums give a full name such as
// RemoteApi.Constants.UnitType, scalars the schema keyword such as double.
std::string typeName(const FieldDescriptor* field)
{
  if (field->message_type() != nullptr)
    return field->message_type()->full_name();
  if (field->enum_type() != nullptr)
    return field->enum_type()->full_name();
  return field->type_name();
}

// The declared default of a field, compared with the text of the tables: numbers
// by value, enums by name, strings without their quotes, booleans as written.
void expectDefault(const FieldDescriptor* field, const std::string& text)
{
  // Without a declared default the getters below would return zero or an empty value, which could
  // match by chance. ASSERT leaves just this helper, which has to return void for that, so the
  // caller goes on to the next field.
  ASSERT_TRUE(field->has_default_value()) << field->full_name() << " declares no default";
  // Each default_value getter may be called only for its own C++ type; protobuf treats a mismatch
  // as a fatal error. The switch picks the getter and the matching text conversion together.
  switch (field->cpp_type()) {
  case FieldDescriptor::CPPTYPE_STRING:
    // The check keeps size() - 2 from wrapping round. For a text of "x" with its quotes the size
    // is 3, so substr(1, 1) leaves x.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(1, text.size() - 2), field->default_value_string()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_ENUM:
    EXPECT_EQ(text, field->default_value_enum()->name()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_BOOL:
    EXPECT_EQ(text, field->default_value_bool() ? "true" : "false") << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_DOUBLE:
    // Exact comparison is sound here: both sides are the same decimal text rounded to the nearest
    // double, with no arithmetic in between. The float case uses stof so that it rounds directly
    // to float.
    EXPECT_EQ(std::stod(text), field->default_value_double()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_FLOAT:
    EXPECT_EQ(std::stof(text), field->default_value_float()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_INT32:
    EXPECT_EQ(std::stol(text), field->default_value_int32()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_INT64:
    EXPECT_EQ(std::stoll(text), field->default_value_int64()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_UINT32:
    EXPECT_EQ(std::stoul(text), field->default_value_uint32()) << field->full_name();
    break;
  case FieldDescriptor::CPPTYPE_UINT64:
    EXPECT_EQ(std::stoull(text), field->default_value_uint64()) << field->full_name();
    break;
  default:
    ADD_FAILURE() << field->full_name() << ": a default on a message field";
  }
}

TEST_F(SchemaCensusTest, TotalsOfFilesMessagesAndEnums)
{
  // These counts cover top-level declarations. They are complete totals because another test here
  // proves that no message nests a message or an enum.
  size_t messages = 0;
  size_t enums = 0;
  for (const FileDescriptor* file : files_) {
    messages += file->message_type_count();
    enums += file->enum_type_count();
  }
  // The literal numbers catch a loss that hits the census and the generated classes alike, which
  // comparing the two with each other would miss.
  EXPECT_EQ(30u, files_.size());
  EXPECT_EQ(317u, messages);
  EXPECT_EQ(37u, enums);
  EXPECT_EQ(census_->at("files").size(), files_.size());
}

TEST_F(SchemaCensusTest, FilesHoldTheirPackageImportsMessagesAndEnumsInOrder)
{
  // Collects the names seen in the census for the reverse check after the loop, where a generated
  // file missing from the census shows up.
  std::set<std::string> listed;
  for (const json& entry : census_->at("files")) {
    const std::string name = entry.at("name");
    listed.insert(name);
    const FileDescriptor* file = pool()->FindFileByName(name);
    ASSERT_NE(nullptr, file) << name << " is not in the generated pool";
    EXPECT_EQ(entry.at("package").get<std::string>(), file->package()) << name;
    EXPECT_EQ(FileDescriptor::SYNTAX_PROTO2, file->syntax()) << name;
    EXPECT_EQ(0, file->service_count()) << name;
    EXPECT_EQ(0, file->extension_count()) << name;

    const json& imports = entry.at("imports");
    // The sizes must agree before the loop, since imports[i] on a const json array does no range
    // check. The same guard stands before the message and enum loops.
    ASSERT_EQ(imports.size(), static_cast<size_t>(file->dependency_count())) << name;
    for (int i = 0; i < file->dependency_count(); ++i)
      EXPECT_EQ(imports[i].get<std::string>(), file->dependency(i)->name()) << name << " import " << i;

    const json& messages = entry.at("messages");
    ASSERT_EQ(messages.size(), static_cast<size_t>(file->message_type_count())) << name;
    for (int i = 0; i < file->message_type_count(); ++i)
      EXPECT_EQ(messages[i].get<std::string>(), file->message_type(i)->full_name()) << name << " message " << i;

    const json& enums = entry.at("enums");
    ASSERT_EQ(enums.size(), static_cast<size_t>(file->enum_type_count())) << name;
    for (int i = 0; i < file->enum_type_count(); ++i)
      EXPECT_EQ(enums[i].get<std::string>(), file->enum_type(i)->full_name()) << name << " enum " << i;
  }
  // A set holds a name at most once, so count is 1 for a listed file and 0 for an extra one.
  for (const FileDescriptor* file : files_)
    EXPECT_EQ(1u, listed.count(file->name())) << file->name() << " is not in the tables";
}

TEST_F(SchemaCensusTest, EveryFieldAsTheTablesGiveIt)
{
  std::set<std::string> seen;
  for (const json& entry : census_->at("fields")) {
    const std::string messageName = entry.at("message");
    const Descriptor* message = pool()->FindMessageTypeByName(messageName);
    ASSERT_NE(nullptr, message) << messageName;
    // The position is an index from 0 in declaration order, not the field number. In
    // RemoteApi.PICommon.Command, for example, position 1 holds field number 3. field() needs an
    // index in range, hence the assertion before it.
    const int position = entry.at("position");
    ASSERT_LT(position, message->field_count()) << messageName;
    const FieldDescriptor* field = message->field(position);
    const std::string where = messageName + " field " + std::to_string(position);
    seen.insert(field->full_name());

    EXPECT_EQ(entry.at("name").get<std::string>(), field->name()) << where;
    EXPECT_EQ(entry.at("number").get<int>(), field->number()) << where;
    EXPECT_EQ(entry.at("label").get<std::string>(), labelName(field->label())) << where;
    EXPECT_EQ(entry.at("type").get<std::string>(), typeName(field)) << where;
    // In proto2 a repeated scalar is unpacked unless an option says otherwise, and packing would
    // change the bytes on the wire.
    EXPECT_FALSE(field->is_packed()) << where;

    const json& declaredDefault = entry.at("default");
    // A null in the census is a claim too: the field must declare no default. Skipping it would
    // let an added default go unnoticed.
    if (declaredDefault.is_null())
      EXPECT_FALSE(field->has_default_value()) << where;
    else
      expectDefault(field, declaredDefault.get<std::string>());

    const json& oneof = entry.at("oneof");
    // The middle branch reports a missing oneof as a failure, because the last one would otherwise
    // read the name through a null pointer.
    if (oneof.is_null())
      EXPECT_EQ(nullptr, field->containing_oneof()) << where;
    else if (field->containing_oneof() == nullptr)
      ADD_FAILURE() << where << " is in no oneof";
    else
      EXPECT_EQ(oneof.get<std::string>(), field->containing_oneof()->name()) << where;
  }
  // ...and no field that the tables do not list.
  size_t fields = 0;
  for (const FileDescriptor* file : files_)
    for (int m = 0; m < file->message_type_count(); ++m)
      fields += file->message_type(m)->field_count();
  // The set counts distinct fields, so a census that listed one field twice and left another out
  // would still come up short here.
  EXPECT_EQ(seen.size(), fields);
}

TEST_F(SchemaCensusTest, EveryEnumAsTheTablesGiveIt)
{
  for (const json& entry : census_->at("enums")) {
    const std::string name = entry.at("name");
    const EnumDescriptor* enumType = pool()->FindEnumTypeByName(name);
    ASSERT_NE(nullptr, enumType) << name;
    EXPECT_EQ(entry.at("file").get<std::string>(), enumType->file()->name()) << name;
    EXPECT_EQ(entry.at("allowAlias").get<bool>(), enumType->options().allow_alias()) << name;
    const json& values = entry.at("values");
    ASSERT_EQ(values.size(), static_cast<size_t>(enumType->value_count())) << name;
    // Each census value is a pair of name and number. Order matters for aliased numbers, where the
    // first name is the one that _Name returns.
    for (int i = 0; i < enumType->value_count(); ++i) {
      EXPECT_EQ(values[i][0].get<std::string>(), enumType->value(i)->name()) << name << " value " << i;
      EXPECT_EQ(values[i][1].get<int>(), enumType->value(i)->number()) << name << " value " << i;
    }
  }
}

// No message, field or enum carries an option beyond the three aliases; no
// nested types.
TEST_F(SchemaCensusTest, NoOptionsAndNoNestedTypes)
{
  const std::set<std::string> aliased = {"RemoteApi.Constants.UnitType", "RemoteApi.PICommon.TextAlignment",
                                         "RemoteApi.PIData.Beam.Type"};
  for (const FileDescriptor* file : files_) {
    // An options message of zero bytes has nothing set in it, including options this test does not
    // know by name.
    EXPECT_EQ(0, file->options().ByteSizeLong()) << file->name();
    for (int m = 0; m < file->message_type_count(); ++m) {
      const Descriptor* message = file->message_type(m);
      EXPECT_EQ(0, message->options().ByteSizeLong()) << message->full_name();
      EXPECT_EQ(0, message->nested_type_count()) << message->full_name();
      EXPECT_EQ(0, message->enum_type_count()) << message->full_name();
      EXPECT_EQ(0, message->extension_range_count()) << message->full_name();
      for (int f = 0; f < message->field_count(); ++f)
        EXPECT_EQ(0, message->field(f)->options().ByteSizeLong()) << message->field(f)->full_name();
    }
    for (int e = 0; e < file->enum_type_count(); ++e) {
      const EnumDescriptor* enumType = file->enum_type(e);
      // A boolean option with a small field number takes one byte for its key and one for its
      // value, so a size of 2 leaves no room for a second option.
      const size_t expected = aliased.count(enumType->full_name()) ? 2 : 0;  // allow_alias = true
      EXPECT_EQ(expected, enumType->options().ByteSizeLong()) << enumType->full_name();
    }
  }
}

// After load every message is found by its full name and has a factory prototype.
TEST_F(SchemaCensusTest, EveryMessageHasAFactoryPrototype)
{
  size_t count = 0;
  for (const FileDescriptor* file : files_)
    for (int m = 0; m < file->message_type_count(); ++m) {
      const std::string name = file->message_type(m)->full_name();
      const Descriptor* byName = pool()->FindMessageTypeByName(name);
      ASSERT_NE(nullptr, byName) << name;
      // The prototype belongs to the factory and must not be deleted. Comparing descriptor
      // pointers is enough below, since a pool holds one descriptor for each full name.
      const google::protobuf::Message* prototype =
          google::protobuf::MessageFactory::generated_factory()->GetPrototype(byName);
      ASSERT_NE(nullptr, prototype) << name;
      EXPECT_EQ(byName, prototype->GetDescriptor()) << name;
      ++count;
    }
  EXPECT_EQ(317u, count);
}

}  // namespace
