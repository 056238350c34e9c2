// The miscellaneous display commands (the fields of the display Command itself):
// scenario and configuration files, entity preferences by field path and as
// byte blocks, settings values, radar cross sections, screen projection, terrain
// altitude and entity hooks.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidAntennas.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "framework/display/PIKorvidFiles.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/display/PIKorvidSettings.h"
#include "framework/display/PIKorvidTerrain.h"

namespace RemoteApiLibrary {
namespace {

namespace PK = RemoteApi::PIKorvid;
using KC = PK::Command;
using KR = PK::Response;

// The host's value for an altitude it could not find.
constexpr double HOST_INVALID_VALUE = -999999999.0;

// Each text names the whole group, since the rows below use the same one whichever member of the
// group is absent.
constexpr char MISSING_LAT_LON_ALT[] = "Command failed, missing argument. One of: lat, lon, alt";
constexpr char MISSING_LAT_LON[] = "Command failed, missing argument. One of: lat, lon";
constexpr char MISSING_ID_HOOKED[] = "Command failed, missing argument. One of: id, hooked";

// ---- scenario and configuration files

void loadDataFile(Call& call)
{
  // The claimed field is the file name itself; the scenario is loaded through the data library,
  // while the other files here go through the display library.
  if (::PIData::loadDataFile(call.command<KC>().loaddatafile()) != 0)
    call.failed("Failed to load file; check console and/or Plug-in console for error messages");
}

void saveDataFile(Call& call)
{
  const PK::SaveDataFile& save = call.argument<PK::SaveDataFile>();
  // An absent name reads as an empty string, so this one test covers both cases, and the host is
  // not asked to save under no name.
  if (save.filename().empty()) {
    call.refuse("Command must have a filename");
    return;
  }
  // The options are the same kind of list as in the file commands, but their fields are called tag
  // and value, so those accessors are handed to optionMap.
  if (PIKorvid::saveDataFile(save.filename(), optionMap(save.options(), &PK::Options::tag, &PK::Options::value)) != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

void loadDISCNFile(Call& call)
{
  if (PIKorvid::loadDISCNFile(call.command<KC>().loaddiscnfile()) != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

void loadTerrainConfiguration(Call& call)
{
  if (PIKorvid::loadTerrainConfiguration(call.command<KC>().loadterrainconfiguration()) != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

// ---- entity preferences

void setPreferences(Call& call)
{
  const auto& preferences = call.argument<PK::SetPreference>().preferences();
  // Applied in the order sent and stopped at the first failure. With four preferences where index
  // 2 fails, 0 and 1 are set, 3 is not tried, and the message ends in "index 2".
  for (int i = 0; i < preferences.size(); ++i)
    if (PIKorvid::setPreference(call.host(), preferences[i].fieldpath(), preferences[i].value()) != 0) {
      // The preferences before this one stay set.
      call.fail(RemoteApi::RETURN_COMMAND_FAILED, "Failed to complete SetPreferences; error at index " + std::to_string(i));
      return;
    }
}

void getPreferences(Call& call)
{
  const auto& paths = call.argument<PK::GetPreference>().fieldpaths();
  // The failing indexes as text. For five paths where 1 and 3 fail it becomes "1, 3", and the
  // three values answered belong to paths 0, 2 and 4.
  std::string failed;
  for (int i = 0; i < paths.size(); ++i) {
    std::string value;
    if (PIKorvid::getPreference(call.host(), paths[i], &value) != 0) {
      // Every failing index is named, so the values answered can be matched to
      // their paths.
      failed += (failed.empty() ? "" : ", ") + std::to_string(i);
      // Unlike setting, reading goes on after a failure, as a failed read changes nothing for the
      // paths that follow. No placeholder is added for the missing value.
      continue;
    }
    call.reply<KR>().add_preferencevalues(std::move(value));
  }
  // One failure is recorded for the whole batch, after the loop, when the list of indexes is
  // complete.
  if (!failed.empty())
    call.fail(RemoteApi::RETURN_COMMAND_FAILED, "Failed to complete GetPreferences; error at index " + failed);
}

void savePreferencesStream(Call& call)
{
  // The host writes the preferences to a stream; the reply takes its content as an opaque byte
  // block, which loadPreferencesStream() accepts back.
  std::ostringstream out;
  if (PIKorvid::savePreferencesStream(out) != 0) {
    call.failed(TEXT_CHECK_CONSOLE);
    return;
  }
  call.reply<KR>().set_preferencesbytes(out.str());
}

void loadPreferencesStream(Call& call)
{
  // The claimed field holds the bytes themselves. The string stream takes its own copy, so the
  // host does not read from the message.
  std::istringstream in(call.command<KC>().loadpreferencesstream());
  if (PIKorvid::loadPreferencesStream(in) != 0)
    call.failed(TEXT_CHECK_CONSOLE);
}

void saveEntityPreferencesStream(Call& call)
{
  std::ostringstream out;
  // The same reply field as for the general preferences, so the caller tells the two byte blocks
  // apart by the command it sent.
  if (PIKorvid::saveEntityPreferencesStream(call.host(), out) != 0) {
    call.failed(TEXT_CHECK_CONSOLE);
    return;
  }
  call.reply<KR>().set_preferencesbytes(out.str());
}

void loadEntityPreferencesStream(Call& call)
{
  // Here the bytes sit in an argument message beside the id; the id has been turned into
  // call.host() by the row's check.
  std::istringstream in(call.argument<PK::LoadEntityPreferencesStream>().prefsstream());
  if (PIKorvid::loadEntityPreferencesStream(call.host(), in) != 0)
    call.failed(TEXT_CHECK_CONSOLE);
}

// ---- settings values

std::string atArgument(int i) { return std::to_string(i); }

// The checks that both batches make, in their order; false after refusing.
bool settingsListsFit(Call& call, const PK::SettingsValues& values)
{
  // The order decides which message is given: with both lists empty the names are reported. Three
  // names with two values pass the first two tests and are refused for unequal length.
  if (values.names_size() == 0)
    call.refuse("Command failed, missing argument: name");
  else if (values.settingsoneofs_size() == 0)
    call.refuse("Command failed, missing argument: value");
  else if (values.names_size() != values.settingsoneofs_size())
    call.refuse("Command failed, length of name and value vectors inequal");
  else
    return true;
  // Reached when one of the refusals above was made; callers have to return at once, as their
  // loops index both lists by the same i.
  return false;
}

void unexpectedType(Call& call, int i)
{
  // This is reported as an invalid message, not as a failed command, because the fault lies in the
  // request and the host was not asked about this argument.
  call.fail(RemoteApi::RETURN_INVALID_MESSAGE, "Command failed, unexpected type encountered at argument " + atArgument(i));
}

void setSettings(Call& call)
{
  const PK::SettingsValues& values = call.argument<PK::SettingsValues>();
  if (!settingsListsFit(call, values))
    return;
  // Name i belongs to value i. Both lists have been found equally long, so the one bound serves
  // for both.
  for (int i = 0; i < values.names_size(); ++i) {
    const std::string& name = values.names(i);
    const PK::SettingsOneOf& value = values.settingsoneofs(i);
    int status = 0;
    // The member set in the value picks the host's typed setter; nothing is converted between
    // types.
    switch (value.ValueOneOf_case()) {
    case PK::SettingsOneOf::kStrValue: status = PIKorvid::setSettingsValueStr(name, value.strvalue()); break;
    case PK::SettingsOneOf::kIntValue: status = PIKorvid::setSettingsValueInt(name, value.intvalue()); break;
    case PK::SettingsOneOf::kDoubleValue: status = PIKorvid::setSettingsValueDouble(name, value.doublevalue()); break;
    case PK::SettingsOneOf::kBoolValue: status = PIKorvid::setSettingsValueBool(name, value.boolvalue()); break;
    case PK::SettingsOneOf::kRgbaValue: status = PIKorvid::setSettingsValueColor(name, value.rgbavalue()); break;
    // Also taken when no member is set. Settings at lower indexes have been applied by then and
    // are not undone.
    default: unexpectedType(call, i); return;
    }
    // With names 0 to 2 and a failure at 1, setting 0 stays in force, 2 is not tried, and the
    // message ends in "At argument 1".
    if (status != 0) {
      call.fail(RemoteApi::RETURN_COMMAND_FAILED,
                "Command failed, check console for error messages. At argument " + atArgument(i));
      return;
    }
  }
}

void getSettings(Call& call)
{
  const PK::SettingsValues& values = call.argument<PK::SettingsValues>();
  if (!settingsListsFit(call, values))
    return;
  for (int i = 0; i < values.names_size(); ++i) {
    const std::string& name = values.names(i);
    const PK::SettingsOneOf& value = values.settingsoneofs(i);
    // Tested before anything is added for this index, so names and values in the answer stay equal
    // in number even when the batch stops here. Indexes before it have already been answered.
    if (value.ValueOneOf_case() == PK::SettingsOneOf::VALUEONEOF_NOT_SET) {
      unexpectedType(call, i);
      return;
    }
    // Fetched inside the loop, after the type test: a batch that fails on its first value does not
    // create the settings part.
    PK::SettingsValues& answer = *call.reply<KR>().mutable_settingsvalues();
    answer.add_names(name);
    PK::SettingsOneOf& out = *answer.add_settingsoneofs();
    // The request's value serves twice: its type chooses the typed getter, and the value is handed
    // to that getter along with the name. The answer therefore has the same type as the request.
    switch (value.ValueOneOf_case()) {
    case PK::SettingsOneOf::kStrValue: out.set_strvalue(PIKorvid::getSettingsValueStr(name, value.strvalue())); break;
    case PK::SettingsOneOf::kIntValue: out.set_intvalue(PIKorvid::getSettingsValueInt(name, value.intvalue())); break;
    case PK::SettingsOneOf::kDoubleValue:
      out.set_doublevalue(PIKorvid::getSettingsValueDouble(name, value.doublevalue()));
      break;
    case PK::SettingsOneOf::kBoolValue: out.set_boolvalue(PIKorvid::getSettingsValueBool(name, value.boolvalue())); break;
    // An unset value was turned away above, so the default branch is left for the colour member. A
    // new member in the oneof would land here and be treated as a colour unless it gets its own
    // case.
    default: out.set_rgbavalue(PIKorvid::getSettingsValueColor(name, value.rgbavalue())); break;
    }
  }
}

void doesSettingExist(Call& call)
{
  // An unknown name is an ordinary answer of false, not a failure.
  call.reply<KR>().set_state(PIKorvid::doesSettingExist(call.command<KC>().doessettingexist()));
}

// ---- radar cross sections, projection, altitude

void getRCSdB(Call& call)
{
  const PK::GetRCSdB& get = call.argument<PK::GetRCSdB>();
  // The frequency is in megahertz and both angles are in radians, relative to the entity; they are
  // passed on without conversion.
  const double rcs = PIKorvid::getRCSdB(call.host(), get.freqmhz(), get.relazimuthrad(), get.relelevationrad(),
                                        static_cast<PIKorvid::PIAntennaPolarity_t>(get.polarity()));
  // NaN compares unequal even to itself, so an == test would not find it. Zero and negative
  // results are proper decibel values and must not be taken for failure.
  if (std::isnan(rcs)) {  // the host gave none
    call.failed(TEXT_CHECK_CONSOLE);
    return;
  }
  call.reply<KR>().set_doublevalue(rcs);
}

void geodeticToScreenXY(Call& call)
{
  const PK::GeodeticToScreenXY& at = call.argument<PK::GeodeticToScreenXY>();
  double sx = 0.0;
  double sy = 0.0;
  // A nonzero status covers two cases, a failed call and a point off the screen, which is why the
  // message names both.
  if (PIKorvid::geodeticToScreenXY(at.lat(), at.lon(), at.alt(), &sx, &sy, at.view()) != 0) {
    call.failed("Failed to execute geodeticToScreenXY, or given point was off-screen");
    return;
  }
  PK::ScreenXY& out = *call.reply<KR>().mutable_screenxy();
  out.set_sx(sx);
  out.set_sy(sy);
}

void getAltitudeForLL(Call& call)
{
  const PK::GetAltitudeForLL& at = call.argument<PK::GetAltitudeForLL>();
  const double altitude =
      PIKorvid::getAltitudeForLL(at.lat(), at.lon(), static_cast<::PIData::PIVerticalDatum_t>(at.vd()));
  // An exact comparison works here: the marker is a whole number that a double holds without
  // rounding. Altitudes below zero, such as -400, are valid and pass.
  if (altitude == HOST_INVALID_VALUE) {
    call.failed(TEXT_CHECK_CONSOLE);
    return;
  }
  call.reply<KR>().set_doublevalue(altitude);
}

void getRCSData(Call& call)
{
  // Neither host call returns a status; the row's entity check is what turns away an unknown id
  // before this point.
  const int polarity = PIKorvid::getRCSPolarization(call.host());
  const float frequency = PIKorvid::getRCSFrequency(call.host());
  PK::RcsData& out = *call.reply<KR>().mutable_rcsdata();
  Call::setEnum(out, PK::RcsData::kPolarityFieldNumber, polarity);
  out.set_freqmhz(frequency);
}

void setRCSData(Call& call)
{
  const PK::RcsData& data = call.argument<PK::SetRCSData>().rcsdata();
  // The two fields are independent: one that is absent leaves the host's current setting alone.
  // With only a frequency sent, the polarity is not reset to the message's default.
  if (data.has_polarity())
    PIKorvid::setRCSPolarization(call.host(), static_cast<PIKorvid::PIAntennaPolarity_t>(data.polarity()));
  if (data.has_freqmhz())
    PIKorvid::setRCSFrequency(call.host(), data.freqmhz());
}

// ---- entity hooks

void getEntityHooks(Call& call)
{
  // The host lists its own ids. They are mapped through call.ids() one by one before they are
  // answered, in the host's order.
  std::vector<unsigned long> hooked;
  PIKorvid::getEntityHooks(hooked);
  // The part comes with the first id: none leaves the reply empty.
  for (const unsigned long id : hooked)
    call.reply<KR>().add_entityids(call.ids().entityPlugin(id));
}

void setEntityHooked(Call& call)
{
  // One command both hooks and unhooks, depending on the flag. The row requires the flag to be
  // present, so a forgotten one is not read as a wish to unhook.
  if (PIKorvid::setEntityHooked(call.host(), call.argument<PK::SetEntityHooked>().hooked()) != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

void isEntityHooked(Call& call) { call.reply<KR>().set_state(PIKorvid::isEntityHooked(call.host())); }

void unhookAllEntities(Call& call)
{
  if (PIKorvid::unhookAllEntities() != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

// The checks in a row prepare what its handler relies on: a handler that uses call.host() needs an
// ENTITY or ENTITY_OR_SCENARIO check in its row. CLAIMED stands in place of a field name where the
// claimed field is itself the id, as in GetRCSData; "id" names a field inside the argument
// message.
constexpr CommandRow MISCELLANEOUS_ROWS[] = {
    {"LoadDataFile", claim<&KC::has_loaddatafile>, {}, loadDataFile},
    {"SaveDataFile", claim<&KC::has_savedatafile>, {}, saveDataFile},
    {"SetPreferences", claim<&KC::has_setpreferences>,
     {{Arg::REQUIRE, "id", TEXT_MUST_SPECIFY_UNIQUE_ID},
      {Arg::NOT_EMPTY, "preferences", "Must specify at least one preference."},
      {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}},
     setPreferences},
    {"GetPreferences", claim<&KC::has_getpreferences>,
     {{Arg::REQUIRE, "id", TEXT_MUST_SPECIFY_UNIQUE_ID},
      {Arg::NOT_EMPTY, "fieldPaths", "Must specify at least one preference field path."},
      {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}},
     getPreferences},
    {"GetRCSdB", claim<&KC::has_getrcsdb>,
     {{Arg::REQUIRE, "id", TEXT_MUST_SPECIFY_UNIQUE_ID}, {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, getRCSdB},
    {"LoadDISCNFile", claim<&KC::has_loaddiscnfile>, {}, loadDISCNFile},
    {"LoadTerrainConfiguration", claim<&KC::has_loadterrainconfiguration>, {}, loadTerrainConfiguration},
    {"SetSettings", claim<&KC::has_setsettingsvalues>, {}, setSettings},
    {"GetSettings", claim<&KC::has_getsettingsvalues>, {}, getSettings},
    {"DoesSettingExist", claim<&KC::has_doessettingexist>, {}, doesSettingExist},
    {"GeodeticToScreenXY", claim<&KC::has_geodetictoscreenxy>,
     {{Arg::REQUIRE, "lat", MISSING_LAT_LON_ALT},
      {Arg::REQUIRE, "lon", MISSING_LAT_LON_ALT},
      {Arg::REQUIRE, "alt", MISSING_LAT_LON_ALT}},
     geodeticToScreenXY},
    {"GetAltitudeForLL", claim<&KC::has_getaltitudeforll>,
     {{Arg::REQUIRE, "lat", MISSING_LAT_LON}, {Arg::REQUIRE, "lon", MISSING_LAT_LON}}, getAltitudeForLL},
    {"SavePreferencesStream", claim<&KC::has_savepreferencesstream>, {}, savePreferencesStream},
    {"LoadPreferencesStream", claim<&KC::has_loadpreferencesstream>, {}, loadPreferencesStream},
    // 0 (or no id) asks the host about host id 0; any other unknown id is refused.
    {"SaveEntityPreferencesStream", claim<&KC::has_saveentitypreferencesstream>,
     {{Arg::ENTITY_OR_SCENARIO, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, saveEntityPreferencesStream},
    {"LoadEntityPreferencesStream", claim<&KC::has_loadentitypreferencesstream>,
     {{Arg::ENTITY_OR_SCENARIO, "id", TEXT_INVALID_UNIQUE_ID}}, loadEntityPreferencesStream},
    {"GetRCSData", claim<&KC::has_getrcsdata>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getRCSData},
    {"SetRCSData", claim<&KC::has_setrcsdata>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, setRCSData},
    {"GetEntityHooks", claim<&KC::has_getentityhooks>, {}, getEntityHooks},
    {"SetEntityHooked", claim<&KC::has_setentityhooked>,
     {{Arg::REQUIRE, "id", MISSING_ID_HOOKED},
      {Arg::REQUIRE, "hooked", MISSING_ID_HOOKED},
      {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}},
     setEntityHooked},
    {"IsEntityHooked", claim<&KC::has_isentityhooked>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}},
     isEntityHooked},
    {"UnhookAllEntities", claim<&KC::has_unhookallentities>, {}, unhookAllEntities},
};

}  // namespace

const CommandTable& miscellaneousCommands()
{
  // The command and reply are the display messages themselves, with no nested part to step into,
  // so has_ tests in these rows are taken from the display Command.
  static const CommandTable table("Miscellaneous", korvidCommand, korvidReply, KC::default_instance(),
                                  MISCELLANEOUS_ROWS, firstClaimed<MISCELLANEOUS_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
