/*
 * Answers a dialog from the script, then the standing answer, then the person callback, and keeps
 * each request with its outcome; locations go through the shared preferences, so one choice
 * decides where the next dialog with that key and group starts.
 */
#include "standin/host/common_view/FileDialogs.h"

#include <filesystem>

namespace korvStandin
{
std::string FileDialogs::show(Request request)
{
  request.offered = request.startPath.empty() ? storedDirectory(request.key, request.group) : request.startPath;
  std::optional<std::string> answer = standing_;
  if (!script_.empty())
  {
    // A scripted cancel is an empty optional and still overrides the standing answer.
    answer = script_.front();
    script_.pop_front();
  }
  else if (!standing_ && person_)
    answer = person_(request);
  request.answer = answer.value_or(std::string());
  if (!request.answer.empty())
  {
    // For the file "/data/run.txt" this is "/data"; a bare "run.txt" has no parent, so nothing is
    // stored.
    const std::string location = request.kind == Kind::Directory
                                     ? request.answer
                                     : std::filesystem::path(request.answer).parent_path().string();
    if (!location.empty())
      setStoredDirectory(request.key, request.group, location);
  }
  requests_.push_back(request);
  return request.answer;
}

void FileDialogs::setStoredDirectory(const std::string& key, const std::string& group, const std::string& directory)
{
  if (key.empty())
    return;
  preferences_.set(group, key, directory);
}

std::string FileDialogs::storedDirectory(const std::string& key, const std::string& group) const
{
  return key.empty() ? std::string() : preferences_.get(group, key);
}
}
