// Antennas (429), radar cross sections (264, sub-operations 2 to 6; 0 and 1 are
// the data services') and RF propagation (433).
//
// What the stand-in computes: the pattern gain of an omnidirectional antenna (its
// gain everywhere) and of a Gaussian one (gain - 12 ((az/hbw)^2 + (el/vbw)^2) dB,
// 3 dB down at half the beam's widths); the pattern propagation factor, the loss
// and the clutter-to-noise ratio at a point, from the nearest grid point of the
// slot nearest in azimuth. It reads no cross-section patterns and computes no
// probability of detection, signal-to-noise ratio or powers: those requests are
// refused and keep their presets.

#include <cmath>

#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorvidAntennas.h"
#include "framework/display/PIKorvidRFProp.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
// Both ends are included, so the enum checks below name the first and last accepted enumerator and
// rely on the values between them being valid too.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }
bool finite(double v) { return std::isfinite(v); }
}

// Looks the id up in the current scenario and treats a missing scenario, an unknown id and an
// entity of another kind alike: it reports the refusal itself and returns false. Callers therefore
// just return, without a second refuse_.
bool DisplayFamily::isBeam_(EntityId id, const char* what)
{
  const Scenario* s = scenario_();
  const Entity* e = s != nullptr ? s->entity(id) : nullptr;
  if (e != nullptr && e->kind() == EntityKind::Beam)
    return true;
  refuse_(what, "entity " + std::to_string(id) + " is not a beam");
  return false;
}

