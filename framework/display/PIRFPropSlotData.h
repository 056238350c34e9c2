#ifndef KORV_FRAMEWORK_DISPLAY_PIRFPROPSLOTDATA_H
#define KORV_FRAMEWORK_DISPLAY_PIRFPROPSLOTDATA_H

// One azimuth slot of RF propagation results, shared with the host in place: its
// field order is part of the host interface. The grids `ppf` and `ploss` hold
// nrout x nzout values.

#include <map>
#include <vector>

namespace PIKorvid
{
struct PIRFPropSlotData
{
  double time = -1.0;     // time of the slot's data; -1 when unset
  bool inUse = false;     // the slot holds data
  bool fWaterSlot = true;  // the slot lies over water
  int nrout = 0;          // range output points
  int nzout = 0;          // height output points
  float minRange = 0.0f;
  float maxRange = 0.0f;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
  float antHeight = 0.0f;
  float az = 0.0f;        // azimuth of the slot
  float el = 0.0f;
  std::map<float, float> gndHgtMap;  // ground range to terrain height
  std::vector<float> grazeAng;       // grazing angles
  std::vector<float> cnrDb;          // clutter-to-noise ratios (dB)
  std::vector<float> loss1m;         // propagation loss at the reference height
  std::vector<float> ppf1m;          // pattern propagation factor at the reference height
  std::vector<float> ppf;            // pattern propagation factor over range and height
  std::vector<float> ploss;          // propagation loss over range and height
  std::vector<float> ppfEl;          // pattern propagation factor by elevation
};
}

#endif
