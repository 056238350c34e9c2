#ifndef KORV_GOG_GOGFILELOADER_H
#define KORV_GOG_GOGFILELOADER_H

// The GOG reader: reads GOG overlay text from a stream into a CPGOGFile in one call
// (load) and is then discarded. CPGOGFile's load operations make and use one.
//
// GOG text is line-oriented: one keyword, then its arguments. Keywords are
// case-insensitive; arguments reach the handlers as written. Lines outside a block
// carry file settings; a block from "start" to "end" describes one object. File
// keywords (units, colours, fonts, ...) run as soon as their line is read, also inside
// a block; a block's lines are kept and replayed in order when its "end" is read, so
// the file settings of a block act before its object keywords. Every block end resets
// the settings (see the member table), so a setting applies to the next block that
// ends after it and to no later one.
//
// Errors never stop a load: each is reported on standard error in two lines,
//   CPGOGFile ERROR <file>: message
//     Line 12: the line as read
// and counts the block as faulty. The first few of each message are reported so, the
// rest counted and told at the end of the load in one line ("... and 199,997 more");
// the file keeps the number of errors and the first of them (CPGOGFile::errorCount,
// firstErrors) for a window to show. A line of a block whose keyword is unknown is
// reported when it is read and not kept: what a load holds follows what it keeps.
// Every line a load does not take counts so, inside a block or not: a line outside a
// block that is no file keyword, comment or "start" ("Unknown command", or "Not inside
// a "start" ... "end" block" for an object's keyword), and a block dropped without its
// "end" (another "start" first, or the end of the stream) — these without making the
// next block faulty. Text of another format therefore never reads as an empty file
// read whole. Text that starts with a UTF-16 byte-order mark (FF FE or FE FF) is read as
// the characters it holds (GOGTextDecoding.h); what in it is not UTF-16 is counted too.
// A load asks the stop query (setStopQuery) every STOP_CHECK_LINES lines, telling how
// far it is, and ends early, keeping what it finished, when the query says so (the
// person cancelled a long load, the run is ending). Sizes and x/y values are read in the range units
// (yards by default), altitudes and heights in the altitude units (feet), angles in
// the angle units (degrees), and stored in metres and degrees.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gog/OpenGLColor.h"
#include "utils/UnitConvenienceFunctions.h"

class CPGOGFile;
class CPGOGObject;
namespace korvCore
{
class RepeatLimiter;
}
namespace GOG
{
class Tokenizer;
}
class GOGFactory;

// One line of an open block.
struct GOGBlockLine
{
  std::vector<std::string> tokens;  // as split; a comment line's first token is "comment"
  std::string text;                 // the line as read, trailing white space removed
  std::uint64_t lineNumber = 0;     // first line 1
};

// The lines of one block, "start" first and, once complete, "end" last.
using GOGBlock = std::vector<GOGBlockLine>;

class GOGFileLoader
{
public:
  using Tokens = std::vector<std::string>;
  using Handler = void (GOGFileLoader::*)(const Tokens&);
  // FNV-1a: keywords are short, and every line looks one up twice.
  struct KeywordHash
  {
    std::size_t operator()(const std::string& keyword) const noexcept
    {
      std::uint64_t hash = 14695981039346656037ull;
      for (unsigned char c : keyword)
        hash = (hash ^ c) * 1099511628211ull;
      return static_cast<std::size_t>(hash);
    }
  };
  using KeywordTable = std::unordered_map<std::string, Handler, KeywordHash>;

  // The smallest size (radius, axis, height) read, in metres: a smaller one but 0 is
  // refused, as the writers cannot tell it from none.
  static constexpr double MIN_SIZE_METRES = 1.0e-6;
  // Most edge points the boxes of one file may trace (LatLonAltBox::edgePoints): a box
  // past them is left out with a message.
  static constexpr std::size_t MAX_BOX_EDGE_POINTS = 1000000;

  // A reader for one load into the file (fileName only names it in messages). The
  // file's font description gives the first annotation font.
  GOGFileLoader(const std::string& fileName, CPGOGFile* file, bool relative);
  ~GOGFileLoader();
  GOGFileLoader(const GOGFileLoader&) = delete;
  GOGFileLoader& operator=(const GOGFileLoader&) = delete;

  // Reads the whole stream into the file with the factory (null: the library's own)
  // and hands the block counts to the file. 0, or 3 when a block could not be
  // replayed; errors inside the text do not change the result.
  int load(GOGFactory* factory, std::istream& in);

