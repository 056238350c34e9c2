#ifndef KORV_PLUGINS_RULESMITH_PREFRULEFILE_H
#define KORV_PLUGINS_RULESMITH_PREFRULEFILE_H

// The vocabulary of host preference rules: the field keys and separators of a
// rule text, the few preference keywords the tabs build rules on, the label
// display fields and their prefixes, and the whole list of preference names the
// host knows (for reference: no rule is checked against it, the host reads the
// names it is given).

#include <cstddef>

namespace PrefRuleFile
{
// Field keys of a rule text.
constexpr const char* KORV_PREF_RULE_NAME = "ruleName";
constexpr const char* KORV_PREF_RULE_VALUE = "ruleValue";
constexpr const char* KORV_PREF_RULE_NAME_EXPRESSION = "nameExpression";
constexpr const char* KORV_PREF_RULE_ENTITYTYPE = "entityType";
constexpr const char* KORV_PREF_RULE_CATEGORY = "categoryFilters";
// Separators of the category-filter text: between two categories, in front of
// each accepted value, between a category and its regular expression.
constexpr const char* KORV_PREF_RULE_CAT_SEP = "`";
constexpr const char* KORV_PREF_RULE_VAL_SEP = "~";
constexpr const char* KORV_PREF_RULE_REGEXP_SEP = "^";

// Short keywords.
constexpr const char* DRAW_KEYWORD = "Draw";
constexpr const char* USEOVERRIDECOLOR_KEYWORD = "UseOverrideColor";
constexpr const char* OVERRIDECOLOR_KEYWORD = "OverrideColor";

// Preference keywords the tabs build rules on.
constexpr const char* LABEL_DRAW_KEYWORD = "LabelDraw";
constexpr const char* LABEL_USE_CODE_KEYWORD = "LabelUseCode";
constexpr const char* LABEL_CODE_KEYWORD = "LabelCode";

// Prefixes that move a label display field to the legend, the hover text or the
// hook display (the label itself has none).
constexpr const char* LABEL_DISPLAY_FIELDS_LEGEND_PREFIX = "Lgd";
constexpr const char* LABEL_DISPLAY_FIELDS_HOVER_PREFIX = "Bln";
constexpr const char* LABEL_DISPLAY_FIELDS_HOOK_PREFIX = "Hk";

// The label display fields, in their declared order.
constexpr std::size_t LABEL_DISPLAY_NAME_COUNT = 25;
extern const char* const LABEL_DISPLAY_NAMES[LABEL_DISPLAY_NAME_COUNT];

// One family of host preference names, in declaration order.
struct PreferenceFamily
{
  const char* family;
  const char* const* names;
  std::size_t count;
};
// The eleven families and the further names, in declaration order (263 names).
extern const PreferenceFamily PREFERENCE_FAMILIES[];
extern const std::size_t PREFERENCE_FAMILY_COUNT;
}

#endif
