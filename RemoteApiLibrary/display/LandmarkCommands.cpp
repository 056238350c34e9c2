// The 3-D landmark commands (the `landmark` part of the display Command):
// landmarks created, replaced, read and removed by the host's own ids, their
// override colour, and single preferences by field path.

#include <climits>
#include <cstdint>
#include <string>

#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorv3dLandmark.h"
#include "framework/display/PIKorvidLandmarks.h"

namespace RemoteApiLibrary {
namespace {

namespace Landmark = RemoteApi::PIKorvid::Landmark;
namespace Frame = RemoteApi::PIData::ReferenceFrame;
using LC = Landmark::Command;
using LR = Landmark::Response;

// The host's answer for a landmark it did not create.
constexpr int HOST_CREATE_FAILED = INT_MAX;

::PIData::PIPoint hostPoint(const Frame::Point& point) { return ::PIData::PIPoint{point.x(), point.y(), point.z()}; }

// The reverse of hostPoint(); it sets all three coordinates, so a zero coordinate is written out
// like any other value.
void setPoint(Frame::Point& out, const ::PIData::PIPoint& point)
{
  out.set_x(point.x);
  out.set_y(point.y);
  out.set_z(point.z);
}

// A landmark message as the host's record: points only when present, the frame
// and the text settings with the message's defaults where absent.
PIKorvid::PIKorv3dLandmark hostLandmark(const Landmark::Landmark& in)
{
  // Starts from the host's own defaults. A field assigned below without a presence test loses that
  // default to the message's value, even when the sender left it out.
  PIKorvid::PIKorv3dLandmark record;
  // Without the test an absent position would be read as the message's default point and replace
  // the one the record was built with.
  if (in.has_position())
    record.position = hostPoint(in.position());
  if (in.has_orientation())
    record.orientation = hostPoint(in.orientation());
  record.referenceFrame = hostFrame(in.referenceframe());
  record.iconName = in.iconname();
  record.alphaVolume = in.alphavolume();
  // The scale follows the same rule as position and orientation: absent leaves the record's own
  // scale standing.
  if (in.has_scalevolume())
    record.scaleVolume = hostPoint(in.scalevolume());
  record.beginTime = in.begintime();
  record.endTime = in.endtime();
  record.labelString = in.labelstring();
  // An absent text part yields the default instance, so reading its fields is valid and gives the
  // message's defaults.
  const Landmark::TextSettings& text = in.textsettings();
  record.textSettings.use3DFont = text.use3dfont();
  record.textSettings.fontName = text.fontname();
  record.textSettings.color = text.color();
  record.textSettings.xOffset = text.xoffset();
  record.textSettings.yOffset = text.yoffset();
  record.textSettings.scale = text.scale();
  return record;
}

// The way back from hostLandmark(), but without its presence rules: every point is written, so a
// landmark that was read comes back with position, orientation and scale all present. A field
// added to one of the two functions needs its counterpart in the other.
void setLandmark(Landmark::Landmark& out, const PIKorvid::PIKorv3dLandmark& record)
{
  setPoint(*out.mutable_position(), record.position);
  setPoint(*out.mutable_orientation(), record.orientation);
  const ::PIData::PICoordReferenceFrame& frame = record.referenceFrame;
  Frame::Frame& f = *out.mutable_referenceframe();
  // The host keeps the coordinate system, datum and variance as its own enum values, so they are
  // set by field number through setEnum and not by the typed setters.
  Call::setEnum(f, Frame::Frame::kSystemFieldNumber, frame.coordSystem);
  setPoint(*f.mutable_originlla(), frame.originLla);
  Call::setEnum(f, Frame::Frame::kVerticalFieldNumber, frame.verticalDatum);
  // The user's vertical offset and magnetic variance are copied whatever datum or variance kind is
  // selected, so the frame is answered whole.
  f.set_uservertoffsetvalue(frame.userVertOffsetValue);
  Call::setEnum(f, Frame::Frame::kMagneticVarianceFieldNumber, frame.magneticVariance);
  f.set_usermagvarvalue(frame.userMagVarValue);
  f.set_tpxoffset(frame.tpXOffset);
  f.set_tpyoffset(frame.tpYOffset);
  f.set_tpangle(frame.tpAngle);
  f.set_referencetimeeci(frame.referenceTimeEci);
  out.set_iconname(record.iconName);
  out.set_alphavolume(record.alphaVolume);
  setPoint(*out.mutable_scalevolume(), record.scaleVolume);
  out.set_begintime(record.beginTime);
  out.set_endtime(record.endTime);
  out.set_labelstring(record.labelString);
  Landmark::TextSettings& text = *out.mutable_textsettings();
  text.set_use3dfont(record.textSettings.use3DFont);
  text.set_fontname(record.textSettings.fontName);
  text.set_color(record.textSettings.color);
  text.set_xoffset(record.textSettings.xOffset);
  text.set_yoffset(record.textSettings.yOffset);
  text.set_scale(record.textSettings.scale);
}

// Takes the name of the host function, so that the landmark handlers share one wording:
// "updateKorv3dLandmark" gives "Failed to execute updateKorv3dLandmark; check console...".
std::string failedToExecute(const char* wrapper)
{
  return std::string("Failed to execute ") + wrapper + "; check console and/or Plug-in console for error messages.";
}

void createKorv3dLandmark(Call& call)
{
  // The record is a local that the host gets by address, so it has to live until the call returns.
  const PIKorvid::PIKorv3dLandmark record = hostLandmark(call.argument<Landmark::Landmark>());
  const int id = PIKorvid::createKorv3dLandmark(&record);
  // Creation has no separate status: the returned id doubles as one, and INT_MAX is the value that
  // means failure. Other values, 0 included, count as ids.
  if (id == HOST_CREATE_FAILED)
    call.fail(RemoteApi::RETURN_COMMAND_FAILED, failedToExecute("createKorv3dLandmark"));
  // The id is answered also beside the failure.
  call.reply<LR>().set_id(id);
}

void removeKorv3dLandmark(Call& call)
{
  int id = 0;
  // The id on the wire has to fit the host's int. When it does not, narrow() returns false and the
  // handler stops before the host could act on a different landmark.
  if (!call.narrow(call.command<LC>().removekorv3dlandmark(), "removeKorv3dLandmark", id))
    return;
  if (PIKorvid::removeKorv3dLandmark(id) != 0)
    call.fail(RemoteApi::RETURN_COMMAND_FAILED, failedToExecute("removeKorv3dLandmark"));
}

void updateKorv3dLandmark(Call& call)
{
  const Landmark::UpdateKorv3dLandmark& update = call.argument<Landmark::UpdateKorv3dLandmark>();
  // Checked before the id, so a request with both a missing landmark and an unfit id is refused
  // for the landmark. Without the check, an absent landmark would be turned into a record of
  // defaults and sent as the replacement.
  if (!update.has_landmark()) {
    call.refuse("Command updateKorv3dLandmark failed, missing argument landmark.");
    return;
  }
  int id = 0;
  if (!call.narrow(update.whichmarker(), "whichMarker", id))
    return;
  // The record is built from the message alone. The current landmark is not read first, so a
  // sender who wants to change one field has to send the others too.
  const PIKorvid::PIKorv3dLandmark record = hostLandmark(update.landmark());
  if (PIKorvid::updateKorv3dLandmark(id, &record) != 0)
    call.fail(RemoteApi::RETURN_COMMAND_FAILED, failedToExecute("updateKorv3dLandmark"));
}

void getKorv3dLandmark(Call& call)
{
  int id = 0;
  if (!call.narrow(call.command<LC>().getkorv3dlandmark(), "getKorv3dLandmark", id))
    return;
  // A scratch record for the host to fill; it is copied to the reply after the status check, so a
  // failure answers no half-filled landmark.
  PIKorvid::PIKorv3dLandmark record;
  if (PIKorvid::getKorv3dLandmark(id, &record) != 0) {
    call.fail(RemoteApi::RETURN_COMMAND_FAILED, failedToExecute("getKorv3dLandmark"));
    return;
  }
  setLandmark(*call.reply<LR>().mutable_landmark(), record);
}

void setKorv3dLandmarkColor(Call& call)
{
  const Landmark::SetKorv3dLandmarkColor& set = call.argument<Landmark::SetKorv3dLandmarkColor>();
  int id = 0;
  if (!call.narrow(set.whichmarker(), "whichMarker", id))
    return;
  // The flag and the colour travel together: a request that leaves one of them out passes the
  // message's default for it, and does not keep the earlier setting.
  if (PIKorvid::setKorv3dLandmarkColor(id, set.override().useoverride(), set.override().color()) != 0)
    call.fail(RemoteApi::RETURN_COMMAND_FAILED, failedToExecute("setKorv3dLandmarkColor"));
}

void getKorv3dLandmarkOverrideColor(Call& call)
{
  int id = 0;
  if (!call.narrow(call.command<LC>().getkorv3dlandmarkoverridecolor(), "getKorv3dLandmarkOverrideColor", id))
    return;
  // The host offers the colour and the flag as two separate questions, neither with a status, so
  // this handler reports no failure of its own once the id fits.
  const unsigned int color = PIKorvid::getKorv3dLandmarkOverrideColor(id);
  const bool use = PIKorvid::getKorv3dLandmarkUsingOverrideColor(id);
  Landmark::LandmarkOverrideColor& out = *call.reply<LR>().mutable_overridecolor();
  out.set_useoverride(use);
  out.set_color(color);
}

void setLandmarkPreference(Call& call)
{
  const Landmark::SetLandmarkPreference& set = call.argument<Landmark::SetLandmarkPreference>();
  // Pairs are applied one at a time in the order sent, with no rollback. With three pairs where
  // the second fails, pair 0 is applied, pair 2 is not tried and the message ends in "error at
  // index 1".
  for (int i = 0; i < set.fieldvalpairs_size(); ++i)
    if (PIKorvid::setLandmarkPreference(set.whichmarker(), set.fieldvalpairs(i).fieldpath(),
                                        set.fieldvalpairs(i).value()) != 0) {
      // The pairs before this one stay applied.
      call.fail(RemoteApi::RETURN_COMMAND_FAILED,
                "Failed to complete SetLandmarkPreference; error at index " + std::to_string(i));
      // Stopping here means the message names one index, and pairs after it are known to be
      // untried.
      return;
    }
}

void getLandmarkPreference(Call& call)
{
  const Landmark::GetLandmarkPreference& get = call.argument<Landmark::GetLandmarkPreference>();
  // Values are added as they are read, so value i belongs to path i. If index 2 fails, values 0
  // and 1 were already added and later paths are not read.
  for (int i = 0; i < get.fieldpaths_size(); ++i) {
    std::string value;
    if (PIKorvid::getLandmarkPreference(get.whichmarker(), get.fieldpaths(i), &value) != 0) {
      call.fail(RemoteApi::RETURN_COMMAND_FAILED,
                "Failed to complete GetLandmarkPreference; error at index " + std::to_string(i));
      return;
    }
    // Moving is fine because the string is declared anew in each turn of the loop.
    call.reply<LR>().add_values(std::move(value));
  }
}

// Just the two preference rows carry a check. Their loops would do nothing on an empty list and so
// pass it off as success; NOT_EMPTY supplies the message for that case.
constexpr CommandRow LANDMARK_ROWS[] = {
    {"CreateKorv3dLandmark", claim<&LC::has_createkorv3dlandmark>, {}, createKorv3dLandmark},
    {"RemoveKorv3dLandmark", claim<&LC::has_removekorv3dlandmark>, {}, removeKorv3dLandmark},
    {"UpdateKorv3dLandmark", claim<&LC::has_updatekorv3dlandmark>, {}, updateKorv3dLandmark},
    {"GetKorv3dLandmark", claim<&LC::has_getkorv3dlandmark>, {}, getKorv3dLandmark},
    {"SetKorv3dLandmarkColor", claim<&LC::has_setkorv3dlandmarkcolor>, {}, setKorv3dLandmarkColor},
    {"GetKorv3dLandmarkOverrideColor", claim<&LC::has_getkorv3dlandmarkoverridecolor>, {},
     getKorv3dLandmarkOverrideColor},
    {"SetLandmarkPreference", claim<&LC::has_setlandmarkpreference>,
     {{Arg::NOT_EMPTY, "fieldValPairs", "Command setLandmarkPreference must have a field-value pair"}},
     setLandmarkPreference},
    {"GetLandmarkPreference", claim<&LC::has_getlandmarkpreference>,
     {{Arg::NOT_EMPTY, "fieldPaths", "Command getLandmarkPreference must have a field path"}}, getLandmarkPreference},
};

}  // namespace

const CommandTable& landmarkCommands()
{
  // Built once from the constant rows. A new landmark command needs its handler and a row here;
  // the table and the claim lookup both take their rows from LANDMARK_ROWS.
  static const CommandTable table(
      "PIKorvidLandmark", korvidPart<&RemoteApi::PIKorvid::Command::has_landmark, &RemoteApi::PIKorvid::Command::landmark>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_landmark>, LC::default_instance(), LANDMARK_ROWS,
      firstClaimed<LANDMARK_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
