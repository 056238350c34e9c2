#ifndef KORV_GEOFILTER_WMLGEOMETRY_H
#define KORV_GEOFILTER_WMLGEOMETRY_H

// The four geometric operations the zones build on, in the names of the geometry
// library the zones were designed against: point in a counter-clockwise convex
// polygon (bisection), the half-space test of a convex polygon, an oriented box
// fitted to points, and point in an oriented box. Plain double geometry; lengths
// in the caller's unit (metres for the zones).

#include <utility>
#include <vector>

namespace Wml
{
template <class Real>
struct Vector2
{
  Real x = 0;
  Real y = 0;
  Vector2() = default;
  Vector2(Real x_, Real y_) : x(x_), y(y_) {}
  bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
};

template <class Real>
struct Vector3
{
  Real v[3] = {0, 0, 0};
  Vector3() = default;
  Vector3(Real x, Real y, Real z) : v{x, y, z} {}
  Real operator[](int i) const { return v[i]; }
  Real& operator[](int i) { return v[i]; }
};

// An oriented box: centre, three orthonormal axes and the half-extent along each.
template <class Real>
struct Box3
{
  Vector3<Real> center;
  Vector3<Real> axis[3];
  Real extent[3] = {0, 0, 0};
};

// A polygon given by its points in order; closed by the edge from the last
// point back to the first.
template <class Real>
class ConvexPolygon2
{
public:
  explicit ConvexPolygon2(std::vector<Vector2<Real>> points) : points_(std::move(points)) {}

  // True when every point lies on the inner side of every edge line, or outside
  // it by less than -threshold: each edge line gets the unit normal pointing to
  // the centroid (the mean of the points), and the test fails at the first
  // point whose signed distance from a line (normal . point - constant) is
  // below threshold. Independent of the order of the points; an edge of zero
  // length constrains nothing.
  bool ValidateHalfSpaceProperty(Real threshold) const;

private:
  std::vector<Vector2<Real>> points_;
};

template <>
bool ConvexPolygon2<double>::ValidateHalfSpaceProperty(double threshold) const;

// True when p lies inside or on the boundary of the convex polygon of n points
// in counter-clockwise order; bisection over the vertex indices (O(log n)).
// Fewer than 3 points hold nothing.
bool PointInConvexOrderLogN(int n, const Vector2<double>* points, const Vector2<double>& p);

// The same test, also telling whether its answer is robust: *robust is false
// when some side test along the way found p within `margin` of a line, so that
// a point moved by less than margin might get the other answer.
bool PointInConvexOrderLogN(int n, const Vector2<double>* points, const Vector2<double>& p, double margin,
                            bool* robust);

// The box of n points: the axes are the unit eigenvectors of the covariance
// matrix of the points about their mean (in increasing order of eigenvalue,
// right-handed), and along each axis the box spans exactly from the smallest
// to the largest projection of the points. No points give an empty box at 0.
Box3<double> ContOrientedBox(int n, const Vector3<double>* points);

// True when |(p - centre) . axis_i| <= extent_i + epsilon for all three axes.
bool InBox(const Vector3<double>& p, const Box3<double>& box, double epsilon);
}

#endif
