// The DIS wire decoder against malformed input: every case is decoded from a heap
// buffer of exactly its size, so a read past the end is an AddressSanitizer report,
// and is refused with its text; seeded random mutations decode or are refused.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/kestrix/tests/DisTest.h"

namespace disTest
{
namespace
{
// Builds DIS packets as byte buffers, damages them in controlled ways and checks what decode makes
// of them. The recorded fixtures supply whole packets for truncation and mutation, while the
// builders below supply packets whose stated counts and lengths can be set apart from their real
// contents. The header length at bytes 8 and 9 matters throughout: a test either leaves it stale
// or rewrites it with setLength, and the two choices exercise different bounds. Expected errors
// are compared as full text, so a change to a message, an offset or a size in the decoder shows
// here.
struct TsharkField
{
  std::size_t pos;
  std::size_t size;
  const char* name;
  const char* hex;
};

// The included data file initialises these members by position, and dis_tshark_test.cpp reads the
// same file into its own copy of the struct, so the member order must stay the same in both. The
// tests here use only name and hex.
struct TsharkPdu
{
  const char* name;
  const char* hex;
  std::vector<TsharkField> fields;
};

const TsharkPdu kFixtures[] = {
#include "plugins/kestrix/tests/data/dis_tshark_fixtures.inc"
};

// Takes two digits at a time. An odd last digit is dropped, and a pair that does not start with a
// hex digit makes std::stoul throw, which fails the test.
Bytes fromHex(const std::string& hex)
{
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<Bytes> fixtures()
{
  std::vector<Bytes> out;
  for (const TsharkPdu& p : kFixtures)
    out.push_back(fromHex(p.hex));
  return out;
}

// Writes the length high byte first, so 145 becomes 00 91. The buffer must hold at least 10 bytes,
// and only the low 16 bits of the length are kept.
void setLength(Bytes& b, std::size_t length)
{
  b[8] = static_cast<std::uint8_t>(length >> 8);
  b[9] = static_cast<std::uint8_t>(length);
}

EntityStateFields anEntity()
{
  EntityStateFields s;
  s.header.version = 7;
  s.entity = {1, 2, 3};
  s.type = {1, 2, 225, 1, 0, 0, 0};
  return s;
}

// Target entity numbers run from 0. With one target the beam takes 52 + 8 = 60 bytes, which the
// offsets in the expected errors depend on.
BeamFields aBeam(std::size_t targets)
{
  BeamFields b;
  b.id = 1;
  for (std::size_t t = 0; t < targets; ++t)
    b.targets.push_back(TargetFields{Id{1, 2, static_cast<std::uint16_t>(t)}, 0, 0});
  return b;
}

// Two equal systems of 20 + 60 = 80 bytes follow the 28 fixed bytes, so system 1 starts at 28,
// system 2 at 108 and the packet ends at 188.
EmissionFields anEmission()
{
  EmissionFields s;
  s.header.version = 7;
  s.emitting = {1, 2, 3};
  SystemFields system;
  system.id = 1;
  system.beams = {aBeam(1)};
  s.systems = {system, system};
  return s;
}
}

TEST(DisRefusal, EveryTruncationOfEveryFixtureIsRefused)
{
  for (const TsharkPdu& fixture : kFixtures)
  {
    SCOPED_TRACE(fixture.name);
    const Bytes whole = fromHex(fixture.hex);
    // The whole packet must decode first; otherwise a refusal of its shortened forms would prove
    // nothing.
    ASSERT_EQ(decode(whole).error, "");
    for (std::size_t n = 0; n < whole.size(); ++n)
    {
      // As it arrived, its header length then above the bytes given; and with the
      // header length cut to match, so each count and length inside is met short.
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      const Decoded asSent = decode(cut);
      EXPECT_EQ(asSent.pdu, nullptr) << n << " bytes";
      EXPECT_NE(asSent.error, "") << n << " bytes";
      // Below 12 bytes the header itself is incomplete, so relabelling its length could not reach
      // any later check.
      if (n >= 12)
      {
        Bytes relabelled = cut;
        setLength(relabelled, n);
        const Decoded d = decode(relabelled);
        EXPECT_EQ(d.pdu, nullptr) << n << " bytes, length " << n;
        EXPECT_NE(d.error, "") << n << " bytes, length " << n;
      }
    }
  }
  EXPECT_EQ(decode(Bytes(11, 7)).error, "PDU: the header needs 12 bytes at offset 0, 11 remain");
  EXPECT_EQ(decode(Bytes()).error, "PDU: the header needs 12 bytes at offset 0, 0 remain");
}

TEST(DisRefusal, HeaderLengthsOutsideTheBytesAndTheFixedSizeAreRefused)
{
  // A plain entity state has no variable parameters and is 144 bytes long, so 143 and 145 test
  // both sides of the exact fit.
  const Bytes es = entityState(anEntity());
  struct Case
  {
    std::size_t length;
    const char* error;
  };
  const Case cases[] = {
      {0, "Entity State PDU: PDU length 0 is below the 12-byte header"},
      {11, "Entity State PDU: PDU length 11 is below the 12-byte header"},
      {143, "Entity State PDU: PDU length 143 is below the fixed size 144"},
      {145, "Entity State PDU: PDU length 145 is above the 144 bytes given"},
      {65535, "Entity State PDU: PDU length 65535 is above the 144 bytes given"},
  };
  for (const Case& c : cases)
  {
    Bytes b = es;
    setLength(b, c.length);
    EXPECT_EQ(decode(b).error, c.error) << c.length;
  }
  // Bytes beyond the header length are not read: a second PDU, or anything.
  Bytes longer = es;
  longer.insert(longer.end(), 20, 0xEE);
  EXPECT_EQ(decode(longer).error, "");
}

TEST(DisRefusal, CountsAndDeclaredLengthsThatDoNotFitAreRefusedWithTheirField)
{
  EntityStateFields es = anEntity();
  es.declaredParameters = 255;
  DetonationFields det;
  det.header.version = 7;
  det.declaredParameters = 255;
  // One real parameter of 16 bytes follows the 104 fixed bytes, so the error must report 16
  // remaining rather than 0.
  det.parameters = 1;
  EmissionFields systems = anEmission();
  systems.declaredSystems = 255;
  EmissionFields zeroLength = anEmission();
  // Only the second system is changed, so the decoder must get through the first one and report
  // the right number and offset.
  zeroLength.systems[1].declaredWords = 0;
  EmissionFields longSystem = anEmission();
  longSystem.systems[1].declaredWords = 200;
  EmissionFields shortBeam = anEmission();
  shortBeam.systems[0].beams[0].declaredWords = 12;  // 48 bytes
  EmissionFields targets = anEmission();
  // The targets start at 28 + 20 + 52 = 100. The beam has 8 bytes left there although the packet
  // goes on, so the count must be held to the beam's own length.
  targets.systems[0].beams[0].declaredTargets = 255;
  EmissionFields beams = anEmission();
  beams.systems[1].declaredBeams = 255;

  struct Case
  {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  const Case cases[] = {
      {"entity state with 255 variable parameters in 144 bytes", entityState(es),
       "Entity State PDU: 255 variable parameters needs 4080 bytes at offset 144, 0 remain"},
      {"detonation with 255 variable parameters", detonation(det),
       "Detonation PDU: 255 variable parameters needs 4080 bytes at offset 104, 16 remain"},
      {"emission with 255 systems", emission(systems),
       "Electromagnetic Emission PDU: 255 systems needs 5100 bytes at offset 28, 160 remain"},
      {"a system length of 0", emission(zeroLength),
       "Electromagnetic Emission PDU: system 2 length of 0 words is below its 20-byte head"},
      {"a system longer than the PDU", emission(longSystem),
       "Electromagnetic Emission PDU: system 2 of 200 words needs 800 bytes at offset 108, 80 remain"},
      {"a beam shorter than its head", emission(shortBeam),
       "Electromagnetic Emission PDU: system 1 beam 1 length of 12 words is below its 52-byte head"},
      {"255 targets in a short beam", emission(targets),
       "Electromagnetic Emission PDU: system 1 beam 1: 255 targets needs 2040 bytes at offset 100, 8 remain"},
      {"255 beams in a short system", emission(beams),
       "Electromagnetic Emission PDU: system 2: 255 beams needs 13260 bytes at offset 128, 60 remain"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.bytes);
    EXPECT_EQ(d.pdu, nullptr);
    EXPECT_EQ(d.error, c.error);
  }
}

TEST(DisRefusal, SeededRandomMutationsDecodeOrAreRefusedAndNeverCrash)
{
  const std::vector<Bytes> originals = fixtures();
  // The fixed seed and plain remainders, instead of library distributions, give the same mutations
  // on every platform, so a failure can be repeated.
  std::mt19937 random(20240517u);
  KDIS::UTILS::PDU_Factory factory;
  std::size_t decoded = 0, refused = 0, none = 0;
  for (int i = 0; i < 10000; ++i)
  {
    Bytes b = originals[random() % originals.size()];
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k)
    {
      // Mostly the counts, lengths and header, where a wrong value matters most.
      const std::size_t at = random() % 3 == 0 ? random() % 32 : random() % b.size();
      b[at] = static_cast<std::uint8_t>(random() % 3 == 0 ? b[at] ^ (1u << (random() % 8)) : random());
    }
    // Cutting comes after the byte changes, so those always work on a full packet. The new size
    // runs from 0 to the old size and never grows.
    if (random() % 5 == 0)
      b.resize(random() % (b.size() + 1));
    const Decoded d = disTest::decode(factory, b.data(), b.size());
    (d.pdu ? decoded : d.error.empty() ? none : refused)++;
  }
  // Both outcomes need a solid share of the 10000 rounds, or the mutations would be too mild or
  // too harsh to test much.
  EXPECT_GT(decoded, 1000u);
  EXPECT_GT(refused, 1000u);
  EXPECT_EQ(decoded + refused + none, 10000u);
}
}
