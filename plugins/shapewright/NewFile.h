#ifndef KORV_PLUGINS_SHAPEWRIGHT_NEWFILE_H
#define KORV_PLUGINS_SHAPEWRIGHT_NEWFILE_H

// Files the editor writes under names of its own making (quick-drawn shapes, the shapes a
// new scenario cleared): each is a new file, never one that was there.

#include <string>

namespace OverlayEditor
{
enum class Created
{
  OK,
  EXISTS,  // something is at the path: nothing was written
  FAILED
};

// Creates a new file holding the text; never replaces anything at the path. The name is
// taken first by an empty file made only where nothing is, which the whole text then
// replaces at once (no part of it is ever seen under the name); on failure the name is
// given back and `reason` says why (without the path).
Created createNewFile(const std::string& path, const std::string& text, std::string& reason);
}

#endif
