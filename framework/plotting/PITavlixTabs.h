#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXTABS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXTABS_H

// The plotting host's tabs, named by their names (service 511), its VQML script
// files (service 504) and its Python interpreter (service 514).
//
// With no host bound every request answers its preset (named beside it) and the
// caller's lists keep what they held. Status results are 0 for success, except the
// two script loads, which answer non-zero when the script was loaded and 0 when not.

#include <iosfwd>
#include <string>
#include <vector>

namespace PITavlix
{
// Appends the tab names to `names` (not emptied first). Status, 1 with no host.
int getTabNames(std::vector<std::string>* names);
int setCurrentTab(const std::string& name);  // status, 1 with no host
std::string getCurrentTab();                 // empty with no host
int createTab(const std::string& name);      // status, 1 with no host
int removeTab(const std::string& name);      // status, 1 with no host
int renameTab(const std::string& previous, const std::string& newName);  // status, 1 with no host

// Writes a script file holding what the ten flags choose.
void saveVQMLScript(const std::string& filename, bool saveClearPlots, bool saveDataSource, bool saveRefPoints,
                    bool saveWidgets, bool savePlotSpaces, bool saveGraphData, bool saveComments, bool tabClear,
                    bool tabCurrentOnly, bool saveRules);
// Non-zero when the script was loaded; 0 when not (and with no host).
int loadVQMLScript(const std::string& filename);
// The host reads the script from `stream` during the call, under `filename`; the
// stream is neither rewound nor closed.
int loadVQMLScriptStream(std::istream& stream, const std::string& filename);

int runPythonCode(const std::string& code);  // status, 1 with no host
}

#endif
