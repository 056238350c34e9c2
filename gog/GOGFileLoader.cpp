// The GOG reader: lines, tokens, blocks and their replay, the keyword tables, the
// reader state and its resets, and error reports. The keyword handlers are in
// GOGKeywords.cpp.

#include "gog/GOGFileLoader.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "core/FreedHeap.h"
#include "core/GeoConstants.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/GOGTextDecoding.h"
#include "gog/GOGTokenizer.h"

namespace
{
// The longest text line a load takes. A GOG line holds a keyword and a few arguments (a
// point, a colour, a name); what is longer is text without line ends, read no further.
constexpr std::size_t MOST_LINE_BYTES = std::size_t(4) << 20;

// One line as korvCore::getStrippedLine reads it (a UTF-8 byte-order mark at the stream's
// start dropped, trailing white space removed), of at most `most` bytes: of a longer line
// only the first `most` and a little more are read, `tooLong` is set and false answered,
// so text without line ends costs no more memory than the bound.
bool getBoundedLine(std::istream& in, std::string& line, std::size_t most, bool& tooLong)
{
  line.clear();
  tooLong = false;
  // Only a line that starts with the mark's first byte asks where it is.
  const bool atStart = in.good() && in.rdbuf() != nullptr && in.peek() == 0xEF && in.tellg() == std::streampos(0);
  char chunk[64 * 1024];
  bool any = false;
  for (;;)
  {
    in.getline(chunk, sizeof chunk);
    const std::streamsize got = in.gcount();
    if (in.bad())
      return false;
    if (in.eof())
    {
      // The last line, without its line end; nothing at all is the end of the input.
      line.append(chunk, static_cast<std::size_t>(got));
      if (!any && got == 0)
        return false;
      in.clear(std::ios::eofbit);
      break;
    }
    if (!in.fail())
    {
      // The line end was read (and counted) but not stored.
      line.append(chunk, static_cast<std::size_t>(got > 0 ? got - 1 : 0));
      break;
    }
    // The chunk is full and the line goes on.
    any = true;
    line.append(chunk, static_cast<std::size_t>(got));
    in.clear();
    if (line.size() > most)
    {
      tooLong = true;
      return false;
    }
  }
  if (line.size() > most)
  {
    tooLong = true;
    return false;
  }
  if (atStart)
    korvCore::stripByteOrderMark(line);
  const std::size_t last = line.find_last_not_of(" \n\r\t");
  line.erase(last == std::string::npos ? 0 : last + 1);
  return true;
}

constexpr double kDefaultLat = 22.1194392;
constexpr double kDefaultLon = -159.9194988;

void toLower(const std::string& text, std::string& lower)
{
  lower.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    lower[i] = korvCore::asciiLower(text[i]);
}

bool isComment(const std::string& keyword)
{
  return keyword.compare(0, 1, "#") == 0 || keyword.compare(0, 2, "//") == 0 || keyword == "comment";
}

// A load runs on the thread that asked for it, and asks that thread's query.
thread_local GOGFileLoader::StopQuery stopQuery;
thread_local GOGFileLoader::LineObserver lineObserver;
}

GOGFileLoader::LineObserver GOGFileLoader::setLineObserver(LineObserver observer)
{
  LineObserver previous = std::move(lineObserver);
  lineObserver = std::move(observer);
  return previous;
}

std::vector<std::string> GOGFileLoader::keywords()
{
  std::vector<std::string> names;
  for (const KeywordTable* table : {&fileKeywordTable_(), &objectKeywordTable_()})
    for (const auto& entry : *table)
      names.push_back(entry.first);
  for (const std::string& word : threeDKeywords_())
    names.push_back("3d " + word);
  std::sort(names.begin(), names.end());
  return names;
}

GOGFileLoader::StopQuery GOGFileLoader::setStopQuery(StopQuery query)
{
  StopQuery previous = std::move(stopQuery);
  stopQuery = std::move(query);
  return previous;
}

