// Data files the plug-ins have the host write or load (417, sub-operations 1 to 6;
// 0 is the data services'), data initialization scenarios (434), and the lists of
// loaded files and the stream transfers (439).
//
// The stand-in writes no host file format: a data file or an ASI export it is
// asked to write holds its scenario dump (JSON); a bookmarks file, the bookmarks
// one per line (time, category, text as tab-separated fields). Media, audio and scenario files are kept by name when they can be
// opened.

#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "core/FileRead.h"
#include "core/NumberText.h"
#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorvidFiles.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/data/ScenarioReport.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
typedef std::map<std::string, std::string> Options;

// Opened as every reader opens a file: a named pipe or a device is not waited on.
bool readable(const std::string& path) { return korvCore::fileReadRefusal(path).empty(); }

const char* formatName(int format)
{
  switch (format)
  {
  case FILE_FORMAT_RULES: return "rules";
  case FILE_FORMAT_VIEW: return "view";
  case FILE_FORMAT_EARTH: return "earth";
  case FILE_FORMAT_RANGE_TOOL_CONFIG: return "rangeToolConfig";
  }
  return nullptr;
}

// All of a stream the plug-in handed over; false when it failed before its end.
bool readStream(std::istream& in, std::string& text)
{
  std::ostringstream content;
  if (in.peek() != std::char_traits<char>::eof())
    content << in.rdbuf();
  if (in.bad())
    return false;
  text = content.str();
  return true;
}
}

