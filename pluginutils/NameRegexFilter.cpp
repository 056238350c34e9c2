/*
 * Tests names against a compiled expression that is kept in step with its text and case setting.
 * Constructors, assignment and setters all go through recreate_, so the tests can rely on
 * compiled_ being set. doesPlatformMatch only chooses the name and leaves the decision to
 * doesNameMatch.
 */
#include "pluginutils/NameRegexFilter.h"

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "utils/RegExp.h"

namespace PUCategoryFilter
{
NameRegexFilter::NameRegexFilter(const std::string& regex, bool caseSensitive)
  : regex_(regex), caseSensitive_(caseSensitive)
{
  recreate_();
}

NameRegexFilter::NameRegexFilter(const NameRegexFilter& other)
  : regex_(other.regex_), caseSensitive_(other.caseSensitive_)
{
  // The compiled object has a single owner, so a copy compiles its own from the copied text.
  recreate_();
}

NameRegexFilter& NameRegexFilter::operator=(const NameRegexFilter& other)
{
  if (this != &other)
  {
    regex_ = other.regex_;
    caseSensitive_ = other.caseSensitive_;
    recreate_();
  }
  return *this;
}

NameRegexFilter::~NameRegexFilter() = default;

void NameRegexFilter::setRegex(const std::string& regex)
{
  if (regex == regex_)
    return;
  regex_ = regex;
  recreate_();
}

void NameRegexFilter::setCaseSensitive(bool caseSensitive)
{
  if (caseSensitive == caseSensitive_)
    return;
  caseSensitive_ = caseSensitive;
  recreate_();
}

void NameRegexFilter::recreate_()
{
  compiled_ = std::make_unique<UTILS::RegexObject>(regex_, caseSensitive_ ? 0 : PCRE_CASELESS);
}

bool NameRegexFilter::doesNameMatch(const std::string& name) const
{
  // Has to come before the match: an empty expression matches emptily at 0, which the last line
  // would reject.
  if (regex_.empty())
    return true;
  if (!compiled_->compiled())
    return false;
  const UTILS::MatchObject match = UTILS::re_match(*compiled_, name, 0, false);
  // Both positions at 0 count as no match: "ab" in "abc" ends at 2 and passes, while "x*" matches
  // nothing at the start and fails.
  return match.start != 0 || match.end != 0;
}

bool NameRegexFilter::doesPlatformMatch(unsigned long id) const
{
  std::string name;
  if (PIKorvid::getUseAlias(id))
    name = PIData::getObjectAlias(id);
  else
  {
    PIData::PIPlatformHeader header;
    if (PIData::getHeader(id, &header))
      return false;
    name = header.name;
  }
  return doesNameMatch(name);
}
}
