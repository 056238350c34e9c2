// What the generated classes do with the schema: declaration order, defaults,
// valid enum numbers, oneofs, unknown fields, and the checking parse against bad
// input.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/SchemaTestSupport.h"

namespace {

using RemoteApiTest::fromHex;

// Checks the behaviour of the generated protobuf classes through descriptors, default-constructed
// messages and short byte strings written as hex. The descriptor tests compare positions with
// numbers, because an index into a descriptor follows the declaration and not the field number.
// The parsing tests feed bytes to ParseFromString, then look at presence, the oneof case and the
// unknown field set to see where each piece of input ended up. Tests share no state, so they can
// run in any order; two of them read the same golden file from disk.
std::vector<int> fieldNumbers(const google::protobuf::Descriptor* message)
{
  std::vector<int> numbers;
  for (int i = 0; i < message->field_count(); ++i)
    numbers.push_back(message->field(i)->number());
  return numbers;
}

TEST(SchemaOrderTest, FieldsKeepTheirDeclarationOrder)
{
  // Just the first three fields are pinned here. The size check has to stop the test, because
  // begin() + 3 on a shorter vector would run past its end.
  const std::vector<int> common = fieldNumbers(RemoteApi::PICommon::Command::descriptor());
  ASSERT_GE(common.size(), 3u);
  EXPECT_EQ((std::vector<int>{1, 3, 2}), std::vector<int>(common.begin(), common.begin() + 3));

  // 21 and 22 sit between 11 and 12, so a version of the schema sorted by number would fail here
  // although its wire format would be the same.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 22, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
            fieldNumbers(RemoteApi::PIKorvid::Terrain::Command::descriptor()));
  EXPECT_EQ((std::vector<int>{1, 8, 9, 10, 5, 11}), fieldNumbers(RemoteApi::PIKorvid::Texture::Command::descriptor()));
}

TEST(SchemaOrderTest, UnitTypeHas76NamesFor75NumbersWithGallonAfterQuart)
{
  const google::protobuf::EnumDescriptor* units = RemoteApi::Constants::UnitType_descriptor();
  // A set drops repeated numbers, so 76 names against 75 numbers means that exactly one number has
  // two names. That number is 1, shared by CU_TIME and CU_SECONDS in the alias test below.
  std::set<int> numbers;
  // -1 marks a name that was not found. The assertion on quart must come before value(quart),
  // which needs a valid index; gallon is then proved by being quart + 1.
  int quart = -1;
  int gallon = -1;
  for (int i = 0; i < units->value_count(); ++i) {
    numbers.insert(units->value(i)->number());
    if (units->value(i)->name() == "CU_QUART")
      quart = i;
    if (units->value(i)->name() == "CU_GALLON")
      gallon = i;
  }
  EXPECT_EQ(76, units->value_count());
  EXPECT_EQ(75u, numbers.size());
  ASSERT_GE(quart, 0);
  // The two are neighbours by position while their numbers go down from 86 to 82, so again
  // position and number have to be checked apart.
  EXPECT_EQ(quart + 1, gallon);
  EXPECT_EQ(86, units->value(quart)->number());
  EXPECT_EQ(82, units->value(gallon)->number());
}

