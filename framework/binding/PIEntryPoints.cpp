/*
 * Carries the host's calls into the plug-in: binding, message dispatch and clean-up. Binding
 * stores the host's map and handle, builds the entry object and routes the client messages to it,
 * which later dispatches rely on. Each call catches every exception and reports it on standard
 * error, so none unwinds into the host.
 */
#include <exception>
#include <iostream>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIPluginExports.h"
#include "framework/binding/PIServerFunctionMap.h"

namespace
{
void reportException(const char* where, const char* what)
{
  std::cerr << where << ": " << what << std::endl;
}
}

namespace PIBinding
{
void initializeFunctionMap(void* functionMap, void* pluginHandle, PIApp::PIApplication_v1_24* (*create)())
{
  // Bound first: constructing the entry object already calls the host.
  g_FunctionMap = static_cast<PIServerFunctionMap*>(functionMap);
  g_This = pluginHandle;
  try
  {
    PIApp::PIApplication_v1_24* entryObject = create();
    // Skipped when create() throws, so that call routes no messages.
    PI_FillClientMessageMap(entryObject);
  }
  catch (const std::exception& e)
  {
    reportException("VKPI_InitializeFunctionMap", e.what());
  }
  catch (...)
  {
    reportException("VKPI_InitializeFunctionMap", "unknown exception");
  }
}

int dispatch(int message, PIFunctionParams_t* params)
{
  try
  {
    return PI_DispatchClientMessage(message, params);
  }
  catch (const std::exception& e)
  {
    reportException("VKPI_PluginDispatchFunction", e.what());
  }
  catch (...)
  {
    reportException("VKPI_PluginDispatchFunction", "unknown exception");
  }
  // Reached only after an exception; the host gets the same 0 as for a message without a handler.
  return 0;
}

void cleanUp()
{
  try
  {
    PI_CleanUpPlugin();
  }
  catch (const std::exception& e)
  {
    reportException("VKPI_CleanUpPlugin", e.what());
  }
  catch (...)
  {
    reportException("VKPI_CleanUpPlugin", "unknown exception");
  }
}
}
