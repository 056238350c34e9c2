// The common-API commands: host actions and their state, range values between
// two entities, the notification log, hot keys and hot-key files, overlay texts,
// viewports, preference files, the earth-eclipse test, toasts and recording.
// None of them asks which application the server runs in.

#include "RemoteApiLibrary/common/CommonCommands.h"

#include <cstdint>
#include <string>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/common/PIOverlayText.h"
#include "framework/common/PIPreferenceFiles.h"
#include "framework/common/PIViewports.h"

namespace RemoteApiLibrary {
namespace {

namespace PC = RemoteApi::PICommon;
using CC = PC::Command;
using CR = PC::Response;

// The host's value for a range it could not compute.
constexpr double HOST_INVALID_VALUE = -999999999.0;

// Picks the common-API part out of a whole client message, or gives null when the message carries
// none. The pointer refers into the given command, so it holds only as long as that command does.
const google::protobuf::Message* commonCommand(const RemoteApi::Command& command)
{
  return command.has_picommon() ? &command.picommon() : nullptr;
}

// Asking for the mutable part creates it if it is absent, so calling this marks the response as a
// common-API reply even if no field is set afterwards.
google::protobuf::Message* commonReply(RemoteApi::Response& response) { return response.mutable_picommon(); }

// ---- actions, notifications, hot keys

void executeAction(Call& call)
{
  // Host calls that return a status use zero for success. Any other value becomes a failed reply,
  // whose text sends the user to the host's consoles because the number itself is not passed on.
  if (PICommon::executeAction(call.command<CC>().executeaction()) != 0)
    call.failed("Failed to execute action; check console and/or Plug-in console for error messages");
}

// An unknown action is an answer here, not a failure: the reply then has all four flags set to
// false.
void actionState(Call& call)
{
  const std::string& name = call.command<CC>().actionstate();
  PC::ActionState& state = *call.reply<CR>().mutable_actionstate();
  const bool exists = PICommon::doesActionExist(name);
  state.set_exist(exists);
  // Without the action the host is not asked any further.
  state.set_enabled(exists && PICommon::isActionEnabled(name));
  state.set_checked(exists && PICommon::isActionChecked(name));
  state.set_shown(exists && PICommon::isActionShown(name));
}

// The two entities are taken by position: host(0) is the row's beginId and host(1) its endId, as
// listed in COMMON_ROWS. Swapping the entries there would swap the ends of the range here.
void rangeCalculateValue(Call& call)
{
  const PC::RangeCalculateValue& range = call.argument<PC::RangeCalculateValue>();
  const double value =
      PICommon::rangeCalculateValue(call.host(0), call.host(1), ConvertTypes::toPiCalculationType(range.calctype()),
                                    static_cast<PICommon::PIEarthModelCalculations_t>(range.earthmodel()));
  // An exact comparison is enough, since -999999999 is a whole number that a double holds without
  // rounding. The early return keeps that marker out of the reply, so a client cannot take it for
  // a measured range.
  if (value == HOST_INVALID_VALUE) {
    call.failed("Calculation unable to currently be performed on specified entities");
    return;
  }
  call.reply<CR>().set_rangecalculation(value);
}

void getNotifyLevel(Call& call)
{
  // The reply's enum field is named by its field number and filled from the host's numeric level.
  Call::setEnum(call.reply<CR>(), CR::kNotifySeverityFieldNumber, PICommon::getNotifyLevel());
}

void setNotifyLevel(Call& call)
{
  // The severity crosses by number, not by name, so the schema's enum values and the host's
  // NotifySeverity must stay numerically equal. notify relies on the same match.
  PICommon::setNotifyLevel(static_cast<PICommon::NotifySeverity>(call.command<CC>().setnotifylevel()));
}

void notify(Call& call)
{
  const PC::Notify& notify = call.argument<PC::Notify>();
  PICommon::notify(notify.text(), static_cast<PICommon::NotifySeverity>(notify.severity()), notify.overridechannel());
}

void setHotKey(Call& call)
{
  const PC::SetHotKey& set = call.argument<PC::SetHotKey>();
  unsigned int key = 0;
  // Stops before the host is called if the key number is not accepted; key would otherwise go on
  // as its initial 0.
  if (!call.narrow(set.hotkey(), "hotKey", key))
    return;
  // The hotkeynum slot matters only with force set. Without it, initializeHotKey receives just the
  // action name and the key, and the slot sent by the client has no effect.
  const int status = set.force() ? PICommon::setHotKey(set.actionname(), key, set.hotkeynum())
                                 : PICommon::initializeHotKey(set.actionname(), key);
  if (status != 0)
    call.failed("Failed to set hot key; check console and/or Plug-in console for error messages");
}

void getHotKey(Call& call)
{
  const PC::GetHotKey& get = call.argument<PC::GetHotKey>();
  // The key travels back in the reply's general id field, the one createOverlayText also uses.
  call.reply<CR>().set_id(PICommon::getHotKey(get.actionname(), get.hotkeynum()));
}

void loadHotKeyFile(Call& call)
{
  if (PICommon::loadHotKeyFile(call.command<CC>().loadhotkeyfile()) != 0)
    call.failed("Failed to load hot key file; check console and/or Plug-in console for error messages");
}

void saveHotKeyFile(Call& call) { PICommon::saveHotKeyFile(call.command<CC>().savehotkeyfile()); }

// ---- overlay texts: the host's own int ids travel sign-widened to 64 bits

// A client id into the host's int: refused unless it is an int sign-widened
// (18446744073709551615 is -1; 4294967297 is no id at all, not 1).
bool overlayId(Call& call, std::uint64_t clientId, int& hostId)
{
  // Narrowing keeps the low 32 bits, and widening back shows whether anything was lost. For
  // example, 4294967295 narrows to -1, which widens to 18446744073709551615; that differs from the
  // input, so the id is refused.
  const int narrowed = static_cast<int>(clientId);
  if (static_cast<std::uint64_t>(static_cast<std::int64_t>(narrowed)) != clientId) {
    call.refuseInvalidValue("id");
    return false;
  }
  // Written only on success; after a refusal the caller's variable keeps its old value and must
  // not be used.
  hostId = narrowed;
  return true;
}

// Fills the host record for both create and update. Every field is copied without asking whether
// the client set it, so an update passes protobuf defaults for omitted fields instead of keeping
// the text's present values.
PICommon::PIOverlayText overlayRecord(const PC::OverlayText& text)
{
  PICommon::PIOverlayText record;
  record.alignment = text.alignment();
  record.color = text.color();
  record.fontName = text.fontname();
  record.text = text.text();
  record.x = text.x();
  record.y = text.y();
  record.xyInPercent = text.xyinpercent();
  return record;
}

void createOverlayText(Call& call)
{
  const PICommon::PIOverlayText record = overlayRecord(call.argument<PC::OverlayText>());
  const int id = PICommon::createOverlayText(&record);
  // Widening through the signed type repeats the sign: a host id of 5 stays 5, and -1 leaves as
  // 18446744073709551615, the form overlayId turns back into -1.
  call.reply<CR>().set_id(static_cast<std::uint64_t>(static_cast<std::int64_t>(id)));
}

void updateOverlayText(Call& call)
{
  const PC::UpdateOverlayText& update = call.argument<PC::UpdateOverlayText>();
  int id = 0;
  // overlayId has already refused the call, so the handler only has to leave without reaching the
  // host.
  if (!overlayId(call, update.id(), id))
    return;
  const PICommon::PIOverlayText record = overlayRecord(update.text());
  if (PICommon::updateOverlayText(id, &record) != 0)
    call.failed("Failed to update Overlay Text; check console and/or Plug-in console for error messages");
}

// The reverse of overlayRecord, field by field. A field added to one has to be added to the other,
// or a text read and sent back would lose it.
void getOverlayText(Call& call)
{
  int id = 0;
  if (!overlayId(call, call.command<CC>().getoverlaytext(), id))
    return;
  PICommon::PIOverlayText record;
  if (PICommon::getOverlayText(id, &record) != 0) {
    call.failed("Failed to get Overlay Text; check console and/or Plug-in console for error messages");
    return;
  }
  // The reply part is created only after the host has delivered the record, so a failed call does
  // not carry an empty overlay text.
  PC::OverlayText& out = *call.reply<CR>().mutable_overlaytext();
  Call::setEnum(out, PC::OverlayText::kAlignmentFieldNumber, record.alignment);
  out.set_color(record.color);
  out.set_fontname(record.fontName);
  out.set_text(record.text);
  out.set_x(record.x);
  out.set_y(record.y);
  out.set_xyinpercent(record.xyInPercent);
}

void removeOverlayText(Call& call)
{
  int id = 0;
  if (!overlayId(call, call.command<CC>().removeoverlaytext(), id))
    return;
  if (PICommon::removeOverlayText(id) != 0)
    call.failed("Failed to remove Overlay Text; check console and/or Plug-in console for error messages");
}

// ---- viewports

void setViewport(Call& call) { PICommon::setViewport(call.command<CC>().setviewport()); }
void getViewport(Call& call) { call.reply<CR>().set_stringvalue(PICommon::getViewport(call.command<CC>().getviewport())); }
void getNumViewports(Call& call) { call.reply<CR>().set_intvalue(PICommon::getNumViewports()); }
// The command has no content beyond its presence, which the table row has already tested, so the
// call is left unnamed and the reply untouched.
void nextViewport(Call&) { PICommon::nextViewport(); }
void deleteViewport(Call& call) { PICommon::deleteViewport(call.command<CC>().deleteviewport()); }
void deleteAllViewports(Call&) { PICommon::deleteAllViewports(); }

void toggleViewport(Call& call)
{
  const PC::ToggleViewport& toggle = call.argument<PC::ToggleViewport>();
  PICommon::toggleViewport(toggle.viewport(), toggle.showit());
}

void createViewport(Call& call)
{
  const PC::CreateViewport& c = call.argument<PC::CreateViewport>();
  // The host takes each start with its extent: left and width, then bottom and height. Since the
  // arguments are passed by position, a reordering to left, bottom, width, height could compile
  // and still misplace the viewport.
  PICommon::createViewport(c.percentway(), c.viewport(), c.leftx(), c.width(), c.bottomy(), c.height());
}

// ---- eclipse, preference files, toasts, recording

void checkEarthEclipse(Call& call) { call.reply<CR>().set_intvalue(PICommon::checkEarthEclipse(call.host())); }

void loadPrefsFile(Call& call)
{
  if (PICommon::loadPrefsFile(call.command<CC>().loadprefsfile()) != 0)
    call.failed("Failed to load preference file; check console and/or Plug-in console for error messages");
}

void savePrefsFile(Call& call) { PICommon::savePrefsFile(call.command<CC>().saveprefsfile()); }

void showToastNotification(Call& call)
{
  const PC::ShowToastNotification& toast = call.argument<PC::ShowToastNotification>();
  // The duration is cast by number, so the schema's values must match the host's ToastDuration.
  if (PICommon::showToastNotification(toast.toasttext(), static_cast<PICommon::ToastDuration>(toast.duration())) != 0)
    call.failed("Failed to showToastNotification; check console and/or Plug-in console for error messages");
}

void startRecording(Call& call)
{
  const PC::StartRecording& s = call.argument<PC::StartRecording>();
  // The result is a recording state, not a status: it is always reported as such and never turned
  // into a failed reply. stopRecording answers in the same field, so a client reads one place
  // after either command.
  const int state = PICommon::startRecording(s.filename(), s.forceoverwrite(), s.interval(), s.length(),
                                             s.organizebydate(), s.autostarttime(), s.autohalttime());
  Call::setEnum(call.reply<CR>(), CR::kRecordingStateFieldNumber, state);
}

void stopRecording(Call& call)
{
  Call::setEnum(call.reply<CR>(), CR::kRecordingStateFieldNumber, PICommon::stopRecording());
}

// Each row joins a name, the test that claims a command, the entity ids it needs and its handler.
// The test and the handler must concern the same field, since the handler reads that field without
// checking again. CLAIMED marks a command whose own field is the id, as in CheckEarthEclipse,
// which then reads it with host(). Overlay-text rows list no ids because theirs belong to the host
// and go through overlayId instead.
constexpr CommandRow COMMON_ROWS[] = {
    {"ExecuteAction", claim<&CC::has_executeaction>, {}, executeAction},
    {"ActionState", claim<&CC::has_actionstate>, {}, actionState},
    {"RangeCalculateValue", claim<&CC::has_rangecalculatevalue>,
     {{Arg::ENTITY, "beginId", TEXT_INVALID_UNIQUE_ID}, {Arg::ENTITY, "endId", TEXT_INVALID_UNIQUE_ID}},
     rangeCalculateValue},
    {"GetNotifyLevel", claim<&CC::has_getnotifylevel>, {}, getNotifyLevel},
    {"SetNotifyLevel", claim<&CC::has_setnotifylevel>, {}, setNotifyLevel},
    {"Notify", claim<&CC::has_notify>, {}, notify},
    {"SetHotKey", claim<&CC::has_sethotkey>, {}, setHotKey},
    {"GetHotKey", claim<&CC::has_gethotkey>, {}, getHotKey},
    {"LoadHotKeyFile", claim<&CC::has_loadhotkeyfile>, {}, loadHotKeyFile},
    {"SaveHotKeyFile", claim<&CC::has_savehotkeyfile>, {}, saveHotKeyFile},
    {"CreateOverlayText", claim<&CC::has_createoverlaytext>, {}, createOverlayText},
    {"UpdateOverlayText", claim<&CC::has_updateoverlaytext>, {}, updateOverlayText},
    {"GetOverlayText", claim<&CC::has_getoverlaytext>, {}, getOverlayText},
    {"RemoveOverlayText", claim<&CC::has_removeoverlaytext>, {}, removeOverlayText},
    {"SetViewport", claim<&CC::has_setviewport>, {}, setViewport},
    {"GetViewport", claim<&CC::has_getviewport>, {}, getViewport},
    {"GetNumViewports", claim<&CC::has_getnumviewports>, {}, getNumViewports},
    {"NextViewport", claim<&CC::has_nextviewport>, {}, nextViewport},
    {"DeleteViewport", claim<&CC::has_deleteviewport>, {}, deleteViewport},
    {"DeleteAllViewports", claim<&CC::has_deleteallviewports>, {}, deleteAllViewports},
    {"ToggleViewport", claim<&CC::has_toggleviewport>, {}, toggleViewport},
    {"CreateViewport", claim<&CC::has_createviewport>, {}, createViewport},
    {"CheckEarthEclipse", claim<&CC::has_checkeartheclipse>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}},
     checkEarthEclipse},
    {"LoadPrefsFile", claim<&CC::has_loadprefsfile>, {}, loadPrefsFile},
    {"SavePrefsFile", claim<&CC::has_saveprefsfile>, {}, savePrefsFile},
    {"ShowToastNotification", claim<&CC::has_showtoastnotification>, {}, showToastNotification},
    {"StartRecording", claim<&CC::has_startrecording>, {}, startRecording},
    {"StopRecording", claim<&CC::has_stoprecording>, {}, stopRecording},
};

}  // namespace

const CommandTable& commonCommands()
{
  // Built on the first call and shared by later ones; C++ makes that initialization happen once
  // even with several threads. COMMON_ROWS is given twice, as the rows and as the template
  // argument of firstClaimed, and both must name the same array so that the row found is the row
  // run.
  static const CommandTable table("PICommonProcessor", commonCommand, commonReply, CC::default_instance(), COMMON_ROWS,
                                  firstClaimed<COMMON_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