// Registers one handler for the whole antenna service. Each call goes through the same steps:
// preset the status where there is one, check the beam, then switch on the sub-operation. Setters
// leave the switch with break to reach the success status at the end; getters and the clear
// operation return directly.
void DisplayFamily::serveAntennas_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_ANTENNA, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    const EntityId beam = idAt(a, 0);
    // Setters with a status preset it to failure first.
    const bool hasStatus = op == PI_ANTENNA_SET_INFO || op == PI_ANTENNA_SET_GAIN || op == PI_ANTENNA_SET_POWER ||
                           op == PI_ANTENNA_SET_FREQUENCY || op == PI_ANTENNA_SET_POLARITY;
    // The preset comes before the beam check, so each later refusal can simply return and leave 1
    // in ints[1]. Getters are left out because some of them use that same int for their answer.
    if (hasStatus)
      a.setInt(1, 1);
    if (!isBeam_(beam, "antenna"))
      return;
    auto it = radio_.antennas.find(beam);
    const AntennaSettings none;
    // A beam without settings reads as a default AntennaSettings, and find() keeps a query from
    // adding an entry to the map. The reference may point at the local default, so it must not
    // outlive this call.
    const AntennaSettings& now = it != radio_.antennas.end() ? it->second : none;
    switch (op)
    {
    case PI_ANTENNA_SET_INFO:
    {
      // ints {0, 1, name, algorithm, polarity}, strings {file}, doubles {gain, power, freq}
      if (!a.hasInts(5) || !a.hasDoubles(3) || !a.hasStrings(1))
        return refuse_("setAntennaInfo", "needs a kind, an algorithm, a polarity, a file and three values");
      if (!inRange(a.intAt(2), ANTNAME_NONE, ANTNAME_XFDTD) || !inRange(a.intAt(3), ANTALGO_NONE, ANTALGO_OMNI) ||
          !inRange(a.intAt(4), POLARITY_UNKNOWN, POLARITY_LINEAR))
        return refuse_("setAntennaInfo", "kind, algorithm or polarity out of range");
      if (!finite(a.doubleAt(0)) || !finite(a.doubleAt(1)) || !finite(a.doubleAt(2)))
        return refuse_("setAntennaInfo", "gain, power and frequency must be finite");
      // The new settings are built only after all checks have passed and then replace the old
      // entry whole, so a refused call leaves the beam's earlier antenna as it was.
      AntennaSettings s;
      s.name = a.intAt(2);
      s.algorithm = a.intAt(3);
      s.polarity = a.intAt(4);
      s.filename = a.stringAt(0);
      s.gain = a.doubleAt(0);
      s.power = a.doubleAt(1);
      s.frequency = a.doubleAt(2);
      radio_.antennas[beam] = s;
      break;
    }
    case PI_ANTENNA_CLEAR: radio_.antennas.erase(beam); return;
    case PI_ANTENNA_SET_GAIN:
    case PI_ANTENNA_SET_POWER:
    case PI_ANTENNA_SET_FREQUENCY:
    {
      if (!a.hasDoubles(1) || !finite(a.doubleAt(0)))
        return refuse_("antenna value", "needs a finite value");
      // The subscript creates a default entry when the beam has none, so a single value can be set
      // before any full antenna info. The other fields keep their values.
      AntennaSettings& s = radio_.antennas[beam];
      (op == PI_ANTENNA_SET_GAIN ? s.gain : op == PI_ANTENNA_SET_POWER ? s.power : s.frequency) = a.doubleAt(0);
      break;
    }
    case PI_ANTENNA_SET_POLARITY:
      if (!inRange(a.intAt(2, -1), POLARITY_UNKNOWN, POLARITY_LINEAR))
        return refuse_("setAntennaPolarity", "polarity out of range");
      radio_.antennas[beam].polarity = a.intAt(2);
      break;
    // The getters return rather than break: the line after the switch writes 0 to ints[1], which
    // would overwrite the name, algorithm or polarity just stored there.
    case PI_ANTENNA_GET_NAME: a.setInt(1, now.name); return;
    case PI_ANTENNA_GET_ALGORITHM: a.setInt(1, now.algorithm); return;
    case PI_ANTENNA_GET_POLARITY: a.setInt(1, now.polarity); return;
    case PI_ANTENNA_GET_FILENAME: a.setString(0, now.filename); return;
    case PI_ANTENNA_GET_GAIN: a.setDouble(0, now.gain); return;
    case PI_ANTENNA_GET_POWER: a.setDouble(0, now.power); return;
    case PI_ANTENNA_GET_FREQUENCY: a.setDouble(0, now.frequency); return;
    case PI_ANTENNA_GET_PATTERN_GAIN:
    {
      // doubles {azimuth, elevation}: the gain replaces the azimuth.
      const double az = a.doubleAt(0), el = a.doubleAt(1);
      if (!a.hasDoubles(2) || !finite(az) || !finite(el))
        return refuse_("getAntennaPatternGain", "needs a finite direction");
      // Both fields must agree: an algorithm number counts only when the antenna's name says that
      // it is given by an algorithm. For other antennas the caller's azimuth stays in doubles[0],
      // since nothing is written on refusal.
      if (now.name != ANTNAME_ALGORITHM || (now.algorithm != ANTALGO_OMNI && now.algorithm != ANTALGO_GAUSS))
        return refuse_("getAntennaPatternGain", "the stand-in evaluates only omnidirectional and Gaussian patterns");
      if (now.algorithm == ANTALGO_OMNI)
      {
        a.setDouble(0, now.gain);
        return;
      }
      // The scenario and the entity can be used without a null check here because isBeam_ has
      // already found both for this id.
      const PIData::PIBeamHeader& h = scenario_()->entity(beam)->as<BeamData>()->header;
      const double hbw = h.horizontalBeamWidth, vbw = h.verticalBeamWidth;
      // Written as a negated "all good" test so that NaN is refused as well. Widths above zero are
      // needed because both are divisors below.
      if (!(finite(hbw) && hbw > 0.0 && finite(vbw) && vbw > 0.0))
        return refuse_("getAntennaPatternGain", "the beam has no beam widths");
      // The direction and the widths must share one unit, as only their ratios count. With gain
      // 30, hbw 2 and vbw 2, azimuth 1 and elevation 0 give 30 - 12 * 0.25 = 27; azimuth 2 gives
      // 30 - 12 = 18. There is no floor, so the gain keeps falling with the square of the angle.
      a.setDouble(0, now.gain - 12.0 * ((az / hbw) * (az / hbw) + (el / vbw) * (el / vbw)));
      return;
    }
    default: return refuse_("antenna service", operationText(a));
    }
    a.setInt(1, 0);
  });

  // Only the listed sub-operations are claimed, which leaves the others of this service to their
  // own handler. Unlike the antenna setters, these write no status: ints[1] carries the
  // polarization itself, as the answer of the getter and the input of the setter.
  serveCatchAllOperations(host, PIData::PI_SERVICE_RCS_PATTERN,
                          {PI_RCS_GET_POLARIZATION, PI_RCS_SET_POLARIZATION, PI_RCS_GET_FREQUENCY,
                           PI_RCS_SET_FREQUENCY, PI_RCS_GET_DB},
                          [this](CatchAllArgs& a) {
    const EntityId id = idAt(a, 0);
    // Any entity in the scenario may have a cross section, so existence is checked here and not
    // the beam kind.
    if (!entityExists_(id))
      return refuse_("radar cross section", "unknown entity " + std::to_string(id));
    auto it = radio_.crossSections.find(id);
    const RcsSettings now = it != radio_.crossSections.end() ? it->second : RcsSettings();
    switch (a.subOperation())
    {
    case PI_RCS_GET_POLARIZATION: a.setInt(1, now.polarity); break;
    case PI_RCS_SET_POLARIZATION:
      if (!inRange(a.intAt(1, -1), POLARITY_UNKNOWN, POLARITY_LINEAR))
        return refuse_("setRCSPolarization", "polarity out of range");
      radio_.crossSections[id].polarity = a.intAt(1);
      break;
    case PI_RCS_GET_FREQUENCY: a.setDouble(0, now.frequency); break;
    case PI_RCS_SET_FREQUENCY:
      // The upper bound keeps the value within the range of float, because converting a larger
      // double in the cast below would be undefined behaviour.
      if (!a.hasDoubles(1) || !finite(a.doubleAt(0)) || a.doubleAt(0) < 0.0 ||
          std::fabs(a.doubleAt(0)) > 3.4e38)
        return refuse_("setRCSFrequency", "needs a finite frequency not negative");
      radio_.crossSections[id].frequency = static_cast<float>(a.doubleAt(0));
      break;
    case PI_RCS_GET_DB: refuse_("getRCSdB", "the stand-in reads no cross-section patterns"); break;
    }
  });
}

