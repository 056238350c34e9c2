#ifndef KORV_STANDIN_HOST_COMMON_VIEW_OVERLAYTEXTS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_OVERLAYTEXTS_H

#include <cstdint>
#include <map>

#include "framework/common/PIOverlayText.h"

namespace korvStandin
{
// Texts drawn over the view: id -> description and background colour. Ids start at
// 1 and are never reused, so 0 never names a text. A new text's background is 0
// (fully transparent).
class OverlayTexts
{
public:
  struct Entry
  {
    PICommon::PIOverlayText description;
    std::uint32_t background = 0;
  };

  // The new id.
  int create(const PICommon::PIOverlayText& description);
  // Each answers false, changing nothing, for an unknown id.
  bool update(int id, const PICommon::PIOverlayText& description);
  bool remove(int id);
  const Entry* find(int id) const;
  bool setBackground(int id, std::uint32_t color);

  const std::map<int, Entry>& all() const { return texts_; }

private:
  std::map<int, Entry> texts_;
  int nextId_ = 1;
};
}

#endif
