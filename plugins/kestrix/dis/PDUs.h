#ifndef KORV_KESTRIX_DIS_PDUS_H
#define KORV_KESTRIX_DIS_PDUS_H

// The four DIS PDUs the plug-in reads, as decoded by PDU_Factory: Entity State,
// Fire, Detonation and Electromagnetic Emission. One header class serves DIS 6
// and DIS 7 (Header6 and Header7 name it); the fields DIS 7 added to the header's
// status byte are read only from version 7 on.
//
// A PDU is decoded as a whole or not at all: the factory builds an object only
// from bytes that hold every field, count and length the PDU declares.

#include <cstdint>
#include <utility>
#include <vector>

#include "plugins/kestrix/dis/DataTypes.h"

namespace KDIS
{
namespace PDU
{
class Header
{
public:
  virtual ~Header() = default;

  std::uint8_t GetProtocolVersion() const { return version_; }
  std::uint8_t GetExerciseID() const { return exercise_; }
  std::uint8_t GetPDUType() const { return type_; }
  const DATA_TYPE::TimeStamp& GetTimeStamp() const { return timeStamp_; }
  std::uint16_t GetPDULength() const { return length_; }

  // The raw fields of the first 12 bytes (the decoder's).
  struct Fields
  {
    std::uint8_t version = 0, exercise = 0, type = 0, family = 0;
    std::uint32_t timeStamp = 0;
    std::uint16_t length = 0;
    std::uint8_t status = 0;
  };
  explicit Header(const Fields& f)
      : version_(f.version), exercise_(f.exercise), type_(f.type), timeStamp_(f.timeStamp), length_(f.length),
        status_(f.status)
  {
  }

protected:
  // The status byte where the version defines it (DIS 7), else 0.
  std::uint8_t status() const { return version_ >= 7 ? status_ : 0; }
  // The header of another PDU of the same type (a PDU object used again).
  void setFields(const Fields& f)
  {
    version_ = f.version;
    exercise_ = f.exercise;
    type_ = f.type;
    timeStamp_ = DATA_TYPE::TimeStamp(f.timeStamp);
    length_ = f.length;
    status_ = f.status;
  }

private:
  std::uint8_t version_;
  std::uint8_t exercise_;
  std::uint8_t type_;
  DATA_TYPE::TimeStamp timeStamp_;
  std::uint16_t length_;
  std::uint8_t status_;
};

typedef Header Header6;
typedef Header Header7;

class Entity_State_PDU : public Header
{
public:
  struct Body
  {
    DATA_TYPE::EntityIdentifier id;
    std::uint8_t force = 0;
    DATA_TYPE::EntityType type;
    DATA_TYPE::Vector velocity;
    DATA_TYPE::WorldCoordinates location;
    DATA_TYPE::EulerAngles orientation;
    DATA_TYPE::EntityAppearance appearance;
    DATA_TYPE::DeadReckoningParameter deadReckoning;
    DATA_TYPE::EntityMarking marking;
  };
  Entity_State_PDU(const Fields& header, Body body) : Header(header), b_(std::move(body)) {}
  // Becomes another Entity State PDU, into the storage this one holds.
  void reset(const Fields& header, const Body& body)
  {
    setFields(header);
    b_ = body;
  }

  const DATA_TYPE::EntityIdentifier& GetEntityIdentifier() const { return b_.id; }
  std::uint8_t GetForceID() const { return b_.force; }
  const DATA_TYPE::EntityType& GetEntityType() const { return b_.type; }
  const DATA_TYPE::Vector& GetEntityLinearVelocity() const { return b_.velocity; }
  const DATA_TYPE::WorldCoordinates& GetEntityLocation() const { return b_.location; }
  const DATA_TYPE::EulerAngles& GetEntityOrientation() const { return b_.orientation; }
  const DATA_TYPE::EntityAppearance& GetEntityAppearance() const { return b_.appearance; }
  const DATA_TYPE::DeadReckoningParameter& GetDeadReckoningParameter() const { return b_.deadReckoning; }
  const DATA_TYPE::EntityMarking& GetEntityMarking() const { return b_.marking; }

private:
  Body b_;
};

// The four identifiers that Fire and Detonation PDUs open with.
class Warfare_Header : public Header
{
public:
  struct Ids
  {
    DATA_TYPE::EntityIdentifier firing, target, munition, event;
  };
  Warfare_Header(const Fields& header, const Ids& ids) : Header(header), ids_(ids) {}