GOGFileLoader::GOGFileLoader(const std::string& fileName, CPGOGFile* file, bool relative)
  : file_(file), fileName_(fileName), relative_(relative), lineColor_(cpGogDefaultColor[2]),
    fillColor_(cpGogDefaultColor[2])
{
  resetCenter_();
  if (file_)
  {
    std::istringstream description(file_->fontName);
    description >> fontName_ >> fontSize_;
  }
}

const GOGFileLoader::KeywordTable& GOGFileLoader::fileKeywordTable_()
{
  // Made once: the handlers are the same for every reader.
  static const KeywordTable table = {
      {"altitudemode", &GOGFileLoader::altitudeModeCommand_},
      {"altitudeunits", &GOGFileLoader::altUnitsCommand_},
      {"angleunits", &GOGFileLoader::angleUnitsCommand_},
      {"comment", nullptr},
      {"fontname", &GOGFileLoader::fontNameCommand_},
      {"fontsize", &GOGFileLoader::fontSizeCommand_},
      {"rangeunits", &GOGFileLoader::rangeUnitsCommand_},
      {"extrude", &GOGFileLoader::extrudeCommand_},
      {"priority", &GOGFileLoader::priorityCommand_},
      {"scale", &GOGFileLoader::scaleCommand_},
      {"tessellate", &GOGFileLoader::tessellateCommand_},
      {"timeunits", &GOGFileLoader::timeUnitsCommand_},
      {"verticaldatum", &GOGFileLoader::verticalDatumCommand_},
      {"version", &GOGFileLoader::verCommand_},
      {"linecolor", &GOGFileLoader::colorCommand_},
      {"fillcolor", &GOGFileLoader::fillColorCommand_},
  };
  return table;
}

const GOGFileLoader::KeywordTable& GOGFileLoader::objectKeywordTable_()
{
  static const KeywordTable table = {
      {"start", &GOGFileLoader::startCommand_},
      {"end", &GOGFileLoader::endCommand_},
      {"points", &GOGFileLoader::pointsCommand_},
      {"line", &GOGFileLoader::lineCommand_},
      {"linesegs", &GOGFileLoader::lineSegsCommand_},
      {"poly", &GOGFileLoader::polygonCommand_},
      {"polygon", &GOGFileLoader::polygonCommand_},
      {"annotation", &GOGFileLoader::annotationCommand_},
      {"circle", &GOGFileLoader::circleCommand_},
      {"ellipse", &GOGFileLoader::ellipseCommand_},
      {"arc", &GOGFileLoader::arcCommand_},
      {"sphere", &GOGFileLoader::ellipsoidCommand_},
      {"ellipsoid", &GOGFileLoader::ellipsoidCommand_},
      {"hemisphere", &GOGFileLoader::hemisphereCommand_},
      {"cylinder", &GOGFileLoader::cylinderCommand_},
      {"cone", &GOGFileLoader::coneCommand_},
      {"latlonaltbox", &GOGFileLoader::llboxCommand_},
      {"ll", &GOGFileLoader::latLonCommand_},
      {"lla", &GOGFileLoader::latLonCommand_},
      {"latlon", &GOGFileLoader::latLonCommand_},
      {"xy", &GOGFileLoader::xyzCommand_},
      {"xyz", &GOGFileLoader::xyzCommand_},
      {"mgrs", &GOGFileLoader::mgrsCommand_},
      {"centerll", &GOGFileLoader::centerLLCommand_},
      {"centerlla", &GOGFileLoader::centerLLCommand_},
      {"centerlatlon", &GOGFileLoader::centerLLCommand_},
      {"centerxy", &GOGFileLoader::centerXYCommand_},
      {"centerxyz", &GOGFileLoader::centerXYCommand_},
      {"ref", &GOGFileLoader::referenceCommand_},
      {"referencepoint", &GOGFileLoader::referenceCommand_},
      {"radius", &GOGFileLoader::radiusCommand_},
      {"diameter", &GOGFileLoader::diameterCommand_},
      {"innerradius", &GOGFileLoader::innerradius_},
      {"majoraxis", &GOGFileLoader::majorAxisCommand_},
      {"minoraxis", &GOGFileLoader::minorAxisCommand_},
      {"semimajoraxis", &GOGFileLoader::semiMajorAxisCommand_},
      {"semiminoraxis", &GOGFileLoader::semiMinorAxisCommand_},
      {"height", &GOGFileLoader::heightCommand_},
      {"anglestart", &GOGFileLoader::angleStartCommand_},
      {"angleend", &GOGFileLoader::angleEndCommand_},
      {"angledeg", &GOGFileLoader::angleDegCommand_},
      {"orient", &GOGFileLoader::orientCommand_},
      {"rotate", &GOGFileLoader::rotateCommand_},
      {"3d", &GOGFileLoader::threeDCommand_},
      {"off", &GOGFileLoader::offCommand_},
      {"filled", &GOGFileLoader::filledCommand_},
      {"outline", &GOGFileLoader::outlineCommand_},
      {"depthbuffer", &GOGFileLoader::depthBufferCommand_},
      {"lineprojection", &GOGFileLoader::lineProjCommand_},
      {"linestyle", &GOGFileLoader::lineStyleCommand_},
      {"linewidth", &GOGFileLoader::lineWidthCommand_},
      {"pointsize", &GOGFileLoader::pointSizeCommand_},
      {"linegroup", &GOGFileLoader::unSupCmd_},
      {"next", &GOGFileLoader::unSupCmd_},
  };
  return table;
}

