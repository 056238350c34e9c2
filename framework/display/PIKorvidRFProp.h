#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDRFPROP_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDRFPROP_H

// RF propagation of the host's beams: the propagation model, radar parameters,
// thresholds, colour maps, input files and display options of a beam; slot data
// handed over or fetched; point queries. Azimuths in radians, ranges and heights
// in metres, gains in dB, cross sections in square metres; colours the host's
// 32-bit values. Statuses: 0 success, non-zero failure (1 without a host, the
// outputs then left as they were); value queries answer 1.0 without a host.

#include <map>
#include <string>
#include <vector>

#include "framework/display/PIRFPropSlotData.h"

namespace PIKorvid
{
enum PIRFPropModelType_t
{
  RFP_MODEL_AREPS = 0,
  RFP_MODEL_FFACTOR = 1,
  RFP_MODEL_APMF = 2,
  RFP_MODEL_API = 3,
  RFP_MODEL_APMC = 4
};

enum PIRFPropAntPatternType_t
{
  RFP_PAT_OMNI = 1,
  RFP_PAT_GAUSS = 2,
  RFP_PAT_SINCX = 3,
  RFP_PAT_COSEC2 = 4,
  RFP_PAT_HTFIND = 5,
  RFP_PAT_USERHTFIND = 6,
  RFP_PAT_USERDEFINED = 7,
  RFP_PAT_QWVD = 8
};

enum PIRFPropAntPolarType_t
{
  RFP_POL_HORZ = 1,
  RFP_POL_VERT = 2,
  RFP_POL_CIRC = 3
};

// What a threshold or colour map applies to.
enum PIRFPropThresholdType_t
{
  RFP_THRESH_POD = 0,
  RFP_THRESH_LOSS = 1,
  RFP_THRESH_FACTOR = 2,
  RFP_THRESH_SNR = 3,
  RFP_THRESH_CNR = 4,
  RFP_THRESH_ONE = 5
};

enum PIRFPropDrawSpaceType_t : int
{
  RFP_2D_HORZ = 0,
  RFP_2D_VERT = 1,
  RFP_2D_TEE = 2,
  RFP_3D = 3,
  RFP_RAE = 4
};

// Which part of the spectrum is drawn.
enum PIRFPropDisplayThresholdType_t
{
  RFP_ABOVE_THRESH = 0,
  RFP_BELOW_THRESH = 1,
  RFP_ABOVE_BELOW_THRESH = 2,
  RFP_ENTIRE_SPECTRUM = 3
};

int rfpropRegister();
int rfpropSetModelType(unsigned long beamId, PIRFPropModelType_t model);
int rfpropSetRadarParams(unsigned long beamId, float vbw, float hbw, float antGain, float xmtPower, float freq,
                         float prf, float pulseWidth, float systemLost, float noiseFigure,
                         PIRFPropAntPatternType_t antPattern, PIRFPropAntPolarType_t antPolarization);
int rfpropSetPODLossThreshold(unsigned long beamId, const std::vector<float>* podLoss);
int rfpropSetColorMap(unsigned long beamId, PIRFPropThresholdType_t mapType,
                      const std::map<float, unsigned int>* threshToColor);
int rfpropSetInputFiles(unsigned long beamId, const std::vector<std::string>* filenames);
int rfpropSetDisplay(unsigned long beamId, bool display);
int rfpropSetPreCalc(unsigned long beamId, bool preCalc);
int rfpropSetRangeTool(unsigned long beamId, bool rangeTool);
int rfpropSetAGLHeight(unsigned long beamId, bool aglHeightOption, double aglHeight);
int rfpropSetDrawSpace(unsigned long beamId, PIRFPropDrawSpaceType_t drawSpace);
int rfpropSetHeight(unsigned long beamId, double height);
int rfpropSetThickness(unsigned long beamId, int thickness);
int rfpropSetHistory(unsigned long beamId, int history);
int rfpropSetTransparency(unsigned long beamId, int transparency);
int rfpropSetThresholdMode(unsigned long beamId, PIRFPropDisplayThresholdType_t mode);
int rfpropSetThresholdType(unsigned long beamId, PIRFPropThresholdType_t type);
int rfpropSetThresholdValue(unsigned long beamId, int value);
int rfpropSetAboveColor(unsigned long beamId, unsigned int color);
int rfpropSetBelowColor(unsigned long beamId, unsigned int color);
// Clears the beam's cached results; `reset` also resets its configuration.
int rfpropClearCache(unsigned long beamId, bool reset);

// Values the host computes at one point: NaN when it gives none (or without a host).
double rfpropGetPOD(unsigned long beamId, float azimRad, float gndRngMeters, float hgtMeters);
double rfpropGetLoss(unsigned long beamId, float azimRad, float gndRngMeters, float hgtMeters);
double rfpropGetPPF(unsigned long beamId, float azimRad, float gndRngMeters, float hgtMeters);
double rfpropGetSNR(unsigned long beamId, float azimRad, float slantRngMeters, float hgtMeters, float xmtGaindB,
                    float recGaindB, float rcsSqm, float gndRngMeters);
double rfpropGetCNR(unsigned long beamId, float azimRad, float gndRngMeters);
double rfpropGetOneWayPower(unsigned long beamId, float azimRad, float slantRngMeters, float hgtMeters,
                            float xmtGaindB, float gndRngMeters, float rcvGaindB);
double rfpropGetReceivedPower(unsigned long beamId, float azimRad, float slantRngMeters, float hgtMeters,
                              float xmtGaindB, float recGaindB, float rcsSqm, float gndRngMeters);

// False without a host.
bool rfpropSlotExists(unsigned long beamId, double trueAzimuth);
// The caller's slots are copied during the call; the caller keeps them.
int rfpropSetSlotData(unsigned long beamId, const std::vector<PIRFPropSlotData*>* data);
int rfpropGetInputFiles(unsigned long beamId, std::vector<std::string>* filenames);
// Whether the beam has propagation results; false without a host.
bool rfpropValid(unsigned long beamId);
// Fills `data` with the slots for that azimuth.
int rfpropGetSlotData(unsigned long beamId, std::vector<PIRFPropSlotData>* data, double trueAzimuth);
}

#endif
