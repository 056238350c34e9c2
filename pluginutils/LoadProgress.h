#ifndef KORV_PLUGINUTILS_LOADPROGRESS_H
#define KORV_PLUGINUTILS_LOADPROGRESS_H

// The host's progress dialog over the reading of a large file, on the host's main
// thread: the person sees how far the reading is and may cancel it, and the host
// answers as cancelled once the run is ending (a signal, File > Quit), so that a long
// read does not hold the end of the run.
//
//   PluginUtils::LoadProgress progress("Time Late Plug-in", fileName, fileSize);
//   while (reading)
//     if (!progress.keepReading(bytesReadSoFar))
//       break;  // cancelled: nothing of the file is kept; progress.stoppedText() says where
//
// A file smaller than largeFileBytes() is read as before: no dialog, no request to the
// host, keepReading always true.

#include <cstdint>
#include <memory>
#include <string>

namespace PIGUI
{
class PIProgressDialog;
class PIWindow;
}

namespace PluginUtils
{
class LoadProgress
{
public:
  // Files of this many bytes or more are read under a progress dialog: about half a
  // second of reading and more.
  static constexpr std::uint64_t LARGE_FILE_BYTES = 4 * 1024 * 1024;
  // The least reading between two updates of the dialog (each one lets the host run its
  // pending events and asks it whether the reading is cancelled).
  static constexpr std::uint64_t UPDATE_BYTES = 256 * 1024;

  // A read of `totalBytes` bytes of `fileName`: for a large file, a host progress dialog
  // titled `title` (the plug-in's window name), labelled with the file's name and size,
  // over `parent` (may be null), shown at once.
  LoadProgress(const std::string& title, const std::string& fileName, std::uint64_t totalBytes,
               PIGUI::PIWindow* parent = nullptr);
  // The dialog goes.
  ~LoadProgress();
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;

  // Whether a dialog is shown (the file is large).
  bool shown() const { return dialog_ != nullptr; }
  // `bytesRead` bytes read so far: with a dialog, at most once per UPDATE_BYTES, its
  // value is set, the host runs its pending events and is asked whether the reading is
  // cancelled. False once it is, and for every later call: the reading stops.
  bool keepReading(std::uint64_t bytesRead);
  bool cancelled() const { return cancelled_; }
  // Where the reading stopped, for the person: "after 12.5 of 200.0 MB (6%)".
  std::string stoppedText() const;

  // The size from which a dialog is shown: LARGE_FILE_BYTES unless a test set another
  // (0 sets LARGE_FILE_BYTES again). Per plug-in library.
  static std::uint64_t largeFileBytes();
  static void setLargeFileBytes(std::uint64_t bytes);

private:
  std::unique_ptr<PIGUI::PIProgressDialog> dialog_;
  std::uint64_t total_ = 0;
  std::uint64_t shownBytes_ = 0;  // the bytes of the last update
  std::uint64_t readBytes_ = 0;   // the most bytes told
  bool cancelled_ = false;
};
}

#endif
