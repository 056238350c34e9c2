/*
 * Gathers column descriptions in parallel vectors and turns them into a host table with two
 * requests, taking the table back when the second is refused. A failed step leaves create() as an
 * exception whose step selects a fixed message.
 */
#include "framework/data/PIDataTableCreateHelper.h"

namespace PIData
{
const char* PIDataTableCreateHelper::CreateException::what() const noexcept
{
  switch (step_)
  {
  case NO_COLUMNS: return "Must addColumn() before create()";
  case TABLE_REFUSED: return "Data table not created: the host refused addDataTable()";
  case UNITS_REFUSED:
    return "Data table not created: the host refused setDataTableColumnUnits(); the table was removed";
  case UNITS_AND_REMOVAL_REFUSED:
    return "Data table not created: the host refused setDataTableColumnUnits() and removeDataTable(); the "
           "table may remain in the host";
  }
  return "Data table not created";
}

PIDataTableCreateHelper::PIDataTableCreateHelper(const std::string& tableName) : tableName_(tableName) {}

void PIDataTableCreateHelper::addColumn(const std::string& name, UTILS::VariableType_t storageType,
                                        UTILS::UnitType_t unit)
{
  // One index means the same column in all three vectors; units travel in a later request than
  // names and types, so the orders must match.
  columnNames_.push_back(name);
  storageTypes_.push_back(storageType);
  units_.push_back(unit);
}

void PIDataTableCreateHelper::create(unsigned long hostId)
{
  if (columnNames_.empty())
    throw CreateException(CreateException::NO_COLUMNS);
  if (addDataTable(hostId, tableName_, &columnNames_, &storageTypes_, &tableId_) == 0)
    throw CreateException(CreateException::TABLE_REFUSED);
  if (setDataTableColumnUnits(tableId_, &units_) == 0)
  {
    // A table without its units is not what the caller asked for: take it back.
    if (removeDataTable(tableId_) == 0)
      throw CreateException(CreateException::UNITS_AND_REMOVAL_REFUSED);
    // Reset only after the removal succeeded: the throw above keeps the id, so a caller can still
    // reach the leftover table.
    tableId_ = -1;
    throw CreateException(CreateException::UNITS_REFUSED);
  }
}
}
