// The RF-propagation commands (the `rfprop` part of the display Command): a
// beam's propagation model, radar parameters, thresholds, colour map, input
// files and display settings; its propagation data slot by slot, both ways; and
// values the host computes at one point.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidRFProp.h"
#include "framework/display/PIRFPropSlotData.h"

namespace RemoteApiLibrary {
namespace {

namespace RfProp = RemoteApi::PIKorvid::RfProp;
using FC = RfProp::Command;
using FR = RfProp::Response;

// Used by the rows built on KORV_RF_BEAM. The other rows answer an unknown beam with
// TEXT_INVALID_UNIQUE_ID, so the same bad id gives a different text depending on the command.
const char TEXT_INVALID_BEAM_ID[] = "Invalid Beam ID.";

// ---- values computed at one point: NaN is the host giving none, a failure

void answerValue(Call& call, double value)
{
  // NaN is unequal even to itself, so a comparison with == could not find it. Every other number
  // is a real answer: 0 and negative values such as -12.5 go back to the client as they are.
  if (std::isnan(value)) {
    call.failed(TEXT_CHECK_CONSOLE);
    return;
  }
  // Reached only with a usable number; after a failure the field stays unset, so a client never
  // reads a made-up 0.
  call.reply<FR>().set_calculatedvalue(value);
}

// The host function is a template argument, so each instance is a plain function that a table row
// can name as its handler. GetPOD, GetLoss and GetPPF share it because their messages have the
// same type and the host functions the same signature. A calculation with other inputs needs a
// handler of its own, as getCNR does.
template <double (*Get)(unsigned long, float, float, float)>
void getCalculation(Call& call)
{
  const RfProp::GetCalculation& at = call.argument<RfProp::GetCalculation>();
  answerValue(call, Get(call.host(), at.azimrad(), at.gndrngmeters(), at.hgtmeters()));
}

void getSNR(Call& call)
{
  const RfProp::GetSNR& at = call.argument<RfProp::GetSNR>();
  // The ground range goes last, far from the slant range in second place. The arguments are all
  // plain numbers, so two swapped ones would still compile and give a wrong value without any
  // error.
  answerValue(call, PIKorvid::rfpropGetSNR(call.host(), at.azimrad(), at.slantrngmeters(), at.hgtmeters(),
                                           at.xmtgaindb(), at.recgaindb(), at.rcssqm(), at.gndrngmeters()));
}

void getCNR(Call& call)
{
  const RfProp::GetCNR& at = call.argument<RfProp::GetCNR>();
  // No height is passed here, which is why this query cannot go through getCalculation.
  answerValue(call, PIKorvid::rfpropGetCNR(call.host(), at.azimrad(), at.gndrngmeters()));
}

void getOneWayPower(Call& call)
{
  const RfProp::GetOneWayPower& at = call.argument<RfProp::GetOneWayPower>();
  // The tail of this list differs from getSNR: the transmit gain is followed by the ground range,
  // and the receive gain comes last. Copying the argument order from a neighbouring handler would
  // mix up a distance and a gain.
  answerValue(call, PIKorvid::rfpropGetOneWayPower(call.host(), at.azimrad(), at.slantrngmeters(), at.hgtmeters(),
                                                   at.xmtgaindb(), at.gndrngmeters(), at.rcvgaindb()));
}

void getReceivedPower(Call& call)
{
  const RfProp::GetReceivedPower& at = call.argument<RfProp::GetReceivedPower>();
  // Same argument order as in getSNR, with both gains and the cross section before the ground
  // range.
  answerValue(call, PIKorvid::rfpropGetReceivedPower(call.host(), at.azimrad(), at.slantrngmeters(), at.hgtmeters(),
                                                     at.xmtgaindb(), at.recgaindb(), at.rcssqm(), at.gndrngmeters()));
}

// ---- settings

void setModelType(Call& call)
{
  // The cast carries the message's number over unchanged, with no table between the two
  // enumerations, so both have to number the models alike.
  const auto model = static_cast<PIKorvid::PIRFPropModelType_t>(call.argument<RfProp::SetModelType>().model());
  if (PIKorvid::rfpropSetModelType(call.host(), model) != 0)
    call.failed("Failed to set the RF Propagation Model Type; check console and/or Plug-in console for error messages");
}

void setRadarParams(Call& call)
{
  const RfProp::SetRadarParams& p = call.argument<RfProp::SetRadarParams>();
  // All eleven values go to the host on every call, without a presence test. A field the client
  // left out is sent as its message default, not as "keep the current value", so a client that
  // wants to change one parameter has to send the full set.
  if (PIKorvid::rfpropSetRadarParams(call.host(), p.vbw(), p.hbw(), p.antgain(), p.xmtpower(), p.freq(), p.prf(),
                                     p.pulsewidth(), p.systemlost(), p.noisefigure(),
                                     static_cast<PIKorvid::PIRFPropAntPatternType_t>(p.antpattern()),
                                     static_cast<PIKorvid::PIRFPropAntPolarType_t>(p.antpolarization())) != 0)
    call.failed("Command SetRadarParms failed, check console for error messages.");
}

void setPODLossThreshold(Call& call)
{
  const auto& losses = call.argument<RfProp::SetPODLossThreshold>().podloss();
  // The host takes a pointer to a vector, so the repeated field is copied into a local one that
  // lives until the call returns. An empty list arrives as an empty vector, not as a null pointer.
  const std::vector<float> podLoss(losses.begin(), losses.end());
  if (PIKorvid::rfpropSetPODLossThreshold(call.host(), &podLoss) != 0)
    call.failed("Command SetPODLossThreshold failed, check console for error messages.");
}

void setColorMap(Call& call)
{
  const RfProp::SetColorMap& set = call.argument<RfProp::SetColorMap>();
  // The last colour given for a threshold wins.
  std::map<float, unsigned int> colors;
  // The map is sorted by threshold, so the order of the entries matters only between equal
  // thresholds. Entries (10, A), (20, B), (10, C) leave two colours: 10 with C and 20 with B.
  for (const RfProp::ThresholdColor& entry : set.threshtocolor())
    colors[entry.threshold()] = entry.color();
  if (PIKorvid::rfpropSetColorMap(call.host(), static_cast<PIKorvid::PIRFPropThresholdType_t>(set.maptype()),
                                  &colors) != 0)
    call.failed("Command SetColorMap failed, check console for error messages.");
}

void setInputFiles(Call& call)
{
  const auto& names = call.argument<RfProp::SetInputFiles>().filenames();
  const std::vector<std::string> files(names.begin(), names.end());
  if (PIKorvid::rfpropSetInputFiles(call.host(), &files) != 0)
    call.failed("Command SetInputFiles failed, check console for error messages.");
}

void getInputFiles(Call& call)
{
  std::vector<std::string> files;
  // The reply is touched only after the host has succeeded. A beam without input files is a
  // success with an empty list, which the client can tell from a failure.
  if (PIKorvid::rfpropGetInputFiles(call.host(), &files) != 0) {
    call.failed("Command GetInputFiles failed, check console for error messages.");
    return;
  }
  auto& out = *call.reply<FR>().mutable_filenames();
  // The loop variable is a non-const reference so that each string can be moved into the reply;
  // the local vector is not read again.
  for (std::string& name : files)
    out.Add(std::move(name));
}

void clearCache(Call& call)
{
  if (PIKorvid::rfpropClearCache(call.host(), call.argument<RfProp::ClearCache>().reset()) != 0)
    call.failed("Command ClearCache failed, check console for error messages.");
}

void slotExists(Call& call)
{
  // The answer shares the reply field `valid` with the Valid command. False is an ordinary answer
  // here, not a failure.
  call.reply<FR>().set_valid(PIKorvid::rfpropSlotExists(call.host(), call.argument<RfProp::SlotExists>().trueazimuth()));
}

void valid(Call& call) { call.reply<FR>().set_valid(PIKorvid::rfpropValid(call.host())); }

// The display settings, each applied when present, in this order, up to the
// first the host refuses; thickness and history are not among them.
void setRF(Call& call)
{
  const RfProp::SetRF& rf = call.argument<RfProp::SetRF>();
  const unsigned long beam = call.host();
  // Returns true when the chain may go on, which covers both a setting that was absent and one the
  // host accepted with status 0. False means that the failure has already been recorded.
  const auto step = [&call](bool present, auto&& apply, const char* what) {
    // Presence is tested first, so apply() is not run for an absent field and the host keeps its
    // present setting.
    if (!present || apply() == 0)
      return true;
    // With "draw space" the client reads "Command Set failed to set draw space, check console for
    // error messages."
    call.failed((std::string("Command Set failed to set ") + what + ", check console for error messages.").c_str());
    return false;
  };
  // The && chain runs from left to right and stops at the first false; its final value is not
  // needed. If the host accepts the display but refuses the height, the transparency and all later
  // settings are skipped, while the display stays changed. Nothing is rolled back, so reordering
  // the steps changes what a failed command leaves behind.
  step(rf.has_display(), [&] { return PIKorvid::rfpropSetDisplay(beam, rf.display()); }, "display") &&
      // The height goes with the option, its default of 100 m when absent.
      step(rf.has_aglheightoption(), [&] { return PIKorvid::rfpropSetAGLHeight(beam, rf.aglheightoption(), rf.aglheight()); },
           "agl height option") &&
      step(rf.has_drawspace(),
           [&] { return PIKorvid::rfpropSetDrawSpace(beam, static_cast<PIKorvid::PIRFPropDrawSpaceType_t>(rf.drawspace())); },
           "draw space") &&
      step(rf.has_height(), [&] { return PIKorvid::rfpropSetHeight(beam, rf.height()); }, "height") &&
      step(rf.has_transparency(), [&] { return PIKorvid::rfpropSetTransparency(beam, rf.transparency()); },
           "transparency") &&
      step(rf.has_thresholdmode(),
           [&] {
             return PIKorvid::rfpropSetThresholdMode(
                 beam, static_cast<PIKorvid::PIRFPropDisplayThresholdType_t>(rf.thresholdmode()));
           },
           "threshold mode") &&
      step(rf.has_thresholdtype(),
           [&] {
             return PIKorvid::rfpropSetThresholdType(beam,
                                                     static_cast<PIKorvid::PIRFPropThresholdType_t>(rf.thresholdtype()));
           },
           "threshold type") &&
      step(rf.has_thresholdvalue(), [&] { return PIKorvid::rfpropSetThresholdValue(beam, rf.thresholdvalue()); },
           "threshold value") &&
      step(rf.has_abovecolor(), [&] { return PIKorvid::rfpropSetAboveColor(beam, rf.abovecolor()); }, "above color") &&
      step(rf.has_belowcolor(), [&] { return PIKorvid::rfpropSetBelowColor(beam, rf.belowcolor()); }, "below color");
}

// ---- slot data

PIKorvid::PIRFPropSlotData hostSlot(const RfProp::SlotData& in)
{
  // The counterpart of setSlot. A field added to the host's record has to be added in both
  // functions, or it is lost in one direction. The lists are copied, so the result no longer
  // depends on the message.
  PIKorvid::PIRFPropSlotData slot;
  slot.time = in.time();
  slot.inUse = in.inuse();
  slot.fWaterSlot = in.fwaterslot();
  slot.nrout = in.nrout();
  slot.nzout = in.nzout();
  slot.minRange = in.minrange();
  slot.maxRange = in.maxrange();
  slot.minHeight = in.minheight();
  slot.maxHeight = in.maxheight();
  slot.antHeight = in.antheight();
  slot.az = in.az();
  slot.el = in.el();
  // The map holds one height per ground range: when the message repeats a range, the last height
  // given replaces the earlier one.
  for (const RfProp::GroundHeight& ground : in.gndhgtmap())
    slot.gndHgtMap[ground.groundrange()] = ground.heighthae();
  slot.grazeAng.assign(in.grazeang().begin(), in.grazeang().end());
  slot.cnrDb.assign(in.cnrdb().begin(), in.cnrdb().end());
  slot.loss1m.assign(in.loss1m().begin(), in.loss1m().end());
  slot.ppf1m.assign(in.ppf1m().begin(), in.ppf1m().end());
  slot.ppf.assign(in.ppf().begin(), in.ppf().end());
  slot.ploss.assign(in.ploss().begin(), in.ploss().end());
  slot.ppfEl.assign(in.ppfel().begin(), in.ppfel().end());
  return slot;
}

// Appends without clearing, so `out` has to start empty, as it does in a slot message just added
// to the reply. Reserve takes an int, hence the cast of the size.
template <class List>
void copyFloats(List& out, const std::vector<float>& values)
{
  out.Reserve(static_cast<int>(values.size()));
  for (const float value : values)
    out.Add(value);
}

void setSlot(RfProp::SlotData& out, const PIKorvid::PIRFPropSlotData& slot)
{
  out.set_time(slot.time);
  out.set_inuse(slot.inUse);
  out.set_fwaterslot(slot.fWaterSlot);
  out.set_nrout(slot.nrout);
  out.set_nzout(slot.nzout);
  out.set_minrange(slot.minRange);
  out.set_maxrange(slot.maxRange);
  out.set_minheight(slot.minHeight);
  out.set_maxheight(slot.maxHeight);
  out.set_antheight(slot.antHeight);
  out.set_az(slot.az);
  out.set_el(slot.el);
  // Each map entry travels as a GroundHeight pair, from which hostSlot can build the same map
  // again.
  for (const auto& ground : slot.gndHgtMap) {
    RfProp::GroundHeight& g = *out.add_gndhgtmap();
    g.set_groundrange(ground.first);
    g.set_heighthae(ground.second);
  }
  copyFloats(*out.mutable_grazeang(), slot.grazeAng);
  copyFloats(*out.mutable_cnrdb(), slot.cnrDb);
  copyFloats(*out.mutable_loss1m(), slot.loss1m);
  copyFloats(*out.mutable_ppf1m(), slot.ppf1m);
  copyFloats(*out.mutable_ppf(), slot.ppf);
  copyFloats(*out.mutable_ploss(), slot.ploss);
  copyFloats(*out.mutable_ppfel(), slot.ppfEl);
}

void setSlotData(Call& call)
{
  const auto& data = call.argument<RfProp::SetSlotData>().data();
  std::vector<PIKorvid::PIRFPropSlotData> slots;
  slots.reserve(static_cast<std::size_t>(data.size()));
  for (const RfProp::SlotData& slot : data)
    slots.push_back(hostSlot(slot));
  // The host wants pointers to records, not the records themselves. They are taken in a second
  // loop, once `slots` is complete, because a vector that grows moves its elements and would leave
  // earlier pointers dangling.
  std::vector<PIKorvid::PIRFPropSlotData*> records;
  records.reserve(slots.size());
  for (PIKorvid::PIRFPropSlotData& slot : slots)
    records.push_back(&slot);
  // The records belong to this function and are gone when it returns, so the pointers hold only
  // for the length of this call.
  if (PIKorvid::rfpropSetSlotData(call.host(), &records) != 0)
    call.failed("Command SetSlotData failed, check console for error messages.");
}

void getSlotData(Call& call)
{
  const double azimuth = call.argument<RfProp::GetSlotData>().trueazimuth();
  // A negative azimuth would ask for every slot, more than one reply can carry.
  if (azimuth < 0.0) {
    // Refused before the host is asked, so no slot is fetched for an answer that could not be
    // sent.
    call.refuse("Due to network message size constraints the getting all slots not supported.");
    return;
  }
  std::vector<PIKorvid::PIRFPropSlotData> slots;
  if (PIKorvid::rfpropGetSlotData(call.host(), &slots, azimuth) != 0) {
    call.failed("Command GetSlotData failed, check console for error messages.");
    return;
  }
  // When the host succeeds without finding a slot, the client gets an empty list and no error.
  auto& out = *call.reply<FR>().mutable_getslotdata();
  for (const PIKorvid::PIRFPropSlotData& slot : slots)
    setSlot(*out.Add(), slot);
}

// The id steps: the beam for the value queries, a present and known beam for most settings.
#define KORV_RF_BEAM \
  { {Arg::ENTITY, "beamId", TEXT_INVALID_BEAM_ID} }
// The same check as KORV_RF_BEAM with another text.
#define KORV_RF_UNIQUE \
  { {Arg::ENTITY, "beamId", TEXT_INVALID_UNIQUE_ID} }
// REQUIRE gives a missing beamId its own text, so the client can tell it from an id that is
// present but unknown.
#define KORV_RF_MUST                                                                                            \
  {                                                                                                             \
    {Arg::REQUIRE, "beamId", TEXT_MUST_SPECIFY_UNIQUE_ID}, {Arg::ENTITY, "beamId", TEXT_INVALID_UNIQUE_ID}      \
  }

// The handlers take the beam from call.host() and do not look at the id themselves, so every row
// needs an ENTITY step, new ones included. CLAIMED stands where the claimed field is itself the id
// and there is no beamId inside a message. SetSlotData also has to bring at least one slot.
constexpr CommandRow RF_PROP_ROWS[] = {
    {"SetModelType", claim<&FC::has_setmodeltype>, KORV_RF_BEAM, setModelType},
    {"GetPOD", claim<&FC::has_getpod>, KORV_RF_BEAM, getCalculation<PIKorvid::rfpropGetPOD>},
    {"GetLoss", claim<&FC::has_getloss>, KORV_RF_BEAM, getCalculation<PIKorvid::rfpropGetLoss>},
    {"GetPPF", claim<&FC::has_getppf>, KORV_RF_BEAM, getCalculation<PIKorvid::rfpropGetPPF>},
    {"GetSNR", claim<&FC::has_getsnr>, KORV_RF_BEAM, getSNR},
    {"GetCNR", claim<&FC::has_getcnr>, KORV_RF_BEAM, getCNR},
    {"GetOneWayPower", claim<&FC::has_getonewaypower>, KORV_RF_BEAM, getOneWayPower},
    {"GetReceivedPower", claim<&FC::has_getreceivedpower>, KORV_RF_BEAM, getReceivedPower},
    {"SetRadarParms", claim<&FC::has_setradarparams>, KORV_RF_UNIQUE, setRadarParams},
    {"SetSlotData", claim<&FC::has_setslotdata>,
     {{Arg::REQUIRE, "beamId", TEXT_MUST_SPECIFY_UNIQUE_ID},
      {Arg::ENTITY, "beamId", TEXT_INVALID_UNIQUE_ID},
      {Arg::NOT_EMPTY, "data", "No slot data."}},
     setSlotData},
    {"GetSlotData", claim<&FC::has_getslotdata>, KORV_RF_MUST, getSlotData},
    {"SetPODLossThreshold", claim<&FC::has_setpodlossthreshold>, KORV_RF_MUST, setPODLossThreshold},
    {"SetColorMap", claim<&FC::has_setcolormap>, KORV_RF_MUST, setColorMap},
    {"SetInputFiles", claim<&FC::has_setinputfiles>, KORV_RF_MUST, setInputFiles},
    {"GetInputFiles", claim<&FC::has_getinputfiles>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getInputFiles},
    {"ClearCache", claim<&FC::has_clearcache>, KORV_RF_MUST, clearCache},
    {"SlotExists", claim<&FC::has_slotexists>, KORV_RF_MUST, slotExists},
    {"Valid", claim<&FC::has_valid>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, valid},
    {"SetRF", claim<&FC::has_setrf>, KORV_RF_MUST, setRF},
};

}  // namespace

const CommandTable& rfPropCommands()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; C++ makes this initialisation happen once even with several threads. RF_PROP_ROWS can
  // be a template argument because it is a namespace-scope array with static storage.
  static const CommandTable table(
      "PIKorvidRfProp", korvidPart<&RemoteApi::PIKorvid::Command::has_rfprop, &RemoteApi::PIKorvid::Command::rfprop>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_rfprop>, FC::default_instance(), RF_PROP_ROWS,
      firstClaimed<RF_PROP_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