  // Replays a block: 1 for a null or empty block, else 0.
  int readBlock_(const GOGBlock* block);
  // The handlers of "start" and "end".
  void startCommand_(const Tokens& tokens);
  void endCommand_(const Tokens& tokens);
  // Gives a new object the block's attribute settings and pending comments.
  void initializeGogObject_(CPGOGObject* object);
  // Reports one error on standard error (see above) and marks the block as faulty.
  // line 0 and a null text give the one-line form.
  void printError_(std::uint64_t line, const std::string* text, const char* message) const;
  bool isRelativeGOGFile() const;

  // Block counts so far.
  int cleanBlocks() const { return cleanBlocks_; }
  int faultyBlocks() const { return faultyBlocks_; }
  // The most lines of one block held at once during the load (a block is held from
  // its "start" to its "end", then replayed).
  std::size_t mostLinesHeld() const { return mostLinesHeld_; }
  // The room of one chunk of a block's held lines (a longer line takes a chunk of its
  // own).
  static constexpr std::size_t HELD_CHUNK_BYTES = 1u << 20;
  // The most bytes one block's held lines took at once (their chunks' room).
  std::size_t mostBytesHeld() const { return mostBytesHeld_; }

  // The result of a load that the stop query ended early.
  static constexpr int STOPPED = 4;
  // Lines read between two questions to the stop query.
  static constexpr std::uint64_t STOP_CHECK_LINES = 4096;
  // How far a load is when it asks: the lines read, and the bytes read of the stream
  // (its position; counted from the lines, as line ends of one byte, where it has none).
  struct Progress
  {
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
  };
  // True stops the load (a long load's progress dialog was cancelled, or the run is
  // ending). Empty (the default) asks nothing.
  using StopQuery = std::function<bool(const Progress&)>;
  // Sets the query the loads made on the calling thread ask from now on; answers the
  // one it replaces, for the caller to put back.
  static StopQuery setStopQuery(StopQuery query);
  // Told of every line a load acts on, after it acted: a file keyword as it is read, a
  // block's lines as the block is replayed at its "end" (whose own line comes last, once
  // the block's objects are in the file). Comments, lines not understood and lines whose
  // numbers are refused are not told. Set like the stop query, for the loads of the calling thread; empty
  // (the default) tells nothing.
  using LineObserver = std::function<void(std::uint64_t line, const Tokens& tokens)>;
  static LineObserver setLineObserver(LineObserver observer);
  // Every keyword the reader acts on, lower case, the words after "3d" as "3d name" and
  // so on; "comment" for comment lines.
  static std::vector<std::string> keywords();
  // A load that held a block of this many lines gives the memory it let go back to the
  // system at its end.
  static constexpr std::size_t TRIM_AFTER_LINES = 100000;
  // Errors shown in full per message before they are only counted.
  static constexpr std::size_t ERRORS_SHOWN_IN_FULL = 5;
  // Errors the file keeps the text of (CPGOGFile::firstErrors).
  static constexpr std::size_t ERRORS_KEPT = 5;

private:
  // File keywords.
  void altitudeModeCommand_(const Tokens& tokens);
  void altUnitsCommand_(const Tokens& tokens);
  void angleUnitsCommand_(const Tokens& tokens);
  void fontNameCommand_(const Tokens& tokens);
  void fontSizeCommand_(const Tokens& tokens);
  void rangeUnitsCommand_(const Tokens& tokens);
  void extrudeCommand_(const Tokens& tokens);
  void priorityCommand_(const Tokens& tokens);
  void scaleCommand_(const Tokens& tokens);
  void tessellateCommand_(const Tokens& tokens);
  void timeUnitsCommand_(const Tokens& tokens);
  void verticalDatumCommand_(const Tokens& tokens);
  void verCommand_(const Tokens& tokens);
  void colorCommand_(const Tokens& tokens);
  void fillColorCommand_(const Tokens& tokens);

  // Shapes.
  void pointsCommand_(const Tokens& tokens);
  void lineCommand_(const Tokens& tokens);
  void lineSegsCommand_(const Tokens& tokens);
  void polygonCommand_(const Tokens& tokens);
  void annotationCommand_(const Tokens& tokens);
  void circleCommand_(const Tokens& tokens);
  void ellipseCommand_(const Tokens& tokens);
  void arcCommand_(const Tokens& tokens);
  void ellipsoidCommand_(const Tokens& tokens);
  void hemisphereCommand_(const Tokens& tokens);
  void cylinderCommand_(const Tokens& tokens);
  void coneCommand_(const Tokens& tokens);
  void llboxCommand_(const Tokens& tokens);

  // Positions.
  void latLonCommand_(const Tokens& tokens);
  void xyzCommand_(const Tokens& tokens);
  void mgrsCommand_(const Tokens& tokens);
  void centerLLCommand_(const Tokens& tokens);
  void centerXYCommand_(const Tokens& tokens);
  void referenceCommand_(const Tokens& tokens);

