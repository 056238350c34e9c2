#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDSETTINGS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDSETTINGS_H

// The host's numbered global options (doubles), its named settings (string, int,
// double, bool or colour values addressed by name) and its on-screen overlay
// format. The option numbers and the overlay values are the host's; they pass as
// ints unchanged.

#include <string>

namespace PIKorvid
{
// Number of a global option (option 15: the live data window, seconds).
enum KorvOptionName_t : int
{
};
// The overlay's information selection and time format.
enum PIKorvOverlayInfo_t : int
{
};
enum PIKorvOverlayTimeFormat_t : int
{
};

// 0.0 without a host.
double getKorvOption(KorvOptionName_t option);
void setKorvOption(KorvOptionName_t option, double value);
// The option truncated toward zero; NaN gives 0, values beyond the int range the
// nearest end of it.
int getKorvOptionInt(KorvOptionName_t option);
// True when the option is not 0.0 (a NaN counts as true).
bool getKorvOptionBool(KorvOptionName_t option);
void setKorvOptionInt(KorvOptionName_t option, int value);
// Sends exactly 1.0 or 0.0.
void setKorvOptionBool(KorvOptionName_t option, bool value);

// Named settings. Setters answer a status (1 without a host); getters answer the
// setting's value, or `defaultValue` when the host has none.
int setSettingsValueStr(const std::string& name, const std::string& value);
int setSettingsValueInt(const std::string& name, int value);
int setSettingsValueDouble(const std::string& name, double value);
int setSettingsValueBool(const std::string& name, bool value);
int setSettingsValueColor(const std::string& name, unsigned int value);
std::string getSettingsValueStr(const std::string& name, const std::string& defaultValue);
int getSettingsValueInt(const std::string& name, int defaultValue);
double getSettingsValueDouble(const std::string& name, double defaultValue);
bool getSettingsValueBool(const std::string& name, bool defaultValue);
unsigned int getSettingsValueColor(const std::string& name, unsigned int defaultValue);
// False without a host.
bool doesSettingExist(const std::string& name);

void setKorvOverlayFormat(PIKorvOverlayInfo_t info);
void setKorvOverlayTimeFormat(PIKorvOverlayTimeFormat_t format);
void showHeadingCompass(bool show);
void showWindCompass(bool show);
// 0 without a host.
PIKorvOverlayInfo_t getKorvOverlayFormat();
PIKorvOverlayTimeFormat_t getKorvOverlayTimeFormat();
}

#endif
