#ifndef KORV_STANDIN_VIEW_COASTLINES_H
#define KORV_STANDIN_VIEW_COASTLINES_H

// Coastlines of the plan view's map, read from the binned shoreline files of the
// GSHHG data set as Debian ships them for GMT (package gmt-gshhg-low:
// /usr/share/gmt-gshhg/binned_GSHHS_{c,l,i}.nc, netCDF, read with libnetcdf).
//
// The binned layout: the earth is cut into square bins of Bin_size_in_minutes,
// N_bins_in_360_longitude_range per row, rows from the north pole southwards, bins
// of a row from longitude 0 eastwards. A bin owns N_segments_in_a_bin segments from
// Id_of_first_segment_in_a_bin on; a segment owns npts points from
// Id_of_first_point_in_a_segment on, npts and the shoreline level being packed in
// Embedded_npts_levels_exit_entry_for_a_segment (npts above bit 9, the level in bits
// 6 to 8; the low six bits say where the segment leaves and enters its bin). A point
// is two 16-bit unsigned offsets from the bin's south-west corner in 1/65535 of the
// bin size. Levels: 1 land and ocean, 2 lakes, 3 islands in lakes, 4 ponds in them,
// 5 the Antarctic ice front, 6 its grounding line.
//
// Each segment becomes one polyline in degrees (longitudes 0 to 360 as stored, which
// the map draws on the copies of the earth it shows). The file is outside input:
// every count and index is checked against the arrays really there, and a file
// that does not hold together is refused whole with the reason.

#include <string>
#include <vector>

#include "standin/view/PlanProjection.h"

namespace korvStandinView
{
struct Coastline
{
  int level = 1;
  std::vector<GeoPoint> points;
};

class Coastlines
{
public:
  // Reads a binned file, keeping the segments of levels 1, 2 and 5. False, holding
  // nothing, with the reason in `why`, when the file cannot be read or does not hold
  // together (or the build has no netCDF).
  bool load(const std::string& path, std::string& why);
  const std::vector<Coastline>& lines() const { return lines_; }
  std::size_t pointCount() const { return points_; }

  // The shoreline file the view uses: KORV_COASTLINE_FILE when set, else the
  // low-resolution file of gmt-gshhg-low, else its crude one; empty when none exists.
  static std::string defaultFile();

private:
  std::vector<Coastline> lines_;
  std::size_t points_ = 0;
};
}

#endif
