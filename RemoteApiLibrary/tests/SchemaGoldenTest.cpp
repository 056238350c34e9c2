// Golden bytes written by an independent encoder (tests/data/golden/make_golden.py:
// python3-protobuf 3.21) decode in C++ to the values the script set, and the C++
// classes write them back byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/SchemaTestSupport.h"

namespace {

// Reads byte files made by another encoder, checks that the C++ classes decode them to fixed
// values, and checks that they write the same bytes again. The template does the shared part for
// whichever message type a test names: parse, serialize, compare as hex so that a difference is
// readable, and return the message. Its checks are EXPECT because it returns a value, so a test
// goes on to its own field checks even after a failed parse. Presence is tested apart from value,
// since an unset field reads as its default.
template <class Message>
Message decodeGolden(const std::string& name)
{
  const std::string bytes = RemoteApiTest::readFile(RemoteApiTest::testDataPath("golden/" + name + ".bin"));
  Message message;
  EXPECT_TRUE(message.ParseFromString(bytes)) << name;
  std::string again;
  EXPECT_TRUE(message.SerializeToString(&again)) << name;
  EXPECT_EQ(RemoteApiTest::toHex(bytes), RemoteApiTest::toHex(again)) << name << " written back differently";
  EXPECT_EQ(bytes.size(), message.ByteSizeLong()) << name;
  return message;
}

TEST(SchemaGoldenTest, PlatformCreateIs54Bytes)
{
  const auto command = decodeGolden<RemoteApi::Command>("platform_create");
  // The size adds up from the fields. A double takes 9 bytes with its key, so time is 9 and
  // position 2 + 27 = 29, making a point of 38, or 40 with key and length. The header adds 6 and
  // suppliedId 2, which gives 48, and the three enclosing messages add 2 each.
  EXPECT_EQ(54u, command.ByteSizeLong());
  const auto& create = command.pidata().platform().create();
  EXPECT_EQ("p1", create.header().name());
  EXPECT_EQ("x", create.header().iconname());  // the default, not on the wire
  EXPECT_FALSE(create.header().has_iconname());
  // points(0) needs an element to exist, so the count has to stop the test when it is wrong. The
  // same guard precedes the indexed reads in the other tests.
  ASSERT_EQ(1, create.points_size());
  // Time is 0 and yet present: the encoder set it, and those 9 bytes are part of the 54.
  EXPECT_TRUE(create.points(0).has_time());
  EXPECT_EQ(0.0, create.points(0).time());
  EXPECT_EQ(1.0, create.points(0).position().x());
  EXPECT_EQ(2.0, create.points(0).position().y());
  EXPECT_EQ(3.0, create.points(0).position().z());
  EXPECT_FALSE(create.points(0).has_orientation());
  EXPECT_EQ(7u, create.suppliedid());
  EXPECT_FALSE(create.has_frame());
}

TEST(SchemaGoldenTest, BeamCreateWithAnAliasedTypeAndStatusOff)
{
  const auto command = decodeGolden<RemoteApi::Command>("beam_create");
  const auto& create = command.pidata().beam().create();
  EXPECT_EQ(4294967296u, create.hostplatform());
  EXPECT_EQ("b", create.header().name());
  EXPECT_EQ(-0.5, create.header().azimuthoffset());
  // Both comparisons can hold because the two names share one number. The wire carries the number,
  // so nothing in the message tells which name the sender used.
  EXPECT_EQ(RemoteApi::PIData::Beam::BEAMTYPE_LINEAR, create.header().type());
  EXPECT_EQ(RemoteApi::PIData::Beam::BEAMTYPE_ABSOLUTE, create.header().type());
  EXPECT_TRUE(create.header().missileoffset());
  // An explicit false differs from a missing status. Testing the value alone would not show that
  // the field was sent.
  EXPECT_TRUE(create.has_status());
  EXPECT_FALSE(create.status());
  ASSERT_EQ(1, create.points_size());
  EXPECT_EQ(1.5, create.points(0).time());
  EXPECT_EQ(1000.0, create.points(0).length());
}

TEST(SchemaGoldenTest, PlatformPointsInAFrame)
{
  const auto command = decodeGolden<RemoteApi::Command>("platform_add_data");
  const auto& add = command.pidata().platform().adddata();
  EXPECT_EQ(7u, add.id());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::COORDSYS_LLA, add.frame().system());
  // 0.1 has no exact binary form, but exact comparison still works: the eight bytes on the wire
  // are the same double that the literal rounds to.
  EXPECT_EQ(0.1, add.frame().originlla().x());
  EXPECT_EQ(0.2, add.frame().originlla().y());
  EXPECT_EQ(3.0, add.frame().originlla().z());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::VERTDATA_MSL, add.frame().vertical());
  // MAGVAR_TRUE is also the declared default, so this line holds whether or not the field was
  // sent.
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::MAGVAR_TRUE, add.frame().magneticvariance());
  EXPECT_EQ(1.25, add.frame().tpangle());
  ASSERT_EQ(1, add.points_size());
  const auto& point = add.points(0);
  EXPECT_EQ(-1.0, point.position().y());
  // The orientation fields are floats, hence the f suffix. The chosen values are sums of powers of
  // two and survive the narrower type exactly.
  EXPECT_EQ(0.5f, point.orientation().psi_yaw());
  EXPECT_EQ(-0.25f, point.orientation().theta_pitch());
  EXPECT_EQ(0.125f, point.orientation().phi_roll());
  EXPECT_EQ(3.0f, point.velocity().vz());
}

