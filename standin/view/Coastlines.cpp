/*
 * Turns a binned netCDF shoreline file into polylines in degrees for the map. NcFile keeps the
 * file open and hands out its variables as lists of ints; load() reads them, checks their lengths
 * against each other, then walks from bin to segment to point. A failure at any stage leaves no
 * lines held and a reason in the caller's string. defaultFile() only picks a path, which still has
 * to be given to load().
 */
#include "standin/view/Coastlines.h"

#include <sys/stat.h>

#include <cstdlib>

#ifdef KORV_WITH_NETCDF
#include <netcdf.h>
#endif

namespace korvStandinView
{
namespace
{
bool isFile(const std::string& path)
{
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

#ifdef KORV_WITH_NETCDF
// An open netCDF file, closed once.
class NcFile
{
public:
  explicit NcFile(const std::string& path) { status_ = nc_open(path.c_str(), NC_NOWRITE, &id_); }
  ~NcFile()
  {
    if (status_ == NC_NOERR)
      nc_close(id_);
  }
  NcFile(const NcFile&) = delete;
  NcFile& operator=(const NcFile&) = delete;
  bool ok() const { return status_ == NC_NOERR; }
  const char* error() const { return nc_strerror(status_); }

  // A one-dimensional variable of any integer type read as ints; false with the
  // reason when it is missing or not one-dimensional.
  bool read(const char* name, std::vector<int>& out, std::string& why) const
  {
    int var = 0, dims = 0, dim = 0;
    std::size_t length = 0;
    if (nc_inq_varid(id_, name, &var) != NC_NOERR)
    {
      why = std::string("no variable ") + name;
      return false;
    }
    // The dimension count is tested before the dimension id is asked for, because nc_inq_vardimid
    // writes one id per dimension and `dim` has room for one.
    if (nc_inq_varndims(id_, var, &dims) != NC_NOERR || dims != 1 || nc_inq_vardimid(id_, var, &dim) != NC_NOERR ||
        nc_inq_dimlen(id_, dim, &length) != NC_NOERR)
    {
      why = std::string("variable ") + name + " is not a list";
      return false;
    }
    // nc_get_var_int fills the whole variable without knowing the buffer's size, so the list gets
    // its full length first.
    out.assign(length, 0);
    if (length > 0 && nc_get_var_int(id_, var, out.data()) != NC_NOERR)
    {
      why = std::string("cannot read variable ") + name;
      return false;
    }
    return true;
  }

  // Marks failure with -1, so it suits only variables whose valid values are not negative.
  int scalar(const char* name, std::string& why) const
  {
    std::vector<int> v;
    if (!read(name, v, why))
      return -1;
    if (v.size() != 1)
    {
      why = std::string("variable ") + name + " is not one value";
      return -1;
    }
    return v[0];
  }

private:
  int id_ = -1;
  int status_ = NC_NOERR;
};
#endif
}

bool Coastlines::load(const std::string& path, std::string& why)
{
  lines_.clear();
  points_ = 0;
#ifndef KORV_WITH_NETCDF
  why = "the view was built without netCDF";
  (void)path;
  return false;
#else
  if (!isFile(path))
  {
    why = "no file " + path;
    return false;
  }
  NcFile file(path);
  if (!file.ok())
  {
    why = path + ": " + file.error();
    return false;
  }
  const int binMinutes = file.scalar("Bin_size_in_minutes", why);
  const int binsPerRow = file.scalar("N_bins_in_360_longitude_range", why);
  const int rows = file.scalar("N_bins_in_180_degree_latitude_range", why);
  std::vector<int> firstSegment, segmentCount, segmentInfo, firstPoint, dx, dy;
  if (binMinutes < 0 || binsPerRow < 0 || rows < 0 || !file.read("Id_of_first_segment_in_a_bin", firstSegment, why) ||
      !file.read("N_segments_in_a_bin", segmentCount, why) ||
      !file.read("Embedded_npts_levels_exit_entry_for_a_segment", segmentInfo, why) ||
      !file.read("Id_of_first_point_in_a_segment", firstPoint, why) ||
      !file.read("Relative_longitude_from_SW_corner_of_bin", dx, why) ||
      !file.read("Relative_latitude_from_SW_corner_of_bin", dy, why))
  {
    why = path + ": " + why;
    return false;
  }
  // Bins before the bad one may already have added lines, so a refusal has to empty the object
  // again.
  const auto refuse = [&](const std::string& reason) {
    lines_.clear();
    points_ = 0;
    why = path + ": " + reason;
    return false;
  };
  // The products are formed in 64 bits so that they cannot wrap into a match. Bins of 600 minutes
  // need 36 x 18: 36 * 600 = 21600 and 18 * 600 = 10800.
  if (binMinutes <= 0 || binMinutes > 180 * 60 || binsPerRow <= 0 || rows <= 0 ||
      static_cast<long long>(binsPerRow) * binMinutes != 360LL * 60 || static_cast<long long>(rows) * binMinutes != 180LL * 60)
    return refuse("bins of " + std::to_string(binMinutes) + " minutes in " + std::to_string(binsPerRow) + " x " +
                  std::to_string(rows) + " do not cover the earth");
  const std::size_t bins = static_cast<std::size_t>(binsPerRow) * static_cast<std::size_t>(rows);
  if (firstSegment.size() != bins || segmentCount.size() != bins)
    return refuse("the bin lists do not have one entry per bin");
  // One index serves both segment lists and another both point lists, so with equal lengths a
  // single bound check covers each pair.
  if (segmentInfo.size() != firstPoint.size() || dx.size() != dy.size())
    return refuse("the segment or point lists differ in length");
  const double binSize = binMinutes / 60.0;
  for (std::size_t b = 0; b < bins; ++b)
  {
    const long long first = firstSegment[b], count = segmentCount[b];
    // Skipped before the first segment id is checked, so an empty bin may hold any id.
    if (count == 0)
      continue;
    if (first < 0 || count < 0 || first + count > static_cast<long long>(segmentInfo.size()))
      return refuse("bin " + std::to_string(b) + " names segments beyond the list");
    const double west = static_cast<double>(b % static_cast<std::size_t>(binsPerRow)) * binSize;
    // The + 1 reaches the lower edge of the row. With 36 bins of 10 degrees per row, bin 37 is
    // column 1 of row 1: west is 10 and south is 90 - 2 * 10 = 70.
    const double south = 90.0 - static_cast<double>(b / static_cast<std::size_t>(binsPerRow) + 1) * binSize;
    for (long long s = first; s < first + count; ++s)
    {
      // Unsigned, so that a set top bit shifts down as part of the count. A value of 1096 gives n
      // = 2 and level 1.
      const unsigned int info = static_cast<unsigned int>(segmentInfo[static_cast<std::size_t>(s)]);
      const long long n = info >> 9;
      const int level = static_cast<int>((info >> 6) & 7u);
      const long long start = firstPoint[static_cast<std::size_t>(s)];
      // Tested before the level, so a bad range refuses the file even in a segment that would be
      // skipped.
      if (start < 0 || start + n > static_cast<long long>(dx.size()))
        return refuse("segment " + std::to_string(s) + " names points beyond the list");
      if (n < 2 || !(level == 1 || level == 2 || level == 5))
        continue;
      Coastline line;
      line.level = level;
      line.points.reserve(static_cast<std::size_t>(n));
      for (long long p = start; p < start + n; ++p)
      {
        // Stored as 16-bit values: read them back unsigned.
        const double fx = static_cast<unsigned short>(dx[static_cast<std::size_t>(p)]) / 65535.0;
        const double fy = static_cast<unsigned short>(dy[static_cast<std::size_t>(p)]) / 65535.0;
        line.points.push_back(GeoPoint{south + fy * binSize, west + fx * binSize});
      }
      // Counted before the move, which takes the points out of `line`.
      points_ += line.points.size();
      lines_.push_back(std::move(line));
    }
  }
  return true;
#endif
}

std::string Coastlines::defaultFile()
{
  // A set variable decides alone: when it names no regular file the answer is empty and the
  // packaged files are not tried.
  if (const char* chosen = std::getenv("KORV_COASTLINE_FILE"))
    return isFile(chosen) ? std::string(chosen) : std::string();
  for (const char* candidate : {"/usr/share/gmt-gshhg/binned_GSHHS_l.nc", "/usr/share/gmt-gshhg/binned_GSHHS_c.nc"})
  {
    if (isFile(candidate))
      return candidate;
  }
  return std::string();
}
}
