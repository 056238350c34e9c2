#include "RemoteApiLibrary/RawReply.h"

namespace RemoteApiLibrary {

namespace {
thread_local RawReply* openReply = nullptr;
}  // namespace

RawReply::RawReply(std::vector<unsigned char>& out) : out_(out), previous_(openReply) { openReply = this; }

RawReply::~RawReply() { openReply = previous_; }

RawReply* RawReply::open() { return openReply; }

void RawReply::start(std::size_t size)
{
  out_.clear();
  out_.reserve(size);
  written_ = true;
}

}  // namespace RemoteApiLibrary
