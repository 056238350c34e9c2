/*
 * Opens a plug-in library, resolves its exports into function pointers and drives it through
 * client messages. The expected order is open, version checks, initialize, messages, close,
 * cleanUp; destruction runs a cleanUp still owed and then closes the library. Message helpers fill
 * a fresh parameter bag, pass it to dispatch and read any answer back from that bag. Three flags
 * (initialized, closed, cleaned up) decide whether dispatch reaches the plug-in at all, and when
 * it does not, a helper answers from an unanswered bag.
 */
#include "standin/host/PluginLoader.h"

#include <dlfcn.h>

#include <sstream>

#include "standin/host/MouseInput.h"

namespace korvStandin
{
namespace
{
// Names pile up in missing across calls, so one failed open reports all absent exports together,
// for example "VKPI_VersionInfo, VKPI_GetBitWidth". On failure out keeps its null.
template <class F>
bool resolve(void* library, const char* symbol, F& out, std::string& missing)
{
  void* address = dlsym(library, symbol);
  if (address == nullptr)
  {
    if (!missing.empty())
      missing += ", ";
    missing += symbol;
    return false;
  }
  // Nothing checks the signature here: the type of out must match what the library exports.
  out = reinterpret_cast<F>(address);
  return true;
}
}

std::unique_ptr<LoadedPlugin> LoadedPlugin::open(const std::string& path, std::string& error)
{
  // RTLD_LOCAL: two plug-ins never see each other's symbols.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW binds undefined functions during dlopen, so an unmet dependency fails here and not at
  // a later call.
  if (library == nullptr)
  {
    // dlerror describes the latest loader failure and clears it, so it is read once, before any
    // other loader call.
    const char* why = dlerror();
    error = "cannot load " + path + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  std::unique_ptr<LoadedPlugin> plugin(new LoadedPlugin());
  plugin->path_ = path;
  plugin->library_ = library;
  std::string missing;
  resolve(library, "VKPI_InitializeFunctionMap", plugin->initializeFunctionMap_, missing);
  resolve(library, "VKPI_PluginDispatchFunction", plugin->dispatch_, missing);
  resolve(library, "VKPI_VersionInfo", plugin->versionInfo_, missing);
  resolve(library, "VKPI_VersionInfoEx", plugin->versionInfoEx_, missing);
  resolve(library, "VKPI_MinimumVersion", plugin->minimumVersion_, missing);
  resolve(library, "VKPI_GetCompilerVersion", plugin->compilerVersion_, missing);
  resolve(library, "VKPI_GetBitWidth", plugin->bitWidth_, missing);
  resolve(library, "VKPI_IsDebugMode", plugin->debugMode_, missing);
  resolve(library, "VKPI_CleanUpPlugin", plugin->cleanUp_, missing);
  if (!missing.empty())
  {
    error = path + " is not a Korvid plug-in: missing export " + missing;
    return nullptr;  // the destructor closes the library
  }
  return plugin;
}

// The clean-up export is code inside the library, so it has to run before dlclose. After a failed
// open initialized_ is false, which skips it. No close message is sent from here.
LoadedPlugin::~LoadedPlugin()
{
  if (initialized_ && !cleanedUp_ && cleanUp_ != nullptr)
    cleanUp();
  if (library_ != nullptr)
    dlclose(library_);
}

PluginVersion LoadedPlugin::version() const
{
  PluginVersion v;
  v.version = versionInfo_();
  v.minor = versionInfoEx_(1);
  v.revision = versionInfoEx_(2);
  v.major = versionInfoEx_(0);
  v.minimum = minimumVersion_();
  v.compiler = compilerVersion_();
  v.bitWidth = bitWidth_();
  v.debug = debugMode_();
  return v;
}

// Only the first failing check is reported, and error is untouched on success. With the other
// answers in order, a minimum of 13000 against host build 12800 is refused, while 12800 itself
// passes.
bool LoadedPlugin::versionAcceptable(int hostBuild, std::string& error) const
{
  const PluginVersion v = version();
  std::ostringstream why;
  if (v.compiler != 831)
    why << "compiler version " << v.compiler << " is not 831";
  else if (v.bitWidth != 64)
    why << "built for " << v.bitWidth << " bits, not 64";
  else if (v.debug != 0)
    why << "a debug build cannot be loaded by a release host";
  else if (v.major != 1)
    why << "plug-in interface " << v.major << "." << v.minor << " is not supported";
  else if (v.minimum > hostBuild)
    why << "needs host build " << v.minimum << ", this host is " << hostBuild;
  if (why.str().empty())
    return true;
  error = path_ + ": " + why.str();
  return false;
}

void LoadedPlugin::initialize(Host& host)
{
  // The parameter is a void pointer, so the cast fixes which type's address the plug-in receives.
  initializeFunctionMap_(static_cast<PIServerFunctionMap*>(&host), pluginHandle());
  host_ = &host;
  // Set last: messages dispatched while the function map is being handed over are still dropped.
  initialized_ = true;
}

int LoadedPlugin::dispatch(int message, PIFunctionParams_t* params)
{
  // Dropped messages leave the bag as it was, so intResult gives 0, name gives an empty string and
  // loadsIn gives true.
  if (!initialized_ || closed_ || cleanedUp_)
    return 0;
  return dispatch_(message, params);
}

bool LoadedPlugin::loadsIn(Application app)
{
  PIFunctionParams_t params;
  dispatch(loadInMessage(app), &params);
  auto it = params.numbers.find(PI_PARAM_RESULT);
  // A plug-in that does not answer is taken at its base class's word: yes.
  return it == params.numbers.end() || it->second != 0;
}

std::string LoadedPlugin::name()
{
  PIFunctionParams_t params;
  dispatch(PI_CLIENT_NAME, &params);
  return params.texts[PI_PARAM_RESULT];
}

std::string LoadedPlugin::infoText(int message)
{
  // Other messages must not go out through this helper; they get an empty text without reaching
  // the plug-in.
  if (message < PI_CLIENT_DESCRIPTION || message > PI_CLIENT_CONTACT_INFO)
    return std::string();
  PIFunctionParams_t params;
  dispatch(message, &params);
  return params.texts[PI_PARAM_INFO_TEXT];
}

namespace
{
// Reads the bag's result as a signed int, 0 when absent. Narrowing to 32 bits first restores
// negatives: 4294967295 becomes -1.
int intResult(PIFunctionParams_t& params)
{
  auto it = params.numbers.find(PI_PARAM_RESULT);
  return it == params.numbers.end() ? 0 : static_cast<int>(static_cast<unsigned int>(it->second));
}
}

int LoadedPlugin::configureCommandLine(CommandLineRegistry& registry)
{
  PIFunctionParams_t params;
  params.pointers[PI_PARAM_CMDLINE_REGISTRATION] = static_cast<PIApp::CommandLineRegistration*>(&registry);
  dispatch(PI_CLIENT_CONFIGURE_COMMAND_LINE, &params);
  return intResult(params);
}

int LoadedPlugin::startUp(const PIApp::CommandLineArguments& arguments)
{
  PIFunctionParams_t params;
  // The bag holds non-const pointers; the arguments stay the caller's and are only lent for the
  // call.
  params.pointers[PI_PARAM_CMDLINE_ARGUMENTS] =
      const_cast<PIApp::CommandLineArguments*>(&arguments);
  dispatch(PI_CLIENT_STARTUP, &params);
  return intResult(params);
}

int LoadedPlugin::callback()
{
  PIFunctionParams_t params;
  dispatch(PI_CLIENT_CALLBACK, &params);
  return intResult(params);
}

int LoadedPlugin::mouseEvent(int kind, int x, int y, unsigned int state, int delta)
{
  if (host_ == nullptr)
    return 0;
  // Going through the member dispatch keeps its state checks: after close the display still learns
  // the mouse position, but the answer is 0.
  return sendMouseEvent(*host_, [this](int message, PIFunctionParams_t* params) { return dispatch(message, params); },
                        kind, x, y, state, delta);
}

void LoadedPlugin::preDraw(int first, int second)
{
  sendPreDraw([this](int message, PIFunctionParams_t* params) { return dispatch(message, params); }, first, second);
}

void LoadedPlugin::drawOnRefresh(int first, int second)
{
  PIFunctionParams_t params;
  params.numbers[PI_PARAM_DRAW_FIRST] = static_cast<unsigned long>(static_cast<unsigned int>(first));
  params.numbers[PI_PARAM_DRAW_SECOND] = static_cast<unsigned long>(static_cast<unsigned int>(second));
  dispatch(PI_CLIENT_DRAW_ON_REFRESH, &params);
}

namespace
{
PIFunctionParams_t locationParams(const std::string& location, int port, int protocol)
{
  PIFunctionParams_t params;
  params.texts[PI_PARAM_LOCATION] = location;
  params.numbers[PI_PARAM_PORT] = static_cast<unsigned long>(port);
  params.numbers[PI_PARAM_PROTOCOL] = static_cast<unsigned long>(protocol);
  return params;
}
}

void LoadedPlugin::openLocation(const std::string& location, int port, int protocol)
{
  PIFunctionParams_t params = locationParams(location, port, protocol);
  dispatch(PI_CLIENT_OPEN_LOCATION, &params);
}

void LoadedPlugin::closeLocation()
{
  PIFunctionParams_t params;
  dispatch(PI_CLIENT_CLOSE_LOCATION, &params);
}

void LoadedPlugin::findNetworkLocation(const std::string& location, int port, int protocol)
{
  PIFunctionParams_t params = locationParams(location, port, protocol);
  dispatch(PI_CLIENT_FIND_NETWORK_LOCATION, &params);
}

void LoadedPlugin::listenToEvents(int event, void* data)
{
  PIFunctionParams_t params;
  params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(event);
  // The pointer is passed on uncopied, so the caller keeps the data alive until this returns.
  params.pointers[PI_PARAM_EVENT_DATA] = data;
  dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
}

int LoadedPlugin::close()
{
  if (!initialized_ || closed_)
    return 0;
  PIFunctionParams_t params;
  dispatch(PI_CLIENT_CLOSE, &params);
  // Set after the message, because dispatch drops everything once closed_ is true.
  closed_ = true;
  return intResult(params);
}

// Callable directly or from the destructor; the flag keeps the export from running twice, and also
// ends dispatching.
void LoadedPlugin::cleanUp()
{
  if (cleanedUp_)
    return;
  cleanUp_();
  cleanedUp_ = true;
}
}
