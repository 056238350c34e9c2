#include "plugins/kestrix/dis/PDU_Factory.h"

#include <endian.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "plugins/kestrix/dis/KException.h"

namespace KDIS
{
namespace UTILS
{
using namespace DATA_TYPE;
using PDU::Header;

namespace
{
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kVariableParameterSize = 16;
constexpr std::size_t kEntityStateSize = 144;
constexpr std::size_t kFireSize = 96;
constexpr std::size_t kDetonationSize = 104;
constexpr std::size_t kEmissionSize = 28;
constexpr std::size_t kSystemHeadSize = 20;
constexpr std::size_t kBeamHeadSize = 52;
constexpr std::size_t kTargetSize = 8;

// Big-endian reads within a window of one PDU (or of one part of it). Every read
// is checked; the decoders check each fixed part, count and length first so that
// a refusal names what did not fit.
class Reader
{
public:
  Reader(const char* pdu, const std::uint8_t* data, std::size_t size, std::size_t base = 0)
      : pdu_(pdu), data_(data), size_(size), base_(base)
  {
  }

  std::size_t remaining() const { return size_ - at_; }

  // Refuses unless `n` bytes remain for the field `name` (a text, or a callable
  // that makes it: texts are made only for a refusal). The check itself is inline;
  // the refusal, which builds the text, is not.
  template <class Name>
  void need(std::size_t n, const Name& name) const
  {
    if (__builtin_expect(n > remaining(), 0))
      refuseNeed(n, name);
  }
  [[noreturn]] void refuse(const std::string& what) const { throw KException(std::string(pdu_) + ": " + what); }

