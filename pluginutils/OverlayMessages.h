#ifndef KORV_PLUGINUTILS_OVERLAYMESSAGES_H
#define KORV_PLUGINUTILS_OVERLAYMESSAGES_H

// Timed overlay messages (sender, channel, text at a scenario time) collected
// while a plug-in works and moved in batches into the scenario's data table
// "Overlay Messages" (text columns "Sender", "Channel", "Message"). Messages
// at exactly the same time share one row, their texts joined by ".;.".

#include <map>
#include <string>

namespace PUOverlayMessages
{
extern const std::string OVERLAY_MSG_DELIM;            // ".;."
extern const std::string OVERLAY_MSG_DATA_TABLE_NAME;  // "Overlay Messages"

class OverlayMessageManager
{
public:
  class OverlayMessageRow
  {
  public:
    OverlayMessageRow(const std::string& sender, const std::string& channel, const std::string& message);
    ~OverlayMessageRow();
    // Appends the delimiter and each text to its own.
    void appendMsg(const std::string& sender, const std::string& channel, const std::string& message);

    std::string sender;
    std::string channel;
    std::string message;
  };

  OverlayMessageManager();
  // Frees the queue; the table stays in the scenario.
  ~OverlayMessageManager();

  // Queues the message (time in seconds of scenario time), merged into the row
  // queued at exactly that time.
  void addMessage(const std::string& sender, const std::string& channel, const std::string& message, double time);
  // Finds (or creates) the table, appends the queued rows in time order and
  // empties the queue; after a non-empty transfer in free-wheel or simulation
  // mode runs the host action "Load Overlay Messages" when there is one.
  void transferMessages();
  // 0 created; 1 no scenario loaded; -1 the host refused the table (reported on
  // standard error, the table id is then -1).
  int createOverlayDataTable();
  void clearMessages();
  // Empties the queue, removes the table and forgets its id; the host's answer.
  int removeOverlayDataTable();

  long tableId() const { return tableId_; }
  const std::map<double, OverlayMessageRow>& queue() const { return queue_; }

private:
  long tableId_ = -1;
  std::map<double, OverlayMessageRow> queue_;
};
}

#endif
