/* A shared library with one of the plug-in exports and none of the others. */
__attribute__((visibility("default"))) double VKPI_VersionInfo(void) { return 1.902; }
