#ifndef KORV_STANDIN_HOST_DISPLAY_RADIOSETTINGS_H
#define KORV_STANDIN_HOST_DISPLAY_RADIOSETTINGS_H

// The stand-in's radio settings: the antenna of each beam, the radar cross
// section of each entity and the RF propagation configuration and slot data of
// each beam, kept as the plug-ins set them.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "framework/display/PIRFPropSlotData.h"

namespace korvStandin
{
typedef unsigned long EntityId;

struct AntennaSettings
{
  int name = 0;       // PIKorvid::PIAntennaName_t
  int algorithm = 0;  // PIKorvid::PIAntennaAlgorithm_t
  int polarity = 0;   // PIKorvid::PIAntennaPolarity_t
  std::string filename;
  double gain = 0.0;   // dB
  double power = 0.0;  // W
  double frequency = 0.0;  // MHz
};

struct RcsSettings
{
  int polarity = 0;
  float frequency = 0.0f;  // MHz
};

struct RfPropagation
{
  int model = 0;
  bool hasRadar = false;
  // vbw, hbw, antenna gain, transmit power, frequency, prf, pulse width, system
  // losses, noise figure
  std::array<double, 9> radar{};
  int pattern = 0;
  int polarization = 0;
  std::vector<float> podLoss;
  std::map<int, std::map<float, unsigned int>> colorMaps;  // by threshold type
  std::vector<std::string> inputFiles;
  bool display = false;
  bool preCalc = false;
  bool rangeTool = false;
  bool aglHeightOption = false;
  double aglHeight = 100.0;
  int drawSpace = 0;
  double height = 0.0;
  int thickness = 1;
  int history = 0;
  int transparency = 0;
  int thresholdMode = 0;
  int thresholdType = 0;
  int thresholdValue = 0;
  unsigned int aboveColor = 0;
  unsigned int belowColor = 0;
  std::vector<PIKorvid::PIRFPropSlotData> slots;  // by azimuth, one per azimuth
};

// Whether a slot can be kept: finite numbers, counts not negative, grids of
// nrout x nzout values and range lists of nrout values (or empty). The reason when not.
bool usableSlot(const PIKorvid::PIRFPropSlotData& slot, std::string& why);
// The slot at a true azimuth (radians, within 1e-4 rad, either way round); null
// when none.
const PIKorvid::PIRFPropSlotData* slotAt(const RfPropagation& rf, double trueAzimuth);
// A grid value (ppf or ploss) of the slot nearest `azimuth` at a ground range and
// height, from the nearest grid point; false outside the grid or without data.
bool gridValue(const RfPropagation& rf, double azimuth, double range, double height, bool loss, double& out);
// The clutter-to-noise ratio at a ground range, from the nearest range point.
bool cnrValue(const RfPropagation& rf, double azimuth, double range, double& out);

struct RadioSettings
{
  std::map<EntityId, AntennaSettings> antennas;
  std::map<EntityId, RcsSettings> crossSections;
  std::map<EntityId, RfPropagation> propagation;
  int registrations = 0;
};
}

#endif
