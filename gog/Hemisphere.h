#ifndef KORV_GOG_HEMISPHERE_H
#define KORV_GOG_HEMISPHERE_H

// The mesh of one ellipsoid, sphere or hemisphere, in the frame of its centre, with
// semi-axes a, b (horizontal: x and y) and c (vertical, z) in the units of that frame.
// A whole body is a GLU sphere scaled by the semi-axes. A half body is two quadrant
// meshes of 16 rings (elevation 0 to 84.375 degrees in steps of pi/32) by 16 points
// (azimuth 0 to 180 degrees in steps of 12), with the normals of the ellipsoid
// (2x/a^2, 2y/b^2, 2z/c^2), closed by a fan at the apex.
//
// The GLU quadric is made with the body and released with it, through the GL table in
// use when it was made.

class GLUquadric;

class Hemisphere
{
public:
  static constexpr int kRings = 16;
  static constexpr int kPoints = 16;

  Hemisphere(double axis1, double axis2, double axis3, bool wholeBody);
  ~Hemisphere();
  Hemisphere(const Hemisphere&) = delete;
  Hemisphere& operator=(const Hemisphere&) = delete;

  double axis1() const { return axis1_; }
  double axis2() const { return axis2_; }
  double axis3() const { return axis3_; }
  bool wholeBody() const { return wholeBody_; }

  // Draws the body in the current GL frame. A whole body scales the current matrix by
  // the semi-axes without saving it (callers push and pop around it).
  void draw() const;
  // One quadrant of a half body, each vertex and normal multiplied by the signs.
  void drawQuadrant(float signX, float signY, float signZ) const;

  // Vertex and normal of ring k (elevation) and point j (azimuth) of a half body.
  const float* vertex(int ring, int point) const { return vertices_[ring][point]; }
  const float* normal(int ring, int point) const { return normals_[ring][point]; }

private:
  double axis1_;
  double axis2_;
  double axis3_;
  bool wholeBody_;
  GLUquadric* quadric_ = nullptr;
  void (*deleteQuadric_)(GLUquadric*) = nullptr;
  float (*vertices_)[kPoints][3] = nullptr;  // [kRings][kPoints][3], half bodies only
  float (*normals_)[kPoints][3] = nullptr;
};

#endif
