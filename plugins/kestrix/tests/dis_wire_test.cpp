// The DIS wire decoder against PDUs built from the layouts: every built PDU decodes
// to the values it was built from; versions, filters, counts and the stream.

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/kestrix/tests/DisTest.h"

namespace disTest
{
using namespace KDIS;
using namespace KDIS::DATA_TYPE;

namespace
{
// Checks the three parts separately and without stopping, so one run reports each part that
// differs. `what` labels the failure, because a PDU carries several ids, such as firing, target,
// munition and event.
void expectId(const EntityIdentifier& got, const Id& want, const char* what)
{
  EXPECT_EQ(got.GetSiteID(), want.site) << what;
  EXPECT_EQ(got.GetApplicationID(), want.application) << what;
  EXPECT_EQ(got.GetEntityID(), want.entity) << what;
}

void expectType(const EntityType& got, const Type& want, const char* what)
{
  EXPECT_EQ(got.GetEntityKind(), want.kind) << what;
  EXPECT_EQ(got.GetDomain(), want.domain) << what;
  EXPECT_EQ(got.GetCountry(), want.country) << what;
  EXPECT_EQ(got.GetCategory(), want.category) << what;
  EXPECT_EQ(got.GetSubcategory(), want.subcategory) << what;
  EXPECT_EQ(got.GetSpecific(), want.specific) << what;
  EXPECT_EQ(got.GetExtra(), want.extra) << what;
}

// `length` is the size of the built byte vector, so the length stated in the header must cover the
// whole PDU, including variable parameters. The time value and its absolute flag are compared
// apart: a time of 0x7FFFFFFF has all 31 low bits set, so a flag leaking into the value, or the
// reverse, would show.
void expectHeader(const PDU::Header& got, const HeaderFields& want, std::uint8_t type, std::size_t length)
{
  EXPECT_EQ(got.GetProtocolVersion(), want.version);
  EXPECT_EQ(got.GetExerciseID(), want.exercise);
  EXPECT_EQ(got.GetPDUType(), type);
  EXPECT_EQ(got.GetTimeStamp().GetTime(), want.time);
  EXPECT_EQ(got.GetTimeStamp().GetTimeStampType(), want.absolute ? 1 : 0);
  EXPECT_EQ(got.GetPDULength(), length);
}

// Doubles and floats compared bit for bit (NaNs included).
template <class T>
bool same(T a, T b)
{
  // With == a NaN differs from itself, so a correctly decoded NaN would fail. The byte comparison
  // also tells 0.0 from -0.0. Both arguments must deduce to the same T, so comparing a float with
  // a double does not compile.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The four types differ already in their first value (1, 2, 8 and 5), so a descriptor decoded with
// the type of another one cannot pass expectType by chance.
const Type kAir = {1, 2, 225, 1, 3, 5, 7};
const Type kMissile = {2, 1, 225, 2, 1, 0, 0};
const Type kChaff = {8, 2, 225, 1, 2, 0, 0};
const Type kBlast = {5, 1, 225, 9, 0, 0, 0};

// Builds the fields shared by the entity-state, version and filter tests. Callers vary the
// version, the marking and the number of variable parameters, and overwrite single header fields
// afterwards where they need to.
EntityStateFields entity(std::uint8_t version, const std::string& marking, std::uint8_t parameters)
{
  EntityStateFields s;
  s.header.version = version;
  s.header.exercise = 3;
  s.header.time = 0x7FFFFFFF;
  // Only version 7 gets an absolute timestamp, so the DIS 6 and DIS 7 cases between them cover
  // both settings of the flag.
  s.header.absolute = version == 7;
  s.entity = {2, 3, 7};
  s.force = 2;
  s.type = kAir;
  s.alternative = {1, 2, 222, 2, 1, 0, 0};
  // The NaN in the third component checks that the decoder passes odd float patterns through
  // unchanged. It is also why the test must compare velocities with same() and not with EXPECT_EQ.
  const float velocity[3] = {120.5f, -33.25f, std::numeric_limits<float>::quiet_NaN()};
  const double location[3] = {1113194.9079327357, -4842942.214, 3985519.5};
  const float orientation[3] = {0.75f, -0.125f, 3.0f};
  std::copy(velocity, velocity + 3, s.velocity);
  std::copy(location, location + 3, s.location);
  std::copy(orientation, orientation + 3, s.orientation);
  s.appearance = 0x00800018;
  s.deadReckoning = 4;
  s.marking = marking;
  s.parameters = parameters;
  return s;
}
}

TEST(DisWire, EntityStatesDecodeToTheValuesTheyWereBuiltFrom)
{
  struct Case
  {
    const char* name;
    EntityStateFields fields;
    std::string marking;  // as decoded
  };
  // The last case gives std::string an explicit length of 5. Without it the constructor would stop
  // at the NUL and the builder would receive only "AB", so the test would prove nothing about
  // bytes after the NUL. The decoded marking must still be "AB".
  const Case cases[] = {
      {"DIS 6 without a marking", entity(6, "", 0), ""},
      {"DIS 7 with a marking and two variable parameters", entity(7, "ALPHA", 2), "ALPHA"},
      {"DIS 6 with eleven characters and five variable parameters", entity(6, "ELEVENCHARS", 5), "ELEVENCHARS"},
      {"DIS 7 whose marking ends at its first NUL", entity(7, std::string("AB\0CD", 5), 1), "AB"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Bytes bytes = entityState(c.fields);
    // Checks the builder before the decoder is judged by its output: 144 fixed bytes plus 16 for
    // each variable parameter, so the case with five parameters must give 144 + 80 = 224.
    ASSERT_EQ(bytes.size(), 144u + 16u * c.fields.parameters);
    const Decoded d = decode(bytes);
    // An empty error text means that decoding did not fail. This and the null check below are
    // ASSERTs because everything after them dereferences the PDU.
    ASSERT_EQ(d.error, "");
    const auto* pdu = as<PDU::Entity_State_PDU>(d);
    ASSERT_NE(pdu, nullptr);
    expectHeader(*pdu, c.fields.header, 1, bytes.size());
    expectId(pdu->GetEntityIdentifier(), c.fields.entity, "entity");
    EXPECT_EQ(pdu->GetForceID(), c.fields.force);
    expectType(pdu->GetEntityType(), c.fields.type, "type");
    // Velocity and location are compared by their bytes, since the third velocity component is
    // NaN. The orientation holds ordinary numbers, so EXPECT_EQ is enough there.
    EXPECT_TRUE(same(pdu->GetEntityLinearVelocity().GetX(), c.fields.velocity[0]));
    EXPECT_TRUE(same(pdu->GetEntityLinearVelocity().GetY(), c.fields.velocity[1]));
    EXPECT_TRUE(same(pdu->GetEntityLinearVelocity().GetZ(), c.fields.velocity[2]));
    EXPECT_TRUE(same(pdu->GetEntityLocation().GetX(), c.fields.location[0]));
    EXPECT_TRUE(same(pdu->GetEntityLocation().GetY(), c.fields.location[1]));
    EXPECT_TRUE(same(pdu->GetEntityLocation().GetZ(), c.fields.location[2]));
    EXPECT_EQ(pdu->GetEntityOrientation().GetPsiInRadians(), c.fields.orientation[0]);
    EXPECT_EQ(pdu->GetEntityOrientation().GetThetaInRadians(), c.fields.orientation[1]);
    EXPECT_EQ(pdu->GetEntityOrientation().GetPhiInRadians(), c.fields.orientation[2]);
    EXPECT_EQ(pdu->GetEntityAppearance().GetData(), c.fields.appearance);
    EXPECT_EQ(pdu->GetDeadReckoningParameter().GetDeadReckoningAlgorithm(), c.fields.deadReckoning);
    // Compared with the marking expected after decoding, not with the one that was built, because
    // the two differ when the marking contains a NUL.
    EXPECT_EQ(pdu->GetEntityMarking().GetEntityMarkingString(), c.marking);
  }
}

namespace
{
// Builds a fire PDU whose ids are all different, so exchanged ids are noticed. The munition's
// entity number 40000 is above 32767 and would turn negative if it were read as a signed 16-bit
// value; the negative range checks that a float's sign survives.
FireFields fireFields(std::uint8_t version, std::uint8_t status, const DescriptorFields& descriptor)
{
  FireFields s;
  s.header.version = version;
  s.header.exercise = 2;
  s.header.time = 1000000;
  s.header.absolute = false;
  s.header.status = status;
  s.firing = {1, 3, 7};
  s.target = {1, 4, 9};
  s.munition = {1, 3, 40000};
  s.event = {1, 3, 17};
  const double location[3] = {1113000.25, -4843000.5, 3985500.75};
  std::copy(location, location + 3, s.location);
  s.descriptor = descriptor;
  s.range = -12500.0f;
  return s;
}

DetonationFields detonationFields(std::uint8_t version, std::uint8_t status, const DescriptorFields& descriptor,
                              std::uint8_t parameters)
{
  DetonationFields s;
  // Assigns only the WarfareFields part, so the fire-specific range is left behind. The header
  // comes along with this assignment, which is why the time and the absolute flag must be set
  // after it and not before.
  static_cast<WarfareFields&>(s) = fireFields(version, status, descriptor);
  s.header.time = 0x7FFFFFFF;
  s.header.absolute = true;
  s.result = 5;
  s.parameters = parameters;
  return s;
}

// The first value is the descriptor kind: 0 munition, 1 expendable, 2 explosion. It has to agree
// with the type in the PDU status that the caller passes separately, for example explosion() with
// status 0x20.
DescriptorFields munition(std::uint16_t warhead) { return DescriptorFields{0, kMissile, warhead, 0, 0.0f}; }
DescriptorFields expendable() { return DescriptorFields{1, kChaff, 0, 0, 0.0f}; }
DescriptorFields explosion() { return DescriptorFields{2, kBlast, 0, 3, 125.5f}; }

// Takes the base class that fire and detonation PDUs share, so both tests check the four ids
// through the same code.
void expectWarfare(const PDU::Warfare_Header& pdu, const WarfareFields& s)
{
  expectId(pdu.GetFiringEntityID(), s.firing, "firing");
  expectId(pdu.GetTargetEntityID(), s.target, "target");
  expectId(pdu.GetMunitionID(), s.munition, "munition");
  expectId(pdu.GetEventID(), s.event, "event");
}

// The descriptor's class by name ("munition", "expendable", "explosion", "none"), its
// type and, for a munition, its warhead.
void expectDescriptor(const UTILS::KRef_Ptr<Descriptor>& d, const char* kind, const DescriptorFields& s)
{
  const Descriptor* p = d.GetPtr();
  // Turns the dynamic class into a word, so a mismatch reads as "munition" against "expendable"
  // and not as a failed cast. A descriptor of some fourth class becomes "?", which matches none of
  // the expected words.
  const std::string got = p == nullptr                                      ? "none"
                          : dynamic_cast<const MunitionDescriptor*>(p)      ? "munition"
                          : dynamic_cast<const ExpendableDescriptor*>(p)    ? "expendable"
                          : dynamic_cast<const ExplosionDescriptor*>(p)     ? "explosion"
                                                                            : "?";
  // An ASSERT here leaves only this helper; the calling test goes on with its remaining checks.
  // The null test comes after it, so a missing descriptor passes only when "none" was expected.
  ASSERT_EQ(got, kind);
  if (p == nullptr)
    return;
  expectType(p->GetType(), s.type, "descriptor type");
  if (const auto* m = dynamic_cast<const MunitionDescriptor*>(p))
  {
    EXPECT_EQ(m->GetWarhead(), s.warhead);
  }
}
}

TEST(DisWire, FiresDecodeWithTheDescriptorTheirStatusNames)
{
  struct Case
  {
    const char* name;
    FireFields fields;
    int fireType;
    const char* descriptor;
  };
  // The fire type starts at bit 4 of the status byte: 0x10 gives 1, and 0x1F still gives 1 because
  // the four low bits do not count. In DIS 6 the same 0x10 must be ignored and give type 0 with a
  // munition.
  const Case cases[] = {
      {"DIS 7 munition", fireFields(7, 0x00, munition(1000)), 0, "munition"},
      {"DIS 7 expendable", fireFields(7, 0x10, expendable()), 1, "expendable"},
      {"DIS 7 expendable beside other status bits", fireFields(7, 0x1F, expendable()), 1, "expendable"},
      {"DIS 6: the status byte is padding, a munition", fireFields(6, 0x10, munition(1300)), 0, "munition"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Bytes bytes = fire(c.fields);
    // A fire PDU has no variable part, so its size is 96 bytes for both versions and for either
    // descriptor.
    ASSERT_EQ(bytes.size(), 96u);
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.error, "");
    const auto* pdu = as<PDU::Fire_PDU>(d);
    ASSERT_NE(pdu, nullptr);
    expectHeader(*pdu, c.fields.header, 2, 96);
    expectWarfare(*pdu, c.fields);
    EXPECT_EQ(pdu->GetPDUStatusFireType(), c.fireType);
    EXPECT_EQ(pdu->GetLocation().GetX(), c.fields.location[0]);
    EXPECT_EQ(pdu->GetLocation().GetY(), c.fields.location[1]);
    EXPECT_EQ(pdu->GetLocation().GetZ(), c.fields.location[2]);
    expectDescriptor(pdu->GetDescriptor(), c.descriptor, c.fields.descriptor);
    EXPECT_EQ(pdu->GetRange(), c.fields.range);
  }
}

TEST(DisWire, DetonationsDecodeWithTheDescriptorTheirStatusNames)
{
  struct Case
  {
    const char* name;
    DetonationFields fields;
    int detonationType;
    const char* descriptor;
  };
  // The status selects the type from bit 4 up: 0x10 is 1, 0x20 is 2 and 0x30 is 3. The 0x30 case
  // is still built with a munition's bytes, yet no descriptor may come out, while the location and
  // the result must decode as usual. The DIS 6 case carries 0x20 and must nevertheless report type
  // 0.
  const Case cases[] = {
      {"DIS 7 munition with a variable parameter", detonationFields(7, 0x00, munition(1000), 1), 0, "munition"},
      {"DIS 7 expendable", detonationFields(7, 0x10, expendable(), 0), 1, "expendable"},
      {"DIS 7 explosion with three variable parameters", detonationFields(7, 0x20, explosion(), 3), 2, "explosion"},
      {"DIS 7 detonation type 3: no descriptor", detonationFields(7, 0x30, munition(1000), 0), 3, "none"},
      {"DIS 6: a munition whatever the status byte", detonationFields(6, 0x20, munition(2000), 0), 0, "munition"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Bytes bytes = detonation(c.fields);
    // 104 fixed bytes plus 16 for each variable parameter; the explosion with three of them takes
    // 104 + 48 = 152.
    ASSERT_EQ(bytes.size(), 104u + 16u * c.fields.parameters);
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.error, "");
    const auto* pdu = as<PDU::Detonation_PDU>(d);
    ASSERT_NE(pdu, nullptr);
    expectHeader(*pdu, c.fields.header, 3, bytes.size());
    expectWarfare(*pdu, c.fields);
    EXPECT_EQ(pdu->GetPDUStatusDetonationType(), c.detonationType);
    EXPECT_EQ(pdu->GetLocationInWorldCoords().GetX(), c.fields.location[0]);
    EXPECT_EQ(pdu->GetLocationInWorldCoords().GetY(), c.fields.location[1]);
    EXPECT_EQ(pdu->GetLocationInWorldCoords().GetZ(), c.fields.location[2]);
    expectDescriptor(pdu->GetDescriptor(), c.descriptor, c.fields.descriptor);
    EXPECT_EQ(pdu->GetDetonationResult(), c.fields.result);
  }
}

namespace
{
// Builds one beam with `targets` tracked targets, whose entity numbers run upwards from 9. Bit 0
// of `status` is what the test later expects as the beam state.
BeamFields beamFields(std::uint8_t id, std::size_t targets, std::uint8_t status)
{
  BeamFields b;
  b.id = id;
  b.parameterIndex = 7;
  // The fourth value depends on the beam id, so beam 1 carries 1001 and beam 3 carries 1003. A
  // decoder that read one beam twice or mixed up their order would give the wrong number here.
  const float p[10] = {9.4e9f, 2.5e7f, 80.5f, 1000.0f + id, 1.0f, 0.25f, 0.5f, -0.125f, 0.0625f, 50.0f};
  std::copy(p, p + 10, b.parameters);
  b.function = 6;
  b.status = status;
  for (std::size_t t = 0; t < targets; ++t)
    b.targets.push_back(TargetFields{Id{1, 4, static_cast<std::uint16_t>(9 + t)}, 1, 2});
  return b;
}

// The two systems cover 0, 1, 2 and 3 targets and both beam states. The second system numbers its
// beams 1 and 3, so an id must be read from the data and cannot be replaced by the position in the
// list.
EmissionFields emissionFields(std::uint8_t version)
{
  EmissionFields s;
  s.header.version = version;
  s.header.exercise = 1;
  s.header.time = 0x00ABCDEF;
  s.emitting = {2, 3, 7};
  s.event = {2, 3, 99};
  s.stateUpdate = 1;
  SystemFields first;
  first.name = 102;
  first.function = 6;
  first.id = 1;
  first.location[0] = 10.0f;
  first.location[2] = -2.5f;
  first.beams = {beamFields(1, 0, 1), beamFields(2, 1, 0)};
  SystemFields second;
  second.name = 103;
  second.function = 64;
  second.id = 2;
  second.location[1] = 5.0f;
  second.location[2] = 5.0f;
  second.beams = {beamFields(1, 2, 0), beamFields(3, 3, 1)};
  // Must follow the assignment of `beams`, because beams[1] does not exist before it. The extra
  // bytes lengthen a beam and a system beyond their known fields, so the decoder has to move on by
  // the stated lengths.
  second.beams[1].extraBytes = 8;  // skipped
  second.extraBytes = 4;            // skipped
  s.systems = {first, second};
  return s;
}
}

TEST(DisWire, EmissionsDecodeEverySystemBeamAndTarget)
{
  for (std::uint8_t version : {6, 7})
  {
    SCOPED_TRACE("DIS " + std::to_string(version));
    const EmissionFields fields = emissionFields(version);
    const Bytes bytes = emission(fields);
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.error, "");
    const auto* pdu = as<PDU::Electromagnetic_Emission_PDU>(d);
    ASSERT_NE(pdu, nullptr);
    expectHeader(*pdu, fields.header, 23, bytes.size());
    expectId(pdu->GetEmittingEntityID(), fields.emitting, "emitting");
    expectId(pdu->GetEventID(), fields.event, "event");
    EXPECT_EQ(pdu->GetStateUpdateIndicator(), fields.stateUpdate);
    const auto& systems = pdu->GetEmissionSystems();
    // The size checks for systems, beams and targets are ASSERTs, since the loops index the
    // expected fields with the decoded sizes and would run past the end if more came out than went
    // in.
    ASSERT_EQ(systems.size(), fields.systems.size());
    for (std::size_t s = 0; s < systems.size(); ++s)
    {
      const SystemFields& want = fields.systems[s];
      EXPECT_EQ(systems[s].GetEmitterSystem().GetFunction(), want.function);
      EXPECT_EQ(systems[s].GetEmitterSystem().GetEmitterIDNumber(), want.id);
      EXPECT_EQ(systems[s].GetLocation().GetX(), want.location[0]);
      EXPECT_EQ(systems[s].GetLocation().GetY(), want.location[1]);
      EXPECT_EQ(systems[s].GetLocation().GetZ(), want.location[2]);
      const auto& beams = systems[s].GetEmitterBeams();
      ASSERT_EQ(beams.size(), want.beams.size());
      for (std::size_t b = 0; b < beams.size(); ++b)
      {
        const BeamFields& wb = want.beams[b];
        const FundamentalParameterData& p = beams[b].GetFundamentalParameterData();
        EXPECT_EQ(beams[b].GetEmitterBeamIDNumber(), wb.id);
        // The getters stand in the order in which beamFields fills its ten parameters. Reordering
        // either list makes the index reported by a failure point at the wrong quantity.
        const float got[10] = {p.GetFrequency(), p.GetFrequencyRange(), p.GetEffectiveRadiatedPower(),
                               p.GetPulseRepetitionFrequency(), p.GetPulseWidth(), p.GetBeamAzimuthCenter(),
                               p.GetBeamAzimuthSweep(), p.GetBeamElevationCenter(), p.GetBeamElevationSweep(),
                               p.GetBeamSweepSync()};
        for (int k = 0; k < 10; ++k)
          EXPECT_EQ(got[k], wb.parameters[k]) << "parameter " << k;
        EXPECT_EQ(beams[b].GetBeamState(), wb.status & 1);
        const auto& targets = beams[b].GetTrackedJammedTargets();
        ASSERT_EQ(targets.size(), wb.targets.size());
        for (std::size_t t = 0; t < targets.size(); ++t)
          expectId(targets[t], wb.targets[t].id, "target");
      }
    }
  }
}

TEST(DisWire, VersionsOneToSevenAreDecodedAndOthersGiveNoPduButACount)
{
  KDIS::UTILS::PDU_Factory factory;
  for (unsigned version = 0; version <= 9; ++version)
  {
    // Always starts from a version 7 PDU and then replaces the version alone, so the ten attempts
    // differ in nothing else.
    EntityStateFields s = entity(7, "V", 0);
    s.header.version = static_cast<std::uint8_t>(version);
    const Bytes bytes = entityState(s);
    const Decoded d = disTest::decode(factory, bytes.data(), bytes.size());
    EXPECT_EQ(d.error, "") << version;
    // An unknown version is not an error: the error text stays empty and only the PDU is missing.
    EXPECT_EQ(d.pdu != nullptr, version >= 1 && version <= 7) << version;
  }
  // One factory serves all ten attempts, so its counts add up: versions 1 to 7 give 7 decoded, and
  // 0, 8 and 9 give 3 unknown.
  EXPECT_EQ(factory.GetCounts().decoded, 7u);
  EXPECT_EQ(factory.GetCounts().unknownVersion, 3u);
  EXPECT_EQ(factory.GetCounts().filtered, 0u);
}

namespace
{
// Decides from the header alone, through the hook that runs before the body is decoded. `asked`
// counts the calls, so the test can see how often the factory consulted it.
class ExerciseFilter : public KDIS::UTILS::PDU_Factory_Filter
{
public:
  explicit ExerciseFilter(std::uint8_t exercise) : exercise_(exercise) {}
  bool ApplyFilterBeforeDecodingPDUBody(const PDU::Header7* h) override
  {
    ++asked;
    return h->GetExerciseID() == exercise_;
  }
  int asked = 0;

private:
  std::uint8_t exercise_;
};

// Works on the decoded PDU, because the force is part of the body. A PDU that is not an entity
// state passes untouched.
class ForceFilter : public KDIS::UTILS::PDU_Factory_Filter
{
public:
  bool ApplyFilter(const PDU::Header7* pdu) override
  {
    const auto* es = dynamic_cast<const PDU::Entity_State_PDU*>(pdu);
    return es == nullptr || es->GetForceID() != 3;
  }
};
}

TEST(DisWire, FiltersDecideBeforeAndAfterTheBodyAndTheFactoryCountsWhatTheyDrop)
{
  KDIS::UTILS::PDU_Factory factory;
  ExerciseFilter exercise(3);
  ForceFilter force;
  factory.AddFilter(&exercise);
  factory.AddFilter(&exercise);  // once only
  factory.AddFilter(&force);
  // Sends one entity state through the shared factory and tells whether a PDU came out. Each call
  // changes the factory's counts, so the order of the calls below matters.
  const auto run = [&factory](std::uint8_t ex, std::uint8_t forceId) {
    EntityStateFields s = entity(7, "F", 0);
    s.header.exercise = ex;
    s.force = forceId;
    const Bytes bytes = entityState(s);
    return disTest::decode(factory, bytes.data(), bytes.size()).pdu != nullptr;
  };
  EXPECT_TRUE(run(3, 1));
  EXPECT_FALSE(run(4, 1)) << "another exercise, before the body";
  EXPECT_FALSE(run(3, 3)) << "force 3, after the body";
  // Three PDUs, three questions: had the second AddFilter registered the filter again, more than
  // three would have been counted.
  EXPECT_EQ(exercise.asked, 3);
  // Counts both kinds of drop together: one PDU refused by its header and one refused after its
  // body had been decoded.
  EXPECT_EQ(factory.GetCounts().filtered, 2u);
  EXPECT_EQ(factory.GetCounts().decoded, 1u);
  factory.RemoveFilter(&exercise);
  factory.RemoveFilter(&force);
  // Exercise 4 and force 3 would each have been refused before. The PDU passes now, and `asked`
  // stays at 3, so the filters were really taken out.
  EXPECT_TRUE(run(4, 3));
  EXPECT_EQ(exercise.asked, 3);
}

TEST(DisWire, OtherTypesGiveNoPduAndTheDefaultFilterLetsEverythingThrough)
{
  KDIS::UTILS::PDU_Factory factory;
  KDIS::UTILS::PDU_Factory_Filter open;
  factory.AddFilter(&open);
  Bytes other = entityState(entity(7, "", 0));
  // Byte 2 of the header holds the PDU type. Only that byte changes, so the version and the length
  // remain valid and the type alone makes the factory give nothing.
  other[2] = 4;  // a signal PDU
  EXPECT_EQ(disTest::decode(factory, other.data(), other.size()).pdu, nullptr);
  EXPECT_EQ(factory.GetCounts().unsupportedType, 1u);
  const Bytes es = entityState(entity(7, "", 0));
  EXPECT_NE(disTest::decode(factory, es.data(), es.size()).pdu, nullptr);
}

TEST(DisWire, TwoPdusInOneStreamDecodeOneAfterTheOther)
{
  Bytes both = fire(fireFields(7, 0, munition(1000)));
  const Bytes second = detonation(detonationFields(7, 0x20, explosion(), 0));
  both.insert(both.end(), second.begin(), second.end());
  const ExactBuffer buffer(both);
  KDataStream stream(buffer.data(), buffer.size());
  KDIS::UTILS::PDU_Factory factory;
  const auto first = factory.Decode(stream);
  ASSERT_NE(dynamic_cast<const PDU::Fire_PDU*>(first.get()), nullptr);
  // Decode must stop exactly behind the first PDU. The fire PDU takes 96 bytes, and the next call
  // begins reading there, so a wrong position would make it misread the detonation's header.
  EXPECT_EQ(stream.GetCurrentReadPosition(), 96u);
  const auto next = factory.Decode(stream);
  EXPECT_NE(dynamic_cast<const PDU::Detonation_PDU*>(next.get()), nullptr);
  EXPECT_EQ(stream.GetRemaining(), 0u);
}

TEST(DisWire, AStreamLongerThanAPduLengthCanSayIsRefusedNotCut)
{
  std::vector<std::uint8_t> big(65536);
  // 65535 is the largest value of a 16-bit length and must still be accepted; one byte more must
  // throw when the stream is constructed, before anything is decoded.
  EXPECT_NO_THROW(KDataStream(big.data(), 65535));
  try
  {
    KDataStream stream(big.data(), big.size());
    FAIL() << "not refused";
  }
  catch (const KException& e)
  {
    EXPECT_STREQ(e.what(), "DIS stream: length 65536 above 65535");
  }
}
}
