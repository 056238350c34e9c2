#ifndef KORV_QTUTILS_RESOURCES_H
#define KORV_QTUTILS_RESOURCES_H

// The images of korvQt (":/korvQt/images/..."). The library is static, so each
// plug-in that uses it registers the images itself: the widgets that show them call
// this before they load one.

namespace korvQt
{
namespace detail
{
// Registers the library's resources once per library image; cheap after the first.
void initResources();
}
}

#endif
