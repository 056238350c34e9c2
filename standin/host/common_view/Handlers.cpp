/*
 * Keeps what plug-ins registered and owns the accepted delegates through raw pointers. Delegate
 * records have no destructor of their own, so dropping one from the list frees nothing: destroy
 * must run on it first, as the destructor and forgetPlugin both do.
 */
#include "standin/host/common_view/Handlers.h"

#include <algorithm>

#include "framework/common/PIFileDelegates.h"

namespace korvStandin
{
Handlers::~Handlers()
{
  for (Delegate& d : delegates_)
    destroy(d);
}

void Handlers::destroy(Delegate& delegate)
{
  // Deleting null does nothing, so the pointer that is not set needs no test.
  delete delegate.exportDelegate;
  delete delegate.importExportDelegate;
  delegate.exportDelegate = nullptr;
  delegate.importExportDelegate = nullptr;
}

bool Handlers::addDelegate(const Delegate& delegate)
{
  if (refuseDelegates_ || (delegate.exportDelegate == nullptr && delegate.importExportDelegate == nullptr))
    return false;
  delegates_.push_back(delegate);
  return true;
}

void Handlers::forgetPlugin(void* plugin)
{
  // Delete before remove_if runs: it moves kept records forward and leaves unspecified values
  // behind them, where the pointers to delete could no longer be found.
  for (Delegate& d : delegates_)
  {
    if (d.plugin == plugin)
      destroy(d);
  }
  delegates_.erase(std::remove_if(delegates_.begin(), delegates_.end(),
                                  [plugin](const Delegate& d) { return d.plugin == plugin; }),
                   delegates_.end());
  fileHandlers_.erase(std::remove_if(fileHandlers_.begin(), fileHandlers_.end(),
                                     [plugin](const FileHandler& h) { return h.plugin == plugin; }),
                      fileHandlers_.end());
  networkHandlers_.erase(std::remove_if(networkHandlers_.begin(), networkHandlers_.end(),
                                        [plugin](const NetworkHandler& h) { return h.plugin == plugin; }),
                         networkHandlers_.end());
}
}