// Defaults that the tables declare, read from fields that are not set.
TEST(SchemaDefaultsTest, UnsetFieldsReadTheirDeclaredDefaults)
{
  // The object is const and nothing is set on it. Reading textsettings() therefore gives the
  // default instance of the submessage, and its own declared defaults can be read without creating
  // it.
  const RemoteApi::PIKorvid::Landmark::Landmark landmark;
  EXPECT_EQ("x", landmark.iconname());
  EXPECT_EQ("Landmark", landmark.labelstring());
  EXPECT_EQ("times.ttf 15", landmark.textsettings().fontname());
  EXPECT_EQ(-1.0, landmark.begintime());
  // Reading a default does not make the field present. Code that must tell a sent "x" from a
  // missing one has to ask has_iconname().
  EXPECT_FALSE(landmark.has_iconname());

  const RemoteApi::PIData::ReferenceFrame::Frame frame;
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::COORDSYS_ECEF, frame.system());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::VERTDATA_WGS84, frame.vertical());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::MAGVAR_TRUE, frame.magneticvariance());
  EXPECT_EQ(-999999999.0, frame.originlla().x());
  EXPECT_EQ(-999999999.0, frame.originlla().y());
  EXPECT_EQ(-999999999.0, frame.originlla().z());
  EXPECT_EQ(0.0, frame.referencetimeeci());

  // The OpenGL numbers of a two-dimensional texture of RGBA unsigned bytes, from
  // Mesa's header.
  const RemoteApi::PIKorvid::Texture::UpdateTexture update;
  // The header's macros are plain int literals and the fields are unsigned, hence the casts. The
  // bare numbers further down pin the same values without relying on the header.
  EXPECT_EQ(static_cast<unsigned>(GL_TEXTURE_2D), update.target());
  EXPECT_EQ(static_cast<unsigned>(GL_RGBA), update.format());
  EXPECT_EQ(static_cast<unsigned>(GL_UNSIGNED_BYTE), update.type());
  EXPECT_EQ(3553u, update.target());
  EXPECT_EQ(6408u, update.format());
  EXPECT_EQ(5121u, update.type());

  const RemoteApi::PIKorvid::RfProp::SetRadarParams radar;  // enums without 0 read their first value
  EXPECT_EQ(RemoteApi::PIKorvid::RfProp::RFP_PAT_OMNI, radar.antpattern());
  EXPECT_EQ(RemoteApi::PIKorvid::RfProp::RFP_POL_HORZ, radar.antpolarization());

  const RemoteApi::Configuration::Command configuration;
  EXPECT_EQ(300, configuration.timeout());
  EXPECT_FALSE(configuration.has_timeout());
}

// One row of the table below. The generated _IsValid functions share the shape bool(int), so
// std::function lets checks for different enums stand in one list; what and number identify the
// row when it fails.
struct ValidityCase {
  const char* what;
  std::function<bool(int)> isValid;
  int number;
  bool valid;
};

TEST(SchemaEnumTest, OnlyDeclaredNumbersAreValid)
{
  // Several rows come in pairs around an edge: 41 is accepted and 42 refused, 11 accepted and 12
  // refused. Others hit gaps inside the range, such as CoordSystem 6 with 9 still valid, so a
  // simple lower and upper bound would not pass.
  const std::vector<ValidityCase> cases = {
      {"UnitType", RemoteApi::Constants::UnitType_IsValid, 82, true},
      {"UnitType", RemoteApi::Constants::UnitType_IsValid, 45, false},
      {"UnitType", RemoteApi::Constants::UnitType_IsValid, 116, false},
      {"RangeCalculationType", RemoteApi::Constants::RangeCalculationType_IsValid, 41, true},
      {"RangeCalculationType", RemoteApi::Constants::RangeCalculationType_IsValid, 42, false},
      {"VariableType", RemoteApi::PIData::Table::VariableType_IsValid, 0, false},
      {"VariableType", RemoteApi::PIData::Table::VariableType_IsValid, 11, true},
      {"VariableType", RemoteApi::PIData::Table::VariableType_IsValid, 12, false},
      {"CoordSystem", RemoteApi::PIData::ReferenceFrame::CoordSystem_IsValid, 6, false},
      {"CoordSystem", RemoteApi::PIData::ReferenceFrame::CoordSystem_IsValid, 9, true},
      {"PlotPairSetting", RemoteApi::PITavlix::PlotPairSetting_IsValid, 199, true},
      {"PlotPairSetting", RemoteApi::PITavlix::PlotPairSetting_IsValid, 19, false},
      {"ScenarioObjectType", RemoteApi::PIData::Scenario::ScenarioObjectType_IsValid, 3, false},
      {"TextAlignment", RemoteApi::PICommon::TextAlignment_IsValid, 5, false},
  };
  for (const ValidityCase& c : cases)
    EXPECT_EQ(c.valid, c.isValid(c.number)) << c.what << " " << c.number;
}

