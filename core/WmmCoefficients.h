#ifndef KORVCORE_WMMCOEFFICIENTS_H
#define KORVCORE_WMMCOEFFICIENTS_H

/**
 * The World Magnetic Model coefficients compiled into the library, and the constant tables of
 * the spherical-harmonic synthesis (degree and order 12). All read-only.
 *
 * The definitions are generated from NOAA's published WMM.COF files by
 * core/data/wmm/gen_wmm_coefficients.py (data and provenance in core/data/wmm/).
 *
 * Coefficient tables are 13 x 13 doubles indexed [m][n]: for 0 <= m <= n <= 12 entry [m][n] holds
 * g(n, m); for 1 <= m <= n entry [n][m - 1] holds h(n, m); [0][0] is 0. Every value is already
 * multiplied by its Schmidt quasi-normalisation factor SNORM_COEFF[n + 13 m]. Main field in nT at
 * the epoch, secular variation (the _CD tables) in nT per year.
 *
 * Epochs compiled in: 1985, 1990, 1995, 2000, 2005, 2010, 2015 (the original December 2014
 * release) and 2020. The 1985 to 1995 coefficients come from one transcription of the published
 * tables and are provisional (see core/data/wmm/README.md).
 */
namespace korvCore
{
  /// Schmidt factors at index n + 13 m; entry 0 (1.0) also seeds the Legendre recursion
  extern const double SNORM_COEFF[169];
  /// Entry m is m
  extern const double FM_COEFF[13];
  /// Entry 0 is 0, entry n >= 1 is n + 1
  extern const double FN_COEFF[13];
  /// [m][n]: ((n - 1)^2 - m^2) / ((2n - 1)(2n - 3)) for 2 <= n and m <= n, 0 otherwise
  extern const double K_COEFF[13][13];

  extern const double WMM1985_C[13][13];
  extern const double WMM1985_CD[13][13];
  extern const double WMM1990_C[13][13];
  extern const double WMM1990_CD[13][13];
  extern const double WMM1995_C[13][13];
  extern const double WMM1995_CD[13][13];
  extern const double WMM2000_C[13][13];
  extern const double WMM2000_CD[13][13];
  extern const double WMM2005_C[13][13];
  extern const double WMM2005_CD[13][13];
  extern const double WMM2010_C[13][13];
  extern const double WMM2010_CD[13][13];
  extern const double WMM2015_C[13][13];
  extern const double WMM2015_CD[13][13];
  extern const double WMM2020_C[13][13];
  extern const double WMM2020_CD[13][13];

  /// One model epoch: its year, the model name of its coefficient file and its two tables
  struct WmmEpoch
  {
    int year;
    const char* name;
    const double (*mainField)[13];
    const double (*secularVariation)[13];
  };

  /// Number of epochs compiled in
  constexpr int WMM_EPOCH_COUNT = 8;
  /// The epochs compiled in, oldest first
  extern const WmmEpoch WMM_EPOCHS[WMM_EPOCH_COUNT];
}

#endif
