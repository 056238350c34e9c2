// The DIS wire decoder against Wireshark's DIS dissector: for PDUs built by
// data/gen_dis_tshark_fixtures.py, every value the decoder gives is compared with
// the raw bytes tshark found at the same position and size (never with the numbers
// tshark shows). Where tshark names a field after another (the dead-reckoning
// algorithm, the DIS 7 beam status shown as padding, every descriptor shown as a
// munition's) or shows a bit field, the position and the bits still decide.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/kestrix/tests/DisTest.h"

namespace disTest
{
using namespace KDIS;
using namespace KDIS::DATA_TYPE;

namespace
{
// Cross-checks decoded packets with an independent dissector by position instead of by field name.
// A fixture's hex is decoded, probesOf turns the resulting object into a list of expected values
// with their offsets, sizes and masks, and the test looks up each probe among the recorded fields.
// Both sides are reduced to unsigned integers in wire order, so floats are compared bit for bit.
// Emission packets also need the raw bytes, because their systems and beams have no fixed offsets.
struct TsharkField
{
  std::size_t pos;
  std::size_t size;
  const char* name;
  const char* hex;
};

// Filled by position from the included data file, which dis_refusal_test.cpp also reads, so the
// members must keep this order in both places.
struct TsharkPdu
{
  const char* name;
  const char* hex;
  std::vector<TsharkField> fields;
};

const TsharkPdu kPdus[] = {
#include "plugins/kestrix/tests/data/dis_tshark_fixtures.inc"
};

// Reads pairs of digits and ignores an odd last one; text that is not hex makes std::stoul throw.
Bytes fromHex(const std::string& hex)
{
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A value the decoder gave, where it must lie in the PDU: (raw & mask) == value.
struct Probe
{
  std::string what;
  std::size_t pos;
  std::size_t size;
  std::uint64_t value;
  // All ones compares the whole field. A narrower mask is for values that share their bytes with
  // others, and the value must then already be shifted to its place in the field.
  std::uint64_t mask = ~0ull;
};

// Copies the bit pattern instead of converting the number, so 1.0f becomes 0x3F800000. This keeps
// the comparison exact and also tells -0 from 0.
std::uint64_t bits(float v)
{
  std::uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}
std::uint64_t bits(double v)
{
  std::uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}

class Probes
{
public:
  std::vector<Probe> list;

  void add(const std::string& what, std::size_t pos, std::size_t size, std::uint64_t value, std::uint64_t mask = ~0ull)
  {
    list.push_back(Probe{what, pos, size, value, mask});
  }
  // Three 16-bit numbers, 6 bytes in all; the caller has to account for any padding after them.
  void id(const std::string& what, std::size_t pos, const EntityIdentifier& i)
  {
    add(what + " site", pos, 2, i.GetSiteID());
    add(what + " application", pos + 2, 2, i.GetApplicationID());
    add(what + " entity", pos + 4, 2, i.GetEntityID());
  }
  void type(const std::string& what, std::size_t pos, const EntityType& t)
  {
    add(what + " kind", pos, 1, t.GetEntityKind());
    add(what + " domain", pos + 1, 1, t.GetDomain());
    add(what + " country", pos + 2, 2, t.GetCountry());
    add(what + " category", pos + 4, 1, t.GetCategory());
    add(what + " subcategory", pos + 5, 1, t.GetSubcategory());
    add(what + " specific", pos + 6, 1, t.GetSpecific());
    add(what + " extra", pos + 7, 1, t.GetExtra());
  }
  void world(const std::string& what, std::size_t pos, const WorldCoordinates& w)
  {
    add(what + " x", pos, 8, bits(w.GetX()));
    add(what + " y", pos + 8, 8, bits(w.GetY()));
    add(what + " z", pos + 16, 8, bits(w.GetZ()));
  }
  void vector(const std::string& what, std::size_t pos, const Vector& v)
  {
    add(what + " x", pos, 4, bits(v.GetX()));
    add(what + " y", pos + 4, 4, bits(v.GetY()));
    add(what + " z", pos + 8, 4, bits(v.GetZ()));
  }
  void header(const PDU::Header& h)
  {
    add("version", 0, 1, h.GetProtocolVersion());
    add("exercise", 1, 1, h.GetExerciseID());
    add("type", 2, 1, h.GetPDUType());
    // The time and its type share one 32-bit field. The time is shifted up past the lowest bit and
    // masked with 0xFFFFFFFE, and the type is checked against that lowest bit alone, so both
    // probes find the same field.
    add("time", 4, 4, std::uint64_t(h.GetTimeStamp().GetTime()) << 1, 0xFFFFFFFE);
    add("time stamp type", 4, 4, h.GetTimeStamp().GetTimeStampType(), 1);
    add("length", 8, 2, h.GetPDULength());
  }
  void descriptor(std::size_t pos, const UTILS::KRef_Ptr<Descriptor>& d)
  {
    // A failed assertion leaves only this helper. The caller goes on with its other probes, and
    // the null descriptor is never dereferenced.
    ASSERT_TRUE(d);
    type("descriptor type", pos, d->GetType());
    // Only a munition descriptor is asked for a warhead; for other descriptor types just the
    // entity type is checked.
    if (const auto* m = dynamic_cast<const MunitionDescriptor*>(d.GetPtr()))
      add("warhead", pos + 8, 2, m->GetWarhead());
  }
};

void entityState(Probes& p, const PDU::Entity_State_PDU& pdu)
{
  p.id("entity", 12, pdu.GetEntityIdentifier());
  p.add("force", 18, 1, pdu.GetForceID());
  p.type("type", 20, pdu.GetEntityType());
  p.vector("velocity", 36, pdu.GetEntityLinearVelocity());
  p.world("location", 48, pdu.GetEntityLocation());
  // The angles are read in radians, the unit on the wire, because a conversion to degrees would
  // break the bitwise comparison.
  p.add("psi", 72, 4, bits(pdu.GetEntityOrientation().GetPsiInRadians()));
  p.add("theta", 76, 4, bits(pdu.GetEntityOrientation().GetThetaInRadians()));
  p.add("phi", 80, 4, bits(pdu.GetEntityOrientation().GetPhiInRadians()));
  p.add("appearance", 84, 4, pdu.GetEntityAppearance().GetData());
  p.add("dead-reckoning algorithm", 88, 1, pdu.GetDeadReckoningParameter().GetDeadReckoningAlgorithm());
}

// The part that fire and detonation packets have in common: four identifiers back to back, from
// byte 12 up to byte 36. The two layouts differ after that, so probesOf adds the rest.
void warfare(Probes& p, const PDU::Warfare_Header& pdu)
{
  p.id("firing", 12, pdu.GetFiringEntityID());
  p.id("target", 18, pdu.GetTargetEntityID());
  p.id("munition", 24, pdu.GetMunitionID());
  p.id("event", 30, pdu.GetEventID());
}

// The offsets come from the length bytes in the raw packet, not from the number of decoded beams
// or targets. A decoder that took a beam from the wrong place would therefore disagree with the
// probes.
void emission(Probes& p, const PDU::Electromagnetic_Emission_PDU& pdu, const Bytes& raw)
{
  p.id("emitting", 12, pdu.GetEmittingEntityID());
  p.id("event", 18, pdu.GetEventID());
  p.add("state update", 24, 1, pdu.GetStateUpdateIndicator());
  // Systems and beams lie where their declared lengths put them.
  std::size_t at = 28;
  for (const EmissionSystem& s : pdu.GetEmissionSystems())
  {
    const std::string name = "system at " + std::to_string(at);
    p.add(name + " function", at + 6, 1, s.GetEmitterSystem().GetFunction());
    p.add(name + " emitter id", at + 7, 1, s.GetEmitterSystem().GetEmitterIDNumber());
    p.vector(name + " location", at + 8, s.GetLocation());
    // Beams follow the 20-byte head of their system.
    std::size_t b = at + 20;
    for (const EmitterBeam& beam : s.GetEmitterBeams())
    {
      const std::string bn = "beam at " + std::to_string(b);
      const FundamentalParameterData& f = beam.GetFundamentalParameterData();
      p.add(bn + " id", b + 1, 1, beam.GetEmitterBeamIDNumber());
      // The order must be that of the wire, since parameter k is expected at b + 4 + 4 * k: the
      // first at b + 4 and the tenth at b + 40.
      const float values[10] = {f.GetFrequency(), f.GetFrequencyRange(), f.GetEffectiveRadiatedPower(),
                                f.GetPulseRepetitionFrequency(), f.GetPulseWidth(), f.GetBeamAzimuthCenter(),
                                f.GetBeamAzimuthSweep(), f.GetBeamElevationCenter(), f.GetBeamElevationSweep(),
                                f.GetBeamSweepSync()};
      for (std::size_t k = 0; k < 10; ++k)
        p.add(bn + " parameter " + std::to_string(k), b + 4 + 4 * k, 4, bits(values[k]));
      // Only the lowest bit of this byte holds the state, so the mask leaves the other seven out.
      p.add(bn + " state", b + 47, 1, beam.GetBeamState(), 1);
      std::size_t t = b + 52;
      for (const TrackJamTargetIdentifier& target : beam.GetTrackedJammedTargets())
      {
        p.id(bn + " target", t, target);
        // A target takes 8 bytes, of which the identifier fills the first 6.
        t += 8;
      }
      b += raw[b] * 4u;
    }
    // The first byte of a system is its length in 4-byte words: a system at 28 with length 20 puts
    // the next one at 28 + 80 = 108. Beams advance in the same way.
    at += raw[at] * 4u;
  }
}

// Picks the probes by the object's dynamic type. A packet of another type gets only the six header
// probes, which is too few for the minimum the test demands.
Probes probesOf(const PDU::Header& pdu, const Bytes& raw)
{
  Probes p;
  p.header(pdu);
  if (const auto* es = dynamic_cast<const PDU::Entity_State_PDU*>(&pdu))
    entityState(p, *es);
  else if (const auto* f = dynamic_cast<const PDU::Fire_PDU*>(&pdu))
  {
    warfare(p, *f);
    p.world("location", 40, f->GetLocation());
    p.descriptor(64, f->GetDescriptor());
    p.add("range", 92, 4, bits(f->GetRange()));
    // From version 7 on, byte 10 carries the fire type in bit 4, hence the shift and the mask
    // 0x10. The detonation type below uses bits 4 and 5, so a value of 2 is expected as 0x20 under
    // the mask 0x30.
    if (f->GetProtocolVersion() >= 7)
      p.add("fire type", 10, 1, std::uint64_t(f->GetPDUStatusFireType()) << 4, 0x10);
  }
  else if (const auto* d = dynamic_cast<const PDU::Detonation_PDU*>(&pdu))
  {
    warfare(p, *d);
    p.world("location", 48, d->GetLocationInWorldCoords());
    p.descriptor(72, d->GetDescriptor());
    p.add("result", 100, 1, d->GetDetonationResult());
    if (d->GetProtocolVersion() >= 7)
      p.add("detonation type", 10, 1, std::uint64_t(d->GetPDUStatusDetonationType()) << 4, 0x30);
  }
  else if (const auto* e = dynamic_cast<const PDU::Electromagnetic_Emission_PDU*>(&pdu))
    emission(p, *e, raw);
  return p;
}

// Reads the bytes with the highest first, so "00E1" gives 225. The result holds 8 bytes; in a
// longer field the leading ones would be shifted out.
std::uint64_t rawValue(const std::string& hex)
{
  std::uint64_t v = 0;
  for (std::uint8_t b : fromHex(hex))
    v = (v << 8) | b;
  return v;
}
}

TEST(DisTshark, EveryDecodedValueMatchesTheBytesTsharkFoundAtItsPlace)
{
  // Pins the number of fixtures, so a data file that was regenerated with packets missing cannot
  // pass unnoticed.
  ASSERT_EQ(sizeof kPdus / sizeof kPdus[0], 11u);
  for (const TsharkPdu& fixture : kPdus)
  {
    SCOPED_TRACE(fixture.name);
    const Bytes raw = fromHex(fixture.hex);
    const Decoded d = decode(raw);
    ASSERT_EQ(d.error, "");
    ASSERT_NE(d.pdu, nullptr);
    const Probes probes = probesOf(*d.pdu, raw);
    // Guards against a pass with hardly anything compared. An entity state, for instance, yields
    // 29 probes.
    EXPECT_GT(probes.list.size(), 20u);
    for (const Probe& probe : probes.list)
    {
      bool found = false;
      for (const TsharkField& field : fixture.fields)
      {
        // Offset and size must both match. The search does not stop at the first hit, because the
        // dissector may list several fields over the same bytes, and all of them have to agree.
        if (field.pos != probe.pos || field.size != probe.size)
          continue;
        found = true;
        EXPECT_EQ(rawValue(field.hex) & probe.mask, probe.value)
            << probe.what << " against " << field.name << " = " << field.hex;
      }
      EXPECT_TRUE(found) << "tshark shows no field of " << probe.size << " bytes at " << probe.pos << " for "
                         << probe.what;
    }
    // The marking: the characters up to the first NUL of tshark's eleven bytes.
    if (const auto* es = dynamic_cast<const PDU::Entity_State_PDU*>(d.pdu.get()))
    {
      for (const TsharkField& field : fixture.fields)
      {
        // The marking is text of 11 bytes, too long for the 64-bit value of a probe, so it is
        // compared here as a string. Without a NUL, all eleven characters count.
        if (field.pos == 129 && field.size == 11)
        {
          const Bytes text = fromHex(field.hex);
          std::string shown;
          for (std::uint8_t c : text)
          {
            if (c == 0)
              break;
            shown += static_cast<char>(c);
          }
          EXPECT_EQ(es->GetEntityMarking().GetEntityMarkingString(), shown);
        }
      }
    }
  }
}
}
