/*
 * Turns each beam operation into one record of ints, doubles and pointers, sends it to the host's
 * propagation service and reads the answer from a slot of that same record. Setters and list
 * transfers go through beamStatus or beamStatusWith, point queries through beamValue, while
 * registration and the yes/no queries build their record in place. Answer slots are preset to
 * failure, "no" or NaN before sending, so an unanswered call reads as one of those. Nothing is
 * remembered between calls here, and the slot positions are the agreement with the host.
 */
#include "framework/display/PIKorvidRFProp.h"

#include <limits>

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
// ints {operation, 1, extra...}, pointers {&beam}: the status in ints[1].
int beamStatus(int operation, unsigned long beamId, std::initializer_list<int> extra,
               std::initializer_list<double> doubles = {})
{
  // The extra ints start at index 2, behind the status. With RFP_PAT_GAUSS and RFP_POL_VERT,
  // rfpropSetRadarParams sends ints {operation, 1, 2, 2}. The id goes by address because an
  // unsigned long may not fit an int slot; the address is that of this function's own parameter,
  // so it is good only until the return.
  PICatchAllCall call(PI_SERVICE_RFPROP);
  return call.ints({operation, 1}).ints(extra).pointers({&beamId}).doubles(doubles).send().intAt(1, 1);
}

// The same with a second pointer after the beam's address: a list or map, by value.
int beamStatusWith(int operation, unsigned long beamId, const void* list, std::initializer_list<int> extra = {},
                   std::initializer_list<double> doubles = {})
{
  // The list travels as void*, so its type is not checked: the operation number has to tell the
  // receiver which container to expect, and a changed container type in a caller must be matched
  // there. The const_cast lets one helper serve both directions: the setters pass lists to be
  // read, rfpropGetInputFiles and rfpropGetSlotData pass vectors to be filled.
  PICatchAllCall call(PI_SERVICE_RFPROP);
  return call.ints({operation, 1})
      .ints(extra)
      .pointers({&beamId, const_cast<void*>(list)})
      .doubles(doubles)
      .send()
      .intAt(1, 1);
}

// The value queries: ints {operation}, doubles {answer slot, the float arguments
// widened}. The host overwrites the answer slot; left as it was it is no answer,
// so it starts as NaN (a number there would pass for a value: 1.0, certain detection).
double beamValue(int operation, unsigned long beamId, std::initializer_list<float> values)
{
  // Callers have to test the result with std::isnan, since NaN compares unequal even to itself.
  const double none = std::numeric_limits<double>::quiet_NaN();
  PICatchAllCall call(PI_SERVICE_RFPROP);
  // The answer slot must be pushed before the arguments because it is read back at index 0.
  // rfpropGetPOD with 0.5, 1000 and 20 sends doubles {NaN, 0.5, 1000, 20}.
  call.ints({operation}).doubles({none}).pointers({&beamId});
  // Appended one by one, as an initializer_list<float> does not convert to an
  // initializer_list<double>.
  for (float v : values)
    call.record.doubles.push_back(static_cast<double>(v));
  return call.send().doubleAt(0, none);
}
}

// Concerns no particular beam, so the record carries no pointer; the status sits at index 1 as in
// beamStatus.
int rfpropRegister() { return PICatchAllCall(PI_SERVICE_RFPROP).ints({PI_RFPROP_REGISTER, 1}).send().intAt(1, 1); }

int rfpropSetModelType(unsigned long beamId, PIRFPropModelType_t model)
{
  return beamStatus(PI_RFPROP_SET_MODEL_TYPE, beamId, {model});
}

int rfpropSetRadarParams(unsigned long beamId, float vbw, float hbw, float antGain, float xmtPower, float freq,
                         float prf, float pulseWidth, float systemLost, float noiseFigure,
                         PIRFPropAntPatternType_t antPattern, PIRFPropAntPolarType_t antPolarization)
{
  // The two antenna enums travel as ints at index 2 and 3, the nine floats as doubles 0 to 8 in
  // parameter order. Position alone identifies them, so a swapped pair would still compile.
  return beamStatus(PI_RFPROP_SET_RADAR_PARAMS, beamId, {antPattern, antPolarization},
                    {vbw, hbw, antGain, xmtPower, freq, prf, pulseWidth, systemLost, noiseFigure});
}

