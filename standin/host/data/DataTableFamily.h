#ifndef KORV_STANDIN_HOST_DATA_DATATABLEFAMILY_H
#define KORV_STANDIN_HOST_DATA_DATATABLEFAMILY_H

// The data-table service of the stand-in host (id 261). It decodes the plug-ins'
// catch-all records and acts on the table store of the data family's scenario:
// rows a plug-in passes are read cell by cell through the cells' own conversions
// into each column's storage type, and the rows handed to a row callback, like the
// cell values read through an iterator, are made of cells of the same classes a
// plug-in makes. A request it cannot use (missing inputs, unknown tables, columns
// or entities, values out of range) changes nothing, leaves the answer slot as the
// plug-in preset it, and is reported on the host's console.
//
// The tables live in the data family's scenario, which the family looks up on each
// request (without a data family every request is refused).

#include <string>

#include "standin/host/Host.h"

namespace korvStandin
{
class CatchAllArgs;
class Scenario;
class Table;
class TableStore;

class DataTableFamily : public ServiceFamily
{
public:
  const char* name() const override { return "data tables"; }
  void install(Host& host) override;

  // Tests: refuse the next table creation (sub-operation 1) or column-unit setting
  // (sub-operation 4), once, as a host short of resources would.
  void refuseNextTableCreation() { refuseNextCreation_ = true; }
  void refuseNextColumnUnits() { refuseNextUnits_ = true; }

private:
  void serve_(CatchAllArgs& args);
  // The data family's scenario; null (reported) when there is none.
  Scenario* scenario_(const char* what);
  const Table* tableOf_(const CatchAllArgs& args, const TableStore& tables, const char* what);
  bool columnOf_(const CatchAllArgs& args, const Table& table, const char* what, long& column);
  void refuse_(const char* what, const std::string& reason);

  Host* host_ = nullptr;
  bool refuseNextCreation_ = false;
  bool refuseNextUnits_ = false;
};
}

#endif
