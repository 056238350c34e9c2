/*
 * Builds, copies and resets a kinematic state whose optional parts are each marked by a flag. The
 * longer constructors delegate to the next shorter one and then call a setter, so that vectors and
 * flags stay in step.
 */
#include "core/Coordinate.h"

namespace korvCore
{

Coordinate::Coordinate() = default;

Coordinate::Coordinate(CoordinateSystem system, const Vec3& position, double elapsedEciTime)
  : system_(system),
    pos_(position),
    eciTime_(elapsedEciTime)
{
}

Coordinate::Coordinate(CoordinateSystem system, const Vec3& position, const Vec3& orientation, double elapsedEciTime)
  : Coordinate(system, position, elapsedEciTime)
{
  // The setter also raises hasOri_; filling ori_ directly would leave the orientation unmarked.
  setOrientation(orientation);
}

Coordinate::Coordinate(CoordinateSystem system, const Vec3& position, const Vec3& orientation, const Vec3& velocity,
  double elapsedEciTime)
  : Coordinate(system, position, orientation, elapsedEciTime)
{
  setVelocity(velocity);
}

Coordinate::Coordinate(CoordinateSystem system, const Vec3& position, const Vec3& orientation, const Vec3& velocity,
  const Vec3& acceleration, double elapsedEciTime)
  : Coordinate(system, position, orientation, velocity, elapsedEciTime)
{
  setAcceleration(acceleration);
}

Coordinate& Coordinate::operator=(const Coordinate& other)
{
  if (this == &other)
    return *this;
  system_ = other.system_;
  pos_ = other.pos_;
  vel_ = other.vel_;
  ori_ = other.ori_;
  acc_ = other.acc_;
  eciTime_ = other.eciTime_;
  // Flags are copied with their vectors, so parts absent in other become absent here.
  hasVel_ = other.hasVel_;
  hasOri_ = other.hasOri_;
  hasAcc_ = other.hasAcc_;
  return *this;
}

Coordinate::~Coordinate() = default;

void Coordinate::clear()
{
  clear(COORD_SYS_NONE, 0.0);
}

void Coordinate::clear(CoordinateSystem system, double elapsedEciTime)
{
  system_ = system;
  pos_.zero();
  vel_.zero();
  ori_.zero();
  acc_.zero();
  eciTime_ = elapsedEciTime;
  // Resetting is the way to lower a flag again, since the setters only raise them.
  hasVel_ = hasOri_ = hasAcc_ = false;
}

}