  const DATA_TYPE::EntityIdentifier& GetFiringEntityID() const { return ids_.firing; }
  const DATA_TYPE::EntityIdentifier& GetTargetEntityID() const { return ids_.target; }
  const DATA_TYPE::EntityIdentifier& GetMunitionID() const { return ids_.munition; }
  const DATA_TYPE::EntityIdentifier& GetEventID() const { return ids_.event; }

private:
  Ids ids_;
};

class Fire_PDU : public Warfare_Header
{
public:
  Fire_PDU(const Fields& header, const Ids& ids, const DATA_TYPE::WorldCoordinates& location,
           UTILS::KRef_Ptr<DATA_TYPE::Descriptor> descriptor, float range)
      : Warfare_Header(header, ids), location_(location), descriptor_(std::move(descriptor)), range_(range)
  {
  }

  // 0 munition, 1 expendable (DIS 7 status bit 4; 0 before DIS 7).
  std::uint8_t GetPDUStatusFireType() const { return static_cast<std::uint8_t>((status() >> 4) & 1u); }
  const DATA_TYPE::WorldCoordinates& GetLocation() const { return location_; }
  const UTILS::KRef_Ptr<DATA_TYPE::Descriptor>& GetDescriptor() const { return descriptor_; }
  float GetRange() const { return range_; }

private:
  DATA_TYPE::WorldCoordinates location_;
  UTILS::KRef_Ptr<DATA_TYPE::Descriptor> descriptor_;
  float range_;
};

class Detonation_PDU : public Warfare_Header
{
public:
  Detonation_PDU(const Fields& header, const Ids& ids, const DATA_TYPE::WorldCoordinates& location,
                 UTILS::KRef_Ptr<DATA_TYPE::Descriptor> descriptor, std::uint8_t result)
      : Warfare_Header(header, ids), location_(location), descriptor_(std::move(descriptor)), result_(result)
  {
  }

  // 0 munition, 1 expendable, 2 non-munition explosion, 3 none (DIS 7 status bits
  // 4 and 5; 0 before DIS 7).
  std::uint8_t GetPDUStatusDetonationType() const { return static_cast<std::uint8_t>((status() >> 4) & 3u); }
  const DATA_TYPE::WorldCoordinates& GetLocationInWorldCoords() const { return location_; }
  // Empty for detonation type 3.
  const UTILS::KRef_Ptr<DATA_TYPE::Descriptor>& GetDescriptor() const { return descriptor_; }
  std::uint8_t GetDetonationResult() const { return result_; }

private:
  DATA_TYPE::WorldCoordinates location_;
  UTILS::KRef_Ptr<DATA_TYPE::Descriptor> descriptor_;
  std::uint8_t result_;
};

// Holds every beam and every target of its systems in one list each; the systems'
// beams and the beams' targets are runs of those lists. Not copied: the runs would
// point into the original.
class Electromagnetic_Emission_PDU : public Header
{
public:
  // The systems' and beams' runs point into `beams` and `targets`, which the PDU
  // takes over (a moved list keeps its elements where they are).
  Electromagnetic_Emission_PDU(const Fields& header, const DATA_TYPE::EntityIdentifier& emitting,
                               const DATA_TYPE::EntityIdentifier& event, std::uint8_t stateUpdate,
                               std::vector<DATA_TYPE::EmissionSystem> systems,
                               std::vector<DATA_TYPE::EmitterBeam> beams,
                               std::vector<DATA_TYPE::TrackJamTargetIdentifier> targets)
      : Header(header), emitting_(emitting), event_(event), stateUpdate_(stateUpdate), systems_(std::move(systems)),
        beams_(std::move(beams)), targets_(std::move(targets))
  {
  }
  Electromagnetic_Emission_PDU(const Electromagnetic_Emission_PDU&) = delete;
  Electromagnetic_Emission_PDU& operator=(const Electromagnetic_Emission_PDU&) = delete;

  const DATA_TYPE::EntityIdentifier& GetEmittingEntityID() const { return emitting_; }
  const DATA_TYPE::EntityIdentifier& GetEventID() const { return event_; }
  std::uint8_t GetStateUpdateIndicator() const { return stateUpdate_; }
  const std::vector<DATA_TYPE::EmissionSystem>& GetEmissionSystems() const { return systems_; }

private:
  DATA_TYPE::EntityIdentifier emitting_;
  DATA_TYPE::EntityIdentifier event_;
  std::uint8_t stateUpdate_;
  std::vector<DATA_TYPE::EmissionSystem> systems_;
  std::vector<DATA_TYPE::EmitterBeam> beams_;
  std::vector<DATA_TYPE::TrackJamTargetIdentifier> targets_;
};
}
}

#endif