int rfpropSetPODLossThreshold(unsigned long beamId, const std::vector<float>* podLoss)
{
  return beamStatusWith(PI_RFPROP_SET_POD_LOSS_THRESHOLD, beamId, podLoss);
}

int rfpropSetColorMap(unsigned long beamId, PIRFPropThresholdType_t mapType,
                      const std::map<float, unsigned int>* threshToColor)
{
  // The map type lands in ints[2] and tells which quantity the float keys of the map apply to.
  return beamStatusWith(PI_RFPROP_SET_COLOR_MAP, beamId, threshToColor, {mapType});
}

int rfpropSetInputFiles(unsigned long beamId, const std::vector<std::string>* filenames)
{
  return beamStatusWith(PI_RFPROP_SET_INPUT_FILES, beamId, filenames);
}

int rfpropSetDisplay(unsigned long beamId, bool display) { return beamStatus(PI_RFPROP_SET_DISPLAY, beamId, {flag(display)}); }
int rfpropSetPreCalc(unsigned long beamId, bool preCalc) { return beamStatus(PI_RFPROP_SET_PRE_CALC, beamId, {flag(preCalc)}); }

int rfpropSetRangeTool(unsigned long beamId, bool rangeTool)
{
  return beamStatus(PI_RFPROP_SET_RANGE_TOOL, beamId, {flag(rangeTool)});
}

int rfpropSetAGLHeight(unsigned long beamId, bool aglHeightOption, double aglHeight)
{
  return beamStatus(PI_RFPROP_SET_AGL_HEIGHT, beamId, {flag(aglHeightOption)}, {aglHeight});
}

int rfpropSetDrawSpace(unsigned long beamId, PIRFPropDrawSpaceType_t drawSpace)
{
  return beamStatus(PI_RFPROP_SET_DRAW_SPACE, beamId, {drawSpace});
}

// The empty braces stand for "no extra ints"; the height is the only double.
int rfpropSetHeight(unsigned long beamId, double height) { return beamStatus(PI_RFPROP_SET_HEIGHT, beamId, {}, {height}); }
int rfpropSetThickness(unsigned long beamId, int thickness) { return beamStatus(PI_RFPROP_SET_THICKNESS, beamId, {thickness}); }
int rfpropSetHistory(unsigned long beamId, int history) { return beamStatus(PI_RFPROP_SET_HISTORY, beamId, {history}); }

int rfpropSetTransparency(unsigned long beamId, int transparency)
{
  return beamStatus(PI_RFPROP_SET_TRANSPARENCY, beamId, {transparency});
}

int rfpropSetThresholdMode(unsigned long beamId, PIRFPropDisplayThresholdType_t mode)
{
  return beamStatus(PI_RFPROP_SET_THRESHOLD_MODE, beamId, {mode});
}

int rfpropSetThresholdType(unsigned long beamId, PIRFPropThresholdType_t type)
{
  return beamStatus(PI_RFPROP_SET_THRESHOLD_TYPE, beamId, {type});
}

int rfpropSetThresholdValue(unsigned long beamId, int value)
{
  return beamStatus(PI_RFPROP_SET_THRESHOLD_VALUE, beamId, {value});
}

int rfpropSetAboveColor(unsigned long beamId, unsigned int color)
{
  // The cast keeps the 32 bits and only changes how they read as a number: 0xFF0000FF travels as
  // -16776961. Without it the braces would reject the narrowing from unsigned to int.
  return beamStatus(PI_RFPROP_SET_ABOVE_COLOR, beamId, {static_cast<int>(color)});
}

int rfpropSetBelowColor(unsigned long beamId, unsigned int color)
{
  return beamStatus(PI_RFPROP_SET_BELOW_COLOR, beamId, {static_cast<int>(color)});
}

int rfpropClearCache(unsigned long beamId, bool reset) { return beamStatus(PI_RFPROP_CLEAR_CACHE, beamId, {flag(reset)}); }

