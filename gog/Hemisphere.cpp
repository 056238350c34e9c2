/*
 * Draws an ellipsoid, whole or halved, through the GL function table. For a half body the
 * constructor works out vertices and normals once, for azimuths 0 to 180 degrees, and draw sends
 * that mesh twice with different signs to close the circle. A whole body keeps no mesh and leaves
 * its shape to a GLU quadric and the current matrix.
 */
#include "gog/Hemisphere.h"

#include <cmath>

#include <GL/gl.h>

#include "gog/GLFunctions.h"

namespace
{
constexpr double kRingStep = 0.09817477042468103;   // pi / 32
constexpr double kPointStep = 0.20943951023931953;  // 12 degrees

// 2 v / axis^2, or 0 for a flat axis.
float normalComponent(double value, double axis)
{
  // The length is not 1: a sphere of radius 4 gets 2 * 4 / 16 = 0.5 at its apex. The test for 0
  // avoids 0 / 0, which would give NaN.
  return axis != 0.0 ? static_cast<float>(2.0 * value / (axis * axis)) : 0.0f;
}
}

Hemisphere::Hemisphere(double axis1, double axis2, double axis3, bool wholeBody)
  : axis1_(axis1), axis2_(axis2), axis3_(axis3), wholeBody_(wholeBody)
{
  if (wholeBody_)
  {
    const GOG::GLFunctions& g = GOG::gl();
    quadric_ = g.NewQuadric();
    deleteQuadric_ = g.DeleteQuadric;
    return;
  }
  // For a whole body both tables stay null, so vertex() and normal() may be called on half bodies
  // only.
  vertices_ = new float[kRings][kPoints][3];
  normals_ = new float[kRings][kPoints][3];
  for (int k = 0; k < kRings; ++k)
  {
    const double elevation = k * kRingStep;
    for (int j = 0; j < kPoints; ++j)
    {
      const double azimuth = j * kPointStep;
      const double x = axis1_ * std::cos(elevation) * std::cos(azimuth);
      const double y = axis2_ * std::cos(elevation) * std::sin(azimuth);
      const double z = axis3_ * std::sin(elevation);
      vertices_[k][j][0] = static_cast<float>(x);
      vertices_[k][j][1] = static_cast<float>(y);
      vertices_[k][j][2] = static_cast<float>(z);
      normals_[k][j][0] = normalComponent(x, axis1_);
      normals_[k][j][1] = normalComponent(y, axis2_);
      normals_[k][j][2] = normalComponent(z, axis3_);
    }
  }
}

Hemisphere::~Hemisphere()
{
  if (quadric_ && deleteQuadric_)
    deleteQuadric_(quadric_);
  delete[] vertices_;
  delete[] normals_;
}

void Hemisphere::draw() const
{
  const GOG::GLFunctions& g = GOG::gl();
  if (wholeBody_)
  {
    if (!quadric_)
      return;
    g.Scaled(axis1_, axis2_, axis3_);
    g.Sphere(quadric_, 1.0, 32, 32);
    return;
  }
  drawQuadrant(1.0f, 1.0f, 1.0f);
  // Negating both x and y turns the mesh by 180 degrees about z, onto the side where y is
  // negative, and keeps the winding; a single negative sign would reverse it.
  drawQuadrant(-1.0f, -1.0f, 1.0f);
}

void Hemisphere::drawQuadrant(float signX, float signY, float signZ) const
{
  if (!vertices_)
    return;
  const GOG::GLFunctions& g = GOG::gl();
  const float signs[3] = {signX, signY, signZ};
  auto emit = [&](int ring, int point) {
    const float n[3] = {normals_[ring][point][0] * signs[0], normals_[ring][point][1] * signs[1],
                        normals_[ring][point][2] * signs[2]};
    const float v[3] = {vertices_[ring][point][0] * signs[0], vertices_[ring][point][1] * signs[1],
                        vertices_[ring][point][2] * signs[2]};
    g.Normal3fv(n);
    g.Vertex3fv(v);
  };
  // One strip per pair of neighbouring azimuth columns, from the horizon up.
  for (int j = 0; j + 1 < kPoints; ++j)
  {
    g.Begin(GL_QUAD_STRIP);
    for (int k = 0; k < kRings; ++k)
    {
      emit(k, j + 1);
      emit(k, j);
    }
    g.End();
  }
  // The cap: the apex, then the top ring from azimuth 180 degrees down to 0.
  g.Begin(GL_TRIANGLE_FAN);
  const float apexNormal[3] = {0.0f, 0.0f, signZ * normalComponent(axis3_, axis3_)};
  const float apex[3] = {0.0f, 0.0f, signZ * static_cast<float>(axis3_)};
  g.Normal3fv(apexNormal);
  g.Vertex3fv(apex);
  // Descending azimuth gives the fan the same winding as the strips, clockwise seen from outside
  // when the semi-axes are positive.
  for (int j = kPoints - 1; j >= 0; --j)
    emit(kRings - 1, j);
  g.End();
}
