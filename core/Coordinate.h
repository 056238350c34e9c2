#ifndef KORVCORE_COORDINATE_H
#define KORVCORE_COORDINATE_H

#include "core/Vec3.h"

namespace korvCore
{
  /// The coordinate systems of a Coordinate (32-bit signed values)
  enum CoordinateSystem : int
  {
    COORD_SYS_NONE = 0,  ///< no system: a cleared Coordinate; nothing converts to or from it
    COORD_SYS_NED = 1,   ///< "NED": north, east, down (m) from the converter's origin, flat earth
    COORD_SYS_NWU = 2,   ///< "NWU": north, west, up (m) from the origin, flat earth
    COORD_SYS_ENU = 3,   ///< "ENU": east, north, up (m) from the origin, flat earth
    COORD_SYS_LLA = 4,   ///< "LLA": latitude (rad), longitude (rad), altitude above the WGS-84 ellipsoid (m); velocity and acceleration east, north, up
    COORD_SYS_ECEF = 5,  ///< "ECEF": earth-centred, earth-fixed x, y, z (m)
    COORD_SYS_ECI = 6,   ///< "ECI": earth-centred inertial: the ECEF axes as they stood at elapsed ECI time 0
    COORD_SYS_XEAST = 7, ///< "X-East": x east, y north, z up (m) in the plane tangent to the ellipsoid at the origin
    COORD_SYS_GTP = 8    ///< "Generic": the X-East plane shifted by the tangent-plane offsets and turned by its rotation
  };

  /**
   * One kinematic state tagged with its coordinate system: a position and, optionally,
   * an orientation (Euler yaw, pitch, roll in radians), a velocity and an acceleration,
   * plus the elapsed ECI time (s) that relates the inertial frame to the earth-fixed one.
   * Orientations of geodetic and flat-earth states are relative to local north-east-down axes.
   * A flag is set by the setter of its vector and cleared only by construction and clear().
   */
  class Coordinate
  {
  public:
    Coordinate();
    Coordinate(CoordinateSystem system, const Vec3& position, double elapsedEciTime = 0.0);
    Coordinate(CoordinateSystem system, const Vec3& position, const Vec3& orientation, double elapsedEciTime = 0.0);
    Coordinate(CoordinateSystem system, const Vec3& position, const Vec3& orientation, const Vec3& velocity,
      double elapsedEciTime = 0.0);
    Coordinate(CoordinateSystem system, const Vec3& position, const Vec3& orientation, const Vec3& velocity,
      const Vec3& acceleration, double elapsedEciTime = 0.0);
    Coordinate(const Coordinate& other) = default;
    Coordinate& operator=(const Coordinate& other);
    virtual ~Coordinate();

    /// System 0, all vectors zero, time 0, no flags
    void clear();
    /// The given system and time, all vectors zero, no flags
    void clear(CoordinateSystem system, double elapsedEciTime);

    // Reading
    CoordinateSystem coordinateSystem() const { return system_; }
    const Vec3& position() const { return pos_; }
    const Vec3& velocity() const { return vel_; }
    const Vec3& orientation() const { return ori_; }
    const Vec3& acceleration() const { return acc_; }
    double elapsedEciTime() const { return eciTime_; }
    bool hasVelocity() const { return hasVel_; }
    bool hasOrientation() const { return hasOri_; }
    bool hasAcceleration() const { return hasAcc_; }

    double x() const { return pos_[0]; }
    double y() const { return pos_[1]; }
    double z() const { return pos_[2]; }
    double lat() const { return pos_[0]; }
    double lon() const { return pos_[1]; }
    double alt() const { return pos_[2]; }
    double yaw() const { return ori_[0]; }
    double pitch() const { return ori_[1]; }
    double roll() const { return ori_[2]; }
    double psi() const { return ori_[0]; }
    double theta() const { return ori_[1]; }
    double phi() const { return ori_[2]; }
    double vx() const { return vel_[0]; }
    double vy() const { return vel_[1]; }
    double vz() const { return vel_[2]; }
    double ax() const { return acc_[0]; }
    double ay() const { return acc_[1]; }
    double az() const { return acc_[2]; }

    // Writing
    /// Retags the state; the numbers are not converted
    void setCoordinateSystem(CoordinateSystem system) { system_ = system; }
    /// Stores the position; no flag changes
    void setPosition(double x, double y, double z) { pos_.set(x, y, z); }
    void setPosition(const Vec3& position) { pos_ = position; }
    /// As setPosition (latitude rad, longitude rad, altitude m)
    void setPositionLLA(double lat, double lon, double alt) { pos_.set(lat, lon, alt); }
    /// Stores the orientation (rad) and sets the has-orientation flag
    void setOrientation(double yaw, double pitch, double roll) { ori_.set(yaw, pitch, roll); hasOri_ = true; }
    void setOrientation(const Vec3& orientation) { ori_ = orientation; hasOri_ = true; }
    void setOrientationEuler(double yaw, double pitch, double roll) { setOrientation(yaw, pitch, roll); }
    /// Stores the velocity and sets the has-velocity flag
    void setVelocity(double a, double b, double c) { vel_.set(a, b, c); hasVel_ = true; }
    void setVelocity(const Vec3& velocity) { vel_ = velocity; hasVel_ = true; }
    /// Stores the acceleration and sets the has-acceleration flag
    void setAcceleration(double a, double b, double c) { acc_.set(a, b, c); hasAcc_ = true; }
    void setAcceleration(const Vec3& acceleration) { acc_ = acceleration; hasAcc_ = true; }
    /// Seconds since the instant at which the ECI axes coincide with the ECEF axes
    void setElapsedEciTime(double seconds) { eciTime_ = seconds; }

  private:
    CoordinateSystem system_ = COORD_SYS_NONE;
    Vec3 pos_;
    Vec3 vel_;
    Vec3 ori_;
    Vec3 acc_;
    double eciTime_ = 0.0;
    bool hasVel_ = false;
    bool hasOri_ = false;
    bool hasAcc_ = false;
  };
}

#endif
