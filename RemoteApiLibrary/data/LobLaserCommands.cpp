// The line-of-bearing and laser commands: creation on a platform, pointing data,
// draw styles (colours, stipples and widths of a line of bearing; maximum range,
// width and offsets of a laser) and headers.

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace RemoteApiLibrary {
namespace {

namespace Lob = RemoteApi::PIData::Lob;
namespace Laser = RemoteApi::PIData::Laser;
using OC = Lob::Command;
using OR = Lob::Response;
using LC = Laser::Command;
using LR = Laser::Response;

// Shared by getLobHeader and updateLobHeader, because an update also starts by reading the present
// header.
const char* const FAILED_LOB_HEADER = "Failed to get LOB header; check console and/or Plug-in console for error messages";

// Caps a size to the int that Reserve takes. The loops that use it append with Add, which grows
// the field when needed, so here the reservation saves reallocations and is not a limit.
int reserveOf(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// ---- lines of bearing

::PIData::PILobPoint lobPoint(const Lob::Point& point)
{
  ::PIData::PILobPoint record;
  // All four fields are overwritten, and a field the client left out gives the schema's default.
  // Nothing is taken over from an earlier point, unlike the platform feed.
  record.time = point.time();
  record.azimuth = point.azimuth();
  record.elevation = point.elevation();
  record.range = point.range();
  return record;
}

// The pixel widths of a list of styles must fit the host's int; only the low 16
// bits of a stipple reach the host (its pattern is 16 bits wide).
bool checkStyles(Call& call, const google::protobuf::RepeatedPtrField<Lob::DrawStyle>& styles)
{
  // Receives the narrowed value but is not read: only the success of narrow counts. Because the
  // whole list is looked at before a style is stored, widths of 2 and 3000000000 refuse the
  // command and the style with width 2 is not added either.
  int width = 0;
  for (const Lob::DrawStyle& style : styles)
    if (!call.narrow(style.pixelwidth(), "pixelWidth", width))
      return false;
  return true;
}

::PIData::PILobDrawStyle drawStyle(const Lob::DrawStyle& style)
{
  ::PIData::PILobDrawStyle record;
  record.time = style.time();
  record.color1 = style.color1();
  record.color2 = style.color2();
  // The mask drops the high bits without an error: 0x1F0F0 & 0xFFFF is 0xF0F0, and that is what
  // getLobDrawStyles reads back later.
  record.stipple1 = static_cast<unsigned short>(style.stipple1() & 0xFFFFu);
  record.stipple2 = static_cast<unsigned short>(style.stipple2() & 0xFFFFu);
  record.pixelWidth = static_cast<int>(style.pixelwidth());  // checked by checkStyles
  return record;
}

void addLobData(Call& call)
{
  // Points go to the host one by one in the order sent. An empty list adds nothing and sets no
  // error.
  for (const Lob::Point& point : call.argument<Lob::AddData>().points()) {
    const ::PIData::PILobPoint record = lobPoint(point);
    ::PIData::addDataPoint(call.host(), &record);
  }
}

void addLobDrawStyle(Call& call)
{
  const auto& styles = call.argument<Lob::AddDrawStyle>().styles();
  // Must stay ahead of the loop below: once a style has been handed to the host, a refusal could
  // not take it back.
  if (!checkStyles(call, styles))
    return;
  for (const Lob::DrawStyle& style : styles) {
    const ::PIData::PILobDrawStyle record = drawStyle(style);
    ::PIData::addLobDrawStyle(call.host(), &record);
  }
}

void getLobPoints(Call& call)
{
  const Lob::GetData& get = call.argument<Lob::GetData>();
  std::vector<::PIData::PILobPoint> points;
  // The time span goes to the host as the client gave it. The reply is touched after this test, so
  // a failed read leaves no partial list of points.
  if (::PIData::getDataPoints(call.host(), get.starttime(), get.endtime(), &points) != 0) {
    call.failed("Failed to get LOB data; check console and/or Plug-in console for error messages");
    return;
  }
  auto& out = *call.reply<OR>().mutable_points();
  out.Reserve(reserveOf(points.size()));
  for (const ::PIData::PILobPoint& point : points) {
    Lob::Point& to = *out.Add();
    to.set_time(point.time);
    to.set_azimuth(point.azimuth);
    to.set_elevation(point.elevation);
    to.set_range(point.range);
  }
}

// Works in two halves. Everything that can refuse the request (type, widths, host platform) is
// looked at before the host creates anything. After the creation, points and styles are added
// under the new host id, since call.host() names no entity for this command.
void createLob(Call& call)
{
  const Lob::Create& create = call.argument<Lob::Create>();
  ::PIData::PILobHeader header;
  header.name = create.header().name();
  header.originalId = create.header().has_originalid() ? create.header().originalid() : 0;
  // The type used when the client sends none. The has_type test keeps an explicit value apart from
  // a missing one: no type gives 1, a sent type of 0 gives 0.
  header.type = 1;
  if (create.header().has_type() && !call.narrow(create.header().type(), "type", header.type))
    return;
  // Done before the creation so that a width that does not fit cannot leave behind a line of
  // bearing without its styles.
  if (!checkStyles(call, create.style()))
    return;
  std::uint64_t host = 0;
  // The row of this command checks just the name, so the handler itself turns the client's
  // platform id into a host id. On failure the call has its error code and text, and the handler
  // only has to return.
  if (!call.entity(create.hostplatform(), host, RemoteApi::RETURN_COMMAND_FAILED, "Invalid Host ID for create LOB."))
    return;
  // The host signals failure with id 0, so the test below must come before the id is recorded in
  // the session's maps.
  const unsigned long id = ::PIData::createLob(host, &header);
  if (id == 0) {
    call.failed("Failed to create LOB; check console and/or Plug-in console for error messages");
    return;
  }
  // Ties the new host object to a client id. The has flag goes along with the value so that a
  // client id that was supplied can be told from one that was not.
  call.reply<OR>().set_uniqueid(call.ids().entityCreateId(create.has_suppliedid(), create.suppliedid(), id));
  for (const Lob::Point& point : create.points()) {
    const ::PIData::PILobPoint record = lobPoint(point);
    ::PIData::addDataPoint(id, &record);
  }
  for (const Lob::DrawStyle& style : create.style()) {
    const ::PIData::PILobDrawStyle record = drawStyle(style);
    ::PIData::addLobDrawStyle(id, &record);
  }
}

void getLobHeader(Call& call)
{
  ::PIData::PILobHeader header;
  // Any result other than 0 means the header could not be read, and its fields must not be used
  // then.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_LOB_HEADER);
    return;
  }
  Lob::Header& out = *call.reply<OR>().mutable_getheader();
  out.set_name(header.name);
  out.set_originalid(header.originalId);
  out.set_type(static_cast<std::uint32_t>(header.type));
}

void updateLobHeader(Call& call)
{
  const Lob::Header& update = call.argument<Lob::UpdateHeader>().header();
  // The type is narrowed into a local first, because the header read from the host below would
  // overwrite it. Checking it this early also refuses a bad type before the host is asked for
  // anything.
  int type = 0;
  if (update.has_type() && !call.narrow(update.type(), "type", type))
    return;
  ::PIData::PILobHeader header;
  // updateHeader takes a complete header, so the present one is read and then changed field by
  // field. An update that carries just a name keeps the type and the original id as they were.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_LOB_HEADER);
    return;
  }
  if (update.has_name())
    header.name = update.name();
  if (update.has_type())
    header.type = type;
  if (update.has_originalid())
    header.originalId = update.originalid();
  ::PIData::updateHeader(call.host(), &header);
}

void getLobDrawStyles(Call& call)
{
  const Lob::GetData& get = call.argument<Lob::GetData>();
  std::vector<::PIData::PILobDrawStyle> styles;
  // Same course as getLobPoints and the same argument message, but for the style series: read the
  // span, refuse on failure, then copy each record.
  if (::PIData::getLobDrawStyles(call.host(), get.starttime(), get.endtime(), &styles) != 0) {
    call.failed("Failed to get LOB draw style; check console and/or Plug-in console for error messages");
    return;
  }
  auto& out = *call.reply<OR>().mutable_style();
  out.Reserve(reserveOf(styles.size()));
  for (const ::PIData::PILobDrawStyle& style : styles) {
    Lob::DrawStyle& to = *out.Add();
    to.set_time(style.time);
    to.set_color1(style.color1);
    to.set_color2(style.color2);
    // The record holds 16-bit stipples, so the client reads back the masked value and not the
    // number it once sent.
    to.set_stipple1(style.stipple1);
    to.set_stipple2(style.stipple2);
    to.set_pixelwidth(static_cast<std::uint32_t>(style.pixelWidth));
  }
}

// ---- lasers

::PIData::PILaserPoint laserPoint(const Laser::Point& point)
{
  ::PIData::PILaserPoint record;
  // A laser point is an orientation at a time: it has a roll where a line of bearing point has a
  // range. Fields left out give the schema's defaults.
  record.azimuth = point.azimuth();
  record.elevation = point.elevation();
  record.roll = point.roll();
  record.time = point.time();
  return record;
}

void addLaserData(Call& call)
{
  // Orientations have their own host call, since a laser also keeps series for maximum range,
  // width and offset, which addLaserStyle fills.
  for (const Laser::Point& point : call.argument<Laser::AddData>().points()) {
    const ::PIData::PILaserPoint record = laserPoint(point);
    ::PIData::addLaserOriDataPoint(call.host(), &record);
  }
}

void addLaserStyle(Call& call)
{
  const auto& styles = call.argument<Laser::AddStyle>().styles();
  // Holds the result of narrow just for the check. This first pass covers all styles, also those
  // without a time that the second pass skips, so a width out of range in such a style still
  // refuses the whole command before anything is stored.
  int width = 0;
  for (const Laser::Style& style : styles)
    if (style.has_width() && !call.narrow(style.width(), "width", width))
      return;
  for (const Laser::Style& style : styles) {
    // Each value is stored under a time, so a style without one has no place in the series. It is
    // passed over without an error, and the styles after it are still handled.
    if (!style.has_time())
      continue;
    if (style.has_maxrange())
      ::PIData::addLaserMaxRangeDataPoint(call.host(), style.time(), style.maxrange());
    // The cast keeps the value, because the pass above has already narrowed every width that is
    // present.
    if (style.has_width())
      ::PIData::addLaserWidthDataPoint(call.host(), style.time(), static_cast<int>(style.width()));
    // An offset is stored as one record of three coordinates, so it is added when all three are
    // present. A style with x and y alone stores no offset, while its width and maximum range are
    // still added.
    if (style.has_xoffset() && style.has_yoffset() && style.has_zoffset()) {
      ::PIData::PILaserOffset offset;
      offset.x = style.xoffset();
      offset.y = style.yoffset();
      offset.z = style.zoffset();
      offset.time = style.time();
      ::PIData::addLaserOffsetDataPoint(call.host(), &offset);
    }
  }
}

void getLaserPoints(Call& call)
{
  const Laser::GetData& get = call.argument<Laser::GetData>();
  std::vector<::PIData::PILaserPoint> points;
  // The type of the vector picks the getDataPoints overload: PILaserPoint here, PILobPoint in
  // getLobPoints.
  if (::PIData::getDataPoints(call.host(), get.starttime(), get.endtime(), &points) != 0) {
    call.failed("Failed to get Laser data; check console and/or Plug-in console for error messages");
    return;
  }
  auto& out = *call.reply<LR>().mutable_points();
  out.Reserve(reserveOf(points.size()));
  for (const ::PIData::PILaserPoint& point : points) {
    Laser::Point& to = *out.Add();
    to.set_time(point.time);
    to.set_azimuth(point.azimuth);
    to.set_elevation(point.elevation);
    to.set_roll(point.roll);
  }
}

// Follows createLob: the checks come first, then the creation, the client id and the data under
// the new host id. A refusal before the creation leaves no laser behind.
void createLaser(Call& call)
{
  const Laser::Create& create = call.argument<Laser::Create>();
  const Laser::Header& in = create.header();
  ::PIData::PILaserHeader header;
  header.name = in.name();
  // The frame starts from the default one, so a member that is not set below keeps its default
  // value.
  header.frame = ::PIData::PI_DEFAULT_REFFRAME;
  // Read without a has test: an absent coordinate system goes through as the schema's default, not
  // as that of the default frame.
  if (!call.narrow(in.coordsystem(), "coordSystem", header.frame.coordSystem))
    return;
  // An absent origin component: x and z 0, y the invalid value.
  header.frame.originLla.x = in.has_originllax() ? in.originllax() : 0.0;
  header.frame.originLla.y = in.has_originllay() ? in.originllay() : ::PIData::PI_INVALID_DOUBLE;
  header.frame.originLla.z = in.has_originllaz() ? in.originllaz() : 0.0;
  header.type = in.has_type() ? in.type() : false;
  // Kept apart from the header, because createLaser takes it as an argument of its own.
  // getLaserHeader likewise asks for it with a separate call.
  const unsigned long originalId = in.has_originalid() ? in.originalid() : 0;
  std::uint64_t host = 0;
  if (!call.entity(create.hostplatform(), host, RemoteApi::RETURN_COMMAND_FAILED, "Invalid Host ID for create Laser."))
    return;
  const unsigned long id = ::PIData::createLaser(host, &header, originalId);
  if (id == 0) {
    call.failed("Failed to create Laser; check console and/or Plug-in console for error messages");
    return;
  }
  // The id must be known to be non-zero here, as it becomes the target of a client id in the
  // session's maps.
  call.reply<LR>().set_uniqueid(call.ids().entityCreateId(create.has_suppliedid(), create.suppliedid(), id));
  ::PIData::setStatus(id, create.status() ? ::PIData::PI_STATUS_ON : ::PIData::PI_STATUS_OFF, -1.0);
  // With no points in the request the laser exists with its status alone, and orientations can
  // follow through addLaserData.
  for (const Laser::Point& point : create.points()) {
    const ::PIData::PILaserPoint record = laserPoint(point);
    ::PIData::addLaserOriDataPoint(id, &record);
  }
}

void getLaserHeader(Call& call)
{
  ::PIData::PILaserHeader header;
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed("Failed to get Laser header; check console and/or Plug-in console for error messages");
    return;
  }
  Laser::Header& out = *call.reply<LR>().mutable_getheader();
  out.set_name(header.name);
  // The original id is not part of the laser header record, so it comes from a second host call on
  // the same entity.
  out.set_originalid(::PIData::getOriginalId(call.host()));
  out.set_type(header.type);
  out.set_coordsystem(static_cast<std::uint32_t>(header.frame.coordSystem));
  out.set_originllax(header.frame.originLla.x);
  out.set_originllay(header.frame.originLla.y);
  out.set_originllaz(header.frame.originLla.z);
}

