/*
 * Defines the name tables that the header declares: the label display fields and the host
 * preference names grouped by family. The family arrays are private to this file and reach other
 * code only through PREFERENCE_FAMILIES, whose rows pair each array with its length. The tables
 * are constants with static storage, so the pointers stay valid for the whole run and no order of
 * initialization has to be observed. A new name goes into its family's array, and the count in the
 * row follows by itself.
 */
#include "plugins/rulesmith/PrefRuleFile.h"

#include <iterator>

namespace PrefRuleFile
{
// The bound comes from the header and does not follow the list. A name beyond 25 fails to compile,
// but a missing one leaves a null pointer at the end, so the constant and the list have to change
// together. The names stand here without a prefix; with the legend prefix, "Speed" becomes
// "LgdSpeed".
const char* const LABEL_DISPLAY_NAMES[LABEL_DISPLAY_NAME_COUNT] = {
    "X",       "Y",        "Z",       "GenericData", "Yaw",     "Pitch",   "Roll",     "Speed",   "VX",
    "VY",      "VZ",       "VelAzim", "VelElev",     "AOA",     "Sideslip", "TimeLate", "TotalAOA", "SolarAz",
    "SolarEl", "SolarIll", "LunarAz", "LunarEl",     "LunarIll", "CategoryData", "Mach"};

namespace
{
// The names of each family in declaration order ("TimeTIcksLabelTimeFormat" is
// the host's own spelling).
const char* const LABEL_NAMES[] = {
    "LabelDraw", "LabelUseCode", "LabelCode", "LabelCharacterLimit", "LabelValuePrecision",
    "LabelValueDistancePrecision", "LabelValueAnglePrecision", "LabelValueSpeedPrecision",
    "LabelValueGeodeticPrecision", "LabelValueAltitudePrecision", "LabelValueTimePrecision", "LabelDisplayValues",
    "LabelHideValues", "LabelCoordinateSystem", "LabelVerticalDatum", "LabelMagneticVariance", "LabelDistanceUnits",
    "LabelAngleUnits", "LabelSpeedUnits", "LabelUseScaleFont", "LabelDynamicScaleFont", "LabelTextOutlineWidth",
    "LabelTextOutlineColor", "Label2DFont", "Label2DFontColor", "Label2DFontXOffset", "Label2DFontYOffset",
    "Label2DFontAlignment", "LabelScaleFont", "LabelScaleFontScale", "LabelScaleFontColor", "LabelScaleFontXOffset",
    "LabelScaleFontYOffset", "LabelScaleTextOutlineWidth", "LabelScaleTextOutlineColor", "LabelAddToLegend",
    "LabelShowNameOnlyIn3D", "LabelUseAlias", "LabelAlias", "LabelRollBasedAlphaBetaCalc", "LabelHATCalc",
    "LabelPriority", "LabelUseValues"};
// Each of these five names starts with the family text "Lob". The arrays below keep that pattern
// up to FURTHER_NAMES, apart from one spelling in TIMETICKS_NAMES.
const char* const LOB_NAMES[] = {
    "LobPersistenceUseSeconds", "LobPersistenceUsePoints", "LobPersistenceLimitSeconds", "LobPersistenceLimitPoints",
    "LobClamping"};
// The longest list, with 80 names. The commas matter: two neighbouring string literals without one
// are joined by the compiler into a single name, which shortens the count by one and gives no
// error. Seven more names starting with "Platform" are in FURTHER_NAMES.
const char* const PLATFORM_NAMES[] = {
    "PlatformLighting", "PlatformBrightness", "PlatformBox", "PlatformBodyAxis", "PlatformSunVector",
    "PlatformMoonVector", "PlatformInertialAxis", "PlatformDynamicScale", "PlatformDrawVelocityVector",
    "PlatformVelocityVectorColor", "PlatformVelocityVectorUseStaticLength", "PlatformVelocityVectorStaticLength",
    "PlatformVelocityVectorStaticLengthUnits", "PlatformVelocityVectorTime", "PlatformVelocityVectorTimeFormat",
    "PlatformAltitudeClamping", "PlatformAltitudeClampingMin", "PlatformAltitudeClampingMax",
    "PlatformSurfaceClamping", "PlatformAboveSurfaceClamping", "PlatformSurfaceClampingSurface", "PlatformIcon",
    "PlatformAttachGOG", "PlatformAddGOG", "PlatformRemoveGOG", "PlatformRemoveAllGOG", "PlatformScale",
    "PlatformScaleX", "PlatformScaleY", "PlatformScaleZ", "PlatformDynamicScaleScalar", "PlatformDynamicScaleOffset",
    "PlatformAxisScale", "PlatformDrawCircleHighlight", "PlatformCircleHighlightColor",
    "PlatformCircleHighlightShape", "PlatformDrawMode", "PlatformDataLimit", "PlatformDataLimitGenericData",
    "PlatformDataLimitDataTable", "PlatformDataLimitGenericDataUseTSPI", "PlatformDataLimitDataTableUseTSPI",
    "PlatformInterpolateOrientation", "PlatformInterpolatePosition", "PlatformExtrapolatePosition",
    "PlatformIconDepthBuffer", "PlatformIconBillboard", "PlatformIconAlignment",
    "PlatformDrawNewBurnsOnceIfPastBurnTime", "PlatformDisplayRadioHorizon", "PlatformDisplayOpticalHorizon",
    "PlatformLosVisibleColor", "PlatformLosObstructedColor", "PlatformLosAltitudeOffset",
    "PlatformLosRangeResolution", "PlatformLosAzimuthalResolution", "PlatformDisplayRCS", "PlatformDisplay3DRCS",
    "PlatformRCSElev", "PlatformRCSFreq", "PlatformDetailRCS", "PlatformRCSFile", "PlatformRCSPolarity",
    "PlatformRCSColorScale", "PlatformRCSColor", "PlatformRCSWireframe", "PlatformOffsetX", "PlatformOffsetY",
    "PlatformOffsetZ", "PlatformOffsetYaw", "PlatformOffsetPitch", "PlatformOffsetRoll", "PlatformClampYaw",
    "PlatformClampPitch", "PlatformClampRoll", "PlatformUseClampYaw", "PlatformUseClampPitch",
    "PlatformUseClampRoll", "PlatformUseOrientationAutoClamp", "PlatformAnimateDOF"};
// The family text followed by USEOVERRIDECOLOR_KEYWORD or OVERRIDECOLOR_KEYWORD from the header
// gives a name in this list, for example "Tracks" and "UseOverrideColor".
const char* const TRACKS_NAMES[] = {
    "TracksDrawMode", "TracksAltimeter", "TracksFlat", "TracksAddHeight", "TracksMultiColor",
    "TracksUseOverrideColor", "TracksUsePlatformColor", "TracksLength", "TracksWidth", "TracksOverrideColor",
    "TracksExpire"};
const char* const TIMETICKS_NAMES[] = {
    "TimeTicksDrawStyle", "TimeTicksColor", "TimeTicksLineWidth", "TimeTicksInterval",
    "TimeTicksLargeIntervalFactor", "TimeTicksLabelIntervalFactor", "TimeTicksLabelFont", "TimeTicksLabelPointSize",
    "TimeTIcksLabelTimeFormat", "TimeTicksLineLength", "TimeTicksLargeSizeFactor"};
// "BeamsBeamDrawMode" and "BeamsDrawMode" are separate names, so neither can be dropped as a
// repeat of the other. The beam names in FURTHER_NAMES begin with "Beam" without the s and so do
// not match this family's text.
const char* const BEAMS_NAMES[] = {
    "BeamsLighted", "BeamsBlended", "BeamsDelta", "BeamsScale", "BeamsBeamDrawMode", "BeamsAnimate",
    "BeamsPulseRate", "BeamsPulseLength", "BeamsPulseStipple", "BeamsBeamType", "BeamsDrawMode", "BeamsSensitivity",
    "BeamsRange", "BeamsAngularFOV", "BeamsDetail", "BeamsColorScale", "BeamsCapRes", "BeamsConeRes",
    "BeamsInterpolatePosition", "BeamsOffsetX", "BeamsOffsetY", "BeamsOffsetZ", "BeamsOffsetAzim", "BeamsOffsetElev",
    "BeamsOffsetRoll", "BeamsUseIconOffset", "BeamsUseBeamOffset", "BeamsUsePlatformOffset",
    "BeamsRenderConicalBeam"};
const char* const GATES_NAMES[] = {
    "GatesDrawMode", "GatesDrawCross", "GatesDrawOutline", "GatesLighting", "GatesInterpolatePosition",
    "GatesOffsetAzim", "GatesOffsetElev", "GatesOffsetRoll"};
const char* const LASERS_NAMES[] = {
    "LasersPolyOffsetFactor", "LasersPolyOffsetUnits", "LasersStackingOffset"};
// A single name still gets an array, because std::size in the table below needs one. Five other
// names beginning with "Projector" are in FURTHER_NAMES.
const char* const PROJECTOR_NAMES[] = {
    "ProjectorRasterFile"};
// Unlike in the Tracks family, the override-color names have "History" between the family text and
// the short keyword, so joining those two alone does not give a listed name.
const char* const CUSTOM_NAMES[] = {
    "CustomOutline", "CustomCenter", "CustomPersistence", "CustomSecondsHistory", "CustomPointsHistory",
    "CustomHistoryUseOverrideColor", "CustomHistoryOverrideColor"};
const char* const LOCALGRID_NAMES[] = {
    "LocalGridDraw", "LocalGridDrawText", "LocalGridDynamicScaleText", "LocalGridColor", "LocalGridTextColor",
    "LocalGridSize", "LocalGridType", "LocalGridDistanceUnits", "LocalGridOffsetUnits", "LocalGridNumDivisions",
    "LocalGridNumSubdivisions", "LocalGridSectorAngle", "LocalGridFont", "LocalGridTextSize",
    "LocalGridTextPrecision", "LocalGridOffsetX", "LocalGridOffsetY", "LocalGridOffsetZ", "LocalGridOffsetYaw",
    "LocalGridOffsetPitch", "LocalGridOffsetRoll", "LocalGridFollowYaw", "LocalGridFollowPitch",
    "LocalGridFollowRoll", "LocalGridSpeedRingUseFixedTime", "LocalGridSpeedRingFixedTime",
    "LocalGridSpeedRingRadius", "LocalGridSpeedRingUsePlatformsSpeed", "LocalGridSpeedRingDisplayTimes",
    "LocalGridSpeedRingOnlyDisplayLine", "LocalGridSpeedRingSpeedToUse", "LocalGridSpeedRingTimeFormat",
    "LocalGridSpeedRingSpeedUnits", "LocalGridTextOutlineWidth", "LocalGridTextOutlineColor"};
// Several of these start with a family's text, such as "PlatformCullFace" or "LabelGeodeticUnits".
// The family of a name therefore has to be found by searching the arrays, not from its prefix.
const char* const FURTHER_NAMES[] = {
    "DataDraw", "FontSizePref", "OutlinePlacement", "LabelGeodeticUnits", "LabelAltitudeUnits",
    "LocalGridFontNamePref", "LocalGridFontSizePref", "BeamAREPSFilePref", "BeamChannelPref", "BeamWeightingPref",
    "BeamVertWidthPref", "BeamHorWidthPref", "GogFilePref", "TrackColorPref", "DataLimitPointsSecondsPref",
    "GateTypePref", "ProjectorAlpha", "ProjectorInterpolateFov", "ProjectorShowFrustum", "ProjectorOverrideFOV",
    "ProjectorOverrideFOVAngle", "PlatformAlphaVolume", "PlatformUseCullFace", "PlatformCullFace",
    "PlatformPolygonModeFace", "PlatformPolygonMode", "PlatformUsePolygonStipple", "PlatformPolygonStipple",
    "LabelShowCoursePref", "ShowFPAPref"};
}

// The array and the std::size argument of a row must be the same array, or a loop over the row
// could run past the end. The lengths are 43 + 5 + 80 + 11 + 11 + 29 + 8 + 3 + 1 + 7 + 35 + 30 =
// 263, the figure in the header comment, which has to be updated by hand.
const PreferenceFamily PREFERENCE_FAMILIES[] = {
    {"Label", LABEL_NAMES, std::size(LABEL_NAMES)},
    {"Lob", LOB_NAMES, std::size(LOB_NAMES)},
    {"Platform", PLATFORM_NAMES, std::size(PLATFORM_NAMES)},
    {"Tracks", TRACKS_NAMES, std::size(TRACKS_NAMES)},
    {"TimeTicks", TIMETICKS_NAMES, std::size(TIMETICKS_NAMES)},
    {"Beams", BEAMS_NAMES, std::size(BEAMS_NAMES)},
    {"Gates", GATES_NAMES, std::size(GATES_NAMES)},
    {"Lasers", LASERS_NAMES, std::size(LASERS_NAMES)},
    {"Projector", PROJECTOR_NAMES, std::size(PROJECTOR_NAMES)},
    {"Custom", CUSTOM_NAMES, std::size(CUSTOM_NAMES)},
    {"LocalGrid", LOCALGRID_NAMES, std::size(LOCALGRID_NAMES)},
    {"Further", FURTHER_NAMES, std::size(FURTHER_NAMES)},
};

// The header declares the table without a bound, so other files cannot take its size themselves
// and need this constant. It has to follow the definition, where the bound becomes known: 12 rows.
const std::size_t PREFERENCE_FAMILY_COUNT = std::size(PREFERENCE_FAMILIES);
}