// Registers the RF propagation handler, which has two halves. Queries are answered first from a
// read-only view of the beam's settings and return from their own switch; what remains is treated
// as a setter, which changes the stored entry and ends with status 0.
void DisplayFamily::serveRfProp_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_RFPROP, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    // Registration is handled before an id is read, as it concerns no beam. It is counted and
    // reported as successful.
    if (op == PI_RFPROP_REGISTER)
    {
      ++radio_.registrations;
      a.setInt(1, 0);
      return;
    }
    const EntityId beam = idAt(a, 0);
    // This relies on the enumerators from GET_POD to GET_RECEIVED_POWER being consecutive; a new
    // sub-operation placed between them becomes a value query and ends in the default refusal
    // unless it gets a case.
    const bool valueQuery = op >= PI_RFPROP_GET_POD && op <= PI_RFPROP_GET_RECEIVED_POWER;
    // Value queries answer in doubles[0] and have no status. SLOT_EXISTS and VALID use ints[1] for
    // the answer itself, so a failure preset of 1 would read as yes.
    if (!valueQuery && op != PI_RFPROP_SLOT_EXISTS && op != PI_RFPROP_VALID)
      a.setInt(1, 1);
    if (!isBeam_(beam, "RF propagation"))
      return;
    auto known = radio_.propagation.find(beam);
    if (valueQuery || op == PI_RFPROP_SLOT_EXISTS || op == PI_RFPROP_VALID || op == PI_RFPROP_GET_SLOT_DATA ||
        op == PI_RFPROP_GET_INPUT_FILES)
    {
      const RfPropagation none;
      // Queries on a beam without settings see the defaults, with no slots and no input files, and
      // do not create an entry.
      const RfPropagation& rf = known != radio_.propagation.end() ? known->second : none;
      double value = 0.0;
      switch (op)
      {
      case PI_RFPROP_GET_PPF:
      // Both requests share one path; the flag passed to gridValue picks the loss grid or the
      // propagation factor grid. On failure the preset in doubles[0] is left alone.
      case PI_RFPROP_GET_LOSS:
        // doubles {answer, azimuth, ground range, height}
        if (!a.hasDoubles(4) || !gridValue(rf, a.doubleAt(1), a.doubleAt(2), a.doubleAt(3), op == PI_RFPROP_GET_LOSS,
                                           value))
          return refuse_("RF propagation value", "no slot data covers that point");
        a.setDouble(0, value);
        return;
      case PI_RFPROP_GET_CNR:
        // The ratio is stored per range only, so this request has no height and needs three
        // doubles instead of four.
        if (!a.hasDoubles(3) || !cnrValue(rf, a.doubleAt(1), a.doubleAt(2), value))
          return refuse_("rfpropGetCNR", "no slot data covers that range");
        a.setDouble(0, value);
        return;
      // This asks for a slot at the azimuth itself, within slotAt's tolerance, whereas the value
      // queries accept the nearest slot however far away it is. NAN as the fallback makes slotAt
      // return null.
      case PI_RFPROP_SLOT_EXISTS: a.setInt(1, slotAt(rf, a.doubleAt(0, NAN)) != nullptr ? 1 : 0); return;
      // Slot data or input files make the beam's propagation valid; radar parameters or display
      // settings alone do not.
      case PI_RFPROP_VALID: a.setInt(1, !rf.slots.empty() || !rf.inputFiles.empty() ? 1 : 0); return;
      case PI_RFPROP_GET_INPUT_FILES:
      {
        auto* files = static_cast<std::vector<std::string>*>(a.pointerAt(1));
        if (files == nullptr)
          return refuse_("rfpropGetInputFiles", "no list to fill");
        // The names are appended, so whatever the caller's list already holds is kept. The pointer
        // is untyped, and the caller must pass exactly this vector type.
        files->insert(files->end(), rf.inputFiles.begin(), rf.inputFiles.end());
        a.setInt(1, 0);
        return;
      }
      case PI_RFPROP_GET_SLOT_DATA:
      {
        auto* out = static_cast<std::vector<PIRFPropSlotData>*>(a.pointerAt(1));
        const PIRFPropSlotData* slot = slotAt(rf, a.doubleAt(0, NAN));
        if (out == nullptr)
          return refuse_("rfpropGetSlotData", "no list to fill");
        if (slot == nullptr)
          return refuse_("rfpropGetSlotData", "no slot at that azimuth");
        // The caller receives a copy, which later slot changes or a cache clear do not touch.
        out->push_back(*slot);
        a.setInt(1, 0);
        return;
      }
      default:
        return refuse_("RF propagation value",
                       "the stand-in computes no probability of detection, signal-to-noise ratio or powers");
      }
    }

    // The setters of one int value carry it in ints[2].
    const bool intValue = op != PI_RFPROP_SET_RADAR_PARAMS && op != PI_RFPROP_SET_POD_LOSS_THRESHOLD &&
                          op != PI_RFPROP_SET_INPUT_FILES && op != PI_RFPROP_SET_HEIGHT &&
                          op != PI_RFPROP_SET_SLOT_DATA;
    if (intValue && !a.hasInts(3))
      return refuse_("RF propagation setting", "needs its value");
    // The entry is created here if missing, even when the setter is then refused. Queries do not
    // notice, since they read a default entry and an absent one alike.
    RfPropagation& rf = radio_.propagation[beam];
    const int value = a.intAt(2);
    switch (op)
    {
    case PI_RFPROP_SET_MODEL_TYPE:
      if (!inRange(value, RFP_MODEL_AREPS, RFP_MODEL_APMC))
        return refuse_("rfpropSetModelType", "model out of range");
      rf.model = value;
      break;
    case PI_RFPROP_SET_RADAR_PARAMS:
    {
      // ints {2, 1, pattern, polarization}, doubles {nine values}
      if (!a.hasInts(4) || !a.hasDoubles(9) || !inRange(a.intAt(2), RFP_PAT_OMNI, RFP_PAT_QWVD) ||
          !inRange(a.intAt(3), RFP_POL_HORZ, RFP_POL_CIRC))
        return refuse_("rfpropSetRadarParams", "needs nine values, a pattern and a polarisation in range");
      // All nine values are checked before the first is stored, so a refused call cannot leave a
      // mix of old and new radar values.
      for (std::size_t i = 0; i < 9; ++i)
      {
        if (!finite(a.doubleAt(i)))
          return refuse_("rfpropSetRadarParams", "the radar values must be finite");
      }
      for (std::size_t i = 0; i < 9; ++i)
        rf.radar[i] = a.doubleAt(i);
      rf.hasRadar = true;
      rf.pattern = a.intAt(2);
      rf.polarization = a.intAt(3);
      break;
    }
    case PI_RFPROP_SET_POD_LOSS_THRESHOLD:
    {
      const auto* list = static_cast<const std::vector<float>*>(a.pointerAt(1));
      if (list == nullptr)
        return refuse_("rfpropSetPODLossThreshold", "no thresholds");
      // The list is copied, so the settings do not depend on the caller's vector after the call.
      rf.podLoss = *list;
      break;
    }
    case PI_RFPROP_SET_COLOR_MAP:
    {
      const auto* map = static_cast<const std::map<float, unsigned int>*>(a.pointerAt(1));
      if (map == nullptr || !inRange(value, RFP_THRESH_POD, RFP_THRESH_ONE))
        return refuse_("rfpropSetColorMap", "needs a map and a threshold type in range");
      // Each threshold type has its own map. Setting one replaces that map whole and leaves those
      // of the other types alone.
      rf.colorMaps[value] = *map;
      break;
    }
    case PI_RFPROP_SET_INPUT_FILES:
    {
      const auto* files = static_cast<const std::vector<std::string>*>(a.pointerAt(1));
      if (files == nullptr)
        return refuse_("rfpropSetInputFiles", "no file names");
      rf.inputFiles = *files;
      break;
    }
    case PI_RFPROP_SET_DISPLAY: rf.display = value != 0; break;
    case PI_RFPROP_SET_PRE_CALC: rf.preCalc = value != 0; break;
    case PI_RFPROP_SET_RANGE_TOOL: rf.rangeTool = value != 0; break;
    case PI_RFPROP_SET_AGL_HEIGHT:
      if (!a.hasDoubles(1) || !finite(a.doubleAt(0)))
        return refuse_("rfpropSetAGLHeight", "needs a finite height");
      // The option and the height are stored together, so switching the option off still needs a
      // finite height.
      rf.aglHeightOption = value != 0;
      rf.aglHeight = a.doubleAt(0);
      break;
    case PI_RFPROP_SET_DRAW_SPACE:
      if (!inRange(value, RFP_2D_HORZ, RFP_RAE))
        return refuse_("rfpropSetDrawSpace", "draw space out of range");
      rf.drawSpace = value;
      break;
    case PI_RFPROP_SET_HEIGHT:
      if (!a.hasDoubles(1) || !finite(a.doubleAt(0)))
        return refuse_("rfpropSetHeight", "needs a finite height");
      rf.height = a.doubleAt(0);
      break;
    case PI_RFPROP_SET_THICKNESS: rf.thickness = value; break;
    case PI_RFPROP_SET_HISTORY: rf.history = value; break;
    case PI_RFPROP_SET_TRANSPARENCY: rf.transparency = value; break;
    case PI_RFPROP_SET_THRESHOLD_MODE:
      if (!inRange(value, RFP_ABOVE_THRESH, RFP_ENTIRE_SPECTRUM))
        return refuse_("rfpropSetThresholdMode", "mode out of range");
      rf.thresholdMode = value;
      break;
    case PI_RFPROP_SET_THRESHOLD_TYPE:
      if (!inRange(value, RFP_THRESH_POD, RFP_THRESH_ONE))
        return refuse_("rfpropSetThresholdType", "type out of range");
      rf.thresholdType = value;
      break;
    case PI_RFPROP_SET_THRESHOLD_VALUE: rf.thresholdValue = value; break;
    // Colours arrive as signed ints. The cast keeps the bits of a colour whose top bit is set:
    // with 32-bit ints, -1 becomes 0xFFFFFFFF.
    case PI_RFPROP_SET_ABOVE_COLOR: rf.aboveColor = static_cast<unsigned int>(value); break;
    case PI_RFPROP_SET_BELOW_COLOR: rf.belowColor = static_cast<unsigned int>(value); break;
    case PI_RFPROP_CLEAR_CACHE:
      // Zero drops just the slots and keeps the input files and all settings. Any other value also
      // restores the defaults, such as thickness 1 and AGL height 100, while the beam's entry
      // stays in the map.
      if (value != 0)
        rf = RfPropagation();  // a full reset
      else
        rf.slots.clear();
      break;
    case PI_RFPROP_SET_SLOT_DATA:
    {
      // Every slot checked first: all of them are copied, or none.
      const auto* list = static_cast<const std::vector<PIRFPropSlotData*>*>(a.pointerAt(1));
      if (list == nullptr)
        return refuse_("rfpropSetSlotData", "no slots");
      std::string why;
      for (const PIRFPropSlotData* slot : *list)
      {
        if (slot == nullptr)
          return refuse_("rfpropSetSlotData", "a slot is missing");
        if (!usableSlot(*slot, why))
          return refuse_("rfpropSetSlotData", why);
      }
      // Slots are matched by exactly equal azimuth. If the list holds 0.5 twice, the first is
      // appended and the second then overwrites it, so the last one wins. The slots are copied and
      // the caller keeps its own.
      for (const PIRFPropSlotData* slot : *list)
      {
        bool replaced = false;
        for (PIRFPropSlotData& kept : rf.slots)
        {
          if (kept.az == slot->az)
          {
            kept = *slot;
            replaced = true;
          }
        }
        if (!replaced)
          rf.slots.push_back(*slot);
      }
      break;
    }
    default: return refuse_("RF propagation service", operationText(a));
    }
    // Reached only by setters that left the switch with break; refusals have returned and keep the
    // preset 1.
    a.setInt(1, 0);
  });
}
}