double rfpropGetPOD(unsigned long beamId, float azimRad, float gndRngMeters, float hgtMeters)
{
  return beamValue(PI_RFPROP_GET_POD, beamId, {azimRad, gndRngMeters, hgtMeters});
}

double rfpropGetLoss(unsigned long beamId, float azimRad, float gndRngMeters, float hgtMeters)
{
  return beamValue(PI_RFPROP_GET_LOSS, beamId, {azimRad, gndRngMeters, hgtMeters});
}

double rfpropGetPPF(unsigned long beamId, float azimRad, float gndRngMeters, float hgtMeters)
{
  return beamValue(PI_RFPROP_GET_PPF, beamId, {azimRad, gndRngMeters, hgtMeters});
}

double rfpropGetSNR(unsigned long beamId, float azimRad, float slantRngMeters, float hgtMeters, float xmtGaindB,
                    float recGaindB, float rcsSqm, float gndRngMeters)
{
  return beamValue(PI_RFPROP_GET_SNR, beamId,
                   {azimRad, slantRngMeters, hgtMeters, xmtGaindB, recGaindB, rcsSqm, gndRngMeters});
}

double rfpropGetCNR(unsigned long beamId, float azimRad, float gndRngMeters)
{
  return beamValue(PI_RFPROP_GET_CNR, beamId, {azimRad, gndRngMeters});
}

double rfpropGetOneWayPower(unsigned long beamId, float azimRad, float slantRngMeters, float hgtMeters,
                            float xmtGaindB, float gndRngMeters, float rcvGaindB)
{
  // The order differs from the SNR and received power queries: ground range comes before the
  // receiver gain here, whereas there it is the last value. Copying a list from one to the other
  // would mix up metres and dB without a compile error.
  return beamValue(PI_RFPROP_GET_ONE_WAY_POWER, beamId,
                   {azimRad, slantRngMeters, hgtMeters, xmtGaindB, gndRngMeters, rcvGaindB});
}

double rfpropGetReceivedPower(unsigned long beamId, float azimRad, float slantRngMeters, float hgtMeters,
                              float xmtGaindB, float recGaindB, float rcsSqm, float gndRngMeters)
{
  return beamValue(PI_RFPROP_GET_RECEIVED_POWER, beamId,
                   {azimRad, slantRngMeters, hgtMeters, xmtGaindB, recGaindB, rcsSqm, gndRngMeters});
}

bool rfpropSlotExists(unsigned long beamId, double trueAzimuth)
{
  // Slot 1 holds a yes/no answer instead of a status, so it is preset to 0, meaning "no slot"; the
  // 1 used by the setters would read as "exists".
  return PICatchAllCall(PI_SERVICE_RFPROP)
             .ints({PI_RFPROP_SLOT_EXISTS, 0})
             .pointers({&beamId})
             .doubles({trueAzimuth})
             .send()
             .intAt(1, 0) != 0;
}

int rfpropSetSlotData(unsigned long beamId, const std::vector<PIRFPropSlotData*>* data)
{
  // Takes a vector of slot pointers, unlike rfpropGetSlotData, which fills a vector of slot
  // values; the two vectors are not interchangeable behind the void*.
  return beamStatusWith(PI_RFPROP_SET_SLOT_DATA, beamId, data);
}

int rfpropGetInputFiles(unsigned long beamId, std::vector<std::string>* filenames)
{
  // The vector is not cleared here before the call, and the status should be looked at before its
  // contents are used.
  return beamStatusWith(PI_RFPROP_GET_INPUT_FILES, beamId, filenames);
}

bool rfpropValid(unsigned long beamId)
{
  // Preset "not valid", so that no answer is not taken for valid results.
  return PICatchAllCall(PI_SERVICE_RFPROP).ints({PI_RFPROP_VALID, 0}).pointers({&beamId}).send().intAt(1, 0) != 0;
}

int rfpropGetSlotData(unsigned long beamId, std::vector<PIRFPropSlotData>* data, double trueAzimuth)
{
  // The empty braces keep the place of the extra ints, so that the azimuth reaches the doubles.
  return beamStatusWith(PI_RFPROP_GET_SLOT_DATA, beamId, data, {}, {trueAzimuth});
}
}