// One value of a laser's style series, for the merge by time.
struct StyleValue {
  double time;
  // Names the vector that index refers to: {5.0, 1, 2} stands for ranges[2] at time 5.
  int kind;  // 0 width, 1 maximum range, 2 offset
  // A position and not a pointer, so sorting moves small entries while the three source vectors
  // stay as they were read.
  std::size_t index;
};

// Turns the three separate series of a laser back into styles: read each for the same span, tag
// the values, sort them by time and fold equal times into one style. Widths at 1 and 2, a range at
// 2 and an offset at 3 give three styles: width at 1, width and range at 2, offset at 3. A failed
// read ends the command before the reply is touched, so no half-merged list is sent.
void getLaserStyles(Call& call)
{
  const Laser::GetData& get = call.argument<Laser::GetData>();
  const double start = get.starttime();
  const double end = get.endtime();
  std::vector<std::pair<double, int>> widths;
  if (::PIData::getLaserWidths(call.host(), start, end, &widths) != 0) {
    call.failed("Failed to get laser widths; check console and/or Plug-in console for error");
    return;
  }
  std::vector<std::pair<double, double>> ranges;
  if (::PIData::getLaserMaxRange(call.host(), start, end, &ranges) != 0) {
    call.failed("Failed to get laser max ranges; check console and/or Plug-in console for error");
    return;
  }
  std::vector<::PIData::PILaserOffset> offsets;
  if (::PIData::getLaserOffsets(call.host(), start, end, &offsets) != 0) {
    call.failed("Failed to get laser offsets; check console and/or Plug-in console for error");
    return;
  }
  // One style per distinct time (exact equality), ascending.
  std::vector<StyleValue> values;
  values.reserve(widths.size() + ranges.size() + offsets.size());
  // The kind given in each of these loops must match the vector it walks, because the fold below
  // uses it to choose where to look up the index.
  for (std::size_t i = 0; i < widths.size(); ++i)
    values.push_back({widths[i].first, 0, i});
  for (std::size_t i = 0; i < ranges.size(); ++i)
    values.push_back({ranges[i].first, 1, i});
  for (std::size_t i = 0; i < offsets.size(); ++i)
    values.push_back({offsets[i].time, 2, i});
  // A total order: a time that is not a number sorts last and matches no other.
  std::stable_sort(values.begin(), values.end(), [](const StyleValue& a, const StyleValue& b) {
    // A plain < would find NaN equivalent to every number, which breaks the ordering the sort
    // requires. With this test 3 comes before NaN, NaN does not come before 3, and two NaNs count
    // as equivalent.
    return std::isnan(b.time) ? !std::isnan(a.time) : a.time < b.time;
  });
  auto& out = *call.reply<LR>().mutable_styles();
  // Points at the style being filled. It is null just before the first value, which also keeps
  // values[i - 1] from being read at i = 0.
  Laser::Style* style = nullptr;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const StyleValue& value = values[i];
    // A new style begins when the time differs from that of the value before it, which is enough
    // because the values are sorted. NaN equals nothing, itself included, so two values at NaN
    // give two styles.
    if (style == nullptr || !(values[i - 1].time == value.time)) {
      style = out.Add();
      style->set_time(value.time);
    }
    // When one series has two values at the same time, the later one overwrites the earlier. The
    // stable sort keeps the order in which the host returned them, so the last in that order is
    // what the client sees.
    if (value.kind == 0) {
      style->set_width(static_cast<std::uint32_t>(widths[value.index].second));
    } else if (value.kind == 1) {
      style->set_maxrange(ranges[value.index].second);
    } else {
      style->set_xoffset(offsets[value.index].x);
      style->set_yoffset(offsets[value.index].y);
      style->set_zoffset(offsets[value.index].z);
    }
  }
}

