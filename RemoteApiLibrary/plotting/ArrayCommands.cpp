// The array commands: series of value vectors kept by a data object, one row
// (or, in three dimensions, one grid) per time, with gates at given times. The
// data object is translated by the row's id step, which refuses an unknown one
// before any host call; array numbers are the host's own indices, and one its
// int cannot hold is refused rather than cut to another array.

#include <string>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixArrays.h"

namespace RemoteApiLibrary {

namespace {
using PR = RemoteApi::PITavlix::Response;
namespace TX = RemoteApi::PITavlix;

// Field numbers of the unit types in Array and Array3D, for host units the
// schema may not declare.
constexpr int ARRAY_X_UNIT_FIELD = 2;
constexpr int ARRAY_VALUE_UNIT_FIELD = 3;
constexpr int ARRAY3D_X_UNIT_FIELD = 2;
constexpr int ARRAY3D_Y_UNIT_FIELD = 3;
constexpr int ARRAY3D_VALUE_UNIT_FIELD = 4;

constexpr char TEXT_GET_3D_ARRAY_FAILED[] =
    "Failed to execute Get3dArray; check console and/or Plug-in console for error messages";

UTILS::UnitType_t unitOf(RemoteApi::Constants::UnitType unit) { return static_cast<UTILS::UnitType_t>(unit); }

PIData::PIDataRetrievalMethod_t methodOf(RemoteApi::Constants::RetrievalMethod method)
{
  return static_cast<PIData::PIDataRetrievalMethod_t>(method);
}

template <class A>
bool arrayOf(Call& call, const A& argument, int& array)
{
  return call.narrow(argument.arraynum(), "arrayNum", array);
}

std::vector<double> valuesOf(const google::protobuf::RepeatedField<double>& values)
{
  return std::vector<double>(values.begin(), values.end());
}

void answerIndex(Call& call, int index, const char* failure)
{
  if (index < 0) {
    call.failed(failure);
    return;
  }
  call.reply<PR>().add_ids(static_cast<std::uint64_t>(index));
}
}  // namespace

// Index 0 is an array like any other: only a negative index fails.
void createArray(Call& call)
{
  const TX::Array& a = call.argument<TX::CreateArray>().array();
  answerIndex(call,
              PITavlix::createArray(call.host(), a.arrayname(), unitOf(a.xunittype()), unitOf(a.valueunittype()),
                                    a.xdescription(), a.ydescription()),
              "Failed to execute CreateArray; check console and/or Plug-in console for error messages");
}

// The name and the two units; the descriptions are not answered.
void getArray(Call& call)
{
  int array = 0;
  if (!arrayOf(call, call.argument<TX::GetArray>(), array))
    return;
  const std::string name = PITavlix::getArrayName(call.host(), array);
  UTILS::UnitType_t xUnit{}, valueUnit{};
  if (PITavlix::getArrayUnitTypes(call.host(), array, &xUnit, &valueUnit) != 0) {
    call.failed("Failed to execute GetArray; check console and/or Plug-in console for error messages");
    return;
  }
  TX::Array& reply = *call.reply<PR>().mutable_array();
  reply.set_arrayname(name);
  Call::setEnum(reply, ARRAY_X_UNIT_FIELD, static_cast<int>(xUnit));
  Call::setEnum(reply, ARRAY_VALUE_UNIT_FIELD, static_cast<int>(valueUnit));
}

void create3dArray(Call& call)
{
  const TX::Array3D& a = call.argument<TX::Create3DArray>().array();
  answerIndex(call,
              PITavlix::create3DArray(call.host(), a.arrayname(), unitOf(a.xunittype()), unitOf(a.yunittype()),
                                      unitOf(a.valueunittype()), a.xdescription(), a.ydescription()),
              "Failed to execute Create3dArray; check console and/or Plug-in console for error messages");
}

// Both queries must succeed before anything is answered.
void get3dArray(Call& call)
{
  int array = 0;
  if (!arrayOf(call, call.argument<TX::Get3dArray>(), array))
    return;
  const unsigned long host = call.host();
  UTILS::UnitType_t xUnit{}, yUnit{}, valueUnit{};
  std::string xDescription, yDescription;
  if (PITavlix::get3DArrayUnitTypes(host, array, &xUnit, &yUnit, &valueUnit) != 0 ||
      PITavlix::get3DArrayUnitDescription(host, array, &xDescription, &yDescription) != 0) {
    call.failed(TEXT_GET_3D_ARRAY_FAILED);
    return;
  }
  TX::Array3D& reply = *call.reply<PR>().mutable_array3d();
  reply.set_arrayname(PITavlix::getArrayName(host, array));
  Call::setEnum(reply, ARRAY3D_X_UNIT_FIELD, static_cast<int>(xUnit));
  Call::setEnum(reply, ARRAY3D_Y_UNIT_FIELD, static_cast<int>(yUnit));
  Call::setEnum(reply, ARRAY3D_VALUE_UNIT_FIELD, static_cast<int>(valueUnit));
  reply.set_xdescription(xDescription);
  reply.set_ydescription(yDescription);
}

// An empty row is still handed to the host.
void addArrayData(Call& call)
{
  const auto& a = call.argument<TX::AddArrayData>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  const std::vector<double> values = valuesOf(a.datavec());
  PITavlix::addArrayData(call.host(), array, a.time(), a.startx(), a.stepx(), &values);
}

// The column count goes to the host as sent, whatever the length of the values.
void add3dArrayData(Call& call)
{
  const auto& a = call.argument<TX::Add3DArrayData>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  const std::vector<double> values = valuesOf(a.datavec());
  PITavlix::add3DArrayData(call.host(), array, a.time(), a.startx(), a.stepx(), a.starty(), a.stepy(),
                           a.numcolumns(), &values);
}

void getArrayData(Call& call)
{
  const auto& a = call.argument<TX::GetArrayData>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  double startX = 0.0, stepX = 0.0, timeFound = 0.0;
  std::vector<double> values;
  if (PITavlix::getArrayData(call.host(), array, a.time(), methodOf(a.method()), &startX, &stepX, &values,
                             &timeFound) != 0) {
    call.failed("Failed to execute GetArrayData; check console and/or Plug-in console for error messages");
    return;
  }
  TX::ArrayData& reply = *call.reply<PR>().mutable_arraydata();
  reply.set_startx(startX);
  reply.set_stepx(stepX);
  reply.set_time(timeFound);
  reply.mutable_datavec()->Add(values.begin(), values.end());
}

// The host has no answer of its own: the reply holds what it wrote (zeros when
// it wrote nothing).
void get3dAdditionalInfo(Call& call)
{
  const auto& a = call.argument<TX::Get3DAdditionalInfo>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  int numColumns = 0;
  double startY = 0.0, stepY = 0.0;
  PITavlix::get3DAdditionalInfo(call.host(), array, a.time(), methodOf(a.method()), &numColumns, &startY, &stepY);
  TX::AdditionalInfo& reply = *call.reply<PR>().mutable_additionalinfo();
  reply.set_numcolumns(numColumns);
  reply.set_starty(startY);
  reply.set_stepy(stepY);
}

void addArrayGate(Call& call)
{
  const auto& a = call.argument<TX::AddArrayGate>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  PITavlix::addArrayGate(call.host(), array, a.time(), a.description(), a.start(), a.end(), a.center(), a.color(),
                         a.drawsolid());
}

void add3dArrayGate(Call& call)
{
  const auto& a = call.argument<TX::Add3dArrayGate>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  PITavlix::add3DArrayGate(call.host(), array, a.time(), a.description(), a.startx(), a.endx(), a.centerx(),
                           a.starty(), a.endy(), a.centery(), a.color(), a.drawsolid());
}

// No gate at the time still answers the time the host retrieved.
void get3dArrayGate(Call& call)
{
  const auto& a = call.argument<TX::Get3DArrayGate>();
  int array = 0;
  if (!arrayOf(call, a, array))
    return;
  std::vector<PITavlix::PIPlotGatePoint> gates;
  double timeFound = 0.0;
  if (PITavlix::get3DArrayGate(call.host(), array, a.time(), methodOf(a.method()), &gates, &timeFound) != 0) {
    call.failed("Failed to execute Get3dArrayGate; check console and/or Plug-in console for error messages");
    return;
  }
  TX::GateData& reply = *call.reply<PR>().mutable_gatedata();
  reply.set_timeretrieved(timeFound);
  for (const PITavlix::PIPlotGatePoint& gate : gates) {
    TX::PlotGatePoint& out = *reply.add_gates();
    out.set_start_x(gate.startX);
    out.set_end_x(gate.endX);
    out.set_center_x(gate.centerX);
    out.set_start_y(gate.startY);
    out.set_end_y(gate.endY);
    out.set_center_y(gate.centerY);
    out.set_colorvalue(gate.color);
    out.set_drawsolidflag(gate.drawSolid);
    out.set_description(gate.description);
  }
}

}  // namespace RemoteApiLibrary
