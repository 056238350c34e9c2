// SGP4/SDP4 after AIAA 2006-6753, "Revisiting Spacetrack Report #3". Equation and variable
// names follow the paper so that each step can be checked against it.
#include "plugins/orbitar/SGP4.h"

#include "core/NumberText.h"
#include "plugins/orbitar/CatalogueNumber.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace AIAA
{

namespace
{
  // Lengths are in km and mu in km^3/s^2; xke links mean motion in radians per minute to a
  // semi-major axis in Earth radii through n = xke / a^1.5. The members are filled by position in
  // makeGravConst, so their order must match that list.
  struct GravConst
  {
    double tumin, mu, radiusearthkm, xke, j2, j3, j4, j3oj2;
  };

  GravConst makeGravConst(double mu, double radiusearthkm, double xke, double j2, double j3, double j4)
  {
    // Two members are derived here so that they cannot disagree with the rest: tumin is the
    // inverse of xke (about 13.447 minutes for 0.0743669161) and j3oj2 is j3 / j2.
    return GravConst{ 1.0 / xke, mu, radiusearthkm, xke, j2, j3, j4, j3 / j2 };
  }

  /// The three gravity models, computed once (propagation reads them on every call)
  const GravConst GRAVITY[3] = {
    makeGravConst(398600.79964, 6378.135, 0.0743669161, 0.001082616, -0.00000253881, -0.00000165597),
    makeGravConst(398600.8, 6378.135, 60.0 / std::sqrt(6378.135 * 6378.135 * 6378.135 / 398600.8), 0.001082616,
      -0.00000253881, -0.00000165597),
    makeGravConst(398600.5, 6378.137, 60.0 / std::sqrt(6378.137 * 6378.137 * 6378.137 / 398600.5),
      0.00108262998905, -0.00000253215306, -0.00000161098761),
  };
}

namespace
{
  /// The constants of a model; an unknown one is reported and answers NaN constants
  const GravConst& gravity(gravconsttype whichconst)
  {
    // Static, because the function returns a reference that must outlive the call. NaN spreads
    // through whatever is computed from these constants.
    static const GravConst unknown{ NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN };
    if (whichconst < wgs72old || whichconst > wgs84)
    {
      std::fprintf(stderr, "unknown gravity option (%d)\n", static_cast<int>(whichconst));
      return unknown;
    }
    // The enumerator is the table index, so the order of GRAVITY must follow the enumeration; the
    // range test above keeps the index inside the three entries.
    return GRAVITY[whichconst];
  }
}

namespace
{
  constexpr double pi = 3.14159265358979323846;
  constexpr double twopi = 2.0 * pi;
  constexpr double deg2rad = pi / 180.0;
  constexpr double x2o3 = 2.0 / 3.0;

  /// Deep-space common quantities: the lunar and solar terms at the epoch
  struct DsCommon
  {
    // dscom fills the s and z groups twice. The ss and sz groups keep the solar pass, while the
    // plain s and z groups end up with the lunar pass.
    double snodm, cnodm, sinim, cosim, sinomm, cosomm, day, em, emsq, gam, rtemsq;
    double s1, s2, s3, s4, s5, s6, s7;
    double ss1, ss2, ss3, ss4, ss5, ss6, ss7;
    double sz1, sz2, sz3, sz11, sz12, sz13, sz21, sz22, sz23, sz31, sz32, sz33;
    double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
    double nm;
  };

  /// Lunar and solar terms of the deep-space part (dscom). Writes the record's periodic
  /// coefficients and returns the intermediate quantities that dsinit needs.
  void dscom(double epoch, double ep, double argpp, double tc, double inclp, double nodep, double np,
    elsetrec& s, DsCommon& c)
  {
    constexpr double zes = 0.01675;
    constexpr double zel = 0.05490;
    constexpr double c1ss = 2.9864797e-6;
    constexpr double c1l = 4.7968065e-7;
    constexpr double zsinis = 0.39785416;
    constexpr double zcosis = 0.91744867;
    constexpr double zcosgs = 0.1945905;
    constexpr double zsings = -0.98088458;

    c.nm = np;
    c.em = ep;
    c.snodm = std::sin(nodep);
    c.cnodm = std::cos(nodep);
    c.sinomm = std::sin(argpp);
    c.cosomm = std::cos(argpp);
    c.sinim = std::sin(inclp);
    c.cosim = std::cos(inclp);
    c.emsq = c.em * c.em;
    const double betasq = 1.0 - c.emsq;
    c.rtemsq = std::sqrt(betasq);

    // dpper subtracts these five offsets from its sums; at zero they leave the full periodic terms
    // in place at every time, the epoch included.
    s.peo = 0.0;
    s.pinco = 0.0;
    s.plo = 0.0;
    s.pgho = 0.0;
    s.pho = 0.0;
    // epoch counts days from Julian date 2433281.5, so day counts from 2415020.0, which is noon of
    // 31 December 1899. tc is in minutes and is 0 in the call from sgp4init.
    c.day = epoch + 18261.5 + tc / 1440.0;
    const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * c.day, twopi);
    const double stem = std::sin(xnodce);
    const double ctem = std::cos(xnodce);
    // The cosine stays between about 0.878 and 0.949, so zsinil is at least 0.31. The divisions by
    // it below therefore never meet zero, and zsinhl stays under 0.29, which keeps the next square
    // root real.
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    c.gam = 5.8351514 + 0.0019443680 * c.day;
    double zx = 0.39785416 * stem / zsinil;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    zx = std::atan2(zx, zy);
    zx = c.gam + zx - xnodce;
    const double zcosgl = std::cos(zx);
    const double zsingl = std::sin(zx);

    // Solar terms first, then lunar
    double zcosg = zcosgs;
    // These working values describe the disturbing body for the first pass of the loop; the end of
    // that pass replaces them with the lunar ones.
    double zsing = zsings;
    double zcosi = zcosis;
    double zsini = zsinis;
    double zcosh = c.cnodm;
    double zsinh = c.snodm;
    double cc = c1ss;
    const double xnoi = 1.0 / c.nm;

    // Both bodies go through the same formulas. Pass 1 uses the solar values and saves its
    // results, pass 2 uses the lunar values and leaves its results in the plain fields.
    for (int lsflg = 1; lsflg <= 2; ++lsflg)
    {
      const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
      const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
      const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
      const double a8 = zsing * zsini;
      const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
      const double a10 = zcosg * zsini;
      const double a2 = c.cosim * a7 + c.sinim * a8;
      const double a4 = c.cosim * a9 + c.sinim * a10;
      const double a5 = -c.sinim * a7 + c.cosim * a8;
      const double a6 = -c.sinim * a9 + c.cosim * a10;

      const double x1 = a1 * c.cosomm + a2 * c.sinomm;
      const double x2 = a3 * c.cosomm + a4 * c.sinomm;
      const double x3 = -a1 * c.sinomm + a2 * c.cosomm;
      const double x4 = -a3 * c.sinomm + a4 * c.cosomm;
      const double x5 = a5 * c.sinomm;
      const double x6 = a6 * c.sinomm;
      const double x7 = a5 * c.cosomm;
      const double x8 = a6 * c.cosomm;

      c.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
      c.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
      c.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
      // z1 to z3 are built in two stages: this form first, then doubled with a betasq term further
      // down. The z31 to z33 values must exist before either stage.
      c.z1 = 3.0 * (a1 * a1 + a2 * a2) + c.z31 * c.emsq;
      c.z2 = 6.0 * (a1 * a3 + a2 * a4) + c.z32 * c.emsq;
      c.z3 = 3.0 * (a3 * a3 + a4 * a4) + c.z33 * c.emsq;
      c.z11 = -6.0 * a1 * a5 + c.emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
      c.z12 = -6.0 * (a1 * a6 + a3 * a5) + c.emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
      c.z13 = -6.0 * a3 * a6 + c.emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
      c.z21 = 6.0 * a2 * a5 + c.emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
      c.z22 = 6.0 * (a4 * a5 + a2 * a6) + c.emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
      c.z23 = 6.0 * a4 * a6 + c.emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
      c.z1 = c.z1 + c.z1 + betasq * c.z31;
      c.z2 = c.z2 + c.z2 + betasq * c.z32;
      c.z3 = c.z3 + c.z3 + betasq * c.z33;
      // The order matters: s2 and s4 come from s3, and s1 comes from s4.
      c.s3 = cc * xnoi;
      c.s2 = -0.5 * c.s3 / c.rtemsq;
      c.s4 = c.s3 * c.rtemsq;
      c.s1 = -15.0 * c.em * c.s4;
      c.s5 = x1 * x3 + x2 * x4;
      c.s6 = x2 * x3 + x1 * x4;
      c.s7 = x2 * x4 - x1 * x3;

      if (lsflg == 1)
      {
        // Saved before the second pass overwrites the same fields; the lines after the copies then
        // load the lunar geometry.
        c.ss1 = c.s1;
        c.ss2 = c.s2;
        c.ss3 = c.s3;
        c.ss4 = c.s4;
        c.ss5 = c.s5;
        c.ss6 = c.s6;
        c.ss7 = c.s7;
        c.sz1 = c.z1;
        c.sz2 = c.z2;
        c.sz3 = c.z3;
        c.sz11 = c.z11;
        c.sz12 = c.z12;
        c.sz13 = c.z13;
        c.sz21 = c.z21;
        c.sz22 = c.z22;
        c.sz23 = c.z23;
        c.sz31 = c.z31;
        c.sz32 = c.z32;
        c.sz33 = c.z33;
        zcosg = zcosgl;
        zsing = zsingl;
        zcosi = zcosil;
        zsini = zsinil;
        // Sine and cosine of the satellite's node minus the lunar node angle, by the subtraction
        // formulas, so pass 2 measures the node from the lunar one.
        zcosh = zcoshl * c.cnodm + zsinhl * c.snodm;
        zsinh = c.snodm * zcoshl - c.cnodm * zsinhl;
        cc = c1l;
      }
    }

    // Angles at the epoch that dpper advances by znl and zns per minute. The daily rates agree
    // with those constants: (0.22997150 - 0.0019443680) / 1440 is 1.58352e-4, and 0.017201977 /
    // 1440 is about 1.19458e-5.
    s.zmol = std::fmod(4.7199672 + 0.22997150 * c.day - c.gam, twopi);
    s.zmos = std::fmod(6.2565837 + 0.017201977 * c.day, twopi);

    // Solar terms
    s.se2 = 2.0 * c.ss1 * c.ss6;
    s.se3 = 2.0 * c.ss1 * c.ss7;
    s.si2 = 2.0 * c.ss2 * c.sz12;
    s.si3 = 2.0 * c.ss2 * (c.sz13 - c.sz11);
    s.sl2 = -2.0 * c.ss3 * c.sz2;
    s.sl3 = -2.0 * c.ss3 * (c.sz3 - c.sz1);
    s.sl4 = -2.0 * c.ss3 * (-21.0 - 9.0 * c.emsq) * zes;
    s.sgh2 = 2.0 * c.ss4 * c.sz32;
    s.sgh3 = 2.0 * c.ss4 * (c.sz33 - c.sz31);
    s.sgh4 = -18.0 * c.ss4 * zes;
    s.sh2 = -2.0 * c.ss2 * c.sz22;
    s.sh3 = -2.0 * c.ss2 * (c.sz23 - c.sz21);

    // Lunar terms
    s.ee2 = 2.0 * c.s1 * c.s6;
    s.e3 = 2.0 * c.s1 * c.s7;
    s.xi2 = 2.0 * c.s2 * c.z12;
    s.xi3 = 2.0 * c.s2 * (c.z13 - c.z11);
    s.xl2 = -2.0 * c.s3 * c.z2;
    s.xl3 = -2.0 * c.s3 * (c.z3 - c.z1);
    s.xl4 = -2.0 * c.s3 * (-21.0 - 9.0 * c.emsq) * zel;
    s.xgh2 = 2.0 * c.s4 * c.z32;
    s.xgh3 = 2.0 * c.s4 * (c.z33 - c.z31);
    s.xgh4 = -18.0 * c.s4 * zel;
    s.xh2 = -2.0 * c.s2 * c.z22;
    s.xh3 = -2.0 * c.s2 * (c.z23 - c.z21);
  }

  /// Lunar-solar periodics (dpper). At initialisation (init 'y') nothing is applied.
  void dpper(const elsetrec& s, double t, char init, double& ep, double& inclp, double& nodep, double& argpp,
    double& mp, char opsmode)
  {
    constexpr double zns = 1.19459e-5;
    constexpr double zes = 0.01675;
    constexpr double znl = 1.5835218e-4;
    constexpr double zel = 0.05490;

    // Solar
    double zm = (init == 'y') ? s.zmos : s.zmos + zns * t;
    // First-order step from the mean to the true anomaly of the disturbing body: the correction is
    // twice the eccentricity times the sine of the mean anomaly.
    double zf = zm + 2.0 * zes * std::sin(zm);
    double sinzf = std::sin(zf);
    // f2 equals -cos(2 zf) / 4 and f3 equals -sin(2 zf) / 4. In the sums below, coefficients
    // ending in 2 scale f2, those ending in 3 scale f3 and those ending in 4 scale sinzf.
    double f2 = 0.5 * sinzf * sinzf - 0.25;
    double f3 = -0.5 * sinzf * std::cos(zf);
    const double ses = s.se2 * f2 + s.se3 * f3;
    const double sis = s.si2 * f2 + s.si3 * f3;
    const double sls = s.sl2 * f2 + s.sl3 * f3 + s.sl4 * sinzf;
    const double sghs = s.sgh2 * f2 + s.sgh3 * f3 + s.sgh4 * sinzf;
    const double shs = s.sh2 * f2 + s.sh3 * f3;

    // Lunar
    zm = (init == 'y') ? s.zmol : s.zmol + znl * t;
    zf = zm + 2.0 * zel * std::sin(zm);
    sinzf = std::sin(zf);
    f2 = 0.5 * sinzf * sinzf - 0.25;
    f3 = -0.5 * sinzf * std::cos(zf);
    const double sel = s.ee2 * f2 + s.e3 * f3;
    const double sil = s.xi2 * f2 + s.xi3 * f3;
    const double sll = s.xl2 * f2 + s.xl3 * f3 + s.xl4 * sinzf;
    const double sghl = s.xgh2 * f2 + s.xgh3 * f3 + s.xgh4 * sinzf;
    const double shll = s.xh2 * f2 + s.xh3 * f3;

    double pe = ses + sel;
    double pinc = sis + sil;
    double pl = sls + sll;
    double pgh = sghs + sghl;
    double ph = shs + shll;

    // sgp4init passes the record's own elements by reference, so leaving here keeps them as they
    // were read. Only 'n', which sgp4 passes, goes on to change the arguments.
    if (init != 'n')
      return;

    pe -= s.peo;
    pinc -= s.pinco;
    pl -= s.plo;
    pgh -= s.pgho;
    ph -= s.pho;
    // The inclination is updated before its sine and cosine are taken, because both branches below
    // work with the perturbed value.
    inclp += pinc;
    ep += pe;
    const double sinip = std::sin(inclp);
    const double cosip = std::cos(inclp);

    // 0.2 rad is about 11.5 degrees. Below it, the division by sinip would blow up as the orbit
    // nears the equator, so the other branch avoids it.
    if (inclp >= 0.2)
    {
      // Direct application
      ph /= sinip;
      // Uses ph after its division by sinip; swapping the two lines would change the perigee
      // correction.
      pgh -= cosip * ph;
      argpp += pgh;
      nodep += ph;
      mp += pl;
    }
    else
    {
      // Lyddane's modification for small inclinations
      const double sinop = std::sin(nodep);
      const double cosop = std::cos(nodep);
      // The node is carried as the pair sin(i) sin(node) and sin(i) cos(node). The corrections are
      // added to the pair and atan2 recovers the node, so nothing is divided by a small sine.
      double alfdp = sinip * sinop;
      double betdp = sinip * cosop;
      const double dalf = ph * cosop + pinc * cosip * sinop;
      const double dbet = -ph * sinop + pinc * cosip * cosop;
      alfdp += dalf;
      betdp += dbet;
      nodep = std::fmod(nodep, twopi);
      if (nodep < 0.0 && opsmode == 'a')
        nodep += twopi;
      // xls collects mean anomaly, perigee and cosip times node, plus their corrections. The last
      // line of this branch takes the perigee argument as what remains of it.
      double xls = mp + argpp + cosip * nodep;
      const double dls = pl + pgh - pinc * nodep * sinip;
      xls += dls;
      const double xnoh = nodep;
      nodep = std::atan2(alfdp, betdp);
      if (nodep < 0.0 && opsmode == 'a')
        nodep += twopi;
      // atan2 can answer a full turn away from the old node. With an old node of 3.2 and a result
      // of -3.083, the gap exceeds pi and adding 2 pi restores 3.2. Without this, cosip times the
      // extra turn would end up in the perigee argument.
      if (std::fabs(xnoh - nodep) > pi)
      {
        if (nodep < xnoh)
          nodep += twopi;
        else
          nodep -= twopi;
      }
      // The mean anomaly takes its own correction first, because the perigee line subtracts the
      // corrected value from xls.
      mp += pl;
      argpp = xls - mp - cosip * nodep;
    }
  }

  /// Deep-space secular rates and resonance set-up (dsinit)
  void dsinit(gravconsttype whichconst, const DsCommon& c, double t, double tc, double gsto, double mdot,
    double xpidot, double eccsq, double& em, double& argpm, double& inclm, double& mm, double& nm, double& nodem,
    double& dndt, elsetrec& s)
  {
    constexpr double q22 = 1.7891679e-6;
    constexpr double q31 = 2.1460748e-6;
    constexpr double q33 = 2.2123015e-7;
    constexpr double root22 = 1.7891679e-6;
    constexpr double root44 = 7.3636953e-9;
    constexpr double root54 = 2.1765803e-9;
    // dspace holds its own copy of this rate; both must stay equal, since the resonance angle set
    // up here is turned back there with the same sidereal angle.
    constexpr double rptim = 4.37526908801129966e-3; // earth rotation, rad/min
    constexpr double root32 = 3.7393792e-7;
    constexpr double root52 = 1.1428639e-7;
    constexpr double znl = 1.5835218e-4;
    constexpr double zns = 1.19459e-5;

    const GravConst& grav = gravity(whichconst);
    [[maybe_unused]] const double tumin = grav.tumin, mu = grav.mu, radiusearthkm = grav.radiusearthkm,
      xke = grav.xke, j2 = grav.j2, j3 = grav.j3, j4 = grav.j4, j3oj2 = grav.j3oj2;

    const double cosim = c.cosim;
    const double sinim = c.sinim;
    double emsq = c.emsq;

    // Resonance: 1 synchronous (about one revolution per day), 2 half-day with high eccentricity
    s.irez = 0;
    // In radians per minute these limits mean 0.8 to 1.2 revolutions per day, or periods of 1800
    // down to 1200 minutes.
    if (nm < 0.0052359877 && nm > 0.0034906585)
      s.irez = 1;
    // The limits correspond to periods of about 761 down to 680 minutes. A half-day orbit with an
    // eccentricity under 0.5 keeps irez 0 and is treated without resonance.
    if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5)
      s.irez = 2;

    // Solar terms
    const double ses = c.ss1 * zns * c.ss5;
    const double sis = c.ss2 * zns * (c.sz11 + c.sz13);
    const double sls = -zns * c.ss3 * (c.sz1 + c.sz3 - 14.0 - 6.0 * emsq);
    const double sghs = c.ss4 * zns * (c.sz31 + c.sz33 - 6.0);
    double shs = -zns * c.ss2 * (c.sz21 + c.sz23);
    // 5.2359877e-2 rad is 3 degrees. This close to an inclination of 0 or 180 degrees the term is
    // dropped, because dividing it by the tiny sine would give a huge node rate.
    if (inclm < 5.2359877e-2 || inclm > pi - 5.2359877e-2)
      shs = 0.0;
    if (sinim != 0.0)
      shs = shs / sinim;
    // shs is already divided by sinim here, so multiplying by cosim is enough; the lunar
    // counterpart below still has to divide.
    const double sgs = sghs - cosim * shs;

    // Lunar terms
    s.dedt = ses + c.s1 * znl * c.s5;
    s.didt = sis + c.s2 * znl * (c.z11 + c.z13);
    s.dmdt = sls - znl * c.s3 * (c.z1 + c.z3 - 14.0 - 6.0 * emsq);
    const double sghl = c.s4 * znl * (c.z31 + c.z33 - 6.0);
    double shll = -znl * c.s2 * (c.z21 + c.z23);
    if (inclm < 5.2359877e-2 || inclm > pi - 5.2359877e-2)
      shll = 0.0;
    s.domdt = sgs + sghl;
    s.dnodt = shs;
    // An inclination of exactly zero keeps only the solar rates set just above.
    if (sinim != 0.0)
    {
      s.domdt = s.domdt - cosim / sinim * shll;
      s.dnodt = s.dnodt + shll / sinim;
    }

    // Deep-space resonance
    dndt = 0.0;
    const double theta = std::fmod(gsto + tc * rptim, twopi);
    // sgp4init passes t = 0, so these five lines leave the mean values unchanged during set-up;
    // what lasts is the rates stored in the record.
    em = em + s.dedt * t;
    inclm = inclm + s.didt * t;
    argpm = argpm + s.domdt * t;
    nodem = nodem + s.dnodt * t;
    mm = mm + s.dmdt * t;

    if (s.irez == 0)
      return;

    // The inverse semi-major axis in Earth radii: a half-day orbit with nm = 0.00875 gives about
    // 0.24, an axis near 4.16 radii.
    const double aonv = std::pow(nm / xke, x2o3);

    if (s.irez == 2)
    {
      // Geopotential resonance of 12-hour orbits
      const double cosisq = cosim * cosim;
      // The resonance coefficients are fitted to the epoch eccentricity, so em and emsq are
      // swapped for it here and restored at the end of this block.
      const double emo = em;
      em = s.ecco;
      const double emsqo = emsq;
      emsq = eccsq;
      const double eoc = em * emsq;
      const double g201 = -0.306 - (em - 0.64) * 0.440;
      double g211, g310, g322, g410, g422, g520, g521, g532, g533;
      // The polynomials change at different eccentricities: 0.65 for most, 0.7 for g521, g532 and
      // g533, and 0.715 within g520. At exactly 0.7, g211 takes the upper set, g520 takes its
      // quadratic and g533 takes the upper set.
      if (em <= 0.65)
      {
        g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
        g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
        g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
        g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
        g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
        g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
      }
      else
      {
        g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
        g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
        g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
        g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
        g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
        if (em > 0.715)
          g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
        else
          g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
      }
      if (em < 0.7)
      {
        g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
        g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
        g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
      }
      else
      {
        g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
        g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
        g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
      }

      const double sini2 = sinim * sinim;
      const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
      const double f221 = 1.5 * sini2;
      const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
      const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
      const double f441 = 35.0 * sini2 * f220;
      const double f442 = 39.3750 * sini2 * sini2;
      const double f522 = 9.84375 * sinim * (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
        0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
      const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
        6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
      const double f542 = 29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
      const double f543 = 29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
      const double xno2 = nm * nm;
      const double ainv2 = aonv * aonv;
      // temp1 starts with the square of aonv and gains one more factor before each of the d32, d44
      // and d52 groups; the d54 group shares the power of d52. Moving a line across one of those
      // multiplications changes its coefficient.
      double temp1 = 3.0 * xno2 * ainv2;
      double temp = temp1 * root22;
      s.d2201 = temp * f220 * g201;
      s.d2211 = temp * f221 * g211;
      temp1 = temp1 * aonv;
      temp = temp1 * root32;
      s.d3210 = temp * f321 * g310;
      s.d3222 = temp * f322 * g322;
      temp1 = temp1 * aonv;
      temp = 2.0 * temp1 * root44;
      s.d4410 = temp * f441 * g410;
      s.d4422 = temp * f442 * g422;
      temp1 = temp1 * aonv;
      temp = temp1 * root52;
      s.d5220 = temp * f522 * g520;
      s.d5232 = temp * f523 * g532;
      temp = 2.0 * temp1 * root54;
      s.d5421 = temp * f542 * g521;
      s.d5433 = temp * f543 * g533;
      // The resonance angle is the mean anomaly plus twice the node minus twice the sidereal
      // angle. dspace undoes exactly this combination to get the mean anomaly back, so the two
      // must change together.
      s.xlamo = std::fmod(s.mo + s.nodeo + s.nodeo - theta - theta, twopi);
      // Leaves out the mean motion itself: dspace adds the integrated value xni to this constant
      // to get the rate of the angle.
      s.xfact = mdot + s.dmdt + 2.0 * (s.nodedot + s.dnodt - rptim) - s.no;
      em = emo;
      emsq = emsqo;
    }

    if (s.irez == 1)
    {
      // Synchronous resonance
      const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
      const double g310 = 1.0 + 2.0 * emsq;
      const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
      const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
      const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
      double f330 = 1.0 + cosim;
      f330 = 1.875 * f330 * f330 * f330;
      // del1 first holds the factor common to all three terms. del2 and del3 must be computed from
      // it before the last of these lines turns it into the final del1.
      s.del1 = 3.0 * nm * nm * aonv * aonv;
      s.del2 = 2.0 * s.del1 * f220 * g200 * q22;
      s.del3 = 3.0 * s.del1 * f330 * g300 * q33 * aonv;
      s.del1 = s.del1 * f311 * g310 * q31 * aonv;
      // For a one-day orbit the angle uses node and perigee once each; dspace subtracts the same
      // terms again.
      s.xlamo = std::fmod(s.mo + s.nodeo + s.argpo - theta, twopi);
      s.xfact = mdot + xpidot - rptim + s.dmdt + s.domdt + s.dnodt - s.no;
    }

    // Start of the resonance integrator
    s.xli = s.xlamo;
    // The integrator state is an angle, a mean motion and the time in minutes they belong to;
    // atime 0 means the epoch.
    s.xni = s.no;
    s.atime = 0.0;
    nm = s.no + dndt;
  }

  /// Deep-space secular effects and the resonance integration (dspace)
  void dspace(elsetrec& s, double t, double tc, double& em, double& argpm, double& inclm, double& mm,
    double& nodem, double& dndt, double& nm)
  {
    constexpr double fasx2 = 0.13130908;
    constexpr double fasx4 = 2.8843198;
    constexpr double fasx6 = 0.37448087;
    constexpr double g22 = 5.7686396;
    constexpr double g32 = 0.95240898;
    constexpr double g44 = 1.8014998;
    constexpr double g52 = 1.0508330;
    constexpr double g54 = 4.4108898;
    constexpr double rptim = 4.37526908801129966e-3;
    // Integration steps of half a day in minutes. step2 is 720 squared over 2, the factor of the
    // second-order term, so a new step length needs a new step2.
    constexpr double stepp = 720.0;
    constexpr double stepn = -720.0;
    constexpr double step2 = 259200.0;

    dndt = 0.0;
    // tc equals the requested time in the call from sgp4, so theta is the sidereal angle at that
    // time, not at the epoch.
    const double theta = std::fmod(s.gsto + tc * rptim, twopi);
    em = em + s.dedt * t;
    inclm = inclm + s.didt * t;
    argpm = argpm + s.domdt * t;
    nodem = nodem + s.dnodt * t;
    mm = mm + s.dmdt * t;

    if (s.irez == 0)
      return;

    // Restart the integration from the epoch when the request lies on the other side of it or
    // nearer to it than the last state
    if (s.atime == 0.0 || t * s.atime <= 0.0 || std::fabs(t) < std::fabs(s.atime))
    {
      // The state lives in the record, so a rising series of times goes on from the last step.
      // After 1500 minutes the state stands at 1440: a request for 1450 uses it, one for 1400
      // starts again from the epoch.
      s.atime = 0.0;
      s.xni = s.no;
      s.xli = s.xlamo;
    }
    // A time of 0 picks the negative step, but the loop then ends before taking one.
    const double delt = (t > 0.0) ? stepp : stepn;

    double ft = 0.0;
    double xndt = 0.0;
    double xldot = 0.0;
    double xnddt = 0.0;
    // Each round evaluates the derivatives at atime, then either takes a full step or stops with
    // the remainder in ft. For 1500 minutes the state moves to 720 and 1440, and ft becomes 60.
    for (;;)
    {
      if (s.irez != 2)
      {
        // xndt is the rate of the mean motion and xldot the rate of the angle. xnddt is the
        // derivative of xndt, so terms in 2 and 3 times the angle gain that factor, and the whole
        // is multiplied by xldot.
        xndt = s.del1 * std::sin(s.xli - fasx2) + s.del2 * std::sin(2.0 * (s.xli - fasx4)) +
          s.del3 * std::sin(3.0 * (s.xli - fasx6));
        xldot = s.xni + s.xfact;
        xnddt = s.del1 * std::cos(s.xli - fasx2) + 2.0 * s.del2 * std::cos(2.0 * (s.xli - fasx4)) +
          3.0 * s.del3 * std::cos(3.0 * (s.xli - fasx6));
        xnddt = xnddt * xldot;
      }
      else
      {
        // The perigee argument is taken at the integrator's own time, because the derivatives
        // belong to the state at atime and not to the requested time.
        const double xomi = s.argpo + s.argpdot * s.atime;
        const double x2omi = xomi + xomi;
        const double x2li = s.xli + s.xli;
        xndt = s.d2201 * std::sin(x2omi + s.xli - g22) + s.d2211 * std::sin(s.xli - g22) +
          s.d3210 * std::sin(xomi + s.xli - g32) + s.d3222 * std::sin(-xomi + s.xli - g32) +
          s.d4410 * std::sin(x2omi + x2li - g44) + s.d4422 * std::sin(x2li - g44) +
          s.d5220 * std::sin(xomi + s.xli - g52) + s.d5232 * std::sin(-xomi + s.xli - g52) +
          s.d5421 * std::sin(xomi + x2li - g54) + s.d5433 * std::sin(-xomi + x2li - g54);
        xldot = s.xni + s.xfact;
        xnddt = s.d2201 * std::cos(x2omi + s.xli - g22) + s.d2211 * std::cos(s.xli - g22) +
          s.d3210 * std::cos(xomi + s.xli - g32) + s.d3222 * std::cos(-xomi + s.xli - g32) +
          s.d5220 * std::cos(xomi + s.xli - g52) + s.d5232 * std::cos(-xomi + s.xli - g52) +
          2.0 * (s.d4410 * std::cos(x2omi + x2li - g44) + s.d4422 * std::cos(x2li - g44) +
                 s.d5421 * std::cos(xomi + x2li - g54) + s.d5433 * std::cos(-xomi + x2li - g54));
        xnddt = xnddt * xldot;
      }

      // Written so that a time that is not a number ends the integration
      if (!(std::fabs(t - s.atime) >= stepp))
      {
        ft = t - s.atime;
        break;
      }
      // Second-order Taylor step. The derivatives were fixed before either value changes, so the
      // angle and the mean motion move from the same instant.
      s.xli = s.xli + xldot * delt + xndt * step2;
      s.xni = s.xni + xndt * delt + xnddt * step2;
      s.atime = s.atime + delt;
    }

    // The remainder is expanded from the last full step without touching the stored state, which
    // therefore stays on multiples of 720 minutes.
    nm = s.xni + xndt * ft + xnddt * ft * ft * 0.5;
    const double xl = s.xli + xldot * ft + xndt * ft * ft * 0.5;
    // Inverts the angle defined in dsinit, using the node and perigee already advanced to this
    // time. The half-day case has no perigee term.
    if (s.irez != 1)
      mm = xl - 2.0 * nodem + 2.0 * theta;
    else
      mm = xl - nodem - argpm + theta;
    dndt = nm - s.no;
    nm = s.no + dndt;
  }

  /// Quantities of the initialisation that sgp4init uses beyond the record (initl)
  struct InitL
  {
    // Lengths here are in Earth radii: ao is the semi-major axis, ainv its inverse, rp the perigee
    // distance from the Earth's centre. The rest are functions of eccentricity and inclination.
    double ainv, ao, con42, cosio, cosio2, eccsq, omeosq, posq, rp, rteosq, sinio;
  };

  /// Recovers the Brouwer mean motion from the Kozai one and sets the sidereal angle at the epoch
  void initl(gravconsttype whichconst, double epoch, elsetrec& s, InitL& o, char opsmode)
  {
    const GravConst& grav = gravity(whichconst);
    [[maybe_unused]] const double tumin = grav.tumin, mu = grav.mu, radiusearthkm = grav.radiusearthkm,
      xke = grav.xke, j2 = grav.j2, j3 = grav.j3, j4 = grav.j4, j3oj2 = grav.j3oj2;

    o.eccsq = s.ecco * s.ecco;
    o.omeosq = 1.0 - o.eccsq;
    o.rteosq = std::sqrt(o.omeosq);
    o.cosio = std::cos(s.inclo);
    o.cosio2 = o.cosio * o.cosio;

    // Un-Kozai the mean motion
    const double ak = std::pow(xke / s.no, x2o3);
    const double d1 = 0.75 * j2 * (3.0 * o.cosio2 - 1.0) / (o.rteosq * o.omeosq);
    double del = d1 / (ak * ak);
    // A series solution: the axis from the Kozai motion gives a first correction, the corrected
    // axis gives a second one, and only the second is applied to the mean motion.
    const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
    del = d1 / (adel * adel);
    // From here on s.no is no longer the value in the element lines. Feeding this s.no back into
    // sgp4init would apply the correction twice.
    s.no = s.no / (1.0 + del);

    // The axis is computed again because the mean motion has just changed; perigee height and the
    // drag terms depend on it.
    o.ao = std::pow(xke / s.no, x2o3);
    o.sinio = std::sin(s.inclo);
    const double po = o.ao * o.omeosq;
    o.con42 = 1.0 - 5.0 * o.cosio2;
    // Works out as 3 cosio2 - 1, since con42 is 1 - 5 cosio2.
    s.con41 = -o.con42 - o.cosio2 - o.cosio2;
    o.ainv = 1.0 / o.ao;
    o.posq = po * po;
    o.rp = o.ao * (1.0 - s.ecco);
    s.method = 'n';

    if (opsmode == 'a')
    {
      // Sidereal angle of the original code, from days since 1970
      const double ts70 = epoch - 7305.0;
      // The small term counts an instant just before midnight as the new day: 99.999999995 becomes
      // day 100 with a fraction of about -5e-9, not day 99 with a fraction near 1.
      const double ds70 = std::floor(ts70 + 1.0e-8);
      const double tfrac = ts70 - ds70;
      constexpr double c1 = 1.72027916940703639e-2;
      constexpr double thgr70 = 1.7321343856509374;
      constexpr double fk5r = 5.07551419432269442e-15;
      const double c1p2p = c1 + twopi;
      s.gsto = std::fmod(thgr70 + c1 * ds70 + c1p2p * tfrac + ts70 * ts70 * fk5r, twopi);
      if (s.gsto < 0.0)
        s.gsto = s.gsto + twopi;
    }
    else
    {
      // Adding 2433281.5 turns the day count back into a full Julian date; sgp4init's callers
      // subtract the same number.
      s.gsto = gstime(epoch + 2433281.5);
    }
  }
}

