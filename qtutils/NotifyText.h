#ifndef KORV_QTUTILS_NOTIFYTEXT_H
#define KORV_QTUTILS_NOTIFYTEXT_H

// Sends one Qt text as one korvNotify message (UTF-8), when that severity is on.

#include "standin/notify/korvNotify.h"

class QString;

namespace korvQt
{
namespace detail
{
void notifyText(korvNotify::NotifySeverity severity, const QString& text);
}
}

#endif
