#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDFILES_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDFILES_H

// Whole files the host loads and saves, the lists of files it has loaded, and its
// rules, views, earth and range-tool configuration moved to and from streams as
// text. Statuses: 0 success, non-zero failure.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace PIKorvid
{
// What a stream transfer carries.
enum FileFormat : int
{
  FILE_FORMAT_RULES = 0,
  FILE_FORMAT_VIEW = 1,
  FILE_FORMAT_EARTH = 2,
  FILE_FORMAT_RANGE_TOOL_CONFIG = 3
};

// The kind of file name an ASI export uses; its values are the host's.
enum PIFilenameType_t : int
{
};

// Status: 0 success; -100 without a host (PIData::loadDataFile).
int loadDataFile(const std::string& fileName);
// Status read from the sixth int; 1 without a host.
int saveDataFile(const std::string& fileName, const std::string& text, PIData::PICoordSystem_t coordSystem,
                 PIData::PITimeFormat_t timeFormat, bool flag1, bool flag2, bool flag3);
void loadMediaFile(const std::string& fileName);
void loadAudioFile(const std::string& fileName, double value1, double value2);
// Status; 1 without a host.
int exportAsi(const std::string& fileName, double value1, double value2, PIData::PICoordSystem_t coordSystem,
              PIData::PITimeFormat_t timeFormat, bool flag1, bool flag2, double value3,
              PIFilenameType_t nameType, bool flag3, bool flag4, bool flag5, bool flag6);
// Status; -1 without a host.
int saveBookmarksFile(const std::string& fileName);
int saveDataFile(const std::string& fileName, const std::map<std::string, std::string>& options);

// Loads a data initialization scenario (".discn"). Status; 1 without a host.
int loadDISCNFile(const std::string& fileName);

// The lists of loaded files and the sound file. Status; 1 without a host, and the
// outputs are then left as they were.
int getSoundFile(std::string* fileName, double* value1, double* value2);
int getDEDFiles(std::vector<std::string>* files);
int getWVSFiles(std::vector<std::string>* files);
int getGOGFiles(std::vector<std::string>* files);
int getAttachedGOGFiles(unsigned long id, std::vector<std::string>* files);
int getMediaFiles(std::vector<std::string>* files);
// Single file names; empty without a host.
std::string getViewFile();
std::string getMediaFile();
std::string getITConfigFile();
std::string getRuleFile();

// Stream transfers with key/value options. Status; 1 without a host.
int deserializeStream(FileFormat format, std::istream& in, const std::map<std::string, std::string>& options);
int deserializeStream(FileFormat format, std::istream& in);
int serializeToStream(FileFormat format, std::ostream& out, const std::map<std::string, std::string>& options);
int serializeToStream(FileFormat format, std::ostream& out);
// The host adds the format's key/value metadata. Status; 1 without a host.
int getFileMetadata(FileFormat format, std::map<std::string, std::string>* metadata);
}

#endif
