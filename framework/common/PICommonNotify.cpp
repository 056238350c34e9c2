/*
 * Sends the buffered stream text through notify() on destruction.
 */
#include "framework/common/PICommonNotify.h"

namespace PICommon
{
Notify::~Notify()
{
  const std::string text = stream_.str();
  notify(text, severity_, "");
}
}