TEST(SchemaEnumTest, AnAliasedNumberIsNamedByItsFirstName)
{
  // With an alias the number alone cannot tell which name was meant, so _Name gives the one
  // declared first. Swapping the two declarations would change printed text but not the wire.
  EXPECT_EQ("CU_TIME", RemoteApi::Constants::UnitType_Name(RemoteApi::Constants::CU_SECONDS));
  RemoteApi::Constants::UnitType unit = RemoteApi::Constants::CU_UNKNOWN;
  // Parsing accepts the second name too. CU_UNKNOWN is a useful start value because it cannot be
  // 1: that number already has its two names and no other number is shared.
  ASSERT_TRUE(RemoteApi::Constants::UnitType_Parse("CU_SECONDS", &unit));
  EXPECT_EQ(1, unit);
  EXPECT_EQ("BEAMTYPE_TARGET", RemoteApi::PIData::Beam::Type_Name(RemoteApi::PIData::Beam::BEAMTYPE_STEADY));
  EXPECT_EQ("TEXTALIGN_LEFT", RemoteApi::PICommon::TextAlignment_Name(RemoteApi::PICommon::TEXTALIGN_BOTTOM));
}

TEST(SchemaOneofTest, TheLastMemberReadWins)
{
  RemoteApi::Connection::Command command;
  // 0a is field 1 and 12 is field 2, both length-delimited, and 00 is an empty message. An empty
  // member still selects its oneof case, and reading the second one clears the first.
  // ParseFromString also clears the message, so the reversed input below starts afresh.
  ASSERT_TRUE(command.ParseFromString(fromHex("0a 00 12 00")));  // open, then close
  EXPECT_EQ(RemoteApi::Connection::Command::kClose, command.CommandOneOf_case());
  EXPECT_FALSE(command.has_open());
  ASSERT_TRUE(command.ParseFromString(fromHex("12 00 0a 00")));  // close, then open
  EXPECT_EQ(RemoteApi::Connection::Command::kOpen, command.CommandOneOf_case());

  RemoteApi::PIKorvid::View::CameraInfo camera;  // tetherId 9, then a centre, beside cameraRAE
  // The keys 10, 22 and 1a are fields 2, 4 and 3. The centre displaces the tether, while cameraRAE
  // survives beside it because it is not a member of that oneof.
  ASSERT_TRUE(camera.ParseFromString(fromHex("10 09 22 00 1a 00")));
  EXPECT_TRUE(camera.has_cameracenterpos());
  EXPECT_FALSE(camera.has_tetherid());
  EXPECT_TRUE(camera.has_camerarae());
}

TEST(SchemaUnknownFieldTest, UnknownFieldsAreWrittenBackUnchanged)
{
  const std::string golden = RemoteApiTest::readFile(RemoteApiTest::testDataPath("golden/platform_create.bin"));
  // The key f8 06 is 0x78 + 6 * 128 = 888, which is field 111 with wire type 0; 90 03 is 400,
  // which is field 50. The C++ classes write unknown fields after the known ones of the same
  // message, so byte equality holds because the inputs place them last.
  const std::vector<std::string> inputs = {
      golden + fromHex("f8 06 05"),                 // field 111 = 5 at the top
      fromHex("12 03 90 03 01") + fromHex("2a 02 08 07"),  // field 50 in piData; responseSetting 7
  };
  for (const std::string& input : inputs) {
    RemoteApi::Command command;
    ASSERT_TRUE(command.ParseFromString(input)) << RemoteApiTest::toHex(input);
    std::string output;
    ASSERT_TRUE(command.SerializeToString(&output));
    EXPECT_EQ(RemoteApiTest::toHex(input), RemoteApiTest::toHex(output));
  }
}

struct BadInput {
  const char* what;
  std::string bytes;
};

std::string beamCreateWithoutHostPlatform()
{
  RemoteApi::Command command;
  // Setting the name creates each parent message on the way down. The partial serializer is needed
  // because the ordinary one expects every required field to be set, and hostPlatform is left out
  // on purpose.
  command.mutable_pidata()->mutable_beam()->mutable_create()->mutable_header()->set_name("b");
  return command.SerializePartialAsString();
}

