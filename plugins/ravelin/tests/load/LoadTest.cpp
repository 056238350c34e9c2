// libravelin.so loads on its own and offers the host's entry points.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// Opens the built library with dlopen, looks up each entry point by name without calling it, and
// unloads it again.
TEST(RavelinLibrary, LoadsWithItsEntryPoints)
{
  const char* dir = std::getenv("KORV_PLUGIN_DIR");
  const std::string path = std::string(dir ? dir : ".") + "/libravelin.so";
  // RTLD_NOW binds undefined functions during the load, so an unresolved one fails here, not at
  // its first call.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, library) << ::dlerror();
  for (const char* symbol : {"VKPI_InitializeFunctionMap", "VKPI_PluginDispatchFunction", "VKPI_VersionInfo",
                             "VKPI_CleanUpPlugin"})
    EXPECT_NE(nullptr, ::dlsym(library, symbol)) << symbol;
  EXPECT_EQ(0, ::dlclose(library));
}
