// Arrays and three-dimensional arrays of data objects (503).

#include <utility>
#include <vector>

#include "standin/host/plotting/PlotFamilyDetail.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace korvStandin
{
using namespace plotFamily;
using PITavlix::Request;

namespace
{
// Which arrays a request accepts: Any leaves the dimensions unchecked, while the other two are
// compared with the array's threeD flag.
enum class Kind
{
  Any,
  TwoD,
  ThreeD
};

// Tests double arguments 0 to count - 1. A missing argument reads as 0.0 and so passes; this check
// does not tell a short list from one holding zeros.
bool allFinite(const PlotArgs& a, std::size_t count)
{
  for (std::size_t k = 0; k < count; ++k)
  {
    if (!finite(a.doubleArg(k)))
      return false;
  }
  return true;
}
}

// The lambdas declared first are building blocks that the registered handlers copy into
// themselves, so they still work after this function returns. `m` names the model itself and not a
// local, which is why capturing it by reference holds as well. In these requests pointer argument
// 0 points at the data object id and pointer argument 1 at the array index; further pointers carry
// values in or answers out.
void PlottingFamily::serveArrays_()
{
  PlotModel& m = model_;

  // The data object whose id pointer argument 0 points at; refused when unknown.
  const auto object = [this, &m](PlotArgs& a) -> DataObject* {
    // Stays 0 when the pointer is null, so that case is refused as "unknown data object 0".
    unsigned long id = 0;
    DataObject* d = a.read(0, id) ? m.dataObject(id) : nullptr;
    if (d == nullptr)
      refuse_(a, "unknown data object " + std::to_string(id));
    return d;
  };
  // The array named by pointer arguments 0 (data object id) and 1 (index), of `kind`.
  const auto array = [this, &m, object](PlotArgs& a, Kind kind) -> PlotArray* {
    const DataObject* d = object(a);
    if (d == nullptr)
      return nullptr;
    // A null index pointer leaves -1, and the refusal then names array -1.
    int index = -1;
    PlotArray* array = a.read(1, index) ? m.array(d->id, index) : nullptr;
    if (array == nullptr)
      refuse_(a, "data object " + std::to_string(d->id) + " has no array " + std::to_string(index));
    else if (kind != Kind::Any && array->threeD != (kind == Kind::ThreeD))
    {
      // Reached only when the dimensions differ: asking TwoD of a three-dimensional array compares
      // true with false and is refused. The pointer is then cleared so that callers need to test
      // for null only.
      refuse_(a, "array " + std::to_string(index) + " is " + (array->threeD ? "three" : "two") + "-dimensional");
      array = nullptr;
    }
    return array;
  };
  // A new array from the request's units (int arguments) and texts.
  const auto create = [this, object](PlotArgs& a, bool threeD) {
    DataObject* d = object(a);
    if (d == nullptr)
      return;
    // The int arguments are x and value for a flat array, and x, y and value for a
    // three-dimensional one. The value unit is the last of them, hence the index units - 1 below:
    // 1 or 2.
    const std::size_t units = threeD ? 3 : 2;
    for (std::size_t k = 0; k < units; ++k)
    {
      if (!isUnitCode(a.intArg(k)))
        return refuse_(a, "unit " + std::to_string(a.intArg(k)) + " is not a unit code");
    }
    // All checks come before the array is built, so a refused request leaves the data object as it
    // was and uses up no index.
    if (a.stringArg(0).empty())
      return refuse_(a, "an array needs a name");
    PlotArray array;
    array.name = a.stringArg(0);
    array.threeD = threeD;
    array.xUnit = a.intArg(0);
    array.yUnit = threeD ? a.intArg(1) : 0;
    array.valueUnit = a.intArg(units - 1);
    array.xDescription = a.stringArg(1);
    array.yDescription = a.stringArg(2);
    d->arrays.push_back(std::move(array));
    // The answer is the index later requests pass back: the first array of a data object gets 0,
    // the second 1. Indices count within one data object.
    a.setInt(static_cast<int>(d->arrays.size() - 1));
  };
  // A row or grid from the values pointer argument 2 and the doubles from 0 on.
  const auto addRow = [this, array](PlotArgs& a, Kind kind, ArrayRow row, std::size_t doubles) {
    // `row` arrives with its starts and steps already filled in by the caller; this adds the time
    // and the values. `doubles` says how many double arguments the request carries, so that only
    // those are tested.
    PlotArray* target = array(a, kind);
    if (target == nullptr)
      return;
    const auto* values = a.out<const std::vector<double>>(2);
    if (values == nullptr)
      return refuse_(a, "no values");
    if (!allFinite(a, doubles))
      return refuse_(a, "times, starts and steps must be finite numbers");
    row.time = a.doubleArg(0);
    // Copies the plug-in's vector, so the plug-in may change or free its own afterwards. The
    // finite test above covers the double arguments, not the entries of this vector.
    row.values = *values;
    target->rows.add(std::move(row));
  };
  // The row (or grid) the method (int argument `methodArg`) picks at the time (double 0).
  const auto pick = [this](PlotArgs& a, const PlotArray& array, std::size_t methodArg, ArrayRow& out) {
    // A false return has two sources: an unknown method, which is refused here, and no row found
    // for the time, which is not reported as a refusal. In both cases the caller must not use
    // `out`.
    const int method = a.intArg(methodArg);
    if (!isRetrievalMethod(method))
    {
      refuse_(a, "retrieval method " + std::to_string(method) + " not in [0, 7]");
      return false;
    }
    return retrievePoint(array.rows, method, a.doubleArg(0), now_(), false, out);
  };

  on_(Request::createArray, [create](PlotArgs& a) { create(a, false); });
  on_(Request::create3DArray, [create](PlotArgs& a) { create(a, true); });
  on_(Request::getArrayName, [array](PlotArgs& a) {
    if (const PlotArray* p = array(a, Kind::Any))
      a.setText(p->name);
  });
  // This form carries a time but no start or step, so the row keeps the defaults of ArrayRow and
  // only one double is tested.
  on_(Request::addArrayData_1_5, [addRow](PlotArgs& a) { addRow(a, Kind::TwoD, ArrayRow(), 1); });
  on_(Request::addArrayData, [addRow](PlotArgs& a) {
    ArrayRow row;
    row.startX = a.doubleArg(1);
    row.stepX = a.doubleArg(2);
    addRow(a, Kind::TwoD, row, 3);
  });
  on_(Request::add3DArrayData, [this, addRow](PlotArgs& a) {
    // The column count is tested before it is used as a divisor: zero would make the remainder
    // undefined, and a negative count would turn into a huge unsigned number.
    const int columns = a.intArg(0);
    const auto* values = a.out<const std::vector<double>>(2);
    if (columns < 1)
      return refuse_(a, "number of columns " + std::to_string(columns) + " below 1");
    // Values must fill whole rows: 12 values in 4 columns make 3 rows, while 10 values leave 2
    // over and are refused. An empty list passes, since 0 leaves no remainder. A null list is let
    // through here because addRow refuses it.
    if (values != nullptr && values->size() % static_cast<std::size_t>(columns) != 0)
      return refuse_(a, std::to_string(values->size()) + " values do not fill rows of " + std::to_string(columns) +
                            " columns");
    ArrayRow grid;
    grid.startX = a.doubleArg(1);
    grid.stepX = a.doubleArg(2);
    grid.startY = a.doubleArg(3);
    grid.stepY = a.doubleArg(4);
    grid.numColumns = columns;
    addRow(a, Kind::ThreeD, grid, 5);
  });

  // Serves both gate requests. The doubles are the time, then start, end and centre in x, and for
  // three dimensions the same three in y: 4 or 7 in all.
  const auto addGate = [this, array](PlotArgs& a, bool threeD) {
    PlotArray* target = array(a, threeD ? Kind::ThreeD : Kind::TwoD);
    if (target == nullptr)
      return;
    if (!allFinite(a, threeD ? 7 : 4))
      return refuse_(a, "the time and the gate's bounds must be finite numbers");
    ArrayGate g;
    g.time = a.doubleArg(0);
    g.description = a.stringArg(0);
    g.startX = a.doubleArg(1);
    g.endX = a.doubleArg(2);
    g.centerX = a.doubleArg(3);
    // A flat gate keeps the y defaults of ArrayGate; its request has no such arguments to read.
    if (threeD)
    {
      g.startY = a.doubleArg(4);
      g.endY = a.doubleArg(5);
      g.centerY = a.doubleArg(6);
    }
    // The cast keeps the bits of the colour, so a colour with its top bit set, negative as an int,
    // is stored unchanged.
    g.color = static_cast<unsigned int>(a.intArg(0));
    g.drawSolid = a.intArg(1) != 0;
    target->gates.add(std::move(g));
  };
  on_(Request::addArrayGate, [addGate](PlotArgs& a) { addGate(a, false); });
  on_(Request::add3DArrayGate, [addGate](PlotArgs& a) { addGate(a, true); });

  // Also accepts three-dimensional arrays, whose grid comes back as one flat list of values. To
  // split it into rows a plug-in needs the column count from get3DAdditionalInfo, asked with the
  // same method and time so that the same grid is picked.
  on_(Request::getArrayData, [array, pick](PlotArgs& a) {
    const PlotArray* p = array(a, Kind::Any);
    ArrayRow row;
    if (p == nullptr || !pick(a, *p, 0, row))
      return a.status(false);
    // Each output is optional: a null pointer skips that value and the request still succeeds.
    if (auto* startX = a.out<double>(2))
      *startX = row.startX;
    if (auto* stepX = a.out<double>(3))
      *stepX = row.stepX;
    if (auto* values = a.out<std::vector<double>>(4))
      *values = row.values;
    if (auto* timeFound = a.out<double>(5))
      *timeFound = row.time;
    a.status(true);
  });
  // This request has no status to set, so when no grid is found the handler simply returns and the
  // plug-in's variables keep what they held.
  on_(Request::get3DAdditionalInfo, [array, pick](PlotArgs& a) {
    const PlotArray* p = array(a, Kind::ThreeD);
    ArrayRow grid;
    if (p == nullptr || !pick(a, *p, 0, grid))
      return;
    if (auto* columns = a.out<int>(2))
      *columns = grid.numColumns;
    if (auto* startY = a.out<double>(3))
      *startY = grid.startY;
    if (auto* stepY = a.out<double>(4))
      *stepY = grid.stepY;
  });
  on_(Request::getArrayUnitTypes, [array](PlotArgs& a) {
    const PlotArray* p = array(a, Kind::Any);
    auto* x = a.out<UTILS::UnitType_t>(2);
    auto* value = a.out<UTILS::UnitType_t>(3);
    // Unlike in getArrayData, both outputs are required. They are tested together before either is
    // written, so a failure never leaves just one of them filled.
    if (p == nullptr || x == nullptr || value == nullptr)
      return a.status(false);
    *x = static_cast<UTILS::UnitType_t>(p->xUnit);
    *value = static_cast<UTILS::UnitType_t>(p->valueUnit);
    a.status(true);
  });
  on_(Request::get3DArrayUnitTypes, [array](PlotArgs& a) {
    const PlotArray* p = array(a, Kind::ThreeD);
    auto* x = a.out<UTILS::UnitType_t>(2);
    auto* y = a.out<UTILS::UnitType_t>(3);
    auto* value = a.out<UTILS::UnitType_t>(4);
    if (p == nullptr || x == nullptr || y == nullptr || value == nullptr)
      return a.status(false);
    *x = static_cast<UTILS::UnitType_t>(p->xUnit);
    *y = static_cast<UTILS::UnitType_t>(p->yUnit);
    *value = static_cast<UTILS::UnitType_t>(p->valueUnit);
    a.status(true);
  });
  on_(Request::get3DArrayUnitDescription, [array](PlotArgs& a) {
    // Looks the array up without a dimension check, so a flat array answers with its descriptions
    // too.
    const PlotArray* p = array(a, Kind::Any);
    auto* x = a.out<std::string>(2);
    auto* y = a.out<std::string>(3);
    if (p == nullptr || x == nullptr || y == nullptr)
      return a.status(false);
    *x = p->xDescription;
    *y = p->yDescription;
    a.status(true);
  });
  on_(Request::get3DArrayGate, [this, array](PlotArgs& a) {
    const PlotArray* p = array(a, Kind::ThreeD);
    auto* gates = a.out<std::vector<PITavlix::PIPlotGatePoint>>(2);
    if (p == nullptr || gates == nullptr)
      return a.status(false);
    const int method = a.intArg(0);
    // Serves only to find the time; the gates themselves are collected by the loop below.
    ArrayGate picked;
    if (!isRetrievalMethod(method))
    {
      refuse_(a, "retrieval method " + std::to_string(method) + " not in [0, 7]");
      return a.status(false);
    }
    if (!retrievePoint(p->gates, method, a.doubleArg(0), now_(), false, picked))
      return a.status(false);
    // Every gate of the time picked.
    for (const ArrayGate& g : p->gates.points())
    {
      // Exact comparison of doubles works here because gates never blend, so the picked time is
      // that of a stored gate. With gates at 10, 10 and 20 and the time 10 picked, the first two
      // are returned.
      if (g.time != picked.time)
        continue;
      PITavlix::PIPlotGatePoint out;
      out.description = g.description;
      out.startX = g.startX;
      out.endX = g.endX;
      out.centerX = g.centerX;
      out.startY = g.startY;
      out.endY = g.endY;
      out.centerY = g.centerY;
      out.color = g.color;
      out.drawSolid = g.drawSolid;
      // Appends, so gates already in the plug-in's list stay in front.
      gates->push_back(std::move(out));
    }
    if (auto* timeFound = a.out<double>(3))
      *timeFound = picked.time;
    a.status(true);
  });
}
}