void getgravconst(gravconsttype whichconst, double& tumin, double& mu, double& radiusearthkm, double& xke,
  double& j2, double& j3, double& j4, double& j3oj2)
{
  // An unknown model leaves the caller's variables as they were, while gravity answers NaN
  // constants for it.
  if (whichconst < wgs72old || whichconst > wgs84)
  {
    std::fprintf(stderr, "unknown gravity option (%d)\n", static_cast<int>(whichconst));
    return;
  }
  const GravConst& g = GRAVITY[whichconst];
  tumin = g.tumin;
  mu = g.mu;
  radiusearthkm = g.radiusearthkm;
  xke = g.xke;
  j2 = g.j2;
  j3 = g.j3;
  j4 = g.j4;
  j3oj2 = g.j3oj2;
}

// Expects angles in radians, mean motion in radians per minute and the epoch in days from Julian
// date 2433281.5. The elements come by value, so callers may pass fields of the same satrec that
// is reset below. The result is true in every case; satrec.error tells how the trial run at the
// epoch went.
bool sgp4init(gravconsttype whichconst, char opsmode, int satn, double epoch, double xbstar, double xecco,
  double xargpo, double xinclo, double xmo, double xno, double xnodeo, elsetrec& satrec)
{
  constexpr double temp4 = 1.5e-12;

  // Every derived quantity starts at zero; the elements and epoch fields are kept
  elsetrec& s = satrec;
  {
    // The record is cleared and only the listed fields are put back. A new field filled before
    // this call has to be added to the list or its value is lost.
    const elsetrec keep = s;
    s = elsetrec{};
    s.epochyr = keep.epochyr;
    s.epochtle = keep.epochtle;
    s.epochdays = keep.epochdays;
    s.jdsatepoch = keep.jdsatepoch;
    s.a = keep.a;
    s.altp = keep.altp;
    s.alta = keep.alta;
    s.nddot = keep.nddot;
    s.ndot = keep.ndot;
    s.rcse = keep.rcse;
  }
  s.satnum = satn;
  s.bstar = xbstar;
  s.ecco = xecco;
  s.argpo = xargpo;
  s.inclo = xinclo;
  s.mo = xmo;
  s.no = xno;
  s.nodeo = xnodeo;
  s.operationmode = opsmode;

  const GravConst& grav = gravity(whichconst);
  [[maybe_unused]] const double tumin = grav.tumin, mu = grav.mu, radiusearthkm = grav.radiusearthkm,
    xke = grav.xke, j2 = grav.j2, j3 = grav.j3, j4 = grav.j4, j3oj2 = grav.j3oj2;
  // Standard atmosphere limits of 78 km and 120 km: ss is a distance from the Earth's centre in
  // Earth radii, qzms2t the fourth power of the gap between them.
  const double ss = 78.0 / radiusearthkm + 1.0;
  const double qzms2t = std::pow((120.0 - 78.0) / radiusearthkm, 4);

  s.init = 'y';
  // Must be 0 before the deep-space set-up, which takes its time from this field.
  s.t = 0.0;

  InitL il{};
  // Replaces the mean motion and sets con41, method and gsto, so everything below works with the
  // corrected values.
  initl(whichconst, epoch, s, il, opsmode);
  s.error = 0;

  if (il.omeosq >= 0.0 || s.no >= 0.0)
  {
    s.isimp = 0;
    // Perigee under 220 km switches to the shorter drag equations: sgp4 then skips its cubic and
    // higher terms in time.
    if (il.rp < 220.0 / radiusearthkm + 1.0)
      s.isimp = 1;
    double sfour = ss;
    double qzms24 = qzms2t;
    const double perige = (il.rp - 1.0) * radiusearthkm;

    // Perigee below 156 km: the atmosphere's s and q0 parameters change
    if (perige < 156.0)
    {
      // A perigee of 130 km gives 52 km. Both joins are continuous: 156 km gives the usual 78, and
      // 98 km gives 20, which is then held for lower perigees.
      sfour = perige - 78.0;
      if (perige < 98.0)
        sfour = 20.0;
      // Needs sfour in km, so it stands before the next line turns sfour into a distance in Earth
      // radii; 52 km becomes about 1.00815.
      qzms24 = std::pow((120.0 - sfour) / radiusearthkm, 4);
      sfour = sfour / radiusearthkm + 1.0;
    }
    const double pinvsq = 1.0 / il.posq;

    const double tsi = 1.0 / (il.ao - sfour);
    s.eta = il.ao * s.ecco * tsi;
    const double etasq = s.eta * s.eta;
    const double eeta = s.ecco * s.eta;
    // The absolute value keeps the power 3.5 below real when eta exceeds 1.
    const double psisq = std::fabs(1.0 - etasq);
    const double coef = qzms24 * std::pow(tsi, 4);
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double cc2 = coef1 * s.no *
      (il.ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
       0.375 * j2 * tsi / psisq * s.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    s.cc1 = s.bstar * cc2;
    double cc3 = 0.0;
    // Division by the eccentricity: for nearly circular orbits the term stays 0. xmcof below has
    // the same threshold, because eeta contains the eccentricity too.
    if (s.ecco > 1.0e-4)
      cc3 = -2.0 * coef * tsi * j3oj2 * s.no * il.sinio / s.ecco;
    s.x1mth2 = 1.0 - il.cosio2;
    s.cc4 = 2.0 * s.no * coef1 * il.ao * il.omeosq *
      (s.eta * (2.0 + 0.5 * etasq) + s.ecco * (0.5 + 2.0 * etasq) -
       j2 * tsi / (il.ao * psisq) *
         (-3.0 * s.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
          0.75 * s.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * s.argpo)));
    s.cc5 = 2.0 * coef1 * il.ao * il.omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    const double cosio4 = il.cosio2 * il.cosio2;
    const double temp1 = 1.5 * j2 * pinvsq * s.no;
    const double temp2 = 0.5 * temp1 * j2 * pinvsq;
    const double temp3 = -0.46875 * j4 * pinvsq * pinvsq * s.no;
    // mdot, argpdot and nodedot are the steady rates in radians per minute caused by the Earth's
    // flattening; sgp4 multiplies them by the time since the epoch.
    s.mdot = s.no + 0.5 * temp1 * il.rteosq * s.con41 +
      0.0625 * temp2 * il.rteosq * (13.0 - 78.0 * il.cosio2 + 137.0 * cosio4);
    s.argpdot = -0.5 * temp1 * il.con42 + 0.0625 * temp2 * (7.0 - 114.0 * il.cosio2 + 395.0 * cosio4) +
      temp3 * (3.0 - 36.0 * il.cosio2 + 49.0 * cosio4);
    const double xhdot1 = -temp1 * il.cosio;
    s.nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * il.cosio2) + 2.0 * temp3 * (3.0 - 7.0 * il.cosio2)) * il.cosio;
    const double xpidot = s.argpdot + s.nodedot;
    s.omgcof = s.bstar * cc3 * std::cos(s.argpo);
    s.xmcof = 0.0;
    if (s.ecco > 1.0e-4)
      s.xmcof = -x2o3 * coef * s.bstar / eeta;
    s.nodecf = 3.5 * il.omeosq * xhdot1 * s.cc1;
    s.t2cof = 1.5 * s.cc1;
    // Avoid a division by zero at an inclination of 180 degrees
    if (std::fabs(il.cosio + 1.0) > 1.5e-12)
      s.xlcof = -0.25 * j3oj2 * il.sinio * (3.0 + 5.0 * il.cosio) / (1.0 + il.cosio);
    else
      s.xlcof = -0.25 * j3oj2 * il.sinio * (3.0 + 5.0 * il.cosio) / temp4;
    // For deep-space orbits aycof and xlcof are computed again on each sgp4 call that reaches
    // them, from the perturbed inclination.
    s.aycof = -0.5 * j3oj2 * il.sinio;
    const double delmotemp = 1.0 + s.eta * std::cos(s.mo);
    // delmo and sinmao are the epoch values that sgp4 subtracts, so that its periodic drag
    // corrections start from exactly zero.
    s.delmo = delmotemp * delmotemp * delmotemp;
    s.sinmao = std::sin(s.mo);
    s.x7thm1 = 7.0 * il.cosio2 - 1.0;

    // Deep space: periods of 225 minutes or more
    if (2.0 * pi / s.no >= 225.0)
    {
      s.method = 'd';
      // Deep-space orbits also use the short drag equations, whatever their perigee, so the block
      // of higher-order terms below is skipped.
      s.isimp = 1;
      const double tc = 0.0;
      double inclm = s.inclo;

      DsCommon c{};
      // dscom comes first: it writes the coefficients that dpper reads and fills c, on which
      // dsinit depends.
      dscom(epoch, s.ecco, s.argpo, tc, s.inclo, s.nodeo, s.no, s, c);
      dpper(s, s.t, s.init, s.ecco, s.inclo, s.nodeo, s.argpo, s.mo, s.operationmode);

      // These mean values are scratch for dsinit's reference parameters and are dropped
      // afterwards; the rates, resonance coefficients and integrator start stay in the record.
      double em = c.em;
      double argpm = 0.0;
      double nodem = 0.0;
      double mm = 0.0;
      double nm = c.nm;
      double dndt = 0.0;
      dsinit(whichconst, c, s.t, tc, s.gsto, s.mdot, xpidot, il.eccsq, em, argpm, inclm, mm, nm, nodem, dndt, s);
    }

    // Higher-order drag terms, near-earth orbits with perigee above 220 km only
    if (s.isimp != 1)
    {
      const double cc1sq = s.cc1 * s.cc1;
      // d2, d3 and d4 carry the second, third and fourth power of cc1 and scale the matching
      // powers of time in sgp4. Each is built from the one before, so the order is fixed.
      s.d2 = 4.0 * il.ao * tsi * cc1sq;
      const double temp = s.d2 * tsi * s.cc1 / 3.0;
      s.d3 = (17.0 * il.ao + sfour) * temp;
      s.d4 = 0.5 * temp * il.ao * tsi * (221.0 * il.ao + 31.0 * sfour) * s.cc1;
      s.t3cof = s.d2 + 2.0 * cc1sq;
      s.t4cof = 0.25 * (3.0 * s.d3 + s.cc1 * (12.0 * s.d2 + 10.0 * cc1sq));
      s.t5cof = 0.2 * (3.0 * s.d4 + 12.0 * s.cc1 * s.d3 + 6.0 * s.d2 * s.d2 + 15.0 * cc1sq * (2.0 * s.d2 + cc1sq));
    }
  }

  double r[3];
  double v[3];
  // A trial run at the epoch: its position is dropped, but an unusable set of elements leaves its
  // code in s.error.
  sgp4(whichconst, s, 0.0, r, v);
  s.init = 'n';
  return true;
}