TEST(SchemaGoldenTest, GenericDataWithUtf8TextAndDefaults)
{
  const auto command = decodeGolden<RemoteApi::Command>("scenario_generic");
  const auto& generic = command.pidata().scenario().addgeneric();
  // Zero is sent explicitly here, so presence is what separates it from a host that was never
  // given.
  EXPECT_TRUE(generic.has_hostobjectorscenario());
  EXPECT_EQ(0u, generic.hostobjectorscenario());
  ASSERT_EQ(2, generic.points_size());
  EXPECT_EQ("t", generic.points(0).tag());
  // The literal is split because a hex escape takes in every hex digit that follows it. Without
  // the break the c of code would be read as part of \xaf.
  EXPECT_EQ("\xc3\xbcn\xc3\xaf" "code", generic.points(0).data());
  EXPECT_EQ(-1.0, generic.points(0).expiretime());
  EXPECT_EQ(10.0, generic.points(1).expiretime());
  EXPECT_EQ("UNKNOWN", generic.points(1).tag());
  EXPECT_EQ("UNKNOWN", generic.points(1).data());
}

TEST(SchemaGoldenTest, PairOptionsWith199)
{
  const auto command = decodeGolden<RemoteApi::Command>("tavlix_pair_options");
  const auto& pair = command.pitavlix().setpairoption();
  EXPECT_EQ(3u, pair.pairid());
  ASSERT_EQ(2, pair.opt_size());
  EXPECT_EQ(RemoteApi::PITavlix::PAIRSET_ICON_FLIPVERT, pair.opt(0).opt());
  EXPECT_TRUE(pair.opt(0).valuebool());
  EXPECT_EQ(RemoteApi::PITavlix::PAIRSET_LINECOLOR, pair.opt(1).opt());
  // This colour has its top bit set, so it would turn negative in a signed 32-bit field.
  EXPECT_EQ(0xFF00FF00u, pair.opt(1).valuecolor());
}

TEST(SchemaGoldenTest, ArrayRowOfRepeatedDoubles)
{
  const auto command = decodeGolden<RemoteApi::Command>("tavlix_array_data");
  const auto& row = command.pitavlix().addarraydata();
  EXPECT_EQ(1u, row.dataobject());
  EXPECT_EQ(2u, row.arraynum());
  EXPECT_EQ(0.5, row.stepx());
  // The field is unpacked, so each double carries its own key. Declaring it packed would still
  // decode these values but would fail the byte comparison in decodeGolden.
  ASSERT_EQ(3, row.datavec_size());
  EXPECT_EQ(3.0, row.datavec(2));
}