// The typed looks for unknown fields of the data feeds (see CommandRow::clean).
bool lobAddDataIsClean(const google::protobuf::Message& argument)
{
  // The cast is not checked at run time: it holds because the function is named in the AddLobData
  // row, whose argument is this message type. Moving it to another row would need another cast.
  const auto& typed = static_cast<const Lob::AddData&>(argument);
  return flatListIsClean(typed, typed.points());
}

bool lobAddDrawStyleIsClean(const google::protobuf::Message& argument)
{
  // Bound to the AddLobDrawStyle row in the same way, and it hands over styles where the point
  // feeds hand over points.
  const auto& typed = static_cast<const Lob::AddDrawStyle&>(argument);
  return flatListIsClean(typed, typed.styles());
}

bool laserAddDataIsClean(const google::protobuf::Message& argument)
{
  // Laser::AddData is a different type from Lob::AddData, so the two feeds cannot share one
  // function despite the equal text.
  const auto& typed = static_cast<const Laser::AddData&>(argument);
  return flatListIsClean(typed, typed.points());
}

bool laserAddStyleIsClean(const google::protobuf::Message& argument)
{
  // The cast depends on the AddLaserStyle row, the one place in this table that uses it.
  const auto& typed = static_cast<const Laser::AddStyle&>(argument);
  return flatListIsClean(typed, typed.styles());
}

