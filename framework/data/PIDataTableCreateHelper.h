#ifndef KORV_FRAMEWORK_DATA_PIDATATABLECREATEHELPER_H
#define KORV_FRAMEWORK_DATA_PIDATATABLECREATEHELPER_H

// Collects the description of a new data table (its name and, per column, a name,
// a storage type and a unit) and creates it in the host in one step:
//
//   PIData::PIDataTableCreateHelper helper("Messages");
//   helper.addColumn("Text", UTILS::VT_STRING, unknownUnit);
//   try { helper.create(0); tableId = helper.tableId(); }
//   catch (const PIData::PIDataTableCreateHelper::CreateException& e) { ... e.what() ... }
//
// create() either leaves a complete table in the host (columns and units set) or
// throws and leaves none behind.

#include <exception>
#include <string>
#include <vector>

#include "framework/data/PIDataTable.h"

namespace PIData
{
class PIDataTableCreateHelper
{
public:
  class CreateException : public std::exception
  {
  public:
    // The step of create() that failed.
    enum Step
    {
      NO_COLUMNS,       // no column was added; the host was not asked
      TABLE_REFUSED,    // the host did not create the table
      UNITS_REFUSED,    // the host refused the units; the table was removed again
      UNITS_AND_REMOVAL_REFUSED  // ... and refused to remove the table as well
    };
    explicit CreateException(Step step) : step_(step) {}
    Step step() const { return step_; }
    // Says which step failed; for NO_COLUMNS "Must addColumn() before create()".
    const char* what() const noexcept override;

  private:
    Step step_;
  };

  explicit PIDataTableCreateHelper(const std::string& tableName);

  // Adds a column; nothing is sent to the host.
  void addColumn(const std::string& name, UTILS::VariableType_t storageType, UTILS::UnitType_t unit);
  // Creates the table on `hostId` (0: the scenario itself): addDataTable, then
  // setDataTableColumnUnits. Throws CreateException when a step fails. A table whose
  // units the host refused is removed again and the table id is -1; should the
  // removal fail too, the id of the table left in the host is kept. When the host
  // refuses addDataTable the id is -1 unless the host wrote one before failing.
  void create(unsigned long hostId);
  // -1 until create() succeeded; then the host's table id.
  long tableId() const { return tableId_; }

private:
  std::string tableName_;
  std::vector<std::string> columnNames_;
  std::vector<UTILS::VariableType_t> storageTypes_;
  std::vector<UTILS::UnitType_t> units_;
  long tableId_ = -1;
};
}

#endif
