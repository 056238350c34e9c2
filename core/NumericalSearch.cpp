#include <cmath>
#include "core/NumericalSearch.h"

namespace korvCore
{

BisectionSearch::BisectionSearch(int maxIterations, double tolerance)
  : maxIterations_(maxIterations),
    tolerance_(tolerance)
{
}

NumericalSearchType BisectionSearch::searchX(double& x, double fx, double& lo, double& hi, NumericalSearchType code)
{
  if (code == SEARCH_INIT)
  {
    count_ = 1;
    x0_ = x1_ = fx0_ = fx1_ = 0.0;
    x = lo;
    return SEARCH_INIT_X;
  }

  // A first or second point may already be the answer
  if (std::fabs(fx) < tolerance_)
    return SEARCH_CONVERGED;

  ++count_;

  if (code == SEARCH_INIT_X)
  {
    x0_ = x;
    fx0_ = fx;
    x = hi;
    return SEARCH_SECOND_X;
  }

  if (code == SEARCH_SECOND_X)
  {
    x1_ = x;
    fx1_ = fx;
    x = 0.5 * (x + x0_);
    return SEARCH_X;
  }

  if (count_ > maxIterations_)
    return SEARCH_MAX_ITER_EXCEEDED;

  if (fx * fx0_ < 0.0)
  {
    // root between the lower point and x
    x1_ = x;
    fx1_ = fx;
    hi = x;
    x = 0.5 * (x0_ + x1_);
    return SEARCH_X;
  }
  if (fx * fx1_ < 0.0)
  {
    // root between x and the upper point
    x0_ = x;
    fx0_ = fx;
    lo = x;
    x = 0.5 * (x0_ + x1_);
    return SEARCH_X;
  }

  // No sign change: leave x at the point with the smallest |f|
  const double afx = std::fabs(fx);
  const double afx0 = std::fabs(fx0_);
  const double afx1 = std::fabs(fx1_);
  if (afx > afx0 && afx0 < afx1)
    x = x0_;
  else if (afx > afx1 && afx0 > afx1)
    x = x1_;
  return SEARCH_FAILED;
}

LinearSearch::LinearSearch(int maxIterations, double tolerance)
  : maxIterations_(maxIterations),
    tolerance_(tolerance)
{
}

NumericalSearchType LinearSearch::searchX(double& x, double fx, double xMin, double xMax, double step, NumericalSearchType code)
{
  if (code == SEARCH_INIT)
  {
    count_ = 1;
    lowerLimitHits_ = upperLimitHits_ = 0;
    x0_ = x1_ = fx0_ = fx1_ = 0.0;
    return SEARCH_INIT_X;
  }

  if (std::fabs(fx) < tolerance_)
    return SEARCH_CONVERGED;

  ++count_;

  if (code == SEARCH_INIT_X)
  {
    x0_ = x;
    fx0_ = fx;
    x = x + (std::fabs(x) * step + step);
    return SEARCH_SECOND_X;
  }

  if (count_ > maxIterations_)
    return SEARCH_MAX_ITER_EXCEEDED;

  // Three clamps in a row at one limit: the root lies beyond it
  if (lowerLimitHits_ > 2 || upperLimitHits_ > 2)
    return SEARCH_FAILED;

  // The two slots alternate so that they always hold the two latest points
  if (code == SEARCH_SECOND_X)
  {
    x1_ = x;
    fx1_ = fx;
  }
  else
  {
    x0_ = x;
    fx0_ = fx;
  }

  if (fx0_ == fx1_)
    return SEARCH_FAILED;

  x = x0_ - (x1_ - x0_) * fx0_ / (fx1_ - fx0_);

  if (x < xMin)
  {
    x = xMin;
    ++lowerLimitHits_;
  }
  else if (x > xMax)
  {
    x = xMax;
    ++upperLimitHits_;
  }
  else
  {
    lowerLimitHits_ = upperLimitHits_ = 0;
  }

  return (code == SEARCH_SECOND_X) ? SEARCH_X : SEARCH_SECOND_X;
}

int newtonInterp(double x, const double X[3], const double Y[3], double& y)
{
  if ((x < X[0] && x < X[2]) || (x > X[0] && x > X[2]))
    return 1;
  const double q = (Y[2] - Y[1]) / (X[2] - X[1]);
  const double r = (Y[1] - Y[0]) / (X[1] - X[0]);
  y = Y[1] + q * (x - X[1]) + (x - X[2]) * (x - X[1]) * (q - r) / (X[2] - X[0]);
  return 0;
}

int invLinearInterp(double target, const double X[3], const double Y[3], double tolerance, double& x)
{
  if ((target < Y[0] && target < Y[2]) || (target > Y[0] && target > Y[2]))
    return 1;

  // Start on the chord through the end points
  double xi = X[2] + (X[0] - X[2]) * (target - Y[2]) / (Y[0] - Y[2]);
  double previous = target;
  int steps = 1;
  while (true)
  {
    double y = 0.0;
    if (newtonInterp(xi, X, Y, y) != 0)
      return 1 + 30;
    if (std::fabs(y - previous) <= tolerance)
    {
      x = xi;
      return 0;
    }
    if (++steps == 51)
      return 2;

    // False position between the current point and the end point that still brackets the target
    const bool upper = (target >= y && target <= Y[2]) || (target <= y && target >= Y[2]);
    const double xe = upper ? X[2] : X[0];
    const double ye = upper ? Y[2] : Y[0];
    previous = y;
    xi = xe + (xi - xe) * (target - ye) / (y - ye);
  }
}

}
