#ifndef KORV_REMOTEAPILIBRARY_RAWREPLY_H
#define KORV_REMOTEAPILIBRARY_RAWREPLY_H

// A reply written by its command's body straight in its wire form, for the
// replies that carry points by the hundred thousand (building a message per
// point and serializing them costs several times the host's own read) and for
// the one-field replies of plain getters (building and serializing the reply
// message costs more than the host call).
//
// The byte form of MessageProcessor::execute opens one around the command it
// runs; a body that finds it open (RawReply::open()) may write the whole
// serialized Response there instead of filling the reply message, which it then
// leaves untouched. Without one open (the message form of execute, a processor
// tree run directly) bodies build their reply as messages.

#include <cstddef>
#include <vector>

namespace RemoteApiLibrary {

class RawReply {
public:
  // Opens the scope of this thread over `out`; `reply`, when given, is the reply
  // message whose bytes `out` receives.
  explicit RawReply(std::vector<unsigned char>& out, const void* reply = nullptr)
      : out_(out), reply_(reply), previous_(open_)
  {
    open_ = this;
  }
  ~RawReply() { open_ = previous_; }
  RawReply(const RawReply&) = delete;
  RawReply& operator=(const RawReply&) = delete;

  // The scope open on this thread; null when none.
  static RawReply* open() { return open_; }

  // Starts the reply over: emptied, with room for `size` bytes, which the
  // caller then appends in order (no byte is written twice); marks the reply
  // written.
  void start(std::size_t size);
  void append(const unsigned char* bytes, std::size_t size) { out_.insert(out_.end(), bytes, bytes + size); }
  bool written() const { return written_; }
  // Whether this scope takes the bytes of that reply message (not those of
  // another command's reply, one run through a processor's message form meanwhile).
  bool serves(const void* reply) const { return reply != nullptr && reply == reply_; }

private:
  static thread_local RawReply* open_;

  std::vector<unsigned char>& out_;
  const void* reply_;
  RawReply* previous_;
  bool written_ = false;
};

}  // namespace RemoteApiLibrary

#endif
