/*
 * Answers whether points lie in convex polygons and oriented boxes, checks polygons for convexity
 * and fits a box to points. Both polygon tests run one bisection, pointInConvex, which takes its
 * side test as a functor; the variant with a margin gathers in that functor whether some test came
 * too close to a line. ContOrientedBox builds a covariance matrix, has symmetricEigen diagonalise
 * it and spans the points along the resulting axes, which InBox then measures against.
 */
#include "geofilter/WmlGeometry.h"

#include <algorithm>
#include <cmath>

namespace Wml
{
namespace
{
// The side test of the bisection; with a margin, a test within margin of its
// line makes the answer not robust.
template <bool WithMargin>
struct SideTest
{
  // Squared so that operator() can compare it with k * k and needs no square root.
  double margin2 = 0.0;  // margin squared
  bool robust = true;

  // The result is twice the signed area of the triangle a, b, p: positive when p is left of the
  // line from a to b, zero on it. With a = (0, 0), b = (2, 2) and p = (1, 0), k = 2 * 0 - 2 * 1 =
  // -2, so p is on the right.
  double operator()(const Vector2<double>& a, const Vector2<double>& b, const Vector2<double>& p)
  {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double k = dx * (p.y - a.y) - dy * (p.x - a.x);
    if (WithMargin)
    {
      // distance k / |b - a| must exceed the margin; NaN fails too
      robust &= k * k > margin2 * (dx * dx + dy * dy);
    }
    return k;
  }
};

// For the square (0, 0), (2, 0), (2, 2), (0, 2) and p = (1, 0), mid is 2, its side value of -2
// moves hi to 2, and the edge from v[1] to v[2] gives 2: inside. A NaN coordinate fails the last
// comparison and so counts as outside.
template <class Side>
bool pointInConvex(int n, const Vector2<double>* v, const Vector2<double>& p, Side& side)
{
  if (n < 3)
    return false;
  // p must lie between the first and the last edge out of vertex 0 ...
  if (side(v[0], v[1], p) < 0.0)
    return false;
  if (side(v[0], v[n - 1], p) > 0.0)
    return false;
  // ... then in the wedge (v[lo], v[hi]) seen from vertex 0, found by bisection ...
  int lo = 1;
  int hi = n - 1;
  while (hi - lo > 1)
  {
    const int mid = (lo + hi) / 2;
    const bool left = side(v[0], v[mid], p) >= 0.0;
    lo = left ? mid : lo;
    hi = left ? hi : mid;
  }
  // ... and on the inner side of that wedge's polygon edge.
  return side(v[lo], v[hi], p) >= 0.0;
}

using Matrix3 = double[3][3];

// Eigenvalues and unit eigenvectors (columns of vectors) of a symmetric 3x3
// matrix by cyclic Jacobi rotations.
void symmetricEigen(Matrix3 a, double values[3], Matrix3 vectors)
{
  // The array parameter is the caller's own matrix, and the rotations overwrite it.
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
      vectors[i][j] = i == j ? 1.0 : 0.0;
  }
  for (int sweep = 0; sweep < 64; ++sweep)
  {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    // Off-diagonal terms near 1e-17 of the diagonal are below double precision, so further sweeps
    // would gain nothing. The limit of 64 sweeps ends the loop for input that never gets there,
    // such as NaN.
    if (off == 0.0 || off <= 1e-34 * diag)
      break;
    for (int p = 0; p < 2; ++p)
    {
      for (int q = p + 1; q < 3; ++q)
      {
        if (a[p][q] == 0.0)
          continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        // The smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the rotation within 45
        // degrees. Equal diagonal terms give theta = 0 and t = 1, exactly 45 degrees.
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        // A' = J^T A J with J the rotation in the (p, q) plane
        for (int k = 0; k < 3; ++k)
        {
          const double akp = a[k][p];
          const double akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k)
        {
          const double apk = a[p][k];
          const double aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        // Rounding may leave a residue here; an exact zero keeps it out of the later rotations.
        a[p][q] = a[q][p] = 0.0;
        for (int k = 0; k < 3; ++k)
        {
          const double vkp = vectors[k][p];
          const double vkq = vectors[k][q];
          vectors[k][p] = c * vkp - s * vkq;
          vectors[k][q] = s * vkp + c * vkq;
        }
      }
    }
  }
  for (int i = 0; i < 3; ++i)
    values[i] = a[i][i];
}

double dot(const Vector3<double>& a, const Vector3<double>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}

template <>
bool ConvexPolygon2<double>::ValidateHalfSpaceProperty(double threshold) const
{
  const std::size_t n = points_.size();
  if (n == 0)
    return true;
  Vector2<double> centroid;
  for (const Vector2<double>& p : points_)
  {
    centroid.x += p.x;
    centroid.y += p.y;
  }
  centroid.x /= static_cast<double>(n);
  centroid.y /= static_cast<double>(n);

  for (std::size_t i = 0; i < n; ++i)
  {
    const Vector2<double>& a = points_[i];
    const Vector2<double>& b = points_[(i + 1) % n];
    double nx = b.y - a.y;
    double ny = a.x - b.x;
    const double length = std::sqrt(nx * nx + ny * ny);
    if (length > 0.0)
    {
      nx /= length;
      ny /= length;
    }
    double constant = nx * a.x + ny * a.y;
    // Turning the normal towards the centroid makes either winding work. With a threshold of
    // -0.01, a point 0.005 outside the line passes and one 0.02 outside fails.
    if (nx * centroid.x + ny * centroid.y - constant < 0.0)
    {
      nx = -nx;
      ny = -ny;
      constant = -constant;
    }
    for (const Vector2<double>& p : points_)
    {
      if (nx * p.x + ny * p.y - constant < threshold)
        return false;
    }
  }
  return true;
}

bool PointInConvexOrderLogN(int n, const Vector2<double>* points, const Vector2<double>& p)
{
  SideTest<false> side;
  return pointInConvex(n, points, p, side);
}

bool PointInConvexOrderLogN(int n, const Vector2<double>* points, const Vector2<double>& p, double margin,
                            bool* robust)
{
  SideTest<true> side;
  side.margin2 = margin * margin;
  const bool inside = pointInConvex(n, points, p, side);
  if (robust)
    *robust = side.robust;
  return inside;
}

Box3<double> ContOrientedBox(int n, const Vector3<double>* points)
{
  Box3<double> box;
  for (int i = 0; i < 3; ++i)
    box.axis[i][i] = 1.0;
  if (n <= 0)
    return box;

  Vector3<double> mean;
  for (int i = 0; i < n; ++i)
  {
    for (int k = 0; k < 3; ++k)
      mean[k] += points[i][k];
  }
  for (int k = 0; k < 3; ++k)
    mean[k] /= n;

  double covariance[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < n; ++i)
  {
    const double d[3] = {points[i][0] - mean[0], points[i][1] - mean[1], points[i][2] - mean[2]};
    for (int r = 0; r < 3; ++r)
    {
      for (int c = r; c < 3; ++c)
        covariance[r][c] += d[r] * d[c];
    }
  }
  for (int r = 0; r < 3; ++r)
  {
    for (int c = r; c < 3; ++c)
    {
      covariance[r][c] /= n;
      covariance[c][r] = covariance[r][c];
    }
  }

  double values[3];
  double vectors[3][3];
  symmetricEigen(covariance, values, vectors);
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int a, int b) { return values[a] < values[b]; });
  for (int i = 0; i < 2; ++i)
  {
    Vector3<double> axis(vectors[0][order[i]], vectors[1][order[i]], vectors[2][order[i]]);
    // A fixed sign: the largest component positive.
    int big = 0;
    for (int k = 1; k < 3; ++k)
    {
      if (std::fabs(axis[k]) > std::fabs(axis[big]))
        big = k;
    }
    if (axis[big] < 0.0)
    {
      for (int k = 0; k < 3; ++k)
        axis[k] = -axis[k];
    }
    box.axis[i] = axis;
  }
  const Vector3<double>& a0 = box.axis[0];
  const Vector3<double>& a1 = box.axis[1];
  // A cross product instead of the third eigenvector, whose sign could make the axes left-handed.
  box.axis[2] = Vector3<double>(a0[1] * a1[2] - a0[2] * a1[1], a0[2] * a1[0] - a0[0] * a1[2],
                                a0[0] * a1[1] - a0[1] * a1[0]);

