#include <cmath>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include "core/NumericalSearch.h"

using namespace korvCore;

namespace
{

/// Drives a bisection search to its end; returns the codes of every call in order
std::vector<int> runBisection(BisectionSearch& search, const std::function<double(double)>& f, double lo, double hi, double& x)
{
  std::vector<int> codes;
  NumericalSearchType code = search.searchX(x, 0.0, lo, hi, SEARCH_INIT);
  codes.push_back(code);
  while (code < SEARCH_CONVERGED && codes.size() < 1000)
  {
    code = search.searchX(x, f(x), lo, hi, code);
    codes.push_back(code);
  }
  return codes;
}

TEST(BisectionSearch, StepsToTheIterationLimit)
{
  BisectionSearch search(25, 1e-9);
  double x = -1.0;
  const std::vector<int> codes = runBisection(search, [](double v) { return v - 0.3; }, 0.0, 1.0, x);
  ASSERT_EQ(26u, codes.size());
  EXPECT_EQ(SEARCH_INIT_X, codes[0]);
  EXPECT_EQ(SEARCH_SECOND_X, codes[1]);
  for (size_t i = 2; i < 25; ++i)
    EXPECT_EQ(SEARCH_X, codes[i]) << "call " << i + 1;
  EXPECT_EQ(SEARCH_MAX_ITER_EXCEEDED, codes[25]);
  EXPECT_NEAR(0.30000007, x, 1e-8);
}

TEST(BisectionSearch, ConvergesWithAHigherLimit)
{
  BisectionSearch search(60, 1e-9);
  double x = -1.0;
  const std::vector<int> codes = runBisection(search, [](double v) { return v - 0.3; }, 0.0, 1.0, x);
  ASSERT_EQ(31u, codes.size());
  EXPECT_EQ(SEARCH_CONVERGED, codes.back());
  EXPECT_NEAR(0.3, x, 1e-9);
}

TEST(BisectionSearch, FirstCallsReturnTheBracketEnds)
{
  BisectionSearch search(10, 1e-9);
  double x = 5.0;
  double lo = -2.0;
  double hi = 4.0;
  EXPECT_EQ(SEARCH_INIT_X, search.searchX(x, 123.0, lo, hi, SEARCH_INIT));  // f ignored at the start
  EXPECT_EQ(-2.0, x);
  EXPECT_EQ(SEARCH_SECOND_X, search.searchX(x, -1.0, lo, hi, SEARCH_INIT_X));
  EXPECT_EQ(4.0, x);
  EXPECT_EQ(SEARCH_X, search.searchX(x, 1.0, lo, hi, SEARCH_SECOND_X));
  EXPECT_EQ(1.0, x);
  // f(1) > 0: the root is below, the upper bound moves
  EXPECT_EQ(SEARCH_X, search.searchX(x, 0.5, lo, hi, SEARCH_X));
  EXPECT_EQ(-0.5, x);
  EXPECT_EQ(1.0, hi);
  EXPECT_EQ(-2.0, lo);
  // f(-0.5) < 0: the lower bound moves
  EXPECT_EQ(SEARCH_X, search.searchX(x, -0.25, lo, hi, SEARCH_X));
  EXPECT_EQ(-0.5, lo);
  EXPECT_EQ(0.25, x);
}

TEST(BisectionSearch, FailsWithoutASignChange)
{
  BisectionSearch search(50, 1e-9);
  double x = 0.0;
  const std::vector<int> codes = runBisection(search, [](double v) { return v * v + 1.0; }, -1.0, 1.0, x);
  EXPECT_EQ((std::vector<int>{ SEARCH_INIT_X, SEARCH_SECOND_X, SEARCH_X, SEARCH_FAILED }), codes);
  EXPECT_EQ(0.0, x);  // |f(0)| = 1 is not larger than |f(+-1)| = 2: x stays at the midpoint

  // a midpoint worse than the lower end moves x there
  BisectionSearch worse(50, 1e-9);
  x = 0.0;
  runBisection(worse, [](double v) { return v < 0.0 ? 1.0 : 5.0; }, -1.0, 1.0, x);
  EXPECT_EQ(-1.0, x);
}

TEST(BisectionSearch, FirstPointAlreadyTheAnswer)
{
  BisectionSearch search(50, 1e-9);
  double x = 0.0;
  const std::vector<int> codes = runBisection(search, [](double v) { return v - 0.25; }, 0.25, 1.0, x);
  EXPECT_EQ((std::vector<int>{ SEARCH_INIT_X, SEARCH_CONVERGED }), codes);
  EXPECT_EQ(0.25, x);
}

/// Drives a secant search to its end; returns the codes of every call in order
std::vector<int> runLinear(LinearSearch& search, const std::function<double(double)>& f, double xMin, double xMax, double step, double& x,
  std::vector<double>* iterates = nullptr)
{
  std::vector<int> codes;
  NumericalSearchType code = search.searchX(x, 0.0, xMin, xMax, step, SEARCH_INIT);
  codes.push_back(code);
  while (code < SEARCH_CONVERGED && codes.size() < 1000)
  {
    code = search.searchX(x, f(x), xMin, xMax, step, code);
    codes.push_back(code);
    if (iterates)
      iterates->push_back(x);
  }
  return codes;
}

TEST(LinearSearch, ConvergesOnASmoothFunction)
{
  LinearSearch search(50, 1e-12);
  double x = 1.0;
  const std::vector<int> codes = runLinear(search, [](double v) { return v * v - 2.0; }, 0.0, 10.0, 0.1, x);
  EXPECT_EQ(SEARCH_CONVERGED, codes.back());
  EXPECT_NEAR(std::sqrt(2.0), x, 1e-12);
  // start, second point, then the slots alternate: 4, 3, 4, ...
  EXPECT_EQ(SEARCH_INIT_X, codes[0]);
  EXPECT_EQ(SEARCH_SECOND_X, codes[1]);
  EXPECT_EQ(SEARCH_X, codes[2]);
  EXPECT_EQ(SEARCH_SECOND_X, codes[3]);
}

TEST(LinearSearch, StartLeavesXAndTheSecondPointSteps)
{
  LinearSearch search(50, 1e-9);
  double x = -2.0;
  EXPECT_EQ(SEARCH_INIT_X, search.searchX(x, 0.0, -10.0, 10.0, 0.5, SEARCH_INIT));
  EXPECT_EQ(-2.0, x);
  EXPECT_EQ(SEARCH_SECOND_X, search.searchX(x, 3.0, -10.0, 10.0, 0.5, SEARCH_INIT_X));
  EXPECT_EQ(-2.0 + (2.0 * 0.5 + 0.5), x);
}

TEST(LinearSearch, SecantPointingBelowTheLowerLimitFails)
{
  // f = x + 5 points at -5, below the lower limit 0: the iterate is clamped to 0, the next
  // secant points below 0 again, and once both latest points sit on the limit their values
  // are equal and the search fails there
  LinearSearch search(50, 1e-9);
  double x = 2.0;
  std::vector<double> iterates;
  const std::vector<int> codes = runLinear(search, [](double v) { return v + 5.0; }, 0.0, 10.0, 0.1, x, &iterates);
  EXPECT_EQ((std::vector<int>{ SEARCH_INIT_X, SEARCH_SECOND_X, SEARCH_X, SEARCH_SECOND_X, SEARCH_FAILED }), codes);
  EXPECT_EQ((std::vector<double>{ 2.3, 0.0, 0.0, 0.0 }), iterates);
}

TEST(LinearSearch, ThreeClampsInARowEndTheSearchAtTheNextCall)
{
  // A caller that raises the lower limit between calls gets three distinct clamped iterates
  const auto f = [](double v) { return v + 5.0; };
  LinearSearch search(50, 1e-9);
  double x = 2.0;
  NumericalSearchType code = search.searchX(x, 0.0, 0.0, 10.0, 0.1, SEARCH_INIT);
  code = search.searchX(x, f(x), 0.0, 10.0, 0.1, code);
  const double limits[] = { 0.0, 0.1, 0.2 };
  for (double limit : limits)
  {
    code = search.searchX(x, f(x), limit, 10.0, 0.1, code);
    ASSERT_LT(code, SEARCH_CONVERGED);
    EXPECT_EQ(limit, x);
  }
  EXPECT_EQ(SEARCH_FAILED, search.searchX(x, f(x), 0.3, 10.0, 0.1, code));
  EXPECT_EQ(0.2, x);

  // an unclamped iterate in between resets the count
  LinearSearch reset(50, 1e-9);
  x = 2.0;
  code = reset.searchX(x, 0.0, 0.0, 10.0, 0.1, SEARCH_INIT);
  code = reset.searchX(x, f(x), 0.0, 10.0, 0.1, code);
  code = reset.searchX(x, f(x), 0.0, 10.0, 0.1, code);   // clamped to 0
  code = reset.searchX(x, f(x), -10.0, 10.0, 0.1, code); // -5 is inside: reset
  EXPECT_EQ(-5.0, x);
  code = reset.searchX(x, 1.0, 0.0, 10.0, 0.1, code);
  EXPECT_LT(code, SEARCH_CONVERGED);
}

TEST(LinearSearch, EqualValuesFailWithoutMovingX)
{
  LinearSearch search(50, 1e-9);
  double x = 1.0;
  EXPECT_EQ(SEARCH_INIT_X, search.searchX(x, 0.0, -10.0, 10.0, 0.5, SEARCH_INIT));
  EXPECT_EQ(SEARCH_SECOND_X, search.searchX(x, 4.0, -10.0, 10.0, 0.5, SEARCH_INIT_X));
  const double second = x;
  EXPECT_EQ(SEARCH_FAILED, search.searchX(x, 4.0, -10.0, 10.0, 0.5, SEARCH_SECOND_X));
  EXPECT_EQ(second, x);
}

TEST(LinearSearch, IterationLimitAndEarlyAnswer)
{
  LinearSearch limited(3, 1e-15);
  double x = 1.0;
  const std::vector<int> codes = runLinear(limited, [](double v) { return std::exp(v) - 3.0; }, -10.0, 10.0, 0.1, x);
  EXPECT_EQ(SEARCH_MAX_ITER_EXCEEDED, codes.back());
  EXPECT_EQ(4u, codes.size());

  LinearSearch early(50, 1e-9);
  x = 3.0;
  EXPECT_EQ((std::vector<int>{ SEARCH_INIT_X, SEARCH_CONVERGED }), runLinear(early, [](double v) { return v - 3.0; }, 0.0, 10.0, 0.1, x));
  EXPECT_EQ(3.0, x);
}

TEST(Interpolation, NewtonThroughThreePoints)
{
  const double X[3] = { 0, 1, 2 };
  const double Y[3] = { 0, 1, 4 };
  double y = -1.0;
  EXPECT_EQ(0, newtonInterp(1.5, X, Y, y));
  EXPECT_DOUBLE_EQ(2.25, y);
  EXPECT_EQ(0, newtonInterp(0.0, X, Y, y));
  EXPECT_DOUBLE_EQ(0.0, y);
  y = -1.0;
  EXPECT_EQ(1, newtonInterp(3.0, X, Y, y));
  EXPECT_EQ(-1.0, y);
  EXPECT_EQ(1, newtonInterp(-0.5, X, Y, y));

  // descending abscissas
  const double Xd[3] = { 2, 1, 0 };
  const double Yd[3] = { 4, 1, 0 };
  EXPECT_EQ(0, newtonInterp(1.5, Xd, Yd, y));
  EXPECT_DOUBLE_EQ(2.25, y);
}

TEST(Interpolation, InverseFindsTheAbscissa)
{
  const double X[3] = { 0, 1, 2 };
  const double Y[3] = { 0, 1, 4 };
  double x = -1.0;
  EXPECT_EQ(0, invLinearInterp(2.25, X, Y, 1e-12, x));
  EXPECT_NEAR(1.5, x, 1e-9);
  x = -1.0;
  EXPECT_EQ(1, invLinearInterp(5.0, X, Y, 1e-12, x));
  EXPECT_EQ(-1.0, x);
  EXPECT_EQ(1, invLinearInterp(-0.1, X, Y, 1e-12, x));

  // descending ordinates
  const double Yd[3] = { 4, 1, 0 };
  EXPECT_EQ(0, invLinearInterp(0.25, X, Yd, 1e-9, x));
  double y = 0.0;
  ASSERT_EQ(0, newtonInterp(x, X, Yd, y));
  EXPECT_NEAR(0.25, y, 1e-7);
  EXPECT_NEAR(1.5, x, 1e-6);

  // false position with one fixed end converges slowly: 50 interpolations are not enough for 1e-12
  x = -1.0;
  EXPECT_EQ(2, invLinearInterp(0.25, X, Yd, 1e-12, x));
  EXPECT_EQ(-1.0, x);
}

}
