/*
 * Shows a host progress dialog while a large file is read and turns the dialog's cancel state into
 * a stop answer for the reading loop. The constructor decides once, from the total size, whether
 * there is a dialog at all. keepReading then records progress and updates the dialog in steps, and
 * a cancel seen by either of them stays set in cancelled_. stoppedText puts the recorded progress
 * into words.
 */
#include "pluginutils/LoadProgress.h"

#include <algorithm>
#include <climits>

#include "core/NumberText.h"
#include "framework/gui/PIDialogBox.h"

namespace PluginUtils
{
namespace
{
std::uint64_t g_largeFileBytes = LoadProgress::LARGE_FILE_BYTES;

// The dialog counts in kibibytes: an int holds the size of any file then.
int kibibytes(std::uint64_t bytes)
{
  // Rounds up, so 1 byte gives 1 and 1025 bytes give 2; the cap is applied before the cast, which
  // keeps the narrowing within int.
  return static_cast<int>(std::min<std::uint64_t>((bytes + 1023) / 1024, INT_MAX));
}

std::string megabytes(std::uint64_t bytes) { return korvCore::realText(static_cast<double>(bytes) / 1.0e6, 'f', 1); }

std::string baseName(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}

constexpr std::uint64_t LoadProgress::LARGE_FILE_BYTES;
constexpr std::uint64_t LoadProgress::UPDATE_BYTES;

std::uint64_t LoadProgress::largeFileBytes() { return g_largeFileBytes; }

void LoadProgress::setLargeFileBytes(std::uint64_t bytes) { g_largeFileBytes = bytes != 0 ? bytes : LARGE_FILE_BYTES; }

LoadProgress::LoadProgress(const std::string& title, const std::string& fileName, std::uint64_t totalBytes,
                           PIGUI::PIWindow* parent)
    : total_(totalBytes)
{
  if (totalBytes < g_largeFileBytes)
    return;
  dialog_ = std::make_unique<PIGUI::PIProgressDialog>(parent, title,
                                                      "Reading " + baseName(fileName) + " (" + megabytes(totalBytes) +
                                                          " MB)...",
                                                      false, 0);
  dialog_->setMaximum(kibibytes(totalBytes));
  dialog_->setValue(0);
  dialog_->show();
  // On the screen before the first piece is read.
  dialog_->runWhileEvents();
  // The events just run may already have brought a cancel; the first keepReading then returns
  // false without touching the dialog.
  cancelled_ = dialog_->isCanceled();
}

LoadProgress::~LoadProgress() = default;

bool LoadProgress::keepReading(std::uint64_t bytesRead)
{
  if (cancelled_)
    return false;
  if (!dialog_)
    return true;
  // Recorded before the step check below, so stoppedText also counts bytes the dialog has not
  // shown yet.
  readBytes_ = std::max(readBytes_, bytesRead);
  // With nothing shown yet, 262143 bytes return here and 262144 bytes update the dialog.
  if (bytesRead < shownBytes_ + UPDATE_BYTES)
    return true;
  shownBytes_ = bytesRead;
  dialog_->setValue(kibibytes(std::min(bytesRead, total_)));
  dialog_->runWhileEvents();
  cancelled_ = dialog_->isCanceled();
  return !cancelled_;
}

std::string LoadProgress::stoppedText() const
{
  const std::uint64_t read = std::min(readBytes_, total_);
  // A total of 0 would divide by zero; the integer division drops the fraction, so 12.5 of 200 MB
  // gives 6.
  const std::uint64_t percent = total_ != 0 ? read * 100 / total_ : 0;
  return "after " + megabytes(read) + " of " + megabytes(total_) + " MB (" + std::to_string(percent) + "%)";
}
}
