#ifndef KORV_KESTRIX_DIS_DATATYPES_H
#define KORV_KESTRIX_DIS_DATATYPES_H

// The records DIS PDUs are made of, as decoded: identifiers, entity types, the time
// stamp, coordinates, the munition, expendable and explosion descriptors and the
// parts of an emission. Values only; the decoder (PDUs.cpp) fills them.
//
// Units as the PDUs carry them: world coordinates are geocentric (ECEF) metres,
// velocities metres per second, angles radians, frequencies hertz, power dBm,
// pulse widths microseconds, the sweep sync percent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KDIS
{
namespace DATA_TYPE
{
namespace ENUMS
{
enum PDUType : std::uint8_t
{
  Entity_State_PDU_Type = 1,
  Fire_PDU_Type = 2,
  Detonation_PDU_Type = 3,
  Electromagnetic_Emission_PDU_Type = 23
};
}

// Site, application and entity (or event) number.
class EntityIdentifier
{
public:
  EntityIdentifier() = default;
  EntityIdentifier(std::uint16_t site, std::uint16_t application, std::uint16_t entity)
      : site_(site), application_(application), entity_(entity)
  {
  }
  std::uint16_t GetSiteID() const { return site_; }
  std::uint16_t GetApplicationID() const { return application_; }
  std::uint16_t GetEntityID() const { return entity_; }

private:
  std::uint16_t site_ = 0, application_ = 0, entity_ = 0;
};

class EntityType
{
public:
  EntityType() = default;
  EntityType(std::uint8_t kind, std::uint8_t domain, std::uint16_t country, std::uint8_t category,
             std::uint8_t subcategory, std::uint8_t specific, std::uint8_t extra)
      : kind_(kind), domain_(domain), country_(country), category_(category), subcategory_(subcategory),
        specific_(specific), extra_(extra)
  {
  }
  std::uint8_t GetEntityKind() const { return kind_; }
  std::uint8_t GetDomain() const { return domain_; }
  std::uint16_t GetCountry() const { return country_; }
  std::uint8_t GetCategory() const { return category_; }
  std::uint8_t GetSubcategory() const { return subcategory_; }
  std::uint8_t GetSpecific() const { return specific_; }
  std::uint8_t GetExtra() const { return extra_; }

private:
  std::uint8_t kind_ = 0, domain_ = 0;
  std::uint16_t country_ = 0;
  std::uint8_t category_ = 0, subcategory_ = 0, specific_ = 0, extra_ = 0;
};

// Bit 0: 1 absolute, 0 relative; bits 31 to 1: time units past the hour (2^31 per hour).
class TimeStamp
{
public:
  TimeStamp() = default;
  explicit TimeStamp(std::uint32_t raw) : raw_(raw) {}
  std::uint32_t GetTime() const { return raw_ >> 1; }
  std::uint8_t GetTimeStampType() const { return static_cast<std::uint8_t>(raw_ & 1u); }

private:
  std::uint32_t raw_ = 0;
};

class WorldCoordinates
{
public:
  WorldCoordinates() = default;
  WorldCoordinates(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  double GetZ() const { return z_; }

private:
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};

class Vector
{
public:
  Vector() = default;
  Vector(float x, float y, float z) : x_(x), y_(y), z_(z) {}
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  float GetZ() const { return z_; }

private:
  float x_ = 0.0f, y_ = 0.0f, z_ = 0.0f;
};

class EulerAngles
{
public:
  EulerAngles() = default;
  EulerAngles(float psi, float theta, float phi) : psi_(psi), theta_(theta), phi_(phi) {}
  float GetPsiInRadians() const { return psi_; }
  float GetThetaInRadians() const { return theta_; }
  float GetPhiInRadians() const { return phi_; }

private:
  float psi_ = 0.0f, theta_ = 0.0f, phi_ = 0.0f;
};

class EntityAppearance
{
public:
  EntityAppearance() = default;
  explicit EntityAppearance(std::uint32_t data) : data_(data) {}
  std::uint32_t GetData() const { return data_; }

private:
  std::uint32_t data_ = 0;
};

class DeadReckoningParameter
{
public:
  DeadReckoningParameter() = default;
  explicit DeadReckoningParameter(std::uint8_t algorithm) : algorithm_(algorithm) {}
  std::uint8_t GetDeadReckoningAlgorithm() const { return algorithm_; }

private:
  std::uint8_t algorithm_ = 0;
};

// The marking text: the eleven characters up to the first NUL.
class EntityMarking
{
public:
  EntityMarking() = default;
  explicit EntityMarking(std::string text) : text_(std::move(text)) {}
  const std::string& GetEntityMarkingString() const { return text_; }

private:
  std::string text_;
};
}

namespace UTILS
{
// A reference-counted holder of a decoded record; empty when there is none.
template <class T>
class KRef_Ptr
{
public:
  KRef_Ptr() = default;
  explicit KRef_Ptr(T* owned) : p_(owned) {}
  template <class U>
  KRef_Ptr(const KRef_Ptr<U>& other) : p_(other.shared())
  {
  }
  T* GetPtr() const { return p_.get(); }
  T* operator->() const { return p_.get(); }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return p_; }

private:
  std::shared_ptr<T> p_;
};
}

namespace DATA_TYPE
{
// What a Fire or Detonation PDU fired or detonated. Which class a PDU holds is
// named by its status field (DIS 7; DIS 6 PDUs hold munitions only).
class Descriptor
{
public:
  virtual ~Descriptor() = default;
  const EntityType& GetType() const { return type_; }

protected:
  explicit Descriptor(const EntityType& type) : type_(type) {}

private:
  EntityType type_;
};

class MunitionDescriptor : public Descriptor
{
public:
  MunitionDescriptor(const EntityType& type, std::uint16_t warhead) : Descriptor(type), warhead_(warhead) {}
  std::uint16_t GetWarhead() const { return warhead_; }

private:
  std::uint16_t warhead_;
};

class ExpendableDescriptor : public Descriptor
{
public:
  explicit ExpendableDescriptor(const EntityType& type) : Descriptor(type) {}
};

class ExplosionDescriptor : public Descriptor
{
public:
  explicit ExplosionDescriptor(const EntityType& type) : Descriptor(type) {}
};

// The radio-frequency parameters of one beam.
struct FundamentalParameterData
{
  float frequency = 0.0f, frequencyRange = 0.0f, effectiveRadiatedPower = 0.0f;
  float pulseRepetitionFrequency = 0.0f, pulseWidth = 0.0f;
  float azimuthCenter = 0.0f, azimuthSweep = 0.0f, elevationCenter = 0.0f, elevationSweep = 0.0f;
  float sweepSync = 0.0f;

  float GetFrequency() const { return frequency; }
  float GetFrequencyRange() const { return frequencyRange; }
  float GetEffectiveRadiatedPower() const { return effectiveRadiatedPower; }
  float GetPulseRepetitionFrequency() const { return pulseRepetitionFrequency; }
  float GetPulseWidth() const { return pulseWidth; }
  float GetBeamAzimuthCenter() const { return azimuthCenter; }
  float GetBeamAzimuthSweep() const { return azimuthSweep; }
  float GetBeamElevationCenter() const { return elevationCenter; }
  float GetBeamElevationSweep() const { return elevationSweep; }
  float GetBeamSweepSync() const { return sweepSync; }
};

// A target a beam tracks or jams.
typedef EntityIdentifier TrackJamTargetIdentifier;

// A run of elements held by another object (the emission PDU that holds every beam
// and target of its systems in one list each); valid while that object lives.
template <class T>
class Span
{
public:
  Span() = default;
  Span(const T* data, std::size_t size) : data_(data), size_(size) {}
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return data_[i]; }

private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

class EmitterBeam
{
public:
  EmitterBeam(std::uint8_t id, const FundamentalParameterData& parameters, std::uint8_t status,
              Span<TrackJamTargetIdentifier> targets)
      : id_(id), parameters_(parameters), status_(status), targets_(targets)
  {
  }
  std::uint8_t GetEmitterBeamIDNumber() const { return id_; }
  const FundamentalParameterData& GetFundamentalParameterData() const { return parameters_; }
  // Bit 0 of the beam status: in DIS 7, 1 when the beam is off.
  std::uint8_t GetBeamState() const { return static_cast<std::uint8_t>(status_ & 1u); }
  Span<TrackJamTargetIdentifier> GetTrackedJammedTargets() const { return targets_; }

private:
  std::uint8_t id_;
  FundamentalParameterData parameters_;
  std::uint8_t status_;
  Span<TrackJamTargetIdentifier> targets_;
};

class EmitterSystem
{
public:
  EmitterSystem() = default;
  EmitterSystem(std::uint8_t function, std::uint8_t id) : function_(function), id_(id) {}
  std::uint8_t GetFunction() const { return function_; }
  std::uint8_t GetEmitterIDNumber() const { return id_; }

private:
  std::uint8_t function_ = 0, id_ = 0;
};

class EmissionSystem
{
public:
  EmissionSystem(const EmitterSystem& system, const Vector& location, Span<EmitterBeam> beams)
      : system_(system), location_(location), beams_(beams)
  {
  }
  const EmitterSystem& GetEmitterSystem() const { return system_; }
  // Relative to the emitting entity, metres.
  const Vector& GetLocation() const { return location_; }
  Span<EmitterBeam> GetEmitterBeams() const { return beams_; }

private:
  EmitterSystem system_;
  Vector location_;
  Span<EmitterBeam> beams_;
};
}
}

#endif
