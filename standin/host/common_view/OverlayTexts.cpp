/*
 * Keeps overlay texts in a map under ids from a rising counter; the other methods look an id up
 * and report failure when it is not there. Removing a text does not give its id back.
 */
#include "standin/host/common_view/OverlayTexts.h"

#include <limits>

namespace korvStandin
{
int OverlayTexts::create(const PICommon::PIOverlayText& description)
{
  // The largest int is what callers keep for "no text shown"; never hand it out.
  if (nextId_ == std::numeric_limits<int>::max())
    return 0;
  const int id = nextId_++;
  // operator[] makes the entry here, with background 0; update assigns the description alone, so a
  // background set earlier stays.
  texts_[id].description = description;
  return id;
}

bool OverlayTexts::update(int id, const PICommon::PIOverlayText& description)
{
  auto it = texts_.find(id);
  if (it == texts_.end())
    return false;
  it->second.description = description;
  return true;
}

bool OverlayTexts::remove(int id) { return texts_.erase(id) != 0; }

const OverlayTexts::Entry* OverlayTexts::find(int id) const
{
  auto it = texts_.find(id);
  return it == texts_.end() ? nullptr : &it->second;
}

bool OverlayTexts::setBackground(int id, std::uint32_t color)
{
  auto it = texts_.find(id);
  if (it == texts_.end())
    return false;
  it->second.background = color;
  return true;
}
}
