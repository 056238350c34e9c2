#ifndef KORV_STANDIN_HOST_COMMON_VIEW_HANDLERS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_HANDLERS_H

#include <string>
#include <vector>

namespace PICommon
{
class FileExportDelegate;
class FileImportExportDelegate;
}

namespace korvStandin
{
// Plug-ins' offers to take over network data and kinds of data file, and the file
// delegates they hand over. A delegate the host accepts is the host's: it is deleted
// when its plug-in is released or, at the latest, with the host.
class Handlers
{
public:
  struct FileHandler
  {
    std::string text, secondText;
    unsigned int number = 0;
    void* plugin = nullptr;
  };

  struct NetworkHandler
  {
    std::string name;
    void* plugin = nullptr;
  };

  enum class DelegateUse
  {
    Export,                  // a FileExportDelegate
    OpenAdvanced,            // a FileExportDelegate
    ImportExport,            // a FileImportExportDelegate
    ImportOpenAdvanced       // a FileImportExportDelegate
  };

  struct Delegate
  {
    DelegateUse use = DelegateUse::Export;
    std::string text, secondText;
    bool hasNumber = false;
    int number = 0;
    void* plugin = nullptr;
    // Exactly one is set, as `use` says.
    PICommon::FileExportDelegate* exportDelegate = nullptr;
    PICommon::FileImportExportDelegate* importExportDelegate = nullptr;
  };

  Handlers() = default;
  ~Handlers();
  Handlers(const Handlers&) = delete;
  Handlers& operator=(const Handlers&) = delete;

  void addFileHandler(const FileHandler& handler) { fileHandlers_.push_back(handler); }
  void addNetworkHandler(const NetworkHandler& handler) { networkHandlers_.push_back(handler); }
  const std::vector<FileHandler>& fileHandlers() const { return fileHandlers_; }
  const std::vector<NetworkHandler>& networkHandlers() const { return networkHandlers_; }

  // Takes the delegate: true when the host keeps it. Refused (false, nothing kept)
  // for a null delegate or while refusing is switched on; the caller then still
  // owns it.
  bool addDelegate(const Delegate& delegate);
  const std::vector<Delegate>& delegates() const { return delegates_; }
  // Tests: make the host refuse every delegate.
  void setRefuseDelegates(bool refuse) { refuseDelegates_ = refuse; }

  // Deletes the delegates of a plug-in that is going away and forgets its handlers.
  void forgetPlugin(void* plugin);

private:
  static void destroy(Delegate& delegate);

  std::vector<FileHandler> fileHandlers_;
  std::vector<NetworkHandler> networkHandlers_;
  std::vector<Delegate> delegates_;
  bool refuseDelegates_ = false;
};
}

#endif
