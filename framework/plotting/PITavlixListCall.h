#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXLISTCALL_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXLISTCALL_H

// The list requests answered by the size of the caller's list: the list is emptied
// first, so the answer counts only what the host put into it. With no list nothing
// is asked and the answer is 0.

#include <vector>

#include "framework/plotting/PITavlixCall.h"

namespace PITavlix
{
template <class T>
int listedBy(PITavlixCall& call, std::vector<T>* list)
{
  if (list == nullptr)
    return 0;
  list->clear();
  call.pointers({list}).send();
  return static_cast<int>(list->size());
}

template <class T>
int listedBy(PITavlixCall&& call, std::vector<T>* list)
{
  return listedBy(call, list);
}
}

#endif
