#ifndef KORV_UTILS_FUHTMLLAUNCH_H
#define KORV_UTILS_FUHTMLLAUNCH_H

// Opening help documents, PDF files, web addresses and videos in the desktop's
// own viewers. Each viewer runs as a separate background process that receives
// the URL or file name as its one and only argument, unchanged: no shell ever
// sees it, so blanks, quotes, ';', '&' or '$' cannot turn it into a command or a
// further argument. Nothing waits for a viewer, and none is left as a zombie:
// viewers are started through a short-lived intermediate process, so they
// belong to the system, not to the host, once running.
//
// Every operation returns "" on success, else the message to show the user.

#include <string>

namespace UTILS
{
class LaunchUrl
{
public:
  // Starts "xdg-open <url>". On failure: "Failed to launch 'xdg-open <url>';
  // error code: <errno of the failed start>".
  static std::string launchUrl(const std::string& url);
  // launchUrl("file://" + path), with "#" + anchor appended when the anchor is
  // not empty.
  static std::string launchPdfFile(const std::string& path, const std::string& anchor);
};

// launchUrl(url).
std::string LaunchHtmlFile(const std::string& url);
// LaunchUrl::launchPdfFile(path, anchor).
std::string OpenPdfFile(const std::string& path, std::string anchor);

// Opens "file://" + $variable + "/" + relativePath (backslashes read as '/').
// An unset variable gives "Environment Variable<name> not set correctly." and
// starts nothing; a failed start gives "Error Loading Help Documentation" with
// the URL and the launcher's message.
std::string LaunchHelpFile(const std::string& variable, const std::string& relativePath);

// Starts the first of korvidMediaPlayerQt, korvidMediaPlayer and firefox found
// on PATH that can be started, with the file name as its argument; when none can,
// the message names the file and all three players.
std::string LaunchVideoFile(const std::string& fileName);
}

#endif
