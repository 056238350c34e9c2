#ifndef KORVCORE_MATH_H
#define KORVCORE_MATH_H

#include "core/Vec3.h"

/**
 * Vectors, 3x3 matrices, quaternions and Euler angles.
 *
 * - Matrices are three rows of three doubles, row-major: m[r][c]. They are passed by address
 *   and a null address is accepted where the comment says so.
 * - Quaternions are four doubles, scalar first: (q0, q1, q2, q3).
 * - Euler angles are (yaw psi, pitch theta, roll phi) in radians, 3-2-1 sequence: yaw about the
 *   reference z axis, pitch about the new y axis, roll about the new x axis. Their direction
 *   cosine matrix (DCM) maps reference-frame vectors into the body frame (v_body = DCM * v_ref).
 *
 * Nothing here allocates, logs or throws.
 */
namespace korvCore
{
  /// True when every component pair differs by strictly less than the tolerance
  bool v3AreEqual(const Vec3& a, const Vec3& b, double tolerance = 1e-9);

  /// out = in rotated actively by angle (rad) about the x axis; in and out may be the same vector
  void v3RotX(const Vec3& in, double angle, Vec3& out);

  /// out = in rotated actively by angle (rad) about the y axis; in and out may be the same vector
  void v3RotY(const Vec3& in, double angle, Vec3& out);

  /// Angle (rad) between two vectors in [0, pi]; 0 when either has zero length
  double v3Angle(const Vec3& a, const Vec3& b);

  /// out = a * b. A null a or b zeroes out; a null out does nothing. out must differ from a and b.
  void d3MMmult(const double a[][3], const double b[][3], double out[][3]);

  /// out = a * transpose(b). Null handling and aliasing as d3MMmult.
  void d3MMTmult(const double a[][3], const double b[][3], double out[][3]);

  /// out = m * in. A null m gives (0, 0, 0); when in and out are the same vector it is left unchanged.
  void d3Mv3Mult(const double m[][3], const Vec3& in, Vec3& out);

  /// out = transpose(m) * in. Null and aliasing handling as d3Mv3Mult.
  void d3MTv3Mult(const double m[][3], const Vec3& in, Vec3& out);

  /**
   * out = in normalised; components whose magnitude ends below the tolerance become 0.
   * An all-zero input gives all zeros; a null in or out does nothing. in and out may be the same array.
   */
  void dQNorm(const double in[4], double out[4], double tolerance = 1e-9);

  /// out = p (x) q, Hamilton product with the scalar first. Any null argument does nothing; out must differ from p and q.
  void dQMult(const double p[4], const double q[4], double out[4]);

  /// Reference-to-body DCM of Euler angles; a null output does nothing
  void d3EulertoDCM(const Vec3& euler, double dcm[][3]);

  /// Euler angles of a DCM: yaw in [0, 2pi), pitch in [-pi/2, pi/2], roll in [-pi, pi]; a null matrix gives (0, 0, 0)
  void d3DCMtoEuler(const double dcm[][3], Vec3& euler);

  /// Unit quaternion of Euler angles; a null output does nothing
  void d3EulertoQ(const Vec3& euler, double q[4]);

  /// Euler angles of a quaternion (not normalised first); a null quaternion gives (0, 0, 0)
  void d3QtoEuler(const double q[4], Vec3& euler);

  /**
   * Applies a rotation about the body axes of a start orientation:
   * DCM(result) = DCM(rotation) * DCM(start). All Euler angles in radians.
   */
  Vec3 rotateEulerAngle(const Vec3& start, const Vec3& rotation);

  /**
   * Splits x into mantissa and power of ten: x = mantissa * 10^exponent with |mantissa| in [1, 10)
   * (to the rounding of log10 and pow). 0 gives 0 with exponent 0. The exponent is written when
   * the address is not null.
   */
  double toScientific(double x, int* exponent = nullptr);
}

#endif
