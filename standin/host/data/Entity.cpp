#include "standin/host/data/Entity.h"

#include <type_traits>

namespace korvStandin
{
namespace
{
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
}
