#ifndef KORV_PLUGINS_RULESMITH_PLATFORMCONFIGKEYWORDS_H
#define KORV_PLUGINS_RULESMITH_PLATFORMCONFIGKEYWORDS_H

// Fixed texts of the platform configuration: the host's reserved generic-data
// keys (the plug-in writes and deletes only the call sign), the keywords of the
// tab configuration file and the built-in configuration read when no file is
// named.

namespace PlatformConfigPlugin
{
// Reserved generic-data keys of the host, in declaration order.
constexpr const char* KORVID_GD_KEYWORD = "KORVID_";
constexpr const char* KORVID_PLUGIN_GD_KEYWORD = "PluginData_";
constexpr const char* TOLVALERT_GD_KEYWORD = "KORVID_TOLVAlert";
constexpr const char* KORVID_GD_CLEAR = "ClearGenData";
constexpr const char* KORVID_GD_DROPTRACK = "KORVID_DropTrack";
constexpr const char* KORVID_GD_CHANGEICON = "KORVID_ChangeIcon";
constexpr const char* KORVID_GD_CALLSIGN = "KORVID_Callsign";
constexpr const char* KORVID_GD_FONTCOLOR = "KORVID_FontColor";
constexpr const char* KORVID_GD_TRACKCOLOR = "KORVID_TrackColor";
constexpr const char* KORVID_GD_OVERRIDECOLOR = "KORVID_OverrideColor";
constexpr const char* KORVID_GD_SCALELEVEL = "KORVID_ScaleLevel";
constexpr const char* KORVID_GD_DYNAMICSCALE = "KORVID_DynamicScale";
constexpr const char* KORVID_GD_INFOTEXT = "KORVID_InfoText";
constexpr const char* KORVID_GD_SCREENTEXT = "KORVID_ScreenText";
constexpr const char* KORVID_GD_TITLETEXT = "KORVID_TitleText";
// Font file name and point size of the title, info and screen texts.
constexpr const char* GENDATA_TITLEFONT = "arialbd.ttf 50";
constexpr const char* GENDATA_INFOFONT = "arialbd.ttf 35";
constexpr const char* GENDATA_SCREENFONT = "arialbd.ttf 20";
constexpr const char* KORVID_GD_SCALEXYZ = "KORVID_ScaleXYZ";
constexpr const char* KORVID_GD_POLYGON_MODE = "KORVID_PolygonMode";
constexpr const char* KORVID_GD_POLYGON_STIPPLE = "KORVID_PolygonStipple";
constexpr const char* KORVID_GD_CULL_FACE = "KORVID_CullFace";
constexpr const char* KORVID_GD_ALPHA_VOLUME = "KORVID_AlphaVolume";
constexpr const char* KORVID_GD_SERVERSTATE = "KORVID_ServerState";
constexpr const char* KORVID_GD_DRAWMODE = "KORVID_DrawMode";
constexpr const char* KORVID_GD_WIND_SPEED = "KORVID_WindSpeed";
constexpr const char* KORVID_GD_WIND_DIRECTION = "KORVID_WindDirection";
constexpr const char* KORVID_GD_HBW = "KORVID_HBW";
constexpr const char* KORVID_GD_VBW = "KORVID_VBW";
constexpr const char* KORVID_GD_BEARINGLINE_TEXT = "KORVID_BearingLine";
constexpr const char* KORVID_GD_CYLINDER_TEXT = "KORVID_Cylinder";
constexpr const char* KORVID_GD_ROCKETBURN_TEXT = "KORVID_RocketBurn";
constexpr const char* KORVID_GD_VAPORTRAIL_TEXT = "KORVID_VaporTrail";
constexpr const char* KORVID_GD_ANIMATEDLINE_TEXT = "KORVID_AnimatedLine";
constexpr const char* KORVID_GD_PLUME_TEXT = "KORVID_Plume";

// First token of a line that opens a tab (compared in upper case).
constexpr const char* TAB_NAME = "TAB_NAME";
// Tab types (compared as written).
constexpr const char* PREF_RULE_TAB_TYPE = "PREF_RULE_TAB";
constexpr const char* PLATFORM_NAME_TAB_TYPE = "PLATFORM_NAME_TAB";
constexpr const char* LEGEND_TAB_TYPE = "LEGEND_TAB";
constexpr const char* HOVER_TAB_TYPE = "HOVER_TAB";
constexpr const char* LABEL_TAB_TYPE = "LABEL_TAB";
constexpr const char* HOOK_TAB_TYPE = "HOOK_TAB";

// Option keywords inside a tab (compared in upper case).
constexpr const char* CONTROL_BOOL_PREF_RULE_NAME = "CONTROL_BOOL_PREF_RULE";
constexpr const char* CATEGORY_DATA_FILTER_NAME = "CATEGORY_DATA_FILTER";
constexpr const char* CATEGORY_DATA_REGEXP_FILTER_NAME = "CATEGORY_DATA_REGEXP_FILTER";
constexpr const char* COLOR_VALUE_NAME = "COLOR_VALUE";
constexpr const char* COLOR_DEFAULT_VALUE_NAME = "COLOR_DEFAULT_VALUE";
constexpr const char* PLATFORM_VALUE_NAME = "PLATFORM_NAME_VALUE";
constexpr const char* DISPLAY_FIELD_OPTIONS_NAME = "DISPLAY_FIELD_OPTIONS";
// Separates the entries of a value list.
constexpr const char* CATEGORY_VALUE_DELIMITER = ",";

// The configuration read when no file is named: one hook tab.
constexpr const char* DEFAULT_CONFIG =
    "TAB_NAME \"Hook Items\" HOOK_TAB\n"
    "DISPLAY_FIELD_OPTIONS \"Hook Options\" \"X, Y, Z, Yaw, Speed\"";
}

#endif