// The checking parse refuses a command when a required field is missing at any
// depth, and bytes that are not a message at all.
TEST(SchemaCheckingParseTest, RefusesBadInput)
{
  const std::string golden = RemoteApiTest::readFile(RemoteApiTest::testDataPath("golden/platform_create.bin"));
  // The inputs fail for different reasons. Number 19 is not declared, so it is set aside as
  // unknown and the required opt counts as missing. In 12 05 0a 01 the length says 5 but 2 bytes
  // follow. 9b 06 is 795, field 99 with wire type 3, a group start with no end.
  const std::vector<BadInput> cases = {
      {"Beam.Create without hostPlatform", beamCreateWithoutHostPlatform()},
      // piTavlix.setPairOption {pairId 3, opt {opt 19}}
      {"PairOption with opt 19", fromHex("1a 09 92 09 06 08 03 12 02 08 13")},
      {"truncated bytes", golden.substr(0, 40)},
      {"a length past the end", fromHex("12 05 0a 01")},
      {"an unterminated group", fromHex("9b 06")},
  };
  for (const BadInput& c : cases) {
    RemoteApi::Command command;
    EXPECT_FALSE(command.ParseFromString(c.bytes)) << c.what;
  }
  // The same PairOption with 199 parses.
  RemoteApi::Command command;
  // 199 needs two varint bytes, c7 01 (0x47 + 128), where 19 took one. Each enclosing length grows
  // by one to match: 0a, 07 and 03 instead of 09, 06 and 02.
  EXPECT_TRUE(command.ParseFromString(fromHex("1a 0a 92 09 07 08 03 12 03 08 c7 01")));
}

// Bytes that parse but whose field cannot be taken: the field reads as unset and
// its bytes stay among the unknown fields of the message that holds it.
TEST(SchemaCheckingParseTest, UntakableFieldsStayUnknown)
{
  RemoteApi::Command wrongWireType;  // piCommon (a message) sent as the varint 5
  ASSERT_TRUE(wrongWireType.ParseFromString(fromHex("08 05")));
  EXPECT_FALSE(wrongWireType.has_picommon());
  // The set is a reference into the message, so the message has to outlive it.
  const auto& unknown = wrongWireType.GetReflection()->GetUnknownFields(wrongWireType);
  ASSERT_EQ(1, unknown.field_count());
  EXPECT_EQ(1, unknown.field(0).number());
  EXPECT_EQ(5u, unknown.field(0).varint());

  RemoteApi::Command undeclaredEnum;  // configuration.responseSetting 7
  ASSERT_TRUE(undeclaredEnum.ParseFromString(fromHex("2a 02 08 07")));
  // The enclosing message must be present before its unknown fields are read; otherwise
  // configuration() would give the default instance and the count below would say nothing about
  // the input.
  ASSERT_TRUE(undeclaredEnum.has_configuration());
  const auto& configuration = undeclaredEnum.configuration();
  EXPECT_FALSE(configuration.has_responsesetting());
  const auto& kept = configuration.GetReflection()->GetUnknownFields(configuration);
  ASSERT_EQ(1, kept.field_count());
  EXPECT_EQ(1, kept.field(0).number());
  EXPECT_EQ(7u, kept.field(0).varint());

  RemoteApi::ReturnCodeOnlyResponse code103;  // a required enum with an undeclared number
  // 67 is 103. The number is stored as unknown, the required field stays unset and the checking
  // parse fails; the partial parse skips just that last check, which lets the test look at what
  // was kept.
  EXPECT_FALSE(code103.ParseFromString(fromHex("08 67")));
  EXPECT_TRUE(code103.ParsePartialFromString(fromHex("08 67")));
  EXPECT_FALSE(code103.has_returncode());
  EXPECT_EQ(1, code103.GetReflection()->GetUnknownFields(code103).field_count());

  RemoteApi::Command empty;
  // Zero bytes are the valid encoding of a message with nothing set. This parse succeeds because
  // Command itself has no required field.
  ASSERT_TRUE(empty.ParseFromString(std::string()));
  EXPECT_EQ(0u, empty.ByteSizeLong());
}

}  // namespace
