/*
 * Queues messages in a map keyed by scenario time and moves them as rows into a scenario data
 * table. transferMessages first settles tableId_ by looking the table up by name or creating it,
 * then writes the rows, empties the queue and may run a host action. The table id is shared state:
 * lookup and creation set it, removal resets it to -1.
 */
#include "pluginutils/OverlayMessages.h"

#include <iostream>

#include "framework/common/PIActions.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataTable.h"
#include "framework/data/PIDataTableCreateHelper.h"
#include "framework/data/PIDataTableRow.h"
#include "utils/UnitConvenienceFunctions.h"
#include "utils/VariableType.h"

namespace PUOverlayMessages
{
const std::string OVERLAY_MSG_DELIM = ".;.";
const std::string OVERLAY_MSG_DATA_TABLE_NAME = "Overlay Messages";

namespace
{
const char LOAD_ACTION[] = "Load Overlay Messages";
}

OverlayMessageManager::OverlayMessageRow::OverlayMessageRow(const std::string& sender_, const std::string& channel_,
                                                            const std::string& message_)
  : sender(sender_), channel(channel_), message(message_)
{
}

OverlayMessageManager::OverlayMessageRow::~OverlayMessageRow() = default;

void OverlayMessageManager::OverlayMessageRow::appendMsg(const std::string& sender_, const std::string& channel_,
                                                         const std::string& message_)
{
  // "A" followed by "B" becomes "A.;.B". All three texts grow together, so the pieces at the same
  // position in each belong to one message.
  sender += OVERLAY_MSG_DELIM + sender_;
  channel += OVERLAY_MSG_DELIM + channel_;
  message += OVERLAY_MSG_DELIM + message_;
}

OverlayMessageManager::OverlayMessageManager() = default;

OverlayMessageManager::~OverlayMessageManager() = default;

void OverlayMessageManager::addMessage(const std::string& sender, const std::string& channel,
                                       const std::string& message, double time)
{
  // The key is compared exactly: times 10.0 and 10.001 make two rows, and only an identical double
  // is merged.
  const auto found = queue_.find(time);
  if (found != queue_.end())
    found->second.appendMsg(sender, channel, message);
  else
    queue_.emplace(time, OverlayMessageRow(sender, channel, message));
}

int OverlayMessageManager::createOverlayDataTable()
{
  // Leaves tableId_ as it was, unlike a refused creation below, which sets it to -1.
  if (!PIData::isScenarioInitialized())
    return 1;
  PIData::PIDataTableCreateHelper helper(OVERLAY_MSG_DATA_TABLE_NAME);
  // The order here fixes the column indexes 0, 1 and 2 that transferMessages writes to, so both
  // must change together.
  for (const char* column : {"Sender", "Channel", "Message"})
    helper.addColumn(column, UTILS::VT_STRING, UTILS::UNITS_UNKNOWN);
  try
  {
    helper.create(0);
  }
  catch (const PIData::PIDataTableCreateHelper::CreateException&)
  {
    std::cerr << "createOverlayDataTable EXC caught:  Unable to create data table" << std::endl;
    tableId_ = -1;
    return -1;
  }
  tableId_ = helper.tableId();
  return 0;
}

void OverlayMessageManager::transferMessages()
{
  // An answer of 0 is taken as no such table. This runs before the check for an empty queue, so
  // even a call with nothing to move looks for the table and tries to create a missing one.
  if (PIData::findDataTable(0, OVERLAY_MSG_DATA_TABLE_NAME, &tableId_) == 0)
    createOverlayDataTable();
  if (queue_.empty())
    return;
  // The map iterates by ascending key, which gives the rows their time order.
  for (const auto& item : queue_)
  {
    DataTableRow row;
    row.time = item.first;
    row.setValue(0, item.second.sender);
    row.setValue(1, item.second.channel);
    row.setValue(2, item.second.message);
    PIData::addDataTableRow(tableId_, &row);
  }
  // Emptied before the host action runs, so anything the action sets off finds no rows that were
  // already moved.
  queue_.clear();
  const PIData::PIClockMode_t mode = PIData::clockGetMode();
  if ((mode == PIData::PI_CLOCKMODE_FREEWHEEL || mode == PIData::PI_CLOCKMODE_SIMULATION) &&
      PICommon::doesActionExist(LOAD_ACTION))
    PICommon::executeAction(LOAD_ACTION);
}

void OverlayMessageManager::clearMessages() { queue_.clear(); }

int OverlayMessageManager::removeOverlayDataTable()
{
  queue_.clear();
  const int answer = PIData::removeDataTable(tableId_);
  // Forgotten whatever the host answered; the next transferMessages looks the table up by name
  // again.
  tableId_ = -1;
  return answer;
}
}
