#ifndef KORVCORE_VEC3_H
#define KORVCORE_VEC3_H

#include <cstddef>

namespace korvCore
{
  /**
   * Three doubles, a plain value. The meaning of the components is fixed by the user:
   * Cartesian (x, y, z) in metres (or m/s, m/s^2), geodetic (latitude rad, longitude rad,
   * altitude m), or Euler angles (yaw, pitch, roll) in radians.
   */
  class Vec3
  {
  public:
    constexpr Vec3() : v_{ 0.0, 0.0, 0.0 } {}
    constexpr Vec3(double a, double b, double c) : v_{ a, b, c } {}

    /// Component by index 0, 1 or 2 (unchecked)
    constexpr double operator[](size_t i) const { return v_[i]; }
    constexpr double& operator[](size_t i) { return v_[i]; }

    /// Exact, component-wise equality
    constexpr bool operator==(const Vec3& o) const { return v_[0] == o.v_[0] && v_[1] == o.v_[1] && v_[2] == o.v_[2]; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

    // Cartesian names
    constexpr double x() const { return v_[0]; }
    constexpr double y() const { return v_[1]; }
    constexpr double z() const { return v_[2]; }
    // Geodetic names (radians, radians, metres)
    constexpr double lat() const { return v_[0]; }
    constexpr double lon() const { return v_[1]; }
    constexpr double alt() const { return v_[2]; }
    // Euler angle names (radians)
    constexpr double yaw() const { return v_[0]; }
    constexpr double pitch() const { return v_[1]; }
    constexpr double roll() const { return v_[2]; }
    constexpr double psi() const { return v_[0]; }
    constexpr double theta() const { return v_[1]; }
    constexpr double phi() const { return v_[2]; }

    constexpr void set(double a, double b, double c) { v_[0] = a; v_[1] = b; v_[2] = c; }
    constexpr void zero() { set(0.0, 0.0, 0.0); }
    constexpr void setX(double v) { v_[0] = v; }
    constexpr void setY(double v) { v_[1] = v; }
    constexpr void setZ(double v) { v_[2] = v; }
    constexpr void setLat(double v) { v_[0] = v; }
    constexpr void setLon(double v) { v_[1] = v; }
    constexpr void setAlt(double v) { v_[2] = v; }
    constexpr void setYaw(double v) { v_[0] = v; }
    constexpr void setPitch(double v) { v_[1] = v; }
    constexpr void setRoll(double v) { v_[2] = v; }

    // Element-wise arithmetic
    constexpr Vec3 operator+(const Vec3& o) const { return Vec3(v_[0] + o.v_[0], v_[1] + o.v_[1], v_[2] + o.v_[2]); }
    constexpr Vec3 operator-(const Vec3& o) const { return Vec3(v_[0] - o.v_[0], v_[1] - o.v_[1], v_[2] - o.v_[2]); }
    constexpr Vec3 operator-() const { return Vec3(-v_[0], -v_[1], -v_[2]); }
    constexpr Vec3 operator*(double s) const { return Vec3(v_[0] * s, v_[1] * s, v_[2] * s); }
    constexpr Vec3 operator/(double s) const { return Vec3(v_[0] / s, v_[1] / s, v_[2] / s); }
    constexpr Vec3& operator+=(const Vec3& o) { v_[0] += o.v_[0]; v_[1] += o.v_[1]; v_[2] += o.v_[2]; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) { v_[0] -= o.v_[0]; v_[1] -= o.v_[1]; v_[2] -= o.v_[2]; return *this; }
    constexpr Vec3& operator*=(double s) { v_[0] *= s; v_[1] *= s; v_[2] *= s; return *this; }

    /// Dot product
    constexpr double dot(const Vec3& o) const { return v_[0] * o.v_[0] + v_[1] * o.v_[1] + v_[2] * o.v_[2]; }
    /// Cross product this x o
    constexpr Vec3 cross(const Vec3& o) const
    {
      return Vec3(v_[1] * o.v_[2] - v_[2] * o.v_[1], v_[2] * o.v_[0] - v_[0] * o.v_[2], v_[0] * o.v_[1] - v_[1] * o.v_[0]);
    }
    /// Euclidean length
    double length() const;

  private:
    double v_[3];
  };
}

#endif
