/*
 * Loads, saves and exports data files, lists the files the host has loaded, and passes streams to
 * the host to read or write. The operation in ints[0] selects the action within a service, and the
 * remaining slots are laid out per operation, so the position of the status differs between calls.
 * Each index given to intAt must match the place of the preset in that call's ints. Strings,
 * lists, maps and streams passed by address are used in place, so they have to stay alive until
 * send() returns.
 */
#include "framework/display/PIKorvidFiles.h"

#include "framework/data/PIDataScenario.h"
#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::addressOf;
using detail::flag;

namespace
{
constexpr PIServerFunctions_t kDataFiles = PIData::PI_SERVICE_LOAD_DATA_FILE;

// The list getters preset a failure, so that no answer is not taken for an
// empty list.
int listRequest(int operation, void* list)
{
  // The list is untyped at this point; callers pass a std::vector<std::string>*, and the compiler
  // cannot check that here.
  return PICatchAllCall(PI_SERVICE_LOADED_FILES).ints({operation, 1}).pointers({list}).send().intAt(1, 1);
}

std::string nameRequest(int operation)
{
  // The host writes straight into this local string, which stays empty if there is no answer.
  std::string name;
  PICatchAllCall(PI_SERVICE_LOADED_FILES).ints({operation}).pointers({&name}).send();
  return name;
}

int streamRequest(int operation, FileFormat format, void* stream, const std::map<std::string, std::string>& options)
{
  // The format takes ints[1], so the status is preset and read back at ints[2]. The options are
  // sent as the address of the caller's own map, not a copy.
  return PICatchAllCall(PI_SERVICE_LOADED_FILES)
      .ints({operation, format, 1})
      .pointers({stream, addressOf(options)})
      .send()
      .intAt(2, 1);
}
}

// Goes through the data layer's loader instead of building a request here.
int loadDataFile(const std::string& fileName) { return PIData::loadDataFile(fileName); }

int saveDataFile(const std::string& fileName, const std::string& text, PIData::PICoordSystem_t coordSystem,
                 PIData::PITimeFormat_t timeFormat, bool flag1, bool flag2, bool flag3)
{
  // The status sits between flag2 and flag3: counting from the operation at 0, the preset 1 is
  // ints[5] and flag3 is ints[6]. Moving any of these values means changing the index below as
  // well.
  return PICatchAllCall(kDataFiles)
      .ints({PI_DATA_FILE_SAVE, coordSystem, timeFormat, flag(flag1), flag(flag2), 1, flag(flag3)})
      .strings({fileName, text})
      .send()
      .intAt(5, 1);
}

void loadMediaFile(const std::string& fileName)
{
  // This request has no status slot, so the caller cannot learn whether the load worked;
  // loadAudioFile is the same.
  PICatchAllCall(kDataFiles).ints({PI_DATA_FILE_LOAD_MEDIA}).strings({fileName}).send();
}

void loadAudioFile(const std::string& fileName, double value1, double value2)
{
  PICatchAllCall(kDataFiles).ints({PI_DATA_FILE_LOAD_AUDIO}).strings({fileName}).doubles({value1, value2}).send();
}

int exportAsi(const std::string& fileName, double value1, double value2, PIData::PICoordSystem_t coordSystem,
              PIData::PITimeFormat_t timeFormat, bool flag1, bool flag2, double value3, PIFilenameType_t nameType,
              bool flag3, bool flag4, bool flag5, bool flag6)
{
  // The slots do not follow the parameter order: value3 joins value1 and value2 in the doubles,
  // and nameType lands in ints[6], between flag2 and flag3.
  return PICatchAllCall(kDataFiles)
      .ints({PI_DATA_FILE_EXPORT_ASI, 1, coordSystem, timeFormat, flag(flag1), flag(flag2), nameType, flag(flag3),
             flag(flag4), flag(flag5), flag(flag6)})
      .doubles({value1, value2, value3})
      .strings({fileName})
      .send()
      .intAt(1, 1);
}

