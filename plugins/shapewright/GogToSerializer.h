#ifndef KORV_PLUGINS_SHAPEWRIGHT_GOGTOSERIALIZER_H
#define KORV_PLUGINS_SHAPEWRIGHT_GOGTOSERIALIZER_H

// Reads GOG text and replays every object the editor can edit as calls of the
// serializer interface, so that a SerializeToShape builds editor shapes from a GOG
// file or from an overlay the host shows:
//
//   SerializeToShape builder(prefs);
//   builder.setPointConverter(&converter);   // only when reading for a platform
//   GogToSerializer::LeftOut leftOut;
//   if (GogToSerializer().load(builder, in, platformId, fileName, &leftOut) == 0)
//     for (Shape* shape : builder.shapes()) overlay.addShape(shape->clone());
//
// Without a platform id the text is read as an absolute file (latitude and longitude
// in degrees, passed on in radians); with one as a relative file (east, north, up in
// metres from the platform, passed on as they are, for the serializer's point
// converter). Objects the editor has no shape for (latitude/longitude/altitude boxes,
// kinds it does not know) are left out and counted in the report. An object that its
// text does not name (which the GOG reader names "circles", "lines", ...) is passed no
// name, for the editor to give it one of its own. A keyword or value the shapes do not
// hold (a "points" object, which comes back as a line; a vertical datum the editor does
// not convert; an inner radius; a font size of a fraction) is counted with its line.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class CPGOGObject;
namespace PluginUtils
{
class LoadProgress;
}

namespace OverlayEditor
{
class Serializer;

class GogToSerializer
{
public:
  // Status of a stream that could not be read (not opened, or a read error part of
  // the way): no object is replayed. The reader's own statuses are other non-zero values.
  static constexpr int STREAM_ERROR = 2;
  // Status of a reading that its progress was cancelled during (the person's Cancel, or
  // the run ending): no object is replayed. The reader's own status for it.
  static constexpr int STOPPED = 4;

  // The objects a load left out, by kind.
  class LeftOut
  {
  public:
    // Counted once per object, kinds in the order first met.
    void add(const std::string& kind, const std::string& kinds);
    void clear()
    {
      counts_.clear();
      lineErrors_ = 0;
      firstLineErrors_.clear();
      commentsOnly_ = 0;
      unheldLines_ = 0;
      firstUnheldLines_.clear();
    }
    bool empty() const { return counts_.empty(); }
    // Objects left out in all.
    int total() const;
    // (kind, count) in the order first met; the kind in the singular ("lat/lon/alt box").
    std::vector<std::pair<std::string, int>> counts() const;
    // "1 lat/lon/alt box", "3 lat/lon/alt boxes, 1 object of unknown kind"; empty
    // when nothing was left out.
    std::string describe() const;

    // The lines the reader reported (not understood, refused) and the first of them
    // ("Line 12: Unknown command: the line"); what they said is not in the shapes.
    void setLineErrors(std::uint64_t count, std::vector<std::string> first);
    std::uint64_t lineErrors() const { return lineErrors_; }
    const std::vector<std::string>& firstLineErrors() const { return firstLineErrors_; }
    // A text of comment lines and no object (as many): it holds text, but gives nothing
    // to hold; 0 otherwise.
    void setCommentsOnly(std::uint64_t lines) { commentsOnly_ = lines; }
    std::uint64_t commentsOnly() const { return commentsOnly_; }
    // A line the reader took whose keyword or value the editor's shapes do not hold
    // ("Line 3: points": its shape comes back as a line), told as "Line N: the line";
    // the first few are kept.
    void addUnheldLine(std::uint64_t line, const std::string& text);
    std::uint64_t unheldLines() const { return unheldLines_; }
    const std::vector<std::string>& firstUnheldLines() const { return firstUnheldLines_; }
    // Nothing of the text was left out: every object held and every line taken and held,
    // and a text that holds something gave something.
    bool complete() const
    {
      return counts_.empty() && lineErrors_ == 0 && commentsOnly_ == 0 && unheldLines_ == 0;
    }

  private:
    struct Entry
    {
      std::string kind;
      std::string kinds;
      int count;
    };
    std::vector<Entry> counts_;
    std::uint64_t lineErrors_ = 0;
    std::vector<std::string> firstLineErrors_;
    std::uint64_t commentsOnly_ = 0;
    std::uint64_t unheldLines_ = 0;
    std::vector<std::string> firstUnheldLines_;
  };

  GogToSerializer();
  ~GogToSerializer();

  // Reads the stream and replays every object into the serializer, in file order.
  // 0 on success; otherwise the reader's status, STREAM_ERROR or STOPPED, and the
  // serializer receives no call. `leftOut` (optional) is cleared, then counts what was
  // left out. `progress` (optional) is told how many bytes of the stream were read,
  // every few thousand lines, and stops the reading once it is cancelled.
  // Every shape keeps what the editor does not edit of its object (KeptGog.h), and is
  // shown or hidden as its block says. `comments` (optional) receives the comment lines
  // outside every block, in order.
  int load(Serializer& serializer, std::istream& stream, unsigned long platformId, const std::string& fileName,
           LeftOut* leftOut = nullptr, PluginUtils::LoadProgress* progress = nullptr,
           std::vector<std::string>* comments = nullptr) const;

private:
  // False (and no call) for an object the editor cannot edit.
  bool serializeOneGog(Serializer& serializer, const CPGOGObject& object, unsigned long platformId) const;
};
}

#endif
