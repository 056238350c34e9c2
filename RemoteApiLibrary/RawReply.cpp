/*
 * Holds each thread's open scope and restarts a reply in its buffer.
 */
#include "RemoteApiLibrary/RawReply.h"

namespace RemoteApiLibrary {

thread_local RawReply* RawReply::open_ = nullptr;

void RawReply::start(std::size_t size)
{
  out_.clear();
  out_.reserve(size);
  written_ = true;
}

}  // namespace RemoteApiLibrary