  // Sizes and angles.
  void radiusCommand_(const Tokens& tokens);
  void diameterCommand_(const Tokens& tokens);
  void innerradius_(const Tokens& tokens);
  void majorAxisCommand_(const Tokens& tokens);
  void minorAxisCommand_(const Tokens& tokens);
  void semiMajorAxisCommand_(const Tokens& tokens);
  void semiMinorAxisCommand_(const Tokens& tokens);
  void heightCommand_(const Tokens& tokens);
  void angleStartCommand_(const Tokens& tokens);
  void angleEndCommand_(const Tokens& tokens);
  void angleDegCommand_(const Tokens& tokens);

  // Attributes.
  void orientCommand_(const Tokens& tokens);
  void rotateCommand_(const Tokens& tokens);
  void threeDCommand_(const Tokens& tokens);
  void offCommand_(const Tokens& tokens);
  void filledCommand_(const Tokens& tokens);
  void outlineCommand_(const Tokens& tokens);
  void depthBufferCommand_(const Tokens& tokens);
  void lineProjCommand_(const Tokens& tokens);
  void lineStyleCommand_(const Tokens& tokens);
  void lineWidthCommand_(const Tokens& tokens);
  void pointSizeCommand_(const Tokens& tokens);
  void unSupCmd_(const Tokens& tokens);

  // Sub-keywords of "3d" (argument in token 2).
  void billboardCommand_(const Tokens& tokens);
  void nameCommand_(const Tokens& tokens);
  void offsetAltCommand_(const Tokens& tokens);
  void offsetCourseCommand_(const Tokens& tokens);
  void offsetPitchCommand_(const Tokens& tokens);
  void offsetRollCommand_(const Tokens& tokens);
  void followCommand_(const Tokens& tokens);

  // Reads the colour of "linecolor" or "fillcolor" (cyan after any message).
  void getGOGcolor(const Tokens& tokens, OpenGLColor* color);
  // The altitude (metres) at latitude and longitude (radians) corrected for the
  // vertical datum, when the factory has a converter.
  double convertHeight(double altitude, double lat, double lon);

  // Helpers of the handlers.
  void error_(const char* message) const;
  // True, after reporting it, when a number argument of the line cannot be read back
  // as written (see GOGKeywords.cpp); the line's keyword then does not act.
  bool refuseNumbers_(const std::string& keyword, const Tokens& tokens) const;
  // True, after reporting it, when a position has a value that is not finite.
  bool positionRefused_(double first, double second, double third) const;
  // Adds the point to the current object unless positionRefused_.
  void addPoint_(double first, double second, double third);
  // Whether a text written as `keyword` and the text on a line of its own reads back as
  // the same text (its tokens from `first` on joined by blanks; underscores as blanks).
  bool readsBack_(const char* keyword, std::size_t first, const std::string& text, bool underscores) const;
  // Whether a name given to an annotation, which becomes its text, reads back the same
  // when written on the annotation line (where underscores read as blanks) and the name line.
  bool annotationCarries_(const std::string& name) const;
  // True, after reporting the message, when a shape cannot be made now.
  bool refuseShape_(const char* message) const;
  // Makes the current object, lets initializeGogObject_ fill it.
  void startShape_(CPGOGObject* object);
  // A unit keyword: the unit when it is of the class, else the message.
  void unitsCommand_(const Tokens& tokens, UTILS::UnitType_t& unit, int unitClass, const char* missing,
                     const char* wrongClassPrefix);
  // A size keyword's guards: the value read, or false after the message.
  bool sizeArgument_(const Tokens& tokens, const char* noObject, const char* noArgument, double& value) const;
  void setFileFont_();
  void resetCenter_();
  // Converts between the text's units and metres / the file's altitude unit.
  double rangeToMetres_(double value) const;
  double altitudeToFile_(double value) const;
  double altitudeToMetres_(double value) const;
  double metresToFile_(double value) const;
  double fileToMetres_(double value) const;
  // Dispatch of one line read from the stream.
  void dispatch_(Tokens& tokens, int& result);
  // The lines of the open block, held compactly until its "end" (a block of millions
  // of points costs its text and a few bytes a line, not a token list and a string
  // each): in chunks of about a megabyte, each line as the step from the line number
  // before, its length, its tokens' places in it (each token is a piece of the line),
  // and its bytes. Each chunk goes as soon as it is replayed.
  struct HeldLines
  {
    std::vector<std::string> chunks;
    std::size_t count = 0;
    std::uint64_t lastNumber = 0;
    std::size_t bytes = 0;  // the chunks' room
    std::size_t size() const { return count; }
    void clear();
    void add(const std::string& line, const Tokens& tokens, std::uint64_t number);
  };
  // Replays held lines as readBlock_ replays a block, letting go of them as it goes: 1
  // when there are none, else 0.
  int replayHeld_(HeldLines& lines);
  // Replays one line of a block (a comment line's first token "comment").
  void replayLine_(const Tokens& tokens, const std::string& text, std::uint64_t lineNumber, std::string& keyword);