void DisplayFamily::serveFiles_(Host& host)
{
  // Writes the scenario dump to a file named by the plug-in: status into ints[slot].
  auto writeScenario = [this](CatchAllArgs& a, std::size_t slot, const char* what) {
    a.setInt(slot, 1);
    const Scenario* s = scenario_();
    std::string why;
    if (s == nullptr)
      return refuse_(what, "the host has no scenario");
    if (!writeTextFile(a.stringAt(0), dumpScenarioJson(*s), why))
      return host_->reportFileNotWritten(std::string(what) + ": " + why);
    files_.written.push_back(a.stringAt(0));
    a.setInt(slot, 0);
  };

  serveCatchAllOperations(host, PIData::PI_SERVICE_LOAD_DATA_FILE,
                          {PI_DATA_FILE_SAVE, PI_DATA_FILE_LOAD_MEDIA, PI_DATA_FILE_LOAD_AUDIO,
                           PI_DATA_FILE_EXPORT_ASI, PI_DATA_FILE_SAVE_BOOKMARKS, PI_DATA_FILE_SAVE_WITH_OPTIONS},
                          [this, writeScenario](CatchAllArgs& a) {
    const std::string file = a.stringAt(0);
    switch (a.subOperation())
    {
    case PI_DATA_FILE_SAVE:
      // ints {1, system, format, flag1, flag2, answer, flag3}, strings {file, text}
      if (!a.hasInts(7) || !a.hasStrings(2))
        return refuse_("saveDataFile", "needs a file, a text, a system, a format and three flags");
      writeScenario(a, 5, "saveDataFile");
      break;
    case PI_DATA_FILE_SAVE_WITH_OPTIONS:
      if (!a.hasStrings(1))
        return refuse_("saveDataFile", "needs a file name");
      writeScenario(a, 1, "saveDataFile");
      break;
    case PI_DATA_FILE_EXPORT_ASI:
      if (!a.hasInts(11) || !a.hasDoubles(3) || !a.hasStrings(1))
        return refuse_("exportAsi", "needs a file, three values and ten settings");
      writeScenario(a, 1, "exportAsi");
      break;
    case PI_DATA_FILE_SAVE_BOOKMARKS:
    {
      a.setInt(1, 1);
      std::string why;
      // One bookmark a line: time, category and text as tab-separated fields.
      std::string text = "# korvid-standin bookmarks\n";
      for (void* h : ui_.bookmarkOrder())
      {
        const Bookmark& b = ui_.bookmarks().at(h);
        text += joinFields({korvCore::realText(b.time, 'g', 17), b.category, b.text}) + "\n";
      }
      if (!writeTextFile(file, text, why))
        return host_->reportFileNotWritten("saveBookmarksFile: " + why);
      files_.written.push_back(file);
      a.setInt(1, 0);
      break;
    }
    case PI_DATA_FILE_LOAD_MEDIA:
      if (!readable(file))
        return refuse_("loadMediaFile", "cannot open \"" + file + "\"");
      files_.media.push_back(file);
      break;
    case PI_DATA_FILE_LOAD_AUDIO:
      if (!a.hasDoubles(2) || !readable(file))
        return refuse_("loadAudioFile", "cannot open \"" + file + "\"");
      files_.soundFile = file;
      files_.soundValue1 = a.doubleAt(0);
      files_.soundValue2 = a.doubleAt(1);
      break;
    }
  });

  serveCatchAll(host, PI_SERVICE_DISCN_FILE, [this](CatchAllArgs& a) {
    if (a.subOperation() != PI_DISCN_LOAD)
      return refuse_("data initialization scenario service", operationText(a));
    a.setInt(1, 1);
    const std::string file = a.stringAt(0);
    if (!readable(file))
      return refuse_("loadDISCNFile", "cannot open \"" + file + "\"");
    files_.discn.push_back(file);
    a.setInt(1, 0);
  });

  serveCatchAll(host, PI_SERVICE_LOADED_FILES, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    // Appends names to the plug-in's list in pointers[i]: status in ints[1].
    auto list = [&](std::size_t i, const std::vector<std::string>& names, const char* what) {
      a.setInt(1, 1);
      auto* out = static_cast<std::vector<std::string>*>(a.pointerAt(i));
      if (out == nullptr)
        return refuse_(what, "no list to fill");
      out->insert(out->end(), names.begin(), names.end());
      a.setInt(1, 0);
    };
    switch (op)
    {
    case PI_FILES_SOUND:
      a.setInt(1, 1);
      if (files_.soundFile.empty())
        return;  // no sound file loaded
      writeAt(a, 0, files_.soundFile);
      writeAt(a, 1, files_.soundValue1);
      writeAt(a, 2, files_.soundValue2);
      a.setInt(1, 0);
      break;
    case PI_FILES_DED:
    {
      const Scenario* s = scenario_();
      list(0, s != nullptr ? s->loadedDataFiles() : std::vector<std::string>(), "getDEDFiles");
      break;
    }
    case PI_FILES_WVS: list(0, gogs_.fileNames(true), "getWVSFiles"); break;
    case PI_FILES_GOG: list(0, gogs_.fileNames(false), "getGOGFiles"); break;
    case PI_FILES_MEDIA_LIST: list(0, files_.media, "getMediaFiles"); break;
    case PI_FILES_ATTACHED_GOG:
      if (!entityExists_(idAt(a, 0)))
      {
        a.setInt(1, 1);
        return refuse_("getAttachedGOGFiles", "unknown entity " + std::to_string(idAt(a, 0)));
      }
      list(1, gogs_.attachedFileNames(idAt(a, 0)), "getAttachedGOGFiles");
      break;
    case PI_FILES_VIEW: writeAt(a, 0, views_.viewFile()); break;
    case PI_FILES_MEDIA: writeAt(a, 0, files_.media.empty() ? std::string() : files_.media.back()); break;
    case PI_FILES_IT_CONFIG: writeAt(a, 0, files_.itConfigFile); break;
    case PI_FILES_RULE: writeAt(a, 0, rules_.ruleFile()); break;
    case PI_FILES_SERIALIZE:
    case PI_FILES_DESERIALIZE:
    case PI_FILES_METADATA:
    {
      // ints {op, format, answer}, pointers {stream or map, options}
      a.setInt(2, 1);
      const int format = a.intAt(1, -1);
      const char* name = formatName(format);
      const char* what = op == PI_FILES_SERIALIZE ? "serializeToStream"
                         : op == PI_FILES_DESERIALIZE ? "deserializeStream"
                                                      : "getFileMetadata";
      if (!a.hasInts(3) || name == nullptr)
        return refuse_(what, "file format " + std::to_string(format) + " not in [0, 3]");
      if (a.pointerAt(0) == nullptr)
        return refuse_(what, "no stream or map");
      if (op == PI_FILES_METADATA)
      {
        auto& metadata = *static_cast<Options*>(a.pointerAt(0));
        metadata["format"] = name;
        switch (format)
        {
        case FILE_FORMAT_RULES: metadata["rules"] = std::to_string(rules_.rules().size()); break;
        case FILE_FORMAT_VIEW: metadata["views"] = std::to_string(views_.all().size()); break;
        case FILE_FORMAT_EARTH: metadata["bytes"] = std::to_string(files_.earthConfiguration.size()); break;
        default: metadata["bytes"] = std::to_string(files_.rangeConfiguration.size()); break;
        }
      }
      else if (op == PI_FILES_SERIALIZE)
      {
        auto& out = *static_cast<std::ostream*>(a.pointerAt(0));
        switch (format)
        {
        case FILE_FORMAT_RULES: out << rules_.text(); break;
        case FILE_FORMAT_VIEW: out << views_.text(); break;
        case FILE_FORMAT_EARTH: out << files_.earthConfiguration; break;
        default: out << files_.rangeConfiguration; break;
        }
        if (!out)
          return refuse_(what, "the stream could not be written");
      }
      else
      {
        std::string text, why;
        if (!readStream(*static_cast<std::istream*>(a.pointerAt(0)), text))
          return refuse_(what, "the stream could not be read");
        switch (format)
        {
        case FILE_FORMAT_RULES: rules_.addLines(text); break;
        case FILE_FORMAT_VIEW:
          if (!views_.load(text, why))
            return refuse_(what, why);
          break;
        case FILE_FORMAT_EARTH: files_.earthConfiguration = text; break;
        default: files_.rangeConfiguration = text; break;
        }
      }
      a.setInt(2, 0);
      break;
    }
    default: refuse_("loaded files service", operationText(a));
    }
  });
}
}
