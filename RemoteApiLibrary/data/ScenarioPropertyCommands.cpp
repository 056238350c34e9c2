// The scenario property commands that check, combine or split: initialisation,
// the geodetic origin, the classification banner, the wind, the tangent-plane
// offsets and loading a data file. The plain getters, setters and triggers are
// rows of the scenario table.

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/ScenarioCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PINetworkProtocol.h"

namespace RemoteApiLibrary {
namespace scenario {

namespace {

namespace Scenario = RemoteApi::PIData::Scenario;
using SR = Scenario::Response;

// The refusal texts quote these bounds rounded to 1.57 and 3.14, but the check uses the full
// values: a latitude of 1.5705 passes and 1.571 is refused.
constexpr double HALF_PI = 1.5707963267948966;
constexpr double PI = 3.141592653589793;

// Inside [-bound, bound], both ends allowed; a NaN is outside.
bool within(double value, double bound) { return value >= -bound && value <= bound; }

}  // namespace

// The protocol number is cast straight to the host's enum without a range check here, so the
// protocol values and the host's have to stay the same.
void initialize(Call& call)
{
  const Scenario::InitializeScenario& init = call.argument<Scenario::InitializeScenario>();
  // The host's port is 16 bits wide: a larger number would reach it as another port.
  if (init.portnum() > 65535u) {
    call.refuse("Port must be between 0 and 65535");
    return;
  }
  ::PIData::initializeScenario(init.filenameorserver(), static_cast<unsigned short>(init.portnum()),
                               static_cast<::PIData::PINetworkProtocol_t>(init.protocol()), init.livemode());
}

// Both angles are checked before the host is called, so a refused origin changes nothing. An
// absent angle skips its check and goes out as its protobuf default, so a command with just a
// latitude also sets longitude and altitude.
void setOriginLLA(Call& call)
{
  const Scenario::OriginLLA& origin = call.argument<Scenario::OriginLLA>();
  if (origin.has_latrad() && !within(origin.latrad(), HALF_PI)) {
    call.refuse("Latitude must be between 1.57 and -1.57 rads");
    return;
  }
  if (origin.has_lonrad() && !within(origin.lonrad(), PI)) {
    call.refuse("Longitude must be between 3.14 and -3.14 rads");
    return;
  }
  ::PIData::setOriginLLA(origin.latrad(), origin.lonrad(), origin.altmeters());
}

// Text and colour are set independently, and an absent one keeps its present value in the host. A
// present but empty text is still passed on.
void setClassification(Call& call)
{
  const Scenario::Classification& classification = call.argument<Scenario::Classification>();
  if (classification.has_text())
    ::PIData::setClassification(classification.text());
  if (classification.has_color())
    ::PIData::setClassificationColor(classification.color());
}

void getClassification(Call& call)
{
  // Taking the mutable sub-message makes it present in the reply, even if both values turn out to
  // be defaults.
  Scenario::Classification& out = *call.reply<SR>().mutable_classification();
  out.set_text(::PIData::getClassification());
  out.set_color(::PIData::getClassificationColor());
}

void getOriginLLA(Call& call)
{
  Scenario::OriginLLA& out = *call.reply<SR>().mutable_originlla();
  out.set_latrad(::PIData::getLatitudeOrigin());
  out.set_lonrad(::PIData::getLongitudeOrigin());
  out.set_altmeters(::PIData::getAltitudeOrigin());
}

// Presence decides, not the value: a speed of 0 that is present is set, while an absent speed
// leaves the host's as it is.
void setWind(Call& call)
{
  const Scenario::Wind& wind = call.argument<Scenario::Wind>();
  if (wind.has_speed())
    ::PIData::setWindSpeed(wind.speed());
  if (wind.has_direction())
    ::PIData::setWindDirection(wind.direction());
}

void getWind(Call& call)
{
  Scenario::Wind& out = *call.reply<SR>().mutable_wind();
  out.set_speed(::PIData::getWindSpeed());
  out.set_direction(::PIData::getWindDirection());
}

void setTangentPlaneOffsets(Call& call)
{
  // Unlike the wind, the three values travel in one host call, so an absent one is sent as its
  // default and replaces what the host had.
  const Scenario::TangentPlaneOffsets& offsets = call.argument<Scenario::TangentPlaneOffsets>();
  ::PIData::setTangentPlaneOffsets(offsets.x(), offsets.y(), offsets.angle());
}

void getTangentPlaneOffsets(Call& call)
{
  Scenario::TangentPlaneOffsets& out = *call.reply<SR>().mutable_tangentplaneoffsets();
  out.set_x(::PIData::getTangentPlaneOffsetX());
  out.set_y(::PIData::getTangentPlaneOffsetY());
  out.set_angle(::PIData::getTangentPlaneAngle());
}

void loadDataFile(Call& call)
{
  // The file name is a plain field of the command, not a message of its own, so it is read from
  // the command. The host answers 0 on success.
  if (::PIData::loadDataFile(call.command<Scenario::Command>().loaddatafile()) != 0)
    call.failed("Failed to load file; check console and/or Plug-in console for error messages");
}

}  // namespace scenario
}  // namespace RemoteApiLibrary
