#ifndef KORVCORE_NUMERICALSEARCH_H
#define KORVCORE_NUMERICALSEARCH_H

/**
 * Resumable one-dimensional root finders and three-point interpolation.
 *
 * The searches never evaluate the function themselves: the caller starts a search with
 * SEARCH_INIT, evaluates f at the x the search returns, and calls again with that value
 * and the code the previous call returned, until a code above 5 (final) comes back:
 *
 *   double x = 0, lo = 0, hi = 1;
 *   NumericalSearchType code = search.searchX(x, 0, lo, hi, SEARCH_INIT);
 *   while (code < SEARCH_CONVERGED)
 *     code = search.searchX(x, f(x), lo, hi, code);
 */
namespace korvCore
{
  /// Step code passed to and returned by the searches
  enum NumericalSearchType : int
  {
    SEARCH_INIT = 1,            ///< input: start a new search
    SEARCH_INIT_X = 2,          ///< x holds the first point (evaluate and call again with this code)
    SEARCH_SECOND_X = 3,        ///< x holds the second point
    SEARCH_X = 4,               ///< x holds the latest iterate
    SEARCH_CONVERGED = 6,       ///< result: |f(x)| below the tolerance; x is the answer
    SEARCH_FAILED = 7,          ///< result: no sign change to bisect, or no progress possible
    SEARCH_MAX_ITER_EXCEEDED = 9 ///< result: the iteration limit was exceeded
  };

  /// Bisection within a bracket [lower, upper]; converges when |f(x)| < tolerance.
  class BisectionSearch
  {
  public:
    BisectionSearch(int maxIterations, double tolerance);

    /**
     * One step of the search.
     * @param x  in: the point f was evaluated at; out: the next point to evaluate (or the answer)
     * @param fx  f(x); ignored with SEARCH_INIT
     * @param lowerBound  in/out: the lower end of the bracket (narrowed as the search proceeds)
     * @param upperBound  in/out: the upper end of the bracket
     * @param code  SEARCH_INIT to start, else the code the previous call returned
     * @return the next step code, or a final code (above 5)
     */
    NumericalSearchType searchX(double& x, double fx, double& lowerBound, double& upperBound, NumericalSearchType code);

  private:
    double x0_ = 0.0;   ///< lower point
    double x1_ = 0.0;   ///< upper point
    double fx0_ = 0.0;  ///< f(lower point)
    double fx1_ = 0.0;  ///< f(upper point)
    int count_ = 0;
    int maxIterations_;
    double tolerance_;
  };

  /// Secant search held inside [xMin, xMax]; converges when |f(x)| < tolerance.
  class LinearSearch
  {
  public:
    LinearSearch(int maxIterations, double tolerance);

    /**
     * One step of the search.
     * @param x  in: the point f was evaluated at (with SEARCH_INIT: the caller's starting point,
     *   left unchanged); out: the next point to evaluate (or the answer)
     * @param fx  f(x); ignored with SEARCH_INIT
     * @param xMin, xMax  limits of the iterates; an iterate beyond one is clamped to it, and
     *   three clamps in a row at one limit end the search at the next call
     * @param step  relative step to the second point: x + (|x| * step + step)
     * @param code  SEARCH_INIT to start, else the code the previous call returned
     * @return the next step code, or a final code (above 5)
     */
    NumericalSearchType searchX(double& x, double fx, double xMin, double xMax, double step, NumericalSearchType code);

  private:
    double x0_ = 0.0;
    double x1_ = 0.0;
    double fx0_ = 0.0;
    double fx1_ = 0.0;
    int count_ = 0;
    int lowerLimitHits_ = 0;
    int upperLimitHits_ = 0;
    int maxIterations_;
    double tolerance_;
  };

  /**
   * Quadratic through three points (Newton's divided differences), evaluated at x.
   * The abscissas may ascend or descend and must be distinct.
   * @return 0 with y written, or 1 when x lies outside [X[0], X[2]] (y not written)
   */
  int newtonInterp(double x, const double X[3], const double Y[3], double& y);

  /**
   * Inverts newtonInterp: finds x with interpolated y equal to the target, by false position
   * until successive interpolated values agree within the tolerance.
   * @return 0 found (x written); 1 target outside [Y[0], Y[2]]; 2 no convergence in 50 steps;
   *   31 the interpolation refused an iterate
   */
  int invLinearInterp(double target, const double X[3], const double Y[3], double tolerance, double& x);
}

#endif