// Time is in minutes from the epoch and may be negative. The call writes to the record (time,
// error, and for deep space the integrator and inclination terms), so one record must not be
// propagated by two threads at once. On codes 1 to 4, r and v are left unwritten; on code 6 they
// are filled.
bool sgp4(gravconsttype whichconst, elsetrec& satrec, double tsince, double r[3], double v[3])
{
  constexpr double temp4 = 1.5e-12;
  elsetrec& s = satrec;

  const GravConst& grav = gravity(whichconst);
  [[maybe_unused]] const double tumin = grav.tumin, mu = grav.mu, radiusearthkm = grav.radiusearthkm,
    xke = grav.xke, j2 = grav.j2, j3 = grav.j3, j4 = grav.j4, j3oj2 = grav.j3oj2;
  // Turns a speed in the model's units into km/s; with wgs84 it is about 7.905.
  const double vkmpersec = radiusearthkm * xke / 60.0;

  s.t = tsince;
  s.error = 0;

  // Secular gravity and atmospheric drag
  const double xmdf = s.mo + s.mdot * s.t;
  const double argpdf = s.argpo + s.argpdot * s.t;
  const double nodedf = s.nodeo + s.nodedot * s.t;
  double argpm = argpdf;
  double mm = xmdf;
  const double t2 = s.t * s.t;
  double nodem = nodedf + s.nodecf * t2;
  // tempa scales the semi-major axis, tempe lowers the eccentricity and templ advances the mean
  // longitude. At time 0 they are 1, 0 and 0, so drag has no effect at the epoch.
  double tempa = 1.0 - s.cc1 * s.t;
  double tempe = s.bstar * s.cc4 * s.t;
  double templ = s.t2cof * t2;

  if (s.isimp != 1)
  {
    const double delomg = s.omgcof * s.t;
    const double delmtemp = 1.0 + s.eta * std::cos(xmdf);
    const double delm = s.xmcof * (delmtemp * delmtemp * delmtemp - s.delmo);
    const double temp = delomg + delm;
    // The same amount is added to the mean anomaly and taken from the perigee argument, so their
    // sum does not move.
    mm = xmdf + temp;
    argpm = argpdf - temp;
    const double t3 = t2 * s.t;
    const double t4 = t3 * s.t;
    tempa = tempa - s.d2 * t2 - s.d3 * t3 - s.d4 * t4;
    // Uses the corrected mean anomaly from above, so this line cannot move ahead of it.
    tempe = tempe + s.bstar * s.cc5 * (std::sin(mm) - s.sinmao);
    templ = templ + s.t3cof * t3 + t4 * (s.t4cof + s.t * s.t5cof);
  }

  double nm = s.no;
  double em = s.ecco;
  double inclm = s.inclo;
  if (s.method == 'd')
  {
    const double tc = s.t;
    double dndt = 0.0;
    // Deep-space orbits get new values of em, argpm, inclm, mm and nodem, and at resonance also
    // the integrated nm.
    dspace(s, s.t, tc, em, argpm, inclm, mm, nodem, dndt, nm);
  }

  // Tested before the division below, which needs a positive mean motion.
  if (nm <= 0.0)
  {
    s.error = 2;
    return false;
  }
  const double q = xke / nm;
  // Drag acts through the square of tempa, and the mean motion is then derived again from the new
  // axis. With tempa = 0.99 the axis shrinks to 0.9801 of its size and the motion grows by about
  // 3.1 percent.
  const double am = std::cbrt(q * q) * tempa * tempa;
  nm = xke / (am * std::sqrt(am));
  em = em - tempe;

  // Drag may push a nearly circular orbit slightly below zero; down to -0.001 this is tolerated
  // and raised to 1e-6 below, beyond it the elements have failed.
  if (em >= 1.0 || em < -0.001)
  {
    s.error = 1;
    return false;
  }
  // Avoid a division by zero for nearly circular orbits
  if (em < 1.0e-6)
    em = 1.0e-6;
  mm = mm + s.no * templ;
  // The sum is kept so that the mean anomaly can be rebuilt from it after the angles are reduced.
  // fmod keeps the sign, so the reduced angles may be negative.
  double xlm = mm + argpm + nodem;

  nodem = std::fmod(nodem, twopi);
  argpm = std::fmod(argpm, twopi);
  xlm = std::fmod(xlm, twopi);
  mm = std::fmod(xlm - argpm - nodem, twopi);

  const double sinim = std::sin(inclm);
  const double cosim = std::cos(inclm);

  // Lunar-solar periodics
  double ep = em;
  double xincp = inclm;
  double argpp = argpm;
  double nodep = nodem;
  double mp = mm;
  double sinip = sinim;
  double cosip = cosim;
  if (s.method == 'd')
  {
    dpper(s, s.t, 'n', ep, xincp, nodep, argpp, mp, s.operationmode);
    // A negative inclination describes the same orbit as its positive value with the node half a
    // turn on and the perigee half a turn back.
    if (xincp < 0.0)
    {
      xincp = -xincp;
      nodep = nodep + pi;
      argpp = argpp - pi;
    }
    if (ep < 0.0 || ep > 1.0)
    {
      s.error = 3;
      return false;
    }
  }

  // Long-period periodics
  if (s.method == 'd')
  {
    sinip = std::sin(xincp);
    cosip = std::cos(xincp);
    // The values from sgp4init belong to the epoch inclination; here they follow the perturbed one
    // and are written into the record.
    s.aycof = -0.5 * j3oj2 * sinip;
    if (std::fabs(cosip + 1.0) > 1.5e-12)
      s.xlcof = -0.25 * j3oj2 * sinip * (3.0 + 5.0 * cosip) / (1.0 + cosip);
    else
      s.xlcof = -0.25 * j3oj2 * sinip * (3.0 + 5.0 * cosip) / temp4;
  }
  const double axnl = ep * std::cos(argpp);
  double temp = 1.0 / (am * (1.0 - ep * ep));
  // axnl and aynl are the eccentricity split along and across the node direction, which stays well
  // defined when the perigee of a round orbit does not. The long-period term enters only the
  // second component.
  const double aynl = ep * std::sin(argpp) + temp * s.aycof;
  const double xl = mp + argpp + nodep + temp * s.xlcof * axnl;

  // Kepler's equation
  const double u = std::fmod(xl - nodep, twopi);
  double eo1 = u;
  // Any value above the tolerance would do: it only makes the loop run its first pass.
  double tem5 = 9999.9;
  int ktr = 1;
  double sineo1 = 0.0;
  double coseo1 = 0.0;
  while (std::fabs(tem5) >= 1.0e-12 && ktr <= 10)
  {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    // Newton's method: the remaining error of Kepler's equation divided by its derivative. A
    // circular orbit has both components at 0, gets a correction of 0 and ends after one pass.
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    // Limits one correction to 0.95 rad, so that a small derivative at high eccentricity cannot
    // throw the solution far away. The loop gives up after ten passes and goes on with the value
    // reached.
    if (std::fabs(tem5) >= 0.95)
      tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 = eo1 + tem5;
    ++ktr;
  }

  // Short-period preliminary quantities
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  // The semi-latus rectum goes negative when the combined eccentricity exceeds 1; leaving here
  // keeps the square roots of pl and 1 - el2 real.
  const double pl = am * (1.0 - el2);
  if (pl < 0.0)
  {
    s.error = 4;
    return false;
  }

  // rl is the distance in Earth radii, rdotl its rate and rvdotl the speed across it, all before
  // the short-period corrections.
  const double rl = am * (1.0 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  const double temp1 = 0.5 * j2 * temp;
  const double temp2 = temp1 * temp;

  // Short-period periodics
  if (s.method == 'd')
  {
    const double cosisq = cosip * cosip;
    // Same reason as for aycof: the near-earth values depend on a fixed inclination, while this
    // one changes with the lunar and solar terms.
    s.con41 = 3.0 * cosisq - 1.0;
    s.x1mth2 = 1.0 - cosisq;
    s.x7thm1 = 7.0 * cosisq - 1.0;
  }
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * s.con41) + 0.5 * temp1 * s.x1mth2 * cos2u;
  // sin2u and cos2u were taken from the uncorrected angle, and the corrections around this line
  // keep using them.
  su = su - 0.25 * temp2 * s.x7thm1 * sin2u;
  const double xnode = nodep + 1.5 * temp2 * cosip * sin2u;
  const double xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * s.x1mth2 * sin2u / xke;
  const double rvdot = rvdotl + nm * temp1 * (s.x1mth2 * cos2u + 1.5 * s.con41) / xke;

  // Orientation vectors
  const double sinsu = std::sin(su);
  const double cossu = std::cos(su);
  const double snod = std::sin(xnode);
  const double cnod = std::cos(xnode);
  const double sini = std::sin(xinc);
  const double cosi = std::cos(xinc);
  // u points from the Earth's centre to the satellite and v lies in the orbit plane a quarter turn
  // ahead. With node and su at 0, u is (1, 0, 0) and v is (0, cosi, sini).
  const double xmx = -snod * cosi;
  const double xmy = cnod * cosi;
  const double ux = xmx * sinsu + cnod * cossu;
  const double uy = xmy * sinsu + snod * cossu;
  const double uz = sini * sinsu;
  const double vx = xmx * cossu - cnod * sinsu;
  const double vy = xmy * cossu - snod * sinsu;
  const double vz = sini * cossu;

  // Position (km) and velocity (km/s)
  r[0] = mrt * ux * radiusearthkm;
  r[1] = mrt * uy * radiusearthkm;
  r[2] = mrt * uz * radiusearthkm;
  // The radial rate acts along u and the transverse rate along v.
  v[0] = (mvt * ux + rvdot * vx) * vkmpersec;
  v[1] = (mvt * uy + rvdot * vy) * vkmpersec;
  v[2] = (mvt * uz + rvdot * vz) * vkmpersec;

  // Decayed: below the earth's surface
  if (mrt < 1.0)
  {
    // mrt is measured in equatorial radii, so the limit of 1.0 is 6378.137 km from the centre with
    // wgs84. The state has already been stored at this point.
    s.error = 6;
    return false;
  }
  return true;
}

