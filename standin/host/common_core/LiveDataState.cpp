/*
 * Keeps the recorder's state and the live-server status, refusing requests that do not fit the
 * current state.
 */
#include "standin/host/common_core/LiveDataState.h"

namespace korvStandin
{
namespace
{
enum RecordingCode
{
  RECORDING_OK = 0,
  RECORDING_ALREADY_ACTIVE = 1,
  RECORDING_NOT_ACTIVE = 2,
  RECORDING_INVALID_FILENAME = 4
};
}

int Recorder::start(const RecordingRequest& request)
{
  if (active_)
    return RECORDING_ALREADY_ACTIVE;
  if (request.fileName.empty())
    return RECORDING_INVALID_FILENAME;
  active_ = true;
  // Reached only after both checks, so a refused start leaves the last accepted request and the
  // count alone.
  last_ = request;
  ++starts_;
  return RECORDING_OK;
}

int Recorder::stop()
{
  if (!active_)
    return RECORDING_NOT_ACTIVE;
  active_ = false;
  return RECORDING_OK;
}

bool ServerState::setStatus(int status)
{
  const bool changed = status != status_;
  status_ = status;
  return changed;
}
}