// Each row ties a command name and its claim test to the argument steps and the handler; the feeds
// add a look for unknown fields. Handlers use call.host() without a test, so a row must have the
// entity step its handler counts on. CreateLob has none, because its handler resolves the host
// platform itself.
constexpr CommandRow LOB_ROWS[] = {
    {"AddLobData", claim<&OC::has_adddata>, KORV_DATA_FEED_STEPS("points"), addLobData,
     lobAddDataIsClean},
    {"AddLobDrawStyle", claim<&OC::has_adddrawstyle>, KORV_DATA_FEED_STEPS("styles"), addLobDrawStyle,
     lobAddDrawStyleIsClean},
    {"GetLobPoints", claim<&OC::has_getdata>, KORV_POINT_READ_STEPS, getLobPoints},
    {"CreateLob", claim<&OC::has_create>, {{Arg::REQUIRE, "header.name", TEXT_MUST_SPECIFY_NAME}}, createLob},
    {"GetLobHeader", claim<&OC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getLobHeader},
    {"UpdateLobHeader", claim<&OC::has_updateheader>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, updateLobHeader},
    {"GetLobDrawStyles", claim<&OC::has_getstyle>, KORV_POINT_READ_STEPS, getLobDrawStyles},
};

// Built like the table above. The steps of a row are listed in the order in which a client should
// meet their errors: for GetLaserStyles a missing id is reported before an invalid one, and both
// before a missing time.
constexpr CommandRow LASER_ROWS[] = {
    {"AddLaserData", claim<&LC::has_adddata>, KORV_DATA_FEED_STEPS("points"), addLaserData,
     laserAddDataIsClean},
    {"AddLaserStyle", claim<&LC::has_addstyle>, KORV_DATA_FEED_STEPS("styles"), addLaserStyle,
     laserAddStyleIsClean},
    {"GetLaserPoints", claim<&LC::has_getdata>, KORV_POINT_READ_STEPS, getLaserPoints},
    {"CreateLaser", claim<&LC::has_create>, {{Arg::REQUIRE, "header.name", TEXT_MUST_SPECIFY_NAME}}, createLaser},
    {"GetLaserHeader", claim<&LC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getLaserHeader},
    // The style texts have no final period and spell "unique ID" in lower case.
    {"GetLaserStyles", claim<&LC::has_getstyles>,
     {{Arg::REQUIRE, "id", "Must specify a unique ID"},
      {Arg::ENTITY, "id", "Invalid unique ID"},
      {Arg::REQUIRE, "startTime", "Must specify a start time"},
      {Arg::REQUIRE, "endTime", "Must specify an end time"}},
     getLaserStyles},
};

}  // namespace

const CommandTable& lobCommands()
{
  // A local static is built once, on the first call, even with several threads calling. The
  // reference returned stays valid until the program ends.
  static const CommandTable table("PIDataLobProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_lob, &RemoteApi::PIData::Command::lob>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_lob>, OC::default_instance(),
                                  LOB_ROWS, firstClaimed<LOB_ROWS>);
  return table;
}

const CommandTable& laserCommands()
{
  // Same pattern as lobCommands, with the laser accessors, default instance and rows. These must
  // all belong to the same message type, since rows of another one would test the wrong command.
  static const CommandTable table("PIDataLaserProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_laser, &RemoteApi::PIData::Command::laser>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_laser>, LC::default_instance(),
                                  LASER_ROWS, firstClaimed<LASER_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