// Takes a UT1 Julian date and gives radians in [0, 2 pi). The polynomial counts seconds of time
// from noon of 1 January 2000. At 2451545.0 only 67310.54841 s remains, which over 240 s per
// degree is 280.4606 degrees, or 4.89496 rad.
double gstime(double jdut1)
{
  const double tut1 = (jdut1 - 2451545.0) / 36525.0;
  double temp = -6.2e-6 * tut1 * tut1 * tut1 + 0.093104 * tut1 * tut1 +
    (876600.0 * 3600.0 + 8640184.812866) * tut1 + 67310.54841; // seconds
  temp = std::fmod(temp * deg2rad / 240.0, twopi);              // 360 degrees / 86400 s
  // fmod keeps the sign, so dates before the reference noon can come out negative and need one
  // more turn.
  if (temp < 0.0)
    temp += twopi;
  return temp;
}

void jday(int year, int mon, int day, int hr, int minute, double sec, double& jd)
{
  jd = 367.0 * year - std::floor((7 * (year + std::floor((mon + 9) / 12.0))) * 0.25) +
    std::floor(275 * mon / 9.0) + day + 1721013.5 + ((sec / 60.0 + minute) / 60.0 + hr) / 24.0;
}

// Day 1.0 is 1 January 00:00. In 2000, day 179.78495062 passes 152 days of January to May and
// becomes 27 June, 18:50:19.73.
void days2mdhms(int year, double days, int& mon, int& day, int& hr, int& minute, double& sec)
{
  int lmonth[13] = { 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
  const int dayofyr = static_cast<int>(std::floor(days));
  // Every fourth year counts as leap, which matches the calendar from 1901 to 2099.
  if (year % 4 == 0)
    lmonth[2] = 29;

  int i = 1;
  int inttemp = 0;
  // Stops at December, so day 366 of a common year becomes 32 December; jday turns that into 1
  // January of the next year, because the day enters its sum linearly.
  while (dayofyr > inttemp + lmonth[i] && i < 12)
  {
    inttemp = inttemp + lmonth[i];
    ++i;
  }
  mon = i;
  day = dayofyr - inttemp;

  double temp = (days - dayofyr) * 24.0;
  hr = static_cast<int>(std::floor(temp));
  temp = (temp - hr) * 60.0;
  minute = static_cast<int>(std::floor(temp));
  sec = (temp - minute) * 60.0;
}

void invjday(double jd, int& year, int& mon, int& day, int& hr, int& minute, double& sec)
{
  // Days from 31 December 1899, 00:00, so 1.0 is the start of 1900. Date 2451544.5 gives 36525,
  // year 2000 with 24 leap days before it, and day 1.
  const double temp = jd - 2415019.5;
  const double tu = temp / 365.25;
  year = 1900 + static_cast<int>(std::floor(tu));
  int leapyrs = static_cast<int>(std::floor((year - 1901) * 0.25));

  // The small term keeps a date that rounds to 00:00 on its own day
  double days = temp - ((year - 1900) * 365.0 + leapyrs) + 0.00000000001;
  // Dividing by 365.25 can reach the next year a little early. Noon of 31 December 2020 gives year
  // 2021 and day 0.5; stepping back gives 2020 and day 366.5.
  if (days < 1.0)
  {
    year = year - 1;
    leapyrs = static_cast<int>(std::floor((year - 1901) * 0.25));
    days = temp - ((year - 1900) * 365.0 + leapyrs);
  }
  days2mdhms(year, days, mon, day, hr, minute, sec);
  // 8.64e-7 s is 1e-11 day, the size of the small term that keeps midnight on its own day.
  sec = sec - 0.00000086400;
}

double sgn(double x)
{
  // Zero counts as positive, so the result is never 0.
  return x < 0.0 ? -1.0 : 1.0;
}

double mag(double x[3])
{
  return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
}

void cross(double vec1[3], double vec2[3], double outvec[3])
{
  // outvec must not be one of the inputs: its first component is written while theirs are still
  // needed.
  outvec[0] = vec1[1] * vec2[2] - vec1[2] * vec2[1];
  outvec[1] = vec1[2] * vec2[0] - vec1[0] * vec2[2];
  outvec[2] = vec1[0] * vec2[1] - vec1[1] * vec2[0];
}

double dot(double x[3], double y[3])
{
  return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
}

// The angle lies in [0, pi], so callers settle the half-turn themselves. If the product of the
// lengths is at most 1e-16 there is no direction to compare, and the answer is the marker
// 999999.1.
double angle(double vec1[3], double vec2[3])
{
  constexpr double small = 0.00000001;
  constexpr double undefined = 999999.1;
  const double magv1 = mag(vec1);
  const double magv2 = mag(vec2);
  if (magv1 * magv2 > small * small)
  {
    double temp = dot(vec1, vec2) / (magv1 * magv2);
    // Rounding can lift the cosine of parallel vectors just above 1, where acos would give NaN.
    if (std::fabs(temp) > 1.0)
      temp = sgn(temp) * 1.0;
    return std::acos(temp);
  }
  return undefined;
}

double asinh(double xval)
{
  return std::log(xval + std::sqrt(xval * xval + 1.0));
}

void newtonnu(double ecc, double nu, double& e0, double& m)
{
  constexpr double small = 0.00000001;
  // Both results keep this marker when the anomaly lies outside what a hyperbolic or parabolic
  // orbit can reach.
  e0 = 999999.9;
  m = 999999.9;

  if (std::fabs(ecc) < small)
  {
    // Circular
    m = nu;
    e0 = nu;
  }
  else if (ecc < 1.0 - small)
  {
    // Elliptical
    const double sine = (std::sqrt(1.0 - ecc * ecc) * std::sin(nu)) / (1.0 + ecc * std::cos(nu));
    const double cose = (ecc + std::cos(nu)) / (1.0 + ecc * std::cos(nu));
    e0 = std::atan2(sine, cose);
    m = e0 - ecc * std::sin(e0);
  }
  else if (ecc > 1.0 + small)
  {
    // Hyperbolic
    if (ecc > 1.0 && std::fabs(nu) + 0.00001 < pi - std::acos(1.0 / ecc))
    {
      // Reached only inside the asymptotes, where the denominator stays positive.
      const double sine = (std::sqrt(ecc * ecc - 1.0) * std::sin(nu)) / (1.0 + ecc * std::cos(nu));
      e0 = asinh(sine);
      m = ecc * std::sinh(e0) - e0;
    }
  }
  else if (std::fabs(nu) < 168.0 * pi / 180.0)
  {
    // Parabolic
    e0 = std::tan(nu * 0.5);
    m = e0 + (e0 * e0 * e0) / 3.0;
  }

  if (ecc < 1.0)
  {
    // Only closed orbits repeat, so only they are reduced. m ends in [0, 2 pi), while e0 keeps its
    // sign.
    m = std::fmod(m, 2.0 * pi);
    if (m < 0.0)
      m = m + 2.0 * pi;
    e0 = std::fmod(e0, 2.0 * pi);
  }
}

void rv2coe(double r[3], double v[3], double mu, double& p, double& a, double& ecc, double& incl,
  double& omega, double& argp, double& nu, double& m, double& arglat, double& truelon, double& lonper)
{
  constexpr double small = 0.00000001;
  constexpr double undefined = 999999.1;
  constexpr double infinite = 999999.9;
  double hbar[3], nbar[3], ebar[3];

  const double magr = mag(r);
  const double magv = mag(v);

  // Angular momentum
  cross(r, v, hbar);
  const double magh = mag(hbar);
  // Motion straight towards or away from the centre has no orbit plane, so all eleven results get
  // the marker. The negated test also sends NaN this way.
  if (!(magh > small))
  {
    p = a = ecc = incl = omega = argp = nu = m = arglat = truelon = lonper = undefined;
    return;
  }

  // Node vector and eccentricity vector
  nbar[0] = -hbar[1];
  // The node vector is the z axis crossed with the angular momentum; it vanishes for an equatorial
  // orbit.
  nbar[1] = hbar[0];
  nbar[2] = 0.0;
  const double magn = mag(nbar);
  const double c1 = magv * magv - mu / magr;
  const double rdotv = dot(r, v);
  for (int i = 0; i < 3; ++i)
    ebar[i] = (c1 * r[i] - rdotv * v[i]) / mu;
  ecc = mag(ebar);

  // Semi-major axis
  const double sme = magv * magv * 0.5 - mu / magr;
  // Near zero energy the axis grows without bound, so a parabola gets 999999.9 in place of a
  // division by almost zero.
  if (std::fabs(sme) > small)
    a = -mu / (2.0 * sme);
  else
    a = infinite;
  p = magh * magh / mu;

  incl = std::acos(hbar[2] / magh);

  // Kind of orbit: elliptical or circular, equatorial or inclined
  enum { EI, CE, CI, EE } kind = EI;
  // Thresholds of 1e-8 decide which angles have a meaning: perigee angles need an eccentric orbit
  // and node angles an inclined one. An inclination near pi counts as equatorial too.
  if (ecc < small)
    kind = (incl < small || std::fabs(incl - pi) < small) ? CE : CI;
  else if (incl < small || std::fabs(incl - pi) < small)
    kind = EE;

  // Right ascension of the ascending node
  if (magn > small)
  {
    double temp = nbar[0] / magn;
    if (std::fabs(temp) > 1.0)
      temp = sgn(temp);
    omega = std::acos(temp);
    // acos covers only half a turn, so the sign of the y component picks the other half: a node
    // along -y gives pi/2 first and then 3 pi/2.
    if (nbar[1] < 0.0)
      omega = 2.0 * pi - omega;
  }
  else
  {
    omega = undefined;
  }

  // Argument of perigee
  if (kind == EI)
  {
    argp = angle(nbar, ebar);
    // A perigee south of the equator belongs to the second half of the turn.
    if (ebar[2] < 0.0)
      argp = 2.0 * pi - argp;
  }
  else
  {
    argp = undefined;
  }

  // True anomaly
  if (kind == EI || kind == EE)
  {
    nu = angle(ebar, r);
    // A negative product of position and velocity means the satellite is approaching, hence past
    // its farthest point and in the second half of the orbit.
    if (rdotv < 0.0)
      nu = 2.0 * pi - nu;
  }
  else
  {
    nu = undefined;
  }

  // Argument of latitude, circular inclined
  if (kind == CI)
  {
    arglat = angle(nbar, r);
    if (r[2] < 0.0)
      arglat = 2.0 * pi - arglat;
    // A circular orbit has no perigee to count from, so the mean anomaly is measured from the node
    // instead.
    m = arglat;
  }
  else
  {
    arglat = undefined;
  }

  // Longitude of perigee, elliptical equatorial
  if (ecc > small && kind == EE)
  {
    double temp = ebar[0] / ecc;
    if (std::fabs(temp) > 1.0)
      temp = sgn(temp);
    lonper = std::acos(temp);
    if (ebar[1] < 0.0)
      lonper = 2.0 * pi - lonper;
    // On a retrograde equatorial orbit the angle runs the other way round, so it is mirrored.
    if (incl > pi / 2.0)
      lonper = 2.0 * pi - lonper;
  }
  else
  {
    lonper = undefined;
  }

  // True longitude, circular equatorial
  if (magr > small && kind == CE)
  {
    double temp = r[0] / magr;
    if (std::fabs(temp) > 1.0)
      temp = sgn(temp);
    truelon = std::acos(temp);
    if (r[1] < 0.0)
      truelon = 2.0 * pi - truelon;
    if (incl > pi / 2.0)
      truelon = 2.0 * pi - truelon;
    m = truelon;
  }
  else
  {
    truelon = undefined;
  }

  // Mean anomaly, elliptical orbits
  if (kind == EI || kind == EE)
  {
    double e = 0.0;
    // The eccentric anomaly in e is not handed out; only m leaves the function.
    newtonnu(ecc, nu, e, m);
  }
}

namespace
{
  /// Column repairs of both lines before the formatted reads (positions from 0)
  void repairColumns(char* longstr1, char* longstr2)
  {
    // The designator is read with %10s, which stops at a blank; underscores in positions 10 to 15
    // keep it in one piece.
    for (int j = 10; j <= 15; ++j)
      if (longstr1[j] == ' ')
        longstr1[j] = '_';
    // The field has an implied decimal point. A sign moves one place left to make room for the
    // point: "-12345-3" becomes "-.12345-3", which reads as a mantissa of -0.12345 and an exponent
    // of -3.
    if (longstr1[44] != ' ')
      longstr1[43] = longstr1[44];
    longstr1[44] = '.';
    // %1c is preceded by a skip over blanks, so an empty classification would take the first
    // character of the designator and shift every later field.
    if (longstr1[7] == ' ')
      longstr1[7] = 'U';
    if (longstr1[9] == ' ')
      longstr1[9] = '.';
    for (int j = 45; j <= 49; ++j)
      if (longstr1[j] == ' ')
        longstr1[j] = '0';
    if (longstr1[51] == ' ')
      longstr1[51] = '0';
    // Same treatment for the drag term: " 28098-4" becomes ".28098-4", which convertElements turns
    // into 0.28098 times 10^-4.
    if (longstr1[53] != ' ')
      longstr1[52] = longstr1[53];
    longstr1[53] = '.';
    // The eccentricity also has an implied point: "0006703" is read as .0006703, and its blanks
    // must be zeros to keep the number whole.
    longstr2[25] = '.';
    for (int j = 26; j <= 32; ++j)
      if (longstr2[j] == ' ')
        longstr2[j] = '0';
    // A blank here or in position 68 could leave a conversion without digits and lower the count
    // of fields read.
    if (longstr1[62] == ' ')
      longstr1[62] = '0';
    if (longstr1[68] == ' ')
      longstr1[68] = '0';
  }

  /// Fields of line 1 that the reads fill
  struct Line1Fields
  {
    int cardnumb = 0;
    char classification = 0;
    // Ten characters at most from %10s, plus the terminating zero.
    char intldesg[11] = { 0 };
    int nexp = 0;
    int ibexp = 0;
    int numb = 0;
    long elnum = 0;
  };

  // The widths separate fields that touch: in "00179.78495062" the first two digits are the year
  // and the next twelve characters the day.
  constexpr const char* LINE1_FORMAT = "%2d %5ld %1c %10s %2d %12lf %11lf %7lf %2d %7lf %2d %2d %6ld ";
  constexpr const char* LINE2_FORMAT_10 = "%2d %5ld %9lf %9lf %8lf %9lf %9lf %10lf %6ld %lf %lf %lf \n";
  constexpr const char* LINE2_FORMAT_11 = "%2d %5ld %9lf %9lf %8lf %9lf %9lf %11lf %6ld %lf %lf %lf \n";
  constexpr int LINE1_FIELDS = 13;
  constexpr int LINE2_FIELDS = 9; // the three times after column 69 are optional

  int scanLine1(const char* longstr1, elsetrec& s, Line1Fields& f)
  {
    return korvCore::cLocaleSscanf(longstr1, LINE1_FORMAT, &f.cardnumb, &s.satnum, &f.classification, f.intldesg,
      &s.epochyr, &s.epochdays, &s.ndot, &s.nddot, &f.nexp, &s.bstar, &f.ibexp, &f.numb, &f.elnum);
  }

  int scanLine2(const char* longstr2, elsetrec& s, double& startmfe, double& stopmfe, double& deltamin)
  {
    int cardnumb = 0;
    long revnum = 0;
    // The mean motion takes 11 columns. A leading blank is skipped without counting towards the
    // width, so 10 is right then; with 11 the read would swallow the first digit of the revolution
    // number.
    const char* format = (longstr2[52] == ' ') ? LINE2_FORMAT_10 : LINE2_FORMAT_11;
    return korvCore::cLocaleSscanf(longstr2, format, &cardnumb, &s.satnum, &s.inclo, &s.nodeo, &s.ecco, &s.argpo,
      &s.mo, &s.no, &revnum, &startmfe, &stopmfe, &deltamin);
  }

  /// Unit conversions and the epoch's Julian date, after both lines were read
  void convertElements(gravconsttype whichconst, const Line1Fields& f, elsetrec& s)
  {
    constexpr double xpdotp = 1440.0 / (2.0 * pi); // revolutions per day -> radians per minute
    const GravConst& grav = gravity(whichconst);
    [[maybe_unused]] const double tumin = grav.tumin, mu = grav.mu, radiusearthkm = grav.radiusearthkm,
      xke = grav.xke, j2 = grav.j2, j3 = grav.j3, j4 = grav.j4, j3oj2 = grav.j3oj2;

    // 15.5 revolutions per day over 229.183 gives about 0.06763 radians per minute. The axis below
    // is computed from this converted value.
    s.no = s.no / xpdotp;
    s.nddot = s.nddot * std::pow(10.0, f.nexp);
    s.bstar = s.bstar * std::pow(10.0, f.ibexp);
    // Semi-major axis in Earth radii; alta and altp below are heights above the surface in the
    // same unit, so 0.1 is about 638 km.
    s.a = std::pow(s.no * tumin, -2.0 / 3.0);
    s.ndot = s.ndot / (xpdotp * 1440.0);
    s.nddot = s.nddot / (xpdotp * 1440.0 * 1440.0);
    s.inclo = s.inclo * deg2rad;
    s.nodeo = s.nodeo * deg2rad;
    s.argpo = s.argpo * deg2rad;
    s.mo = s.mo * deg2rad;
    s.alta = s.a * (1.0 + s.ecco) - 1.0;
    s.altp = s.a * (1.0 - s.ecco) - 1.0;

    // Only the local year is expanded; s.epochyr keeps its two digits.
    const int year = (s.epochyr < 57) ? s.epochyr + 2000 : s.epochyr + 1900;
    int mon = 0, day = 0, hr = 0, minute = 0;
    double sec = 0.0;
    days2mdhms(year, s.epochdays, mon, day, hr, minute, sec);
    jday(year, mon, day, hr, minute, sec, s.jdsatepoch);
  }
}

void twoline2rv(char longstr1[130], char longstr2[130], char typerun, char typeinput, char opsmode,
  gravconsttype whichconst, double& startmfe, double& stopmfe, double& deltamin, elsetrec& satrec)
{
  satrec.error = 0;
  repairColumns(longstr1, longstr2);
  Line1Fields f;
  scanLine1(longstr1, satrec, f);
  if (typerun == 'v')
  {
    scanLine2(longstr2, satrec, startmfe, stopmfe, deltamin);
  }
  else
  {
    double unused[3];
    scanLine2(longstr2, satrec, unused[0], unused[1], unused[2]);
  }
  convertElements(whichconst, f, satrec);

  if (typerun == 'c')
  {
    // Minutes from the epoch, so the range covers 1440 before it to 1440 after it.
    startmfe = -1440.0;
    stopmfe = 1440.0;
    deltamin = 10.0;
  }
  else if (typerun != 'v')
  {
    if (typeinput == 'm')
    {
      std::printf("input start prop year mon day hr min sec \n");
      std::printf("input start and stop and step times (minutes from epoch) \n");
      if (std::scanf("%lf %lf %lf", &startmfe, &stopmfe, &deltamin) != 3)
        startmfe = stopmfe = deltamin = 0.0;
    }
    else
    {
      int year = 0, mon = 0, day = 0, hr = 0, minute = 0;
      double sec = 0.0, jdstart = 0.0, jdstop = 0.0;
      std::printf("input start y m d h m s \n");
      if (std::scanf("%i %i %i %i %i %lf", &year, &mon, &day, &hr, &minute, &sec) == 6)
        jday(year, mon, day, hr, minute, sec, jdstart);
      std::printf("input stop y m d h m s \n");
      if (std::scanf("%i %i %i %i %i %lf", &year, &mon, &day, &hr, &minute, &sec) == 6)
        jday(year, mon, day, hr, minute, sec, jdstop);
      // Calendar times become minutes from the epoch, which needs jdsatepoch from convertElements
      // above.
      startmfe = (jdstart - satrec.jdsatepoch) * 1440.0;
      stopmfe = (jdstop - satrec.jdsatepoch) * 1440.0;
      std::printf("input time step in minutes \n");
      if (std::scanf("%lf", &deltamin) != 1)
        deltamin = 0.0;
    }
  }

  sgp4init(whichconst, opsmode, static_cast<int>(satrec.satnum), satrec.jdsatepoch - 2433281.5, satrec.bstar,
    satrec.ecco, satrec.argpo, satrec.inclo, satrec.mo, satrec.no, satrec.nodeo, satrec);
}

bool twoline2rv(char longstr1[130], char longstr2[130], elsetrec& satrec)
{
  // Fields from an earlier use of the record are wiped, so on a failed read it holds only what
  // this call scanned.
  satrec = elsetrec{};
  satrec.error = 0;
  // Alpha-5 catalogue numbers (a letter, then four digits) do not scan as numbers: decoded here,
  // their columns read as zeros
  int alpha5 = 0;
  // Decoded before the scan and on both lines, because a letter would stop %5ld and lose every
  // field after it.
  const bool isAlpha5 = ParseTLE::decodeAlpha5(longstr1 + 2, alpha5);
  int unusedNumber = 0;
  if (isAlpha5)
    std::memcpy(longstr1 + 2, "00000", 5);
  if (ParseTLE::decodeAlpha5(longstr2 + 2, unusedNumber))
    std::memcpy(longstr2 + 2, "00000", 5);
  repairColumns(longstr1, longstr2);
  Line1Fields f;
  double unused[3] = { 0.0, 0.0, 0.0 };
  if (scanLine1(longstr1, satrec, f) != LINE1_FIELDS ||
      scanLine2(longstr2, satrec, unused[0], unused[1], unused[2]) < LINE2_FIELDS)
  {
    satrec.error = UNREADABLE_ELEMENTS;
    return false;
  }
  // Set after the scans, since both write satnum and would leave the 0 of the blanked columns.
  if (isAlpha5)
    satrec.satnum = alpha5;
  // The epoch day becomes whole days, hours and minutes: only a day of the year converts
  if (!(satrec.epochdays >= 0.0 && satrec.epochdays < 367.0))
  {
    // The negated range test also catches NaN, which would otherwise reach a conversion to int.
    satrec.error = UNREADABLE_ELEMENTS;
    return false;
  }
  convertElements(wgs84, f, satrec);
  sgp4init(wgs84, 'i', static_cast<int>(satrec.satnum), satrec.jdsatepoch - 2433281.5, satrec.bstar, satrec.ecco,
    satrec.argpo, satrec.inclo, satrec.mo, satrec.no, satrec.nodeo, satrec);
  // True says that the fields were read and the record set up. A failed trial run at the epoch
  // shows only in satrec.error, which the next sgp4 call sets anew.
  return true;
}

}