  // Reader state, in this order. "end": reset by endCommand_; "start": by
  // startCommand_; "read": set when a "start" line is read.
  mutable bool errorReported_ = false;  // end
  mutable std::unique_ptr<korvCore::RepeatLimiter> repeats_;  // the load's, while it runs
  std::size_t mostLinesHeld_ = 0;
  std::size_t mostBytesHeld_ = 0;
  std::size_t boxEdgePoints_ = 0;       // the edge points of the boxes read so far
  const GOG::Tokenizer* tokenizer_ = nullptr;  // the load's, while it runs
  CPGOGFile* file_;
  GOGFactory* factory_ = nullptr;
  bool ownsFactory_ = false;
  std::string fileName_;
  CPGOGObject* currentObject_ = nullptr;  // end
  int refOriginState_ = 1;  // read: 1. 0 "ref" given; 1 default point; 2 default point, warned
  bool inBlock_ = false;    // start: true; end: false
  bool off_ = false;        // start, end
  std::uint64_t lineNumber_ = 0;
  std::string lineText_;
  int cleanBlocks_ = 0;
  int faultyBlocks_ = 0;
  bool version2_ = false;
  bool relative_;
  UTILS::UnitType_t rangeUnits_ = UTILS::UNITS_YARDS;      // end
  UTILS::UnitType_t altitudeUnits_ = UTILS::UNITS_FEET;    // end
  UTILS::UnitType_t angleUnits_ = UTILS::UNITS_DEGREES;    // end
  UTILS::UnitType_t timeUnits_ = UTILS::UNITS_SECONDS;     // end
  std::string priority_;                                   // end
  bool wholeBodyFlag_ = false;
  bool sphereFlag_ = false;
  int verticalDatum_ = 0;         // end; 0 none, 1 WGS84, 2 EGM1984, 3 EGM1996, 4 EGM2008
  bool depthBuffer_ = true;       // end
  bool relativeToGround_ = false; // end
  bool clampToGround_ = false;    // end
  bool tessellate_ = false;       // end
  bool greatCircle_ = false;      // end
  bool extrude_ = false;          // end
  bool extrudeHeightSet_ = false; // end
  double extrudeHeight_ = 0.0;    // end; metres
  double scaleX_ = 1.0;           // end
  double scaleY_ = 1.0;           // end
  double scaleZ_ = 1.0;           // end
  bool depthBufferSet_ = false;   // end
  bool filled_ = false;           // end
  bool fillColorSet_ = false;     // end
  OpenGLColor lineColor_;         // end; opaque red
  OpenGLColor fillColor_;         // end; opaque red
  std::string fontName_;
  double fontSize_ = 0.0;
  double refLat_ = 22.1194392;    // read; degrees
  double refLon_ = -159.9194988;  // read; degrees
  double refAlt_ = 0.0;           // read; the file's altitude unit
  std::string annotationText_;
  double centerX_;                // end; latitude (degrees) or x (metres)
  double centerY_;                // end; longitude (degrees) or y (metres)
  double centerAlt_ = 0.0;        // end; the file's altitude unit
  double semiMajor_ = 0.0;        // end; metres
  double semiMinor_ = 0.0;        // end; metres
  double innerRadius_ = 0.0;      // end; metres
  double height_ = 0.0;           // end; half the height, the file's altitude unit
  double angleStart_ = 0.0;       // end; degrees
  double angleEnd_ = 0.0;         // end; degrees
  int lineWidth_ = 1;             // end
  int pointSize_ = 1;             // end
  int lineStyle_ = 0;             // end
  bool billboard_ = false;        // start, end
  std::string name_;              // start, end
  double offsetCourse_ = 0.0;     // start, end; degrees
  double offsetPitch_ = 0.0;      // start, end; degrees
  double offsetRoll_ = 0.0;       // start, end; degrees
  double offsetAlt_ = 0.0;        // start, end; metres
  int followFlags_ = 0;           // start, end
  std::vector<std::string> pendingComments_;  // start, end
  static const KeywordTable& objectKeywordTable_();
  // The words after "3d" and their handlers.
  static const std::vector<std::pair<std::string, Handler>>& threeDTable_();
  static std::vector<std::string> threeDKeywords_();
  static const KeywordTable& fileKeywordTable_();
  const KeywordTable* objectKeywords_ = &objectKeywordTable_();
  const KeywordTable* fileKeywords_ = &fileKeywordTable_();
  bool skipRepeatedPoints_ = true;  // end
};

#endif