  double low[3];
  double high[3];
  for (int i = 0; i < n; ++i)
  {
    const Vector3<double> d(points[i][0] - mean[0], points[i][1] - mean[1], points[i][2] - mean[2]);
    for (int k = 0; k < 3; ++k)
    {
      const double projection = dot(d, box.axis[k]);
      low[k] = i == 0 ? projection : std::min(low[k], projection);
      high[k] = i == 0 ? projection : std::max(high[k], projection);
    }
  }
  box.center = mean;
  for (int k = 0; k < 3; ++k)
  {
    // Projections are measured from the mean, which need not be the middle of the span: for -1 to
    // 3 the centre moves by 1 along the axis and the half-extent is 2.
    const double middle = 0.5 * (low[k] + high[k]);
    for (int c = 0; c < 3; ++c)
      box.center[c] += box.axis[k][c] * middle;
    box.extent[k] = 0.5 * (high[k] - low[k]);
  }
  return box;
}

bool InBox(const Vector3<double>& p, const Box3<double>& box, double epsilon)
{
  const Vector3<double> d(p[0] - box.center[0], p[1] - box.center[1], p[2] - box.center[2]);
  for (int k = 0; k < 3; ++k)
  {
    // Negated so that a NaN coordinate counts as outside.
    if (!(std::fabs(dot(d, box.axis[k])) <= box.extent[k] + epsilon))
      return false;
  }
  return true;
}
}
