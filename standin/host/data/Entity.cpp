/*
 * Holds a scenario entity whose kind is not stored but follows from which alternative its data
 * variant holds, so kind and data cannot disagree. The accessors visit that variant, treating
 * apart the kinds whose structs differ: lasers keep their original id outside the header, custom
 * renderings have no points, and beams carry their angle offsets in the header. The free functions
 * translate kinds to and from codes and decide which kind may hang on which.
 */
#include "standin/host/data/Entity.h"

#include <limits>
#include <type_traits>

namespace korvStandin
{
namespace
{
// Indexed by the variant's index, so the order must match EntityData exactly. The assertion below
// checks only the count: two swapped entries would still compile and give entities the wrong kind.
const EntityKind kKindOfAlternative[] = {EntityKind::Platform, EntityKind::Beam,      EntityKind::Gate,
                                         EntityKind::Laser,    EntityKind::Lob,       EntityKind::Projector,
                                         EntityKind::CustomRendering};
static_assert(sizeof(kKindOfAlternative) / sizeof(kKindOfAlternative[0]) == std::variant_size<EntityData>::value,
              "one kind per alternative");
}

const char* kindName(EntityKind kind)
{
  switch (kind)
  {
  case EntityKind::Platform: return "platform";
  case EntityKind::Beam: return "beam";
  case EntityKind::Gate: return "gate";
  case EntityKind::Laser: return "laser";
  case EntityKind::Lob: return "lob";
  case EntityKind::Projector: return "projector";
  case EntityKind::CustomRendering: return "customRendering";
  }
  return "?";
}

int kindCode(EntityKind kind) { return static_cast<int>(kind); }

// On an unknown code `kind` keeps the value the caller gave it.
bool kindFromCode(int code, EntityKind& kind)
{
  for (EntityKind k : kKindOfAlternative)
  {
    if (kindCode(k) == code)
    {
      kind = k;
      return true;
    }
  }
  return false;
}

bool canHangOn(EntityKind child, EntityKind host)
{
  switch (child)
  {
  case EntityKind::Platform: return false;
  case EntityKind::Beam:
  case EntityKind::Laser:
  case EntityKind::Lob: return host == EntityKind::Platform;
  case EntityKind::Gate: return host == EntityKind::Beam;
  case EntityKind::Projector:
  case EntityKind::CustomRendering: return true;
  }
  return false;
}

Entity::Entity(EntityId id, EntityId hostId, EntityData data) : id_(id), hostId_(hostId), data_(std::move(data)) {}

EntityKind Entity::kind() const { return kKindOfAlternative[data_.index()]; }

const std::string& Entity::name() const
{
  return std::visit([](const auto& d) -> const std::string& { return d.header.name; }, data_);
}

unsigned long Entity::originalId() const
{
  return std::visit(
      [](const auto& d) -> unsigned long {
        if constexpr (std::is_same<std::decay_t<decltype(d)>, LaserData>::value)
          return d.originalId;
        else
          return d.header.originalId;
      },
      data_);
}

// Only `points` is asked: a laser's widths, a lob's draw styles or category data do not widen the
// span.
bool Entity::dataTimeSpan(double& first, double& last) const
{
  return std::visit(
      [&](const auto& d) -> bool {
        if constexpr (std::is_same<std::decay_t<decltype(d)>, CustomRenderingData>::value)
          return false;
        else
          return d.points.timeSpan(first, last);
      },
      data_);
}

namespace
{
// Used with `if constexpr`, so that the branch naming `points` is never instantiated for
// CustomRenderingData, which has no such member.
template <class D>
constexpr bool hasPoints()
{
  return !std::is_same<D, CustomRenderingData>::value;
}
}

std::size_t Entity::pointCount() const
{
  return std::visit(
      [](const auto& d) -> std::size_t {
        if constexpr (hasPoints<std::decay_t<decltype(d)>>())
          return d.points.size();
        else
          return 0;
      },
      data_);
}

void Entity::clearPoints()
{
  std::visit(
      [](auto& d) {
        if constexpr (hasPoints<std::decay_t<decltype(d)>>())
          d.points.clear();
      },
      data_);
}

// Category data and the attribute series (statuses, colours, targets) stay as they are.
void Entity::clearTimeSeries()
{
  clearPoints();
  if (auto* laser = as<LaserData>())
  {
    laser->widths.clear();
    laser->maxRanges.clear();
    laser->offsets.clear();
  }
  else if (auto* lob = as<LobData>())
    lob->drawStyles.clear();
  else if (auto* projector = as<ProjectorData>())
    projector->onOff.clear();
}

double Entity::azimuthOffset() const
{
  const BeamData* beam = as<BeamData>();
  return beam != nullptr ? beam->header.azimuthOffset : attributes_.azimuthOffset;
}

// A beam's offset goes into its header alone, so the copy in its attributes goes stale; read it
// through azimuthOffset().
void Entity::setAzimuthOffset(double offset)
{
  if (BeamData* beam = as<BeamData>())
    beam->header.azimuthOffset = offset;
  else
    attributes_.azimuthOffset = offset;
}

double Entity::elevationOffset() const
{
  const BeamData* beam = as<BeamData>();
  return beam != nullptr ? beam->header.elevationOffset : attributes_.elevationOffset;
}

void Entity::setElevationOffset(double offset)
{
  if (BeamData* beam = as<BeamData>())
    beam->header.elevationOffset = offset;
  else
    attributes_.elevationOffset = offset;
}

std::map<std::string, std::string> Entity::categoryValuesAt(double time) const
{
  std::map<std::string, std::string> values;
  // The range runs in time order, so a later value overwrites an earlier one of the same category.
  // With "a" set to "x" at 1, "y" at 5 and "z" at 9, time 6 gives "y". A category with no point by
  // then is absent from the map.
  const auto range = categoryData_.between(-std::numeric_limits<double>::infinity(), time);
  for (auto it = range.first; it != range.second; ++it)
    values[it->category] = it->value;
  return values;
}
}
