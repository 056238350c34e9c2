#ifndef KORV_STANDIN_HOST_COMMON_CORE_LIVEDATASTATE_H
#define KORV_STANDIN_HOST_COMMON_CORE_LIVEDATASTATE_H

#include <string>
#include <vector>

namespace korvStandin
{
// What the host asks of its recorder.
struct RecordingRequest
{
  std::string fileName;
  bool forceOverwrite = false;
  bool interval = false;
  double length = 0.0;
  bool organizeByDate = false;
  double autoStartTime = -1.0;
  double autoHaltTime = -1.0;
};

// The host's recorder of live data. The stand-in keeps the recorder's state and the
// request; it writes no file. Answers are the recording result codes: 0 ok,
// 1 already active, 2 not active, 4 invalid file name.
class Recorder
{
public:
  int start(const RecordingRequest& request);
  int stop();
  bool active() const { return active_; }
  const RecordingRequest& lastRequest() const { return last_; }
  int startCount() const { return starts_; }

private:
  bool active_ = false;
  RecordingRequest last_;
  int starts_ = 0;
};

// The host's live-server status indicator, its colour, and the networking switch.
class ServerState
{
public:
  int status() const { return status_; }
  // True when the status changed.
  bool setStatus(int status);
  unsigned int color() const { return color_; }
  void setColor(unsigned int color) { color_ = color; }
  bool networkEnabled() const { return network_; }
  void setNetworkEnabled(bool on) { network_ = on; }

private:
  int status_ = 0;
  unsigned int color_ = 0;
  bool network_ = true;
};

// The host's status line: the text a plug-in shows there while it works (an empty
// text clears it), with every text shown, in order.
class StatusLine
{
public:
  const std::string& text() const { return text_; }
  const std::vector<std::string>& history() const { return history_; }
  void show(const std::string& text)
  {
    text_ = text;
    history_.push_back(text);
  }

private:
  std::string text_;
  std::vector<std::string> history_;
};
}

#endif