TEST(SchemaGoldenTest, SettingsOneofsAndANegativeLandmarkId)
{
  const auto command = decodeGolden<RemoteApi::Command>("korvid_settings_landmark");
  const auto& settings = command.pikorvid().setsettingsvalues();
  ASSERT_EQ(2, settings.names_size());
  ASSERT_EQ(2, settings.settingsoneofs_size());
  // The case is checked before the value, because reading a oneof member that is not selected
  // gives its default rather than an error.
  EXPECT_EQ(RemoteApi::PIKorvid::SettingsOneOf::kIntValue, settings.settingsoneofs(0).ValueOneOf_case());
  EXPECT_EQ(-5, settings.settingsoneofs(0).intvalue());
  EXPECT_EQ(RemoteApi::PIKorvid::SettingsOneOf::kDoubleValue, settings.settingsoneofs(1).ValueOneOf_case());
  EXPECT_EQ(2.5, settings.settingsoneofs(1).doublevalue());
  const auto& update = command.pikorvid().landmark().updatekorv3dlandmark();
  EXPECT_EQ(-2, update.whichmarker());
  EXPECT_EQ("L", update.landmark().labelstring());
  EXPECT_EQ(2.0, update.landmark().textsettings().scale());
  // The text settings are present with a scale, but an unset member inside them still reads its
  // own declared default.
  EXPECT_EQ("times.ttf 15", update.landmark().textsettings().fontname());
}

TEST(SchemaGoldenTest, TexturePixelsAndRfPropagationFloats)
{
  const auto command = decodeGolden<RemoteApi::Command>("korvid_texture_rfprop");
  const auto& tex = command.pikorvid().texture().add();
  EXPECT_EQ(3553u, tex.target());
  EXPECT_EQ(5121u, tex.type());
  EXPECT_EQ("tex", tex.name());
  // The length of 4 is given because the pixels start with a zero byte, which would otherwise end
  // the string at once.
  EXPECT_EQ(std::string("\x00\xff\x10\x80", 4), tex.pixels());
  EXPECT_EQ(12u, tex.suppliedid());
  const auto& snr = command.pikorvid().rfprop().getsnr();
  EXPECT_EQ(5u, snr.beamid());
  EXPECT_EQ(0.25f, snr.azimrad());
  EXPECT_EQ(1500.5f, snr.slantrngmeters());
  EXPECT_EQ(-3.0f, snr.rcssqm());
  // A missing height stays distinguishable from a height of 0, which the value alone could not
  // show.
  EXPECT_FALSE(snr.has_hgtmeters());
}

TEST(SchemaGoldenTest, FailedReplyWithItsText)
{
  const auto reply = decodeGolden<RemoteApi::Response>("response_failed");
  EXPECT_EQ(RemoteApi::RETURN_COMMAND_FAILED, reply.response().returncode());
  EXPECT_EQ("Failed to run; check console", reply.response().description());
  // The reply carries this result beside the failure code, so the two parts are independent of
  // each other on the wire.
  EXPECT_EQ(12.5, reply.picommon().rangecalculation());
}

TEST(SchemaGoldenTest, CommandLogRecord)
{
  const auto log = decodeGolden<RemoteApi::CommandLog>("command_log");
  EXPECT_EQ(60, log.command().configuration().timeout());
  EXPECT_EQ(3u, log.clientid());
  // A whole number of this size needs a double. Floats in this range lie 128 apart and could not
  // hold it exactly.
  EXPECT_EQ(1584109501.0, log.time());
}

TEST(SchemaGoldenTest, HandshakeOpenAndPorts)
{
  // The handshake has message types of its own, so the template argument must name the Connection
  // ones; the file alone does not say which type its bytes belong to.
  const auto open = decodeGolden<RemoteApi::Connection::Command>("connection_open");
  EXPECT_EQ(RemoteApi::Connection::Command::kOpen, open.CommandOneOf_case());
  EXPECT_EQ("h", open.open().clienthostname());
  EXPECT_EQ("127.0.0.1", open.open().clientipaddress());
  EXPECT_EQ("d", open.open().clientdescription());
  const auto ports = decodeGolden<RemoteApi::Connection::Response>("connection_ports");
  EXPECT_EQ(40001u, ports.ports().commandport());
  EXPECT_EQ(40002u, ports.ports().responseport());
  EXPECT_EQ(1u, ports.ports().clientid());
  // The value uses the top bit of 32, so a signed reading of the same bits would be negative.
  EXPECT_EQ(0xDEADBEEFu, ports.ports().serverid());
  EXPECT_FALSE(ports.has_response());
}

}  // namespace