GOGFileLoader::~GOGFileLoader()
{
  if (ownsFactory_)
    delete factory_;
}

bool GOGFileLoader::isRelativeGOGFile() const
{
  return file_ && file_->isRelativeGOGFile();
}

void GOGFileLoader::resetCenter_()
{
  centerX_ = relative_ ? 0.0 : kDefaultLat;
  centerY_ = relative_ ? 0.0 : kDefaultLon;
  centerAlt_ = 0.0;
}

int GOGFileLoader::load(GOGFactory* factory, std::istream& in)
{
  if (!file_)
    return 0;
  if (!factory)
  {
    factory_ = new GOGBaseFactory;
    ownsFactory_ = true;
  }
  else
  {
    factory_ = factory;
  }
  double lla[3] = {kDefaultLat, kDefaultLon, 0.0};
  factory_->getRefLLA(lla);
  refLat_ = lla[0];
  refLon_ = lla[1];
  refAlt_ = lla[2];
  currentObject_ = nullptr;
  inBlock_ = false;
  off_ = false;
  lineNumber_ = 0;
  file_->errorCount = 0;
  file_->firstErrors.clear();
  file_->loadStopped = false;
  repeats_ = std::make_unique<korvCore::RepeatLimiter>(ERRORS_SHOWN_IN_FULL);
  mostLinesHeld_ = 0;
  mostBytesHeld_ = 0;
  // Lines the load leaves out (outside a block and not understood, a block without its
  // "end"): reported and counted, without making the next block faulty.
  const auto reportLeftOut = [this](std::uint64_t line, const std::string& text, const char* message) {
    const bool reported = errorReported_;
    printError_(line, &text, message);
    errorReported_ = reported;
  };
  // The "start" line of the block being read, for a report that the block was left out.
  std::uint64_t blockStartLine = 0;
  std::string blockStartText;
  // A line of the block being read that no keyword knows: reported when read, not kept;
  // the block is faulty when it is replayed (a block dropped unreplayed counts nothing).
  bool blockHasUnknown = false;

  // Text saved as UTF-16 (its byte-order mark first) is read as the UTF-8 it holds; the
  // stream's own position still tells how far the reading is.
  std::istream* lines = &in;
  std::unique_ptr<GOG::Utf16Decoder> utf16;
  std::unique_ptr<std::istream> decoded;
  const korvCore::Utf16Mark mark = GOG::takeUtf16Mark(in);
  if (mark != korvCore::Utf16Mark::NONE)
  {
    utf16 = std::make_unique<GOG::Utf16Decoder>(in, mark);
    decoded = std::make_unique<std::istream>(utf16.get());
    lines = decoded.get();
  }

  // The tokenizer's pattern is compiled and studied once for the process.
  const GOG::Tokenizer tokenizer;
  tokenizer_ = &tokenizer;
  HeldLines block;
  bool blockOpen = false;
  int result = 0;
  Tokens tokens;
  std::string keyword;
  std::uint64_t bytesCounted = 0;  // for a stream without a position
  bool tooLong = false;
  while (getBoundedLine(*lines, lineText_, MOST_LINE_BYTES, tooLong))
  {
    ++lineNumber_;
    bytesCounted += lineText_.size() + 1;
    if (lineNumber_ % STOP_CHECK_LINES == 0 && stopQuery)
    {
      const std::istream::pos_type at = in.tellg();
      const Progress progress{lineNumber_, at >= 0 ? static_cast<std::uint64_t>(at) : bytesCounted};
      if (stopQuery(progress))
      {
        result = STOPPED;
        file_->loadStopped = true;
        std::cerr << "CPGOGFile <" << fileName_ << ">: loading stopped at line " << lineNumber_ << std::endl;
        break;
      }
    }
    tokenizer.split(lineText_, tokens);
    if (tokens.empty())
      continue;
    toLower(tokens[0], keyword);

    if (isComment(keyword))
    {
      if (blockOpen)
        block.add(lineText_, tokens, lineNumber_);
      else
      {
        file_->comments.push_back(lineText_);
      }
      continue;
    }

    // File keywords run now, inside a block or not.
    const auto fileKeyword = fileKeywords_->find(keyword);
    const bool isFileKeyword = fileKeyword != fileKeywords_->end();
    if (isFileKeyword && fileKeyword->second && !refuseNumbers_(keyword, tokens))
    {
      (this->*(fileKeyword->second))(tokens);
      if (lineObserver)
        lineObserver(lineNumber_, tokens);
    }

    if (!isFileKeyword && keyword == "start")
    {
      // A block that is still open is dropped, unreplayed: its lines are left out.
      if (blockOpen)
        reportLeftOut(blockStartLine, blockStartText, "Found \"start\" without an \"end\"");
      blockStartLine = lineNumber_;
      blockStartText = lineText_;
      block.clear();
      block.add(lineText_, tokens, lineNumber_);
      blockOpen = true;
      blockHasUnknown = false;
      refOriginState_ = 1;
      lla[0] = kDefaultLat;
      lla[1] = kDefaultLon;
      lla[2] = 0.0;
      factory_->getRefLLA(lla);
      refLat_ = lla[0];
      refLon_ = lla[1];
      refAlt_ = lla[2];
      continue;
    }
    if (!blockOpen && !isFileKeyword && keyword != "end")
    {
      // Outside a block only file keywords, comments and "start" are taken: any other line
      // (an object's keyword without its block, text of another format or encoding) is
      // not understood, and counts as such.
      const bool objectKeyword = objectKeywords_->find(keyword) != objectKeywords_->end();
      reportLeftOut(lineNumber_, lineText_,
                    objectKeyword ? "Not inside a \"start\" ... \"end\" block" : "Unknown command");
      continue;
    }
    if (blockOpen && !isFileKeyword && objectKeywords_->find(keyword) == objectKeywords_->end())
    {
      const bool reported = errorReported_;
      printError_(lineNumber_, &lineText_, "Unknown command");
      errorReported_ = reported;
      blockHasUnknown = true;
      continue;
    }
    if (blockOpen)
    {
      // The block takes the line; its replay sets lineText_ again from the block.
      block.add(lineText_, tokens, lineNumber_);
      mostLinesHeld_ = std::max(mostLinesHeld_, block.size());
      mostBytesHeld_ = std::max(mostBytesHeld_, block.bytes);
    }
    if (!isFileKeyword && keyword == "end")
    {
      if (blockOpen)
      {
        if (blockHasUnknown)
          errorReported_ = true;
        if (replayHeld_(block) != 0)
          result = 3;
      }
      else
      {
        printError_(lineNumber_, &lineText_, "Found \"end\" without a \"start\"");
      }
      block.clear();
      blockOpen = false;
    }
  }
  // A line past the bound is no GOG line (text without line ends, another format): the
  // reading stops there, before the rest of it is held, and says so with its number.
  if (tooLong)
  {
    const std::string start = lineText_.substr(0, 40) + "...";
    printError_(lineNumber_ + 1, &start,
                ("Line longer than " + korvCore::groupedCount(MOST_LINE_BYTES) +
                 " bytes, which no GOG line is; the file is not read past it")
                    .c_str());
    lineText_.clear();
    lineText_.shrink_to_fit();
  }
  // A block still open at the end of the stream is dropped, its lines left out (a file
  // cut short); not when the load was stopped.
  if (blockOpen && result != STOPPED)
    reportLeftOut(blockStartLine, blockStartText, "Found \"start\" without an \"end\"");
  // Bytes of a UTF-16 text that were not UTF-16 were read as U+FFFD: not what the file says.
  if (utf16 && utf16->badUnits() != 0)
  {
    const std::uint64_t bad = utf16->badUnits();
    printError_(0, nullptr,
                ("UTF-16 text with " + std::to_string(bad) + (bad == 1 ? " character that is" : " characters that are") +
                 " not UTF-16 (read as U+FFFD)")
                    .c_str());
  }
  tokenizer_ = nullptr;
  for (const korvCore::RepeatLimiter::Summary& more : repeats_->takeAll())
  {
    std::cerr << "CPGOGFile ERROR <" << fileName_ << ">: " << more.kind << " "
              << korvCore::RepeatLimiter::moreText(more.suppressed) << std::endl;
  }
  repeats_.reset();
  file_->finishLoad(cleanBlocks_, faultyBlocks_);
  // The lines of a large block, let go during its replay, leave the C library's heap
  // holding a third of what the points take: it gives them back now.
  if (mostLinesHeld_ >= TRIM_AFTER_LINES)
    korvCore::giveBackFreedHeap();
  return result;
}

