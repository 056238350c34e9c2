// The time-stamped side data of entities: generic data (tag and data text with a
// time and an expiry), category data, colours and visibility states. Adding,
// windowed reads, the values current now and deleting generic data by tag.

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/ScenarioCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "core/ValidNumber.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"

namespace RemoteApiLibrary {
namespace scenario {

namespace {

namespace Scenario = RemoteApi::PIData::Scenario;
using SC = Scenario::Command;
using SR = Scenario::Response;

// An array rather than a pointer, because rewriteEntityReference takes the key's length from
// sizeof, less the terminator.
const char ENTITY_KEY[] = "entityid=";

// Reserve takes an int, so a larger size is cut to INT_MAX. It is just a memory hint: no point is
// lost by the cut.
int reserveOf(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// Rewrites the first "entityid=<client id>" of a generic data text to the host
// id. False when it refused (the reply says why).
bool rewriteEntityReference(Call& call, std::string& text)
{
  // The search is case-sensitive and finds the first key; a later one in the same text stays as
  // the client wrote it. A text without the key is accepted untouched.
  const std::string::size_type key = text.find(ENTITY_KEY);
  if (key == std::string::npos)
    return true;
  // For "entityid=12;x" the key is at 0, begin is 9 and end is 11, so the slice is "12". When the
  // digits run to the end of the text, the search finds nothing and the size serves as the end.
  const std::string::size_type begin = key + sizeof(ENTITY_KEY) - 1;
  std::string::size_type end = text.find_first_not_of("1234567890", begin);
  if (end == std::string::npos)
    end = text.size();
  std::uint64_t client = 0;
  if (!korvCore::isValidNumber(text.substr(begin, end - begin), client, true)) {
    call.refuse("Failed to add generic data; invalid 'entityid' key in data string");
    return false;
  }
  // The id map answers 0 for an id it does not know, so 0 can never be written into the text as a
  // host id.
  const std::uint64_t host = call.ids().entityInterface(client);
  if (host == 0) {
    call.refuse("Failed to add generic data; undefined 'entityid' key in data string");
    return false;
  }
  // Just the digits are exchanged, and the lengths may differ: with host id 4711, "entityid=10;a"
  // becomes "entityid=4711;a".
  text.replace(begin, end - begin, std::to_string(host));
  return true;
}

void answerGeneric(Scenario::GenericDataPoint& out, const ::PIData::PIGenericDataPoint& point)
{
  out.set_time(point.time);
  out.set_expiretime(point.expireTime);
  out.set_tag(point.tag);
  out.set_data(point.data);
}

// The series a windowed read with an initial value answers: with `includeInitial`
// and a start later than the first point, the value in effect at the start
// (stamped with the start, or -1 for a laser) and the points from the start on;
// otherwise every point as the host gave it.
template <class T, class Add>
void answerSeries(const Scenario::GetData& get, bool laser, const std::vector<std::pair<double, T>>& series, Add add)
{
  // Needed before front() below, which is undefined on an empty vector. No initial value is made
  // up for an empty series.
  if (series.empty())
    return;
  const double start = get.starttime();
  // The comparison is negated so that a NaN start also comes here and answers every point. A start
  // equal to the first point needs no initial value, as that point already stands there.
  if (!get.includeinitial() || !(start > series.front().first)) {
    for (const auto& point : series)
      add(point.first, point.second);
    return;
  }
  // The scan counts on ascending times. Since the start is later than the first point here, it
  // moves at least one step, which keeps first - 1 valid below. With points at 0, 4 and 9 and a
  // start of 6, it stops at index 2: the value from 4 goes out stamped 6, followed by the point at
  // 9.
  std::size_t first = 0;  // the first point not earlier than the start
  while (first < series.size() && series[first].first < start)
    ++first;
  add(laser ? -1.0 : start, series[first - 1].second);
  for (std::size_t i = first; i < series.size(); ++i)
    add(series[i].first, series[i].second);
}

// Where a windowed read with an initial value starts asking the host.
double queryStart(const Scenario::GetData& get, bool laser)
{
  if (!get.includeinitial())
    return get.starttime();
  // Asking from the requested start would lose the earlier point that answerSeries needs for the
  // initial value, so the query reaches back to the beginning. A laser's beginning is -1, the same
  // time answerSeries stamps on its initial value.
  return laser ? -1.0 : 0.0;
}

}  // namespace

void addGenericData(Call& call)
{
  for (const Scenario::GenericDataPoint& in : call.argument<Scenario::AddGenericData>().points()) {
    ::PIData::PIGenericDataPoint point;
    point.time = in.has_time() ? in.time() : -1.0;
    point.expireTime = in.has_expiretime() ? in.expiretime() : -1.0;
    point.tag = in.has_tag() ? in.tag() : "UNKNOWN";
    point.data = in.has_data() ? in.data() : "UNKNOWN";
    // Done before the host call, so a text with a bad reference never reaches the host. The
    // refusal is already in the reply when this returns false.
    if (!rewriteEntityReference(call, point.data))
      return;  // the points before it stay
    if (::PIData::createGenericData(call.host(), &point) != 0) {
      call.failed("Failed to add generic data; check console and/or Plug-in console for error messages");
      return;
    }
  }
}

void addCategoryData(Call& call)
{
  for (const Scenario::CategoryDataPoint& in : call.argument<Scenario::AddCategoryData>().points()) {
    ::PIData::PICategoryDataPoint point;
    // getCategoryData answers a point at -1 whatever window is asked for, so a value added without
    // a time is not tied to one.
    point.time = in.has_time() ? in.time() : -1.0;
    point.category = in.category();
    point.value = in.value();
    if (::PIData::addCategoryData(call.host(), &point) != 0) {
      call.failed("Failed to add category data; check console and/or Plug-in console for error messages");
      return;
    }
  }
}

void addColor(Call& call)
{
  // An absent time goes out as the protobuf default here, not as the -1 that generic and category
  // data use.
  for (const Scenario::ColorPoint& point : call.argument<Scenario::AddColor>().points())
    ::PIData::setColor(call.host(), point.color(), point.time());
}

void addStatus(Call& call)
{
  for (const Scenario::StatusPoint& point : call.argument<Scenario::AddStatus>().points())
    ::PIData::setStatus(call.host(), point.status() ? ::PIData::PI_STATUS_ON : ::PIData::PI_STATUS_OFF, point.time());
}

void getGenericData(Call& call)
{
  const Scenario::GetData& get = call.argument<Scenario::GetData>();
  std::vector<::PIData::PIGenericDataPoint> points;
  ::PIData::getDataPoints(call.host(), &points);
  // The reply is taken for its side effect: it becomes present though empty, which tells the
  // client that the read worked and found nothing.
  if (points.empty()) {
    call.reply<SR>();
    return;
  }
  const double start = get.starttime();
  const double end = get.endtime();
  for (const ::PIData::PIGenericDataPoint& point : points) {
    if (point.time > end)
      continue;
    // With the time span included, a point counts while it is still in effect. A point at 10 that
    // expires after 5 is answered for a start of 12, because 15 is not before 12; without the time
    // span it is left out, because 10 is. An expiry of -1 never ends.
    const bool started = get.includetimespan() ? point.expireTime == -1.0 || point.time + point.expireTime >= start
                                               : point.time >= start;
    if (started)
      answerGeneric(*call.reply<SR>().add_getgenericdata(), point);
  }
}

void getCategoryData(Call& call)
{
  const Scenario::GetData& get = call.argument<Scenario::GetData>();
  std::vector<::PIData::PICategoryDataPoint> points;
  const int answered = ::PIData::retrieveAllCategoryData(call.host(), &points);
  // The host's count and its vector come together; never read past the vector.
  const std::size_t count = answered > 0 ? std::min(static_cast<std::size_t>(answered), points.size()) : 0;
  if (count == 0) {
    call.reply<SR>();
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const ::PIData::PICategoryDataPoint& point = points[i];
    // A point at -1 passes regardless of the window. For the others both ends of the window are
    // included.
    if (point.time == -1.0 || (point.time >= get.starttime() && point.time <= get.endtime())) {
      Scenario::CategoryDataPoint& out = *call.reply<SR>().add_getcategorydata();
      out.set_time(point.time);
      out.set_category(point.category);
      out.set_value(point.value);
    }
  }
}

void getColor(Call& call)
{
  const Scenario::GetData& get = call.argument<Scenario::GetData>();
  // The type is asked first because both the query's start and the stamp of the initial value
  // depend on it.
  const bool laser = ::PIData::getObjectType(call.host()) == ::PIData::PI_OBJECT_LASER;
  std::vector<std::pair<double, unsigned int>> colors;
  ::PIData::getColors(call.host(), queryStart(get, laser), get.endtime(), &colors);
  // Taken before the series is looked at, so an empty series still answers a present reply. The
  // lambda below adds to this same message by reference.
  SR& reply = call.reply<SR>();
  reply.mutable_getcolors()->Reserve(reserveOf(colors.size()));
  answerSeries(get, laser, colors, [&reply](double time, unsigned int color) {
    Scenario::ColorPoint& out = *reply.add_getcolors();
    out.set_time(time);
    out.set_color(color);
  });
}

// Takes the same path as getColor, through queryStart and answerSeries, with a bool in place of
// the colour; a change to the window rules there affects both.
void getStatus(Call& call)
{
  const Scenario::GetData& get = call.argument<Scenario::GetData>();
  const bool laser = ::PIData::getObjectType(call.host()) == ::PIData::PI_OBJECT_LASER;
  std::vector<std::pair<double, bool>> states;
  ::PIData::getStates(call.host(), queryStart(get, laser), get.endtime(), &states);
  SR& reply = call.reply<SR>();
  reply.mutable_getstatus()->Reserve(reserveOf(states.size()));
  answerSeries(get, laser, states, [&reply](double time, bool state) {
    Scenario::StatusPoint& out = *reply.add_getstatus();
    out.set_time(time);
    out.set_status(state);
  });
}

void deleteGenericData(Call& call)
{
  if (::PIData::deleteGenericData(call.host(), call.argument<Scenario::DeleteGenericData>().tag()) != 0)
    call.failed("Failed to delete generic data; check console and/or Plug-in console for error messages");
}

void retrieveCurrentCategoryData(Call& call)
{
  // The host's map holds names and values without times, so all points of the reply share this one
  // clock reading.
  const double now = ::PIData::clockGetTime();
  std::map<std::string, std::string> values;
  ::PIData::retrieveCurrentCategoryData(call.host(), &values);
  SR& reply = call.reply<SR>();
  for (const auto& value : values) {  // ascending byte order of the names
    Scenario::CategoryDataPoint& out = *reply.add_getcategorydata();
    out.set_time(now);
    out.set_category(value.first);
    out.set_value(value.second);
  }
}

void getCurrentGenericData(Call& call)
{
  std::vector<::PIData::PIGenericDataPoint> points;
  // The reply is taken after this check, so a failed read adds no scenario reply here. Unlike
  // current category data, the points keep their own times and expiries.
  if (::PIData::getCurrentGenericData(call.host(), &points) != 0) {
    call.failed("Failed to get current generic data; check console and/or Plug-in console for error");
    return;
  }
  SR& reply = call.reply<SR>();
  reply.mutable_getgenericdata()->Reserve(reserveOf(points.size()));
  for (const ::PIData::PIGenericDataPoint& point : points)
    answerGeneric(*reply.add_getgenericdata(), point);
}

}  // namespace scenario
}  // namespace RemoteApiLibrary
