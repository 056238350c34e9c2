#ifndef KORV_FRAMEWORK_COMMON_PIPREFERENCEFILES_H
#define KORV_FRAMEWORK_COMMON_PIPREFERENCEFILES_H

// Makes the host load or save its preference file or its hot-key file under a path
// the plug-in names. The formats are the host's; the path is sent unchanged.

#include <string>

enum PIPreferenceFileService_t
{
  PI_SERVICE_PREFERENCE_FILE = 321
};

enum PIPreferenceFileOperation_t
{
  PI_PREFERENCE_FILE_LOAD = 0,
  PI_PREFERENCE_FILE_SAVE = 1
};

namespace PICommon
{
// 0 when the host loaded the file; non-zero otherwise (1 without a host).
int loadPrefsFile(const std::string& path);
// Reports nothing: a caller cannot learn whether the file was written.
void savePrefsFile(const std::string& path);
int loadHotKeyFile(const std::string& path);
void saveHotKeyFile(const std::string& path);
}

#endif