int saveBookmarksFile(const std::string& fileName)
{
  // The failure preset is -1 here and in the save with options, where the other requests use 1.
  // Callers should test for non-zero, not for 1.
  return PICatchAllCall(kDataFiles).ints({PI_DATA_FILE_SAVE_BOOKMARKS, -1}).strings({fileName}).send().intAt(1, -1);
}

int saveDataFile(const std::string& fileName, const std::map<std::string, std::string>& options)
{
  return PICatchAllCall(kDataFiles)
      .ints({PI_DATA_FILE_SAVE_WITH_OPTIONS, -1})
      .strings({fileName})
      .pointers({addressOf(options)})
      .send()
      .intAt(1, -1);
}

int loadDISCNFile(const std::string& fileName)
{
  return PICatchAllCall(PI_SERVICE_DISCN_FILE).ints({PI_DISCN_LOAD, 1}).strings({fileName}).send().intAt(1, 1);
}

int getSoundFile(std::string* fileName, double* value1, double* value2)
{
  // The sound file's name and its two values come back through the pointers; the returned int is
  // just the status.
  return PICatchAllCall(PI_SERVICE_LOADED_FILES)
      .ints({PI_FILES_SOUND, 1})
      .pointers({fileName, value1, value2})
      .send()
      .intAt(1, 1);
}

int getDEDFiles(std::vector<std::string>* files) { return listRequest(PI_FILES_DED, files); }
int getWVSFiles(std::vector<std::string>* files) { return listRequest(PI_FILES_WVS, files); }
int getGOGFiles(std::vector<std::string>* files) { return listRequest(PI_FILES_GOG, files); }
int getMediaFiles(std::vector<std::string>* files) { return listRequest(PI_FILES_MEDIA_LIST, files); }

int getAttachedGOGFiles(unsigned long id, std::vector<std::string>* files)
{
  // The entity id has to come first in the pointers, so listRequest, which puts the list there,
  // cannot serve this call.
  return PICatchAllCall(PI_SERVICE_LOADED_FILES)
      .ints({PI_FILES_ATTACHED_GOG, 1})
      .pointers({&id, files})
      .send()
      .intAt(1, 1);
}

std::string getViewFile() { return nameRequest(PI_FILES_VIEW); }
std::string getMediaFile() { return nameRequest(PI_FILES_MEDIA); }
std::string getITConfigFile() { return nameRequest(PI_FILES_IT_CONFIG); }
std::string getRuleFile() { return nameRequest(PI_FILES_RULE); }

int deserializeStream(FileFormat format, std::istream& in, const std::map<std::string, std::string>& options)
{
  // The stream is sent as a std::istream*, whatever its actual class, and serializeToStream sends
  // a std::ostream*. The operation is what tells the host which of the two the untyped pointer is.
  return streamRequest(PI_FILES_DESERIALIZE, format, &in, options);
}

int deserializeStream(FileFormat format, std::istream& in)
{
  // An empty map stands for no options, so pointers[1] refers to a real map in this form too. The
  // local outlives the request, which ends before the return.
  const std::map<std::string, std::string> none;
  return deserializeStream(format, in, none);
}

int serializeToStream(FileFormat format, std::ostream& out, const std::map<std::string, std::string>& options)
{
  return streamRequest(PI_FILES_SERIALIZE, format, &out, options);
}

int serializeToStream(FileFormat format, std::ostream& out)
{
  const std::map<std::string, std::string> none;
  return serializeToStream(format, out, none);
}

int getFileMetadata(FileFormat format, std::map<std::string, std::string>* metadata)
{
  // Same int layout as streamRequest, with the status in ints[2] after the format, but the map is
  // the sole pointer and receives the result.
  return PICatchAllCall(PI_SERVICE_LOADED_FILES)
      .ints({PI_FILES_METADATA, format, 1})
      .pointers({metadata})
      .send()
      .intAt(2, 1);
}
}