namespace
{
void putNumber(std::string& to, std::uint64_t value)
{
  while (value >= 0x80)
  {
    to += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  to += static_cast<char>(value);
}

std::uint64_t takeNumber(const std::string& from, std::size_t& at)
{
  std::uint64_t value = 0;
  for (int shift = 0; at < from.size(); shift += 7)
  {
    const unsigned char c = static_cast<unsigned char>(from[at++]);
    value |= static_cast<std::uint64_t>(c & 0x7F) << shift;
    if ((c & 0x80) == 0)
      break;
  }
  return value;
}
}

void GOGFileLoader::HeldLines::clear()
{
  chunks.clear();
  count = 0;
  lastNumber = 0;
  bytes = 0;
}

void GOGFileLoader::HeldLines::add(const std::string& line, const Tokens& tokens, std::uint64_t number)
{
  // A line goes whole into one chunk: a new one when the last has no room for it.
  const std::size_t needed = line.size() + 20 + 20 * tokens.size();
  if (chunks.empty() || chunks.back().size() + needed > chunks.back().capacity())
  {
    chunks.emplace_back();
    chunks.back().reserve(std::max(HELD_CHUNK_BYTES, needed));
    bytes += chunks.back().capacity();
  }
  std::string& chunk = chunks.back();
  putNumber(chunk, number - lastNumber);
  putNumber(chunk, line.size());
  putNumber(chunk, tokens.size());
  // Each token where it stands: the tokenizer takes them from the line in order, with
  // only white space between them, so each is the first of its text after the one
  // before.
  std::size_t end = 0;
  for (const std::string& token : tokens)
  {
    std::size_t at = line.find(token, end);
    if (at == std::string::npos)
      at = end;  // cannot happen: a token is a piece of its line
    putNumber(chunk, at - end);
    putNumber(chunk, token.size());
    end = at + token.size();
  }
  chunk += line;
  lastNumber = number;
  ++count;
}

int GOGFileLoader::readBlock_(const GOGBlock* block)
{
  if (!block || block->empty())
    return 1;
  const std::uint64_t savedLine = lineNumber_;
  std::string keyword;
  for (const GOGBlockLine& line : *block)
    replayLine_(line.tokens, line.text, line.lineNumber, keyword);
  lineNumber_ = savedLine;
  return 0;
}

int GOGFileLoader::replayHeld_(HeldLines& lines)
{
  if (lines.size() == 0)
    return 1;
  const std::uint64_t savedLine = lineNumber_;
  std::string keyword;
  std::string text;
  Tokens tokens;
  std::vector<std::pair<std::size_t, std::size_t>> places;  // each token's start in the line and length
  std::uint64_t number = 0;
  std::size_t left = lines.size();
  for (std::string& chunk : lines.chunks)
  {
    std::size_t at = 0;
    while (at < chunk.size())
    {
      number += takeNumber(chunk, at);
      const std::size_t length = static_cast<std::size_t>(takeNumber(chunk, at));
      places.resize(static_cast<std::size_t>(takeNumber(chunk, at)));
      std::size_t end = 0;
      for (auto& place : places)
      {
        place.first = end + static_cast<std::size_t>(takeNumber(chunk, at));
        place.second = static_cast<std::size_t>(takeNumber(chunk, at));
        end = place.first + place.second;
      }
      // The line's bytes follow its tokens' places.
      tokens.resize(places.size());
      for (std::size_t k = 0; k < places.size(); ++k)
        tokens[k].assign(chunk, std::min(at + places[k].first, chunk.size()), places[k].second);
      text.assign(chunk, at, length);
      at += length;
      --left;
      if (tokens.empty())
        continue;
      toLower(tokens[0], keyword);
      if (isComment(keyword))
        tokens[0] = "comment";
      const CPGOGObject* before = currentObject_;
      replayLine_(tokens, text, number, keyword);
      // A point list made by this line gets room for as many points as lines are left,
      // so that it does not grow by doubling (and copying) through millions of them.
      if (currentObject_ != before && currentObject_ != nullptr)
      {
        if (auto* points = dynamic_cast<CPGOGPoints*>(currentObject_))
          points->reservePoints(left);
      }
    }
    // Replayed: its memory goes now, as the objects' grows.
    std::string().swap(chunk);
  }
  lineNumber_ = savedLine;
  return 0;
}

void GOGFileLoader::replayLine_(const Tokens& tokens, const std::string& text, std::uint64_t lineNumber,
                                std::string& keyword)
{
  lineNumber_ = lineNumber;
  lineText_ = text;
  if (tokens.empty())
    return;
  toLower(tokens[0], keyword);
  if (keyword == "comment")
  {
    if (currentObject_)
      currentObject_->comments.push_back(text);
    else
      pendingComments_.push_back(text);
    return;
  }
  const auto objectKeyword = objectKeywords_->find(keyword);
  if (objectKeyword != objectKeywords_->end())
  {
    if (objectKeyword->second && !refuseNumbers_(keyword, tokens))
    {
      (this->*(objectKeyword->second))(tokens);
      if (lineObserver)
        lineObserver(lineNumber, tokens);
    }
  }
  else if (fileKeywords_->find(keyword) == fileKeywords_->end())
  {
    printError_(lineNumber_, &lineText_, "Unknown command");
  }
}

void GOGFileLoader::startCommand_(const Tokens&)
{
  if (inBlock_)
    error_("Nested start command not allowed");
  billboard_ = false;
  inBlock_ = true;
  off_ = false;
  name_.clear();
  offsetCourse_ = 0.0;
  offsetPitch_ = 0.0;
  offsetRoll_ = 0.0;
  offsetAlt_ = 0.0;
  followFlags_ = 0;
  pendingComments_.clear();
}

void GOGFileLoader::initializeGogObject_(CPGOGObject* object)
{
  if (!object)
    return;
  object->lineColor = lineColor_;
  object->fillColor = fillColor_;
  object->lineWidth = lineWidth_;
  object->pointSize = pointSize_;
  object->lineStyle = lineStyle_;
  object->offsetCourse = offsetCourse_;
  object->offsetPitch = offsetPitch_;
  object->offsetRoll = offsetRoll_;
  object->offsetAlt = offsetAlt_;
  object->followFlags = followFlags_;
  object->billboard = billboard_;
  object->priority = priority_;
  object->comments.insert(object->comments.end(), pendingComments_.begin(), pendingComments_.end());
  pendingComments_.clear();
  if (!name_.empty())
    object->setName(name_);
}

void GOGFileLoader::endCommand_(const Tokens&)
{
  if (!inBlock_)
    error_("End command encountered before start");

  if (CPGOGObject* object = currentObject_)
  {
    double alt = centerAlt_;
    if (off_)
      object->setDraw(false);
    if (filled_)
      object->filled = true;
    if (greatCircle_)
      object->greatCircle = true;
    if (depthBufferSet_)
      object->depthBuffer = depthBuffer_;
    object->relativeToGround = relativeToGround_ ? relativeToGround_ : clampToGround_;
    if (clampToGround_)
      alt = 0.0;
    if (tessellate_)
      object->tessellate = true;
    object->extrude = extrude_;
    object->extrudeHeightSet = extrudeHeightSet_;
    object->extrudeHeight = extrudeHeight_;

    switch (object->kind)
    {
      case GOG::KIND_POINTS:
        object->fillColor = object->lineColor;
        break;
      case GOG::KIND_ANNOTATION:
        file_->addText(object);
        break;
      case GOG::KIND_CIRCLE:
        if (CPGOGCircle* circle = dynamic_cast<CPGOGCircle*>(object))
        {
          if (relative_)
            circle->addEllipseRelative(semiMajor_ * scaleX_, semiMinor_ * scaleY_, centerX_, centerY_, alt,
                                       innerRadius_);
          else
            circle->addEllipseAbsolute(semiMajor_ * scaleX_, semiMinor_ * scaleY_, centerX_, centerY_, alt);
        }
        break;
      case GOG::KIND_ARC:
        if (CPGOGArc* arc = dynamic_cast<CPGOGArc*>(object))
        {
          if (relative_)
            arc->addArcRelative(angleStart_, angleEnd_, semiMajor_ * scaleX_, semiMinor_ * scaleY_, centerX_,
                                centerY_, alt, innerRadius_);
          else
            arc->addArcAbsolute(angleStart_, angleEnd_, semiMajor_ * scaleX_, semiMinor_ * scaleY_, centerX_,
                                centerY_, alt, innerRadius_);
        }
        break;
      case GOG::KIND_ELLIPSOID:
        if (CPGOGEllipsoid* ellipsoid = dynamic_cast<CPGOGEllipsoid*>(object))
        {
          if (relative_)
            ellipsoid->addEllipsoidRelative(sphereFlag_, wholeBodyFlag_, semiMajor_ * scaleX_, semiMinor_ * scaleY_,
                                            height_ * scaleZ_, centerX_, centerY_, alt);
          else
            ellipsoid->addEllipsoidAbsolute(sphereFlag_, wholeBodyFlag_, semiMajor_, semiMinor_, height_, centerX_,
                                            centerY_, alt);
        }
        break;
      case GOG::KIND_CYLINDER:
      case GOG::KIND_CONE:
        if (CPGOGCylinder* cylinder = dynamic_cast<CPGOGCylinder*>(object))
        {
          const CPGOGCylData record{centerX_,
                                    centerY_,
                                    alt,
                                    angleStart_ * korvCore::DEG2RAD,
                                    angleEnd_ * korvCore::DEG2RAD,
                                    semiMajor_ * scaleX_,
                                    semiMinor_ * scaleY_,
                                    innerRadius_,
                                    height_};
          if (relative_)
            cylinder->addCylinderRelative(record);
          else
            cylinder->addCylinderAbsolute(record);
        }
        break;
      default:  // point lists and boxes got their geometry from their keywords
        break;
    }
    object->rangeUnits = rangeUnits_;
    object->altitudeUnits = altitudeUnits_;
    object->finishProcessing(relative_, refLat_, refLon_, refAlt_);
    file_->addGog(object);
  }

  // Settings of the block end here.
  currentObject_ = nullptr;
  inBlock_ = false;
  off_ = false;
  rangeUnits_ = UTILS::UNITS_YARDS;
  altitudeUnits_ = UTILS::UNITS_FEET;
  angleUnits_ = UTILS::UNITS_DEGREES;
  timeUnits_ = UTILS::UNITS_SECONDS;
  priority_.clear();
  verticalDatum_ = 0;
  depthBuffer_ = true;
  relativeToGround_ = false;
  clampToGround_ = false;
  tessellate_ = false;
  greatCircle_ = false;
  extrude_ = false;
  extrudeHeightSet_ = false;
  extrudeHeight_ = 0.0;
  scaleX_ = scaleY_ = scaleZ_ = 1.0;
  depthBufferSet_ = false;
  filled_ = false;
  fillColorSet_ = false;
  lineColor_ = cpGogDefaultColor[2];
  fillColor_ = cpGogDefaultColor[2];
  resetCenter_();
  semiMajor_ = semiMinor_ = innerRadius_ = height_ = 0.0;
  angleStart_ = angleEnd_ = 0.0;
  lineWidth_ = 1;
  pointSize_ = 1;
  lineStyle_ = 0;
  billboard_ = false;
  name_.clear();
  offsetCourse_ = offsetPitch_ = offsetRoll_ = offsetAlt_ = 0.0;
  followFlags_ = 0;
  pendingComments_.clear();
  skipRepeatedPoints_ = true;

  if (errorReported_)
    ++faultyBlocks_;
  else
    ++cleanBlocks_;
  errorReported_ = false;
}

void GOGFileLoader::printError_(std::uint64_t line, const std::string* text, const char* message) const
{
  errorReported_ = true;
  if (file_)
    ++file_->errorCount;
  if (file_ && file_->firstErrors.size() < ERRORS_KEPT)
  {
    std::string kept;
    if (line != 0)
      kept = "Line " + std::to_string(line) + ": ";
    kept += message ? message : "error";
    if (text)
      kept += ": " + *text;
    file_->firstErrors.push_back(korvCore::quotedForMessage(kept));
  }
  if (repeats_ && !repeats_->admit(message ? message : ""))
    return;
  std::ostream& out = std::cerr;
  out << "CPGOGFile ERROR <" << fileName_ << ">";
  if (line != 0 || text)
  {
    out << ":";
    if (message)
      out << " " << message;
    out << std::endl << "  ";
    if (line != 0)
      out << "Line " << line << ": ";
    // Control bytes (a NUL among them) and bytes that are not UTF-8 as \xNN, a long
    // line cut.
    if (text)
      out << korvCore::quotedForMessage(*text);
    out << std::endl;
  }
  else
  {
    out << ": ";
    if (message)
      out << message;
    out << std::endl;
  }
}

void GOGFileLoader::error_(const char* message) const
{
  printError_(lineNumber_, &lineText_, message);
}
