/*
 * Turns plain field structures into complete big-endian DIS datagrams. Each PDU function starts a
 * Writer with header(), appends the body in wire order, and ends with finish(), which patches in
 * the total length. Emission PDUs are built from the inside out: beams become byte strings,
 * systems append them, and the PDU appends the systems. A negative declared count or length means
 * "compute it"; zero or more is written as given while the content stays the same, so a PDU can
 * misstate its own size.
 */
#ifndef KORV_KESTRIX_TESTS_DISPDUBUILDER_H
#define KORV_KESTRIX_TESTS_DISPDUBUILDER_H

// Test support: DIS PDUs built byte by byte from the IEEE 1278.1 layouts (offsets in
// bytes, big-endian), never from the decoder. Every field the plug-in reads has a
// value of its own in the structures below, so a decoder that reads the wrong offset or
// width gives a wrong value. Lengths are computed unless a fields overrides them.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace disTest
{
typedef std::vector<std::uint8_t> Bytes;

// Append-only apart from set16, so the order of the calls is the layout; a call left out or moved
// shifts every later offset.
class Writer
{
public:
  Bytes bytes;
  void u8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  // High byte first, and bits above the sixteenth are dropped: 0x1234 gives 12 34. The wider
  // writers split down to this one, so the result doesn't depend on the host's byte order.
  void u16(unsigned v)
  {
    u8(v >> 8);
    u8(v);
  }
  void u32(std::uint32_t v)
  {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void u64(std::uint64_t v)
  {
    u32(static_cast<std::uint32_t>(v >> 32));
    u32(static_cast<std::uint32_t>(v));
  }
  void f32(float v)
  {
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f goes out as 3F 80 00 00.
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void f64(double v)
  {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    u64(bits);
  }
  void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
  // Writes exactly n bytes: longer text is cut, shorter text is filled with zeros. "VIPER11" in 11
  // bytes gives 7 characters and 4 zeros; text of full length has no terminator.
  void text(const std::string& s, std::size_t n)
  {
    for (std::size_t i = 0; i < n; ++i)
      u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
  }
  // Overwrites in place without a range check, so both bytes must already have been written.
  void set16(std::size_t at, unsigned v)
  {
    bytes[at] = static_cast<std::uint8_t>(v >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(v);
  }
};

struct Id
{
  std::uint16_t site = 0, application = 0, entity = 0;
};

struct Type
{
  std::uint8_t kind = 0, domain = 0;
  std::uint16_t country = 0;
  std::uint8_t category = 0, subcategory = 0, specific = 0, extra = 0;
};

struct HeaderFields
{
  std::uint8_t version = 7;
  std::uint8_t exercise = 1;
  std::uint32_t time = 0;  // 31-bit time value
  bool absolute = true;
  std::uint8_t status = 0;
  int length = -1;  // -1: the PDU's size
};

inline void id(Writer& w, const Id& i)
{
  w.u16(i.site);
  w.u16(i.application);
  w.u16(i.entity);
}

inline void type(Writer& w, const Type& t)
{
  w.u8(t.kind);
  w.u8(t.domain);
  w.u16(t.country);
  w.u8(t.category);
  w.u8(t.subcategory);
  w.u8(t.specific);
  w.u8(t.extra);
}

inline Writer header(const HeaderFields& h, std::uint8_t pduType, std::uint8_t family)
{
  Writer w;
  w.u8(h.version);
  w.u8(h.exercise);
  w.u8(pduType);
  w.u8(family);
  // The time fills the upper 31 bits and the absolute flag the lowest: time 5, absolute, gives 11.
  // The top bit of a larger time is shifted out.
  w.u32((h.time << 1) | (h.absolute ? 1u : 0u));
  w.u16(0);  // length, set by finish()
  w.u8(h.status);
  w.u8(0);
  return w;
}

// Must come last, because the computed length counts only the bytes written so far.
inline Bytes finish(Writer w, const HeaderFields& h)
{
  // Offset 8 follows four single bytes and the 4-byte time stamp. A length of 0 is an override
  // too, not a request to compute.
  w.set16(8, h.length >= 0 ? static_cast<unsigned>(h.length) : static_cast<unsigned>(w.bytes.size()));
  return w.bytes;
}

// One variable parameter record (16 bytes), its bytes taken from `seed`.
inline void variableParameter(Writer& w, unsigned seed)
{
  // 1 + 1 + 2 + 4 + 8 bytes make the 16. Seed 2 gives 0, 2, 0x102, 4098 and a 64-bit value ending
  // in 2, so neighbouring records differ.
  w.u8(0);
  w.u8(seed);
  w.u16(0x100 + seed);
  w.u32(4096 + seed);
  w.u64(0x3FF0000000000000ull + seed);
}

struct EntityStateFields
{
  HeaderFields header;
  Id entity;
  std::uint8_t force = 0;
  Type type, alternative;
  float velocity[3] = {0, 0, 0};
  double location[3] = {0, 0, 0};
  float orientation[3] = {0, 0, 0};  // psi, theta, phi
  std::uint32_t appearance = 0;
  std::uint8_t deadReckoning = 0;
  std::string marking;  // up to 11 characters
  std::uint8_t parameters = 0;  // variable parameters written
  int declaredParameters = -1;  // -1: as written
};

// 144 bytes without variable parameters, and 16 more for each one written.
inline Bytes entityState(const EntityStateFields& s)
{
  Writer w = header(s.header, 1, 1);
  id(w, s.entity);
  w.u8(s.force);
  // Only the count byte follows the override; the loop below uses `parameters`. With 1 written and
  // 3 declared, the PDU claims 48 bytes of records but carries 16.
  w.u8(s.declaredParameters >= 0 ? static_cast<unsigned>(s.declaredParameters) : s.parameters);
  type(w, s.type);
  type(w, s.alternative);
  for (float v : s.velocity)
    w.f32(v);
  for (double v : s.location)
    w.f64(v);
  for (float v : s.orientation)
    w.f32(v);
  w.u32(s.appearance);
  w.u8(s.deadReckoning);
  // Rest of the dead-reckoning record after the algorithm byte: other parameters, linear
  // acceleration and angular velocity, all zero.
  w.zeros(15 + 12 + 12);
  w.u8(1);  // ASCII
  w.text(s.marking, 11);
  w.u32(0);  // capabilities
  for (unsigned i = 0; i < s.parameters; ++i)
    variableParameter(w, i);
  return finish(w, s.header);
}

// A descriptor: kind 0 munition (warhead, fuse, quantity, rate), 1 expendable (8
// bytes of padding), 2 explosion (material, padding, force).
struct DescriptorFields
{
  unsigned kind = 0;
  Type type;
  std::uint16_t warhead = 0;
  std::uint16_t material = 0;
  float force = 0.0f;
};

// 16 bytes for every kind, 8 of type and 8 of detail, so the fields after it keep their offsets.
// An unlisted kind is written like an expendable.
inline void descriptor(Writer& w, const DescriptorFields& d)
{
  type(w, d.type);
  switch (d.kind)
  {
  case 0:
    w.u16(d.warhead);
    w.u16(5000);  // fuse
    w.u16(1);     // quantity
    w.u16(0);     // rate
    break;
  case 2:
    w.u16(d.material);
    w.u16(0);
    w.f32(d.force);
    break;
  default: w.zeros(8);
  }
}

struct WarfareFields
{
  HeaderFields header;
  Id firing, target, munition, event;
  double location[3] = {0, 0, 0};
  DescriptorFields descriptor;
  float velocity[3] = {0, 0, 0};
};

inline void warfareIds(Writer& w, const WarfareFields& s)
{
  id(w, s.firing);
  id(w, s.target);
  id(w, s.munition);
  id(w, s.event);
}

struct FireFields : WarfareFields
{
  float range = 0.0f;
};

// Always 96 bytes; location comes before the descriptor and velocity after it.
inline Bytes fire(const FireFields& s)
{
  Writer w = header(s.header, 2, 2);
  warfareIds(w, s);
  w.u32(77);  // fire mission index
  for (double v : s.location)
    w.f64(v);
  descriptor(w, s.descriptor);
  for (float v : s.velocity)
    w.f32(v);
  w.f32(s.range);
  return finish(w, s.header);
}

struct DetonationFields : WarfareFields
{
  float relative[3] = {0, 0, 0};
  std::uint8_t result = 0;
  std::uint8_t parameters = 0;
  int declaredParameters = -1;
};

// Velocity comes before location here, unlike in fire(). 104 bytes before any variable parameters.
inline Bytes detonation(const DetonationFields& s)
{
  Writer w = header(s.header, 3, 2);
  warfareIds(w, s);
  for (float v : s.velocity)
    w.f32(v);
  for (double v : s.location)
    w.f64(v);
  descriptor(w, s.descriptor);
  for (float v : s.relative)
    w.f32(v);
  w.u8(s.result);
  w.u8(s.declaredParameters >= 0 ? static_cast<unsigned>(s.declaredParameters) : s.parameters);
  w.u16(0);
  for (unsigned i = 0; i < s.parameters; ++i)
    variableParameter(w, i);
  return finish(w, s.header);
}

struct TargetFields
{
  Id id;
  std::uint8_t emitter = 0, beam = 0;
};

struct BeamFields
{
  std::uint8_t id = 0;
  std::uint16_t parameterIndex = 0;
  // frequency, frequency range, ERP, PRF, pulse width, azimuth centre, azimuth
  // sweep, elevation centre, elevation sweep, sweep sync
  float parameters[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::uint8_t function = 0;
  std::uint8_t status = 0;
  std::vector<TargetFields> targets;
  int declaredTargets = -1;   // -1: as written
  int declaredWords = -1;     // -1: the beam's size
  // Use multiples of 4, since the computed length counts whole 32-bit words and drops a remainder.
  std::size_t extraBytes = 0; // inside the declared length, after the targets
};

struct SystemFields
{
  std::uint16_t name = 0;
  std::uint8_t function = 0;
  std::uint8_t id = 0;
  float location[3] = {0, 0, 0};
  std::vector<BeamFields> beams;
  int declaredBeams = -1;
  int declaredWords = -1;
  std::size_t extraBytes = 0;
};

struct EmissionFields
{
  HeaderFields header;
  Id emitting, event;
  std::uint8_t stateUpdate = 0;
  std::vector<SystemFields> systems;
  int declaredSystems = -1;
};

// 52 bytes (13 words) plus 8 for each target, so one target gives 15 words.
inline Bytes beamBytes(const BeamFields& b)
{
  Writer w;
  w.u8(0);  // length, below
  w.u8(b.id);
  w.u16(b.parameterIndex);
  for (float p : b.parameters)
    w.f32(p);
  w.u8(b.function);
  w.u8(b.declaredTargets >= 0 ? static_cast<unsigned>(b.declaredTargets) : b.targets.size());
  w.u8(0);  // high-density track and jam
  w.u8(b.status);
  w.u32(0x01020304);  // jamming technique
  for (const TargetFields& t : b.targets)
  {
    id(w, t.id);
    w.u8(t.emitter);
    w.u8(t.beam);
  }
  w.zeros(b.extraBytes);
  // Filled in last, when the size is known. One byte holds up to 255 words, which is 121 targets
  // without extra bytes.
  w.bytes[0] = static_cast<std::uint8_t>(b.declaredWords >= 0 ? b.declaredWords : w.bytes.size() / 4);
  return w.bytes;
}

// 20 bytes (5 words) plus its beams, which count towards the system's length: one beam with one
// target gives 5 + 15 = 20 words.
inline Bytes systemBytes(const SystemFields& s)
{
  Writer w;
  w.u8(0);  // length, below
  w.u8(s.declaredBeams >= 0 ? static_cast<unsigned>(s.declaredBeams) : s.beams.size());
  w.u16(0);
  w.u16(s.name);
  w.u8(s.function);
  w.u8(s.id);
  for (float v : s.location)
    w.f32(v);
  for (const BeamFields& b : s.beams)
  {
    // Already carries its own length, so an override in a beam doesn't alter the system's computed
    // one.
    const Bytes beam = beamBytes(b);
    w.bytes.insert(w.bytes.end(), beam.begin(), beam.end());
  }
  w.zeros(s.extraBytes);
  w.bytes[0] = static_cast<std::uint8_t>(s.declaredWords >= 0 ? s.declaredWords : w.bytes.size() / 4);
  return w.bytes;
}

// 28 bytes before the first system; a system of 20 words brings the PDU to 108.
inline Bytes emission(const EmissionFields& s)
{
  Writer w = header(s.header, 23, 6);
  id(w, s.emitting);
  id(w, s.event);
  w.u8(s.stateUpdate);
  w.u8(s.declaredSystems >= 0 ? static_cast<unsigned>(s.declaredSystems) : s.systems.size());
  w.u16(0);
  for (const SystemFields& system : s.systems)
  {
    const Bytes bytes = systemBytes(system);
    w.bytes.insert(w.bytes.end(), bytes.begin(), bytes.end());
  }
  return finish(w, s.header);
}
}

#endif