  std::uint8_t u8() { return take(1)[0]; }
  std::uint16_t u16()
  {
    std::uint16_t v;
    std::memcpy(&v, take(2), sizeof v);
    return be16toh(v);
  }
  std::uint32_t u32()
  {
    std::uint32_t v;
    std::memcpy(&v, take(4), sizeof v);
    return be32toh(v);
  }
  std::uint64_t u64()
  {
    std::uint64_t v;
    std::memcpy(&v, take(8), sizeof v);
    return be64toh(v);
  }
  float f32()
  {
    const std::uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  double f64()
  {
    const std::uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void skip(std::size_t n) { take(n); }
  std::string characters(std::size_t n)
  {
    const char* p = reinterpret_cast<const char*>(take(n));
    return std::string(p, static_cast<std::size_t>(std::find(p, p + n, '\0') - p));
  }
  // The next `n` bytes as a window of their own; this reader moves past them.
  template <class Name>
  Reader window(std::size_t n, const Name& name)
  {
    need(n, name);
    Reader part(pdu_, data_ + at_, n, base_ + at_);
    at_ += n;
    return part;
  }

  EntityIdentifier id()
  {
    const std::uint16_t site = u16(), application = u16();
    return EntityIdentifier(site, application, u16());
  }
  EntityType type()
  {
    const std::uint8_t kind = u8(), domain = u8();
    const std::uint16_t country = u16();
    const std::uint8_t category = u8(), subcategory = u8(), specific = u8();
    return EntityType(kind, domain, country, category, subcategory, specific, u8());
  }
  Vector vector()
  {
    const float x = f32(), y = f32();
    return Vector(x, y, f32());
  }
  WorldCoordinates world()
  {
    const double x = f64(), y = f64();
    return WorldCoordinates(x, y, f64());
  }

private:
  static std::string text(const char* name) { return name; }
  template <class F>
  static std::string text(const F& make)
  {
    return make();
  }
  template <class Name>
  [[noreturn]] __attribute__((noinline, cold)) void refuseNeed(std::size_t n, const Name& name) const
  {
    refuse(text(name) + " needs " + std::to_string(n) + " bytes at offset " + std::to_string(base_ + at_) + ", " +
           std::to_string(remaining()) + " remain");
  }

  const std::uint8_t* take(std::size_t n)
  {
    need(n, "a field");
    const std::uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }

  const char* pdu_;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t base_;  // offset of the window in the PDU, for the texts
  std::size_t at_ = 0;
};

const char* pduName(std::uint8_t type)
{
  switch (type)
  {
  case ENUMS::Entity_State_PDU_Type: return "Entity State PDU";
  case ENUMS::Fire_PDU_Type: return "Fire PDU";
  case ENUMS::Detonation_PDU_Type: return "Detonation PDU";
  case ENUMS::Electromagnetic_Emission_PDU_Type: return "Electromagnetic Emission PDU";
  default: return "PDU";
  }
}

std::size_t fixedSize(std::uint8_t type)
{
  switch (type)
  {
  case ENUMS::Entity_State_PDU_Type: return kEntityStateSize;
  case ENUMS::Fire_PDU_Type: return kFireSize;
  case ENUMS::Detonation_PDU_Type: return kDetonationSize;
  case ENUMS::Electromagnetic_Emission_PDU_Type: return kEmissionSize;
  default: return 0;
  }
}

// The variable parameter records closing an Entity State or Detonation PDU: their
// count is checked; their contents are not used.
void skipVariableParameters(Reader& r, std::size_t count)
{
  r.need(count * kVariableParameterSize, [count] { return std::to_string(count) + " variable parameters"; });
  r.skip(count * kVariableParameterSize);
}

// The PDU into `spare` when there is one (its storage used again), else a new one.
std::unique_ptr<Header> entityState(const Header::Fields& h, Reader r, std::unique_ptr<PDU::Entity_State_PDU>& spare)
{
  r.need(kEntityStateSize - kHeaderSize, "the fixed part");
  PDU::Entity_State_PDU::Body b;
  b.id = r.id();
  b.force = r.u8();
  const std::uint8_t parameters = r.u8();
  b.type = r.type();
  r.skip(8);  // alternative entity type
  b.velocity = r.vector();
  b.location = r.world();
  const float psi = r.f32(), theta = r.f32(), phi = r.f32();
  b.orientation = EulerAngles(psi, theta, phi);
  b.appearance = EntityAppearance(r.u32());
  b.deadReckoning = DeadReckoningParameter(r.u8());
  r.skip(15 + 12 + 12);  // other parameters, linear acceleration, angular velocity
  r.skip(1);             // marking character set
  b.marking = EntityMarking(r.characters(11));
  r.skip(4);  // capabilities
  skipVariableParameters(r, parameters);
  if (spare)
  {
    spare->reset(h, b);
    return std::move(spare);
  }
  return std::make_unique<PDU::Entity_State_PDU>(h, std::move(b));
}

PDU::Warfare_Header::Ids warfareIds(Reader& r)
{
  PDU::Warfare_Header::Ids ids;
  ids.firing = r.id();
  ids.target = r.id();
  ids.munition = r.id();
  ids.event = r.id();
  return ids;
}

// A descriptor (16 bytes) of the class `kind` names: 0 munition, 1 expendable,
// 2 explosion; any other kind gives none.
KRef_Ptr<Descriptor> descriptor(Reader& r, unsigned kind)
{
  const EntityType type = r.type();
  const std::uint16_t first = r.u16();
  r.skip(6);
  switch (kind)
  {
  case 0: return KRef_Ptr<Descriptor>(new MunitionDescriptor(type, first));
  case 1: return KRef_Ptr<Descriptor>(new ExpendableDescriptor(type));
  case 2: return KRef_Ptr<Descriptor>(new ExplosionDescriptor(type));
  default: return KRef_Ptr<Descriptor>();
  }
}

std::unique_ptr<Header> fire(const Header::Fields& h, Reader r)
{
  r.need(kFireSize - kHeaderSize, "the fixed part");
  const PDU::Warfare_Header::Ids ids = warfareIds(r);
  r.skip(4);  // fire mission index
  const WorldCoordinates location = r.world();
  // The status byte names the descriptor's class from DIS 7 on.
  const unsigned kind = h.version >= 7 ? (h.status >> 4) & 1u : 0u;
  KRef_Ptr<Descriptor> d = descriptor(r, kind);
  r.skip(12);  // velocity
  const float range = r.f32();
  return std::make_unique<PDU::Fire_PDU>(h, ids, location, std::move(d), range);
}

std::unique_ptr<Header> detonation(const Header::Fields& h, Reader r)
{
  r.need(kDetonationSize - kHeaderSize, "the fixed part");
  const PDU::Warfare_Header::Ids ids = warfareIds(r);
  r.skip(12);  // velocity
  const WorldCoordinates location = r.world();
  const unsigned kind = h.version >= 7 ? (h.status >> 4) & 3u : 0u;
  KRef_Ptr<Descriptor> d = descriptor(r, kind);
  r.skip(12);  // location relative to the entity
  const std::uint8_t result = r.u8();
  const std::uint8_t parameters = r.u8();
  r.skip(2);
  skipVariableParameters(r, parameters);
  return std::make_unique<PDU::Detonation_PDU>(h, ids, location, std::move(d), result);
}

// Every beam and every target of an emission PDU, in one list each. Both are
// reserved for the most the PDU's bytes can hold (a beam takes at least its head, a
// target its 8 bytes), so they never move while the runs are taken from them.
struct EmissionLists
{
  explicit EmissionLists(std::size_t bytes)
  {
    beams.reserve(bytes / kBeamHeadSize);
    targets.reserve(bytes / kTargetSize);
  }
  std::vector<EmitterBeam> beams;
  std::vector<TrackJamTargetIdentifier> targets;
};

void beam(Reader& system, std::size_t s, std::size_t b, EmissionLists& lists)
{
  const auto name = [s, b] { return "system " + std::to_string(s) + " beam " + std::to_string(b); };
  system.need(kBeamHeadSize, [&name] { return name() + " head"; });
  // The declared length (32-bit words) holds the head and the targets.
  Reader peek = system;
  const std::size_t declared = std::size_t(peek.u8()) * 4;
  if (declared < kBeamHeadSize)
    system.refuse(name() + " length of " + std::to_string(declared / 4) + " words is below its " +
                  std::to_string(kBeamHeadSize) + "-byte head");
  Reader r = system.window(declared,
                           [&name, declared] { return name() + " of " + std::to_string(declared / 4) + " words"; });
  r.skip(1);
  const std::uint8_t id = r.u8();
  r.skip(2);  // parameter index
  FundamentalParameterData p;
  p.frequency = r.f32();
  p.frequencyRange = r.f32();
  p.effectiveRadiatedPower = r.f32();
  p.pulseRepetitionFrequency = r.f32();
  p.pulseWidth = r.f32();
  p.azimuthCenter = r.f32();
  p.azimuthSweep = r.f32();
  p.elevationCenter = r.f32();
  p.elevationSweep = r.f32();
  p.sweepSync = r.f32();
  r.skip(1);  // beam function
  const std::uint8_t count = r.u8();
  r.skip(1);  // high-density track and jam
  const std::uint8_t status = r.u8();
  r.skip(4);  // jamming technique
  r.need(count * kTargetSize, [&name, count] { return name() + ": " + std::to_string(count) + " targets"; });
  const std::size_t first = lists.targets.size();
  for (std::size_t t = 0; t < count; ++t)
  {
    lists.targets.push_back(r.id());
    r.skip(2);  // emitter and beam of the target
  }
  lists.beams.emplace_back(id, p, status, Span<TrackJamTargetIdentifier>(lists.targets.data() + first, count));
}

EmissionSystem emissionSystem(Reader& pdu, std::size_t s, EmissionLists& lists)
{
  const auto name = [s] { return "system " + std::to_string(s); };
  pdu.need(kSystemHeadSize, [&name] { return name() + " head"; });
  Reader peek = pdu;
  const std::size_t declared = std::size_t(peek.u8()) * 4;
  if (declared < kSystemHeadSize)
    pdu.refuse(name() + " length of " + std::to_string(declared / 4) + " words is below its " +
               std::to_string(kSystemHeadSize) + "-byte head");
  Reader r =
      pdu.window(declared, [&name, declared] { return name() + " of " + std::to_string(declared / 4) + " words"; });
  r.skip(1);
  const std::uint8_t beams = r.u8();
  r.skip(2 + 2);  // padding, emitter name
  const std::uint8_t function = r.u8();
  const std::uint8_t id = r.u8();
  const Vector location = r.vector();
  r.need(beams * kBeamHeadSize, [&name, beams] { return name() + ": " + std::to_string(beams) + " beams"; });
  const std::size_t first = lists.beams.size();
  for (std::size_t b = 1; b <= beams; ++b)
    beam(r, s, b, lists);
  return EmissionSystem(EmitterSystem(function, id), location, Span<EmitterBeam>(lists.beams.data() + first, beams));
}

std::unique_ptr<Header> emission(const Header::Fields& h, Reader r)
{
  r.need(kEmissionSize - kHeaderSize, "the fixed part");
  const EntityIdentifier emitting = r.id();
  const EntityIdentifier event = r.id();
  const std::uint8_t stateUpdate = r.u8();
  const std::uint8_t count = r.u8();
  r.skip(2);
  r.need(count * kSystemHeadSize, [count] { return std::to_string(count) + " systems"; });
  EmissionLists lists(r.remaining());
  const EmitterBeam* beams = lists.beams.data();
  const TrackJamTargetIdentifier* targets = lists.targets.data();
  std::vector<EmissionSystem> systems;
  systems.reserve(count);
  for (std::size_t s = 1; s <= count; ++s)
    systems.push_back(emissionSystem(r, s, lists));
  // The reservations hold: nothing moved under the runs.
  if (lists.beams.data() != beams || lists.targets.data() != targets)
    r.refuse("more beams or targets than its bytes hold");
  return std::make_unique<PDU::Electromagnetic_Emission_PDU>(h, emitting, event, stateUpdate, std::move(systems),
                                                             std::move(lists.beams), std::move(lists.targets));
}
}

void PDU_Factory::AddFilter(PDU_Factory_Filter* filter)
{
  if (filter != nullptr && std::find(filters_.begin(), filters_.end(), filter) == filters_.end())
    filters_.push_back(filter);
}

void PDU_Factory::RemoveFilter(PDU_Factory_Filter* filter)
{
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

std::unique_ptr<Header> PDU_Factory::Decode(KDataStream& stream)
{
  const std::size_t given = stream.GetRemaining();
  Reader bytes("PDU", stream.GetBuffer() + stream.GetCurrentReadPosition(), given);
  bytes.need(kHeaderSize, "the header");
  Header::Fields f;
  f.version = bytes.u8();
  f.exercise = bytes.u8();
  f.type = bytes.u8();
  f.family = bytes.u8();
  f.timeStamp = bytes.u32();
  f.length = bytes.u16();
  f.status = bytes.u8();
  if (f.version == 0 || f.version > 7)
  {
    ++counts_.unknownVersion;
    stream.Advance(given);  // without a layout, not even the length can be trusted
    return nullptr;
  }
  const char* name = pduName(f.type);
  const std::size_t length = f.length;
  const Reader header(name, stream.GetBuffer() + stream.GetCurrentReadPosition(), given);
  if (length < kHeaderSize)
    header.refuse("PDU length " + std::to_string(length) + " is below the " + std::to_string(kHeaderSize) +
                  "-byte header");
  if (length > given)
    header.refuse("PDU length " + std::to_string(length) + " is above the " + std::to_string(given) +
                  " bytes given");
  if (length < fixedSize(f.type))
    header.refuse("PDU length " + std::to_string(length) + " is below the fixed size " +
                  std::to_string(fixedSize(f.type)));

  const Header shown(f);
  for (PDU_Factory_Filter* filter : filters_)
  {
    if (!filter->ApplyFilterBeforeDecodingPDUBody(&shown))
    {
      ++counts_.filtered;
      stream.Advance(length);
      return nullptr;
    }
  }

  Reader body(name, stream.GetBuffer() + stream.GetCurrentReadPosition() + kHeaderSize, length - kHeaderSize,
              kHeaderSize);
  std::unique_ptr<Header> pdu;
  switch (f.type)
  {
  case ENUMS::Entity_State_PDU_Type: pdu = entityState(f, body, spareEntityState_); break;
  case ENUMS::Fire_PDU_Type: pdu = fire(f, body); break;
  case ENUMS::Detonation_PDU_Type: pdu = detonation(f, body); break;
  case ENUMS::Electromagnetic_Emission_PDU_Type: pdu = emission(f, body); break;
  default:
    ++counts_.unsupportedType;
    stream.Advance(length);
    return nullptr;
  }
  stream.Advance(length);
  for (PDU_Factory_Filter* filter : filters_)
  {
    if (!filter->ApplyFilter(pdu.get()))
    {
      ++counts_.filtered;
      return nullptr;
    }
  }
  ++counts_.decoded;
  return pdu;
}

void PDU_Factory::Recycle(std::unique_ptr<PDU::Header> pdu)
{
  if (spareEntityState_ || !pdu || pdu->GetPDUType() != ENUMS::Entity_State_PDU_Type)
    return;
  if (auto* es = dynamic_cast<PDU::Entity_State_PDU*>(pdu.get()))
  {
    pdu.release();
    spareEntityState_.reset(es);
  }
}
}
}
