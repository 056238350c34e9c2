// The shoreline reader: Debian's GSHHG files read into lines that pass where the
// coasts are, and files that do not hold together refused whole with the reason.

#include <unistd.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef KORV_WITH_NETCDF
#include <netcdf.h>
#endif

#include "standin/view/Coastlines.h"

namespace
{
using korvStandinView::Coastlines;
using korvStandinView::GeoPoint;

// The smallest distance (degrees, on the plate carree map) from a place to a
// shoreline point of level 1.
double nearestShore(const Coastlines& c, const GeoPoint& place)
{
  // With no level 1 line at all the result stays at 1e9, which passes any "far" check; only the
  // "near" checks notice an empty set.
  double best = 1e9;
  for (const auto& line : c.lines())
  {
    // Lines of other levels are left out, so a place near one of those does not count as near the
    // coast.
    if (line.level != 1)
      continue;
    for (const GeoPoint& p : line.points)
    {
      // Stored longitudes run from 0 to 360 while the places use negative degrees for west, so the
      // plain difference can be a whole turn too large. Gibraltar at -5.35 against a point at
      // 354.65 gives 360, and the next line turns that into 0. A difference above 360 becomes
      // negative there, and hypot drops the sign.
      double dlon = std::fabs(p.lon - place.lon);
      dlon = std::min(dlon, 360.0 - dlon);
      best = std::min(best, std::hypot(p.lat - place.lat, dlon));
    }
  }
  return best;
}

TEST(Coastlines, TheLowResolutionShoresPassWhereTheCoastsAre)
{
  const std::string file = "/usr/share/gmt-gshhg/binned_GSHHS_l.nc";
  // Without the installed data the test is skipped, not failed, since GTEST_SKIP returns from the
  // test body.
  if (::access(file.c_str(), R_OK) != 0)
    GTEST_SKIP() << "gmt-gshhg-low is not installed (scripts/install-deps.sh installs it)";
  Coastlines c;
  std::string why;
  ASSERT_TRUE(c.load(file, why)) << why;
  EXPECT_GT(c.lines().size(), 1000u);
  EXPECT_GT(c.pointCount(), 50000u);
  // Coastal places (degrees), each within a few kilometres of the low-resolution shore.
  const struct
  {
    const char* name;
    GeoPoint place;
  } coasts[] = {
      {"Cape of Good Hope", {-34.357, 18.474}},
      {"Gibraltar", {36.13, -5.35}},
      {"Cape Horn", {-55.98, -67.27}},
      {"Land's End", {50.066, -5.714}},
      {"Cape York", {-10.69, 142.53}},
      {"Diamond Head", {21.26, -157.81}},
  };
  // The limit of 0.1 degrees is about 11 km from north to south. These checks also give the inland
  // ones below their meaning, as they fail when no shore was read.
  for (const auto& coast : coasts)
    EXPECT_LT(nearestShore(c, coast.place), 0.1) << coast.name;
  // Places far from any sea are far from every shore line.
  const struct
  {
    const char* name;
    GeoPoint place;
  } inland[] = {{"Sahara", {23.0, 12.0}}, {"Mid-Pacific", {-30.0, -130.0}}, {"Siberia", {62.0, 100.0}}};
  for (const auto& place : inland)
    EXPECT_GT(nearestShore(c, place.place), 2.0) << place.name;
  // Every point lies in the earth's range as the file stores it.
  for (const auto& line : c.lines())
  {
    for (const GeoPoint& p : line.points)
    {
      // ASSERT stops at the first bad point, so a wrong decoding does not print a failure for each
      // of the many thousands of points.
      ASSERT_GE(p.lat, -90.0);
      ASSERT_LE(p.lat, 90.0);
      ASSERT_GE(p.lon, 0.0);
      // 360 itself is allowed: a point on the east edge of the last bin in a row lands exactly
      // there.
      ASSERT_LE(p.lon, 360.0);
    }
  }
}

TEST(Coastlines, MissingAndForeignFilesAreRefused)
{
  Coastlines c;
  std::string why;
  EXPECT_FALSE(c.load("/nonexistent/shores.nc", why));
  EXPECT_NE(why.find("/nonexistent/shores.nc"), std::string::npos) << why;
  char name[] = "/tmp/korv-view-coast-XXXXXX";
  // mkstemp writes the chosen name over the X's, so the name has to be a writable array and not a
  // pointer to a literal.
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "not netCDF at all\n", 18), 18);
  ::close(fd);
  EXPECT_FALSE(c.load(name, why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(c.lines().empty());
  ::unlink(name);
}

#ifdef KORV_WITH_NETCDF
// A small binned file: 4 bins of 90 degrees (2 x 2), as the test describes it.
struct BinnedFile
{
  // 5400 minutes are 90 degrees, so 4 bins per row span 360 degrees and 2 rows span 180. That
  // makes 8 bins, and the two per-bin lists below need 8 entries each.
  int binMinutes = 90 * 60;
  int binsPerRow = 4;
  int rows = 2;
  std::vector<int> firstSegment{0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<short> segmentCount{1, 0, 0, 0, 0, 0, 0, 0};
  // The point count sits above bit 9 and the level above bit 6: 1536 + 64 = 1600, with the low six
  // bits left at zero.
  std::vector<int> segmentInfo{(3 << 9) | (1 << 6)};  // 3 points, level 1
  std::vector<int> firstPoint{0};
  // Offsets are unsigned 16-bit values kept in a signed short. 32768 needs the cast because braces
  // refuse a narrowing constant; it is stored as -32768 and has to be read back as 32768.
  std::vector<short> dx{0, static_cast<short>(32768), -1};  // -1: 65535 as stored
  std::vector<short> dy{0, 0, 0};
  bool dropPoints = false;

  // Writes the fields to a new temporary file and returns its path; the caller unlinks it. The
  // checks inside are EXPECT because ASSERT cannot be used in a function that returns a value.
  std::string write() const
  {
    char name[] = "/tmp/korv-view-binned-XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    int id = 0;
    // mkstemp has already created the file, so it must be opened for overwriting.
    EXPECT_EQ(nc_create(name, NC_CLOBBER, &id), NC_NOERR);
    int scalarDim = 0, binDim = 0, segDim = 0, pointDim = 0;
    nc_def_dim(id, "Dimension_of_scalar", 1, &scalarDim);
    // The dimensions follow the vectors' sizes, so a test that shortens a list gets a file with a
    // shorter dimension. Both per-bin variables share this one, and firstSegment sets its length.
    nc_def_dim(id, "Dimension_of_bin_arrays", firstSegment.size(), &binDim);
    nc_def_dim(id, "Dimension_of_segment_arrays", segmentInfo.size(), &segDim);
    nc_def_dim(id, "Dimension_of_point_arrays", dx.size(), &pointDim);
    int vMinutes, vPerRow, vRows, vFirstSeg, vCount, vInfo, vFirstPoint, vDx = -1, vDy = -1;
    nc_def_var(id, "Bin_size_in_minutes", NC_INT, 1, &scalarDim, &vMinutes);
    nc_def_var(id, "N_bins_in_360_longitude_range", NC_INT, 1, &scalarDim, &vPerRow);
    nc_def_var(id, "N_bins_in_180_degree_latitude_range", NC_INT, 1, &scalarDim, &vRows);
    nc_def_var(id, "Id_of_first_segment_in_a_bin", NC_INT, 1, &binDim, &vFirstSeg);
    nc_def_var(id, "N_segments_in_a_bin", NC_SHORT, 1, &binDim, &vCount);
    nc_def_var(id, "Embedded_npts_levels_exit_entry_for_a_segment", NC_INT, 1, &segDim, &vInfo);
    nc_def_var(id, "Id_of_first_point_in_a_segment", NC_INT, 1, &segDim, &vFirstPoint);
    if (!dropPoints)
    {
      nc_def_var(id, "Relative_longitude_from_SW_corner_of_bin", NC_SHORT, 1, &pointDim, &vDx);
      nc_def_var(id, "Relative_latitude_from_SW_corner_of_bin", NC_SHORT, 1, &pointDim, &vDy);
    }
    // Definitions end here; a classic netCDF file takes no data while it is still in define mode.
    nc_enddef(id);
    nc_put_var_int(id, vMinutes, &binMinutes);
    nc_put_var_int(id, vPerRow, &binsPerRow);
    nc_put_var_int(id, vRows, &rows);
    nc_put_var_int(id, vFirstSeg, firstSegment.data());
    nc_put_var_short(id, vCount, segmentCount.data());
    nc_put_var_int(id, vInfo, segmentInfo.data());
    nc_put_var_int(id, vFirstPoint, firstPoint.data());
    if (!dropPoints)
    {
      nc_put_var_short(id, vDx, dx.data());
      nc_put_var_short(id, vDy, dy.data());
    }
    EXPECT_EQ(nc_close(id), NC_NOERR);
    return name;
  }
};

TEST(Coastlines, ABinnedFileIsReadBinByBinFromTheNorthWest)
{
  BinnedFile f;
  // Index 5 is row 1, column 1. Every firstSegment entry is 0, so moving the count is enough to
  // give the only segment to this bin.
  f.segmentCount = {0, 0, 0, 0, 0, 1, 0, 0};  // the sixth bin: second row, second column
  const std::string name = f.write();
  Coastlines c;
  std::string why;
  ASSERT_TRUE(c.load(name, why)) << why;
  ::unlink(name.c_str());
  ASSERT_EQ(c.lines().size(), 1u);
  const auto& points = c.lines()[0].points;
  ASSERT_EQ(points.size(), 3u);
  // Its south-west corner: 90 degrees east, 90 degrees south; offsets in 1/65535 of the bin.
  EXPECT_DOUBLE_EQ(points[0].lon, 90.0);
  EXPECT_DOUBLE_EQ(points[0].lat, -90.0);
  // The middle offset gives about 135.0007 degrees; read as signed it would fall west of the bin.
  EXPECT_NEAR(points[1].lon, 90.0 + 90.0 * 32768.0 / 65535.0, 1e-9);
  // The stored -1 counts as 65535, the full width of the bin, and so reaches its east edge
  // exactly.
  EXPECT_DOUBLE_EQ(points[2].lon, 180.0);
}

TEST(Coastlines, FilesThatDoNotHoldTogetherAreRefusedWhole)
{
  const struct
  {
    const char* name;
    // Breaks one thing in an otherwise valid file, so a refusal can be traced to that change. For
    // example, 3 bins of 90 degrees span only 270, and a count of 2 from segment 0 runs past a
    // list of one.
    std::function<void(BinnedFile&)> spoil;
    const char* reason;
  } cases[] = {
      {"bins that do not cover the earth", [](BinnedFile& f) { f.binsPerRow = 3; }, "do not cover the earth"},
      {"a bin list too short", [](BinnedFile& f) { f.firstSegment.pop_back(); }, "one entry per bin"},
      {"a bin naming segments beyond the list", [](BinnedFile& f) { f.segmentCount[0] = 2; }, "beyond the list"},
      {"a negative first segment", [](BinnedFile& f) { f.firstSegment[0] = -1; }, "beyond the list"},
      {"a segment naming points beyond the list", [](BinnedFile& f) { f.segmentInfo[0] = (9 << 9) | (1 << 6); },
       "beyond the list"},
      {"missing points", [](BinnedFile& f) { f.dropPoints = true; }, "no variable"},
      {"a zero bin size", [](BinnedFile& f) { f.binMinutes = 0; }, "do not cover the earth"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    BinnedFile f;
    c.spoil(f);
    const std::string name = f.write();
    Coastlines lines;
    std::string why;
    EXPECT_FALSE(lines.load(name, why));
    // Matching a part of the reason shows that the intended check refused the file, not an earlier
    // one.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_TRUE(lines.lines().empty());
    ::unlink(name.c_str());
  }
}
#endif
}
