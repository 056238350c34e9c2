#ifndef KORV_STANDIN_HOST_PLUGINLOADER_H
#define KORV_STANDIN_HOST_PLUGINLOADER_H

// Loads a deliverable the way a host does: dlopen, the nine exports, the version
// answers, then the client messages in the host's order.

#include <memory>
#include <string>

#include "framework/binding/PIFunctionParams.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Host.h"

namespace korvStandin
{
struct PluginVersion
{
  double version = 0.0;  // VKPI_VersionInfo
  int minor = 0;         // VKPI_VersionInfoEx(1)
  int revision = 0;      // VKPI_VersionInfoEx(2)
  int major = 0;         // VKPI_VersionInfoEx(any other)
  int minimum = 0;       // VKPI_MinimumVersion
  int compiler = 0;
  int bitWidth = 0;
  int debug = 0;
};

class LoadedPlugin
{
public:
  // Opens the library and resolves the nine exports. On failure answers null and
  // says why in `error` (one line).
  static std::unique_ptr<LoadedPlugin> open(const std::string& path, std::string& error);
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  const std::string& path() const { return path_; }
  // True when both were opened from the same library image (the same file, by
  // whatever path): the dynamic loader gives such a library one copy of its state.
  bool sameLibraryAs(const LoadedPlugin& other) const { return library_ == other.library_; }
  // The version answers; pure, callable before initialisation.
  PluginVersion version() const;
  // Checks compiler, bit width, debug mode, interface major and the minimum build.
  bool versionAcceptable(int hostBuild, std::string& error) const;

  // Hands over the host's function map and this plug-in's handle.
  void initialize(Host& host);
  bool initialized() const { return initialized_; }
  // The handle the host knows this plug-in by.
  void* pluginHandle() { return this; }
  // An address in the plug-in's library (its dispatch entry point).
  const void* codeAddress() const { return reinterpret_cast<const void*>(dispatch_); }

  int dispatch(int message, PIFunctionParams_t* params);
  // Message helpers; each builds a fresh bag.
  bool loadsIn(Application app);
  std::string name();
  std::string infoText(int message);  // 23..27
  int configureCommandLine(CommandLineRegistry& registry);
  int startUp(const PIApp::CommandLineArguments& arguments);
  int callback();
  // A mouse event at a view pixel (MouseInput.h): the plug-in's answer, non-zero
  // when it consumed the event; 0 before initialisation.
  int mouseEvent(int kind, int x, int y, unsigned int state = 0, int delta = 0);
  // A pre-draw tick with the view's width and height.
  void preDraw(int first, int second);
  // The draw-on-refresh tick that follows it, with the same two values.
  void drawOnRefresh(int first, int second);
  // The network-location messages: open and find carry (location, port, protocol),
  // close carries nothing.
  void openLocation(const std::string& location, int port, int protocol);
  void closeLocation();
  void findNetworkLocation(const std::string& location, int port, int protocol);
  // A host application event with its data (for the flush event, 13, a pointer to the
  // flushed entity's id, or null for all).
  void listenToEvents(int event, void* data);
  // Sends the close message once; later calls do nothing and answer 0.
  int close();
  bool closed() const { return closed_; }
  // VKPI_CleanUpPlugin, once.
  void cleanUp();

private:
  LoadedPlugin() = default;

  std::string path_;
  void* library_ = nullptr;
  void (*initializeFunctionMap_)(void*, void*) = nullptr;
  int (*dispatch_)(int, PIFunctionParams_t*) = nullptr;
  double (*versionInfo_)() = nullptr;
  int (*versionInfoEx_)(int) = nullptr;
  int (*minimumVersion_)() = nullptr;
  int (*compilerVersion_)() = nullptr;
  int (*bitWidth_)() = nullptr;
  int (*debugMode_)() = nullptr;
  void (*cleanUp_)() = nullptr;
  Host* host_ = nullptr;
  bool initialized_ = false;
  bool closed_ = false;
  bool cleanedUp_ = false;
};
}

#endif
