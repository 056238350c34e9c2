/*
 * Writes a Qt text as one UTF-8 line to the notify stream, converting it only when the severity is
 * on.
 */
#include "qtutils/NotifyText.h"

#include <QByteArray>
#include <QString>

namespace korvQt
{
namespace detail
{
void notifyText(korvNotify::NotifySeverity severity, const QString& text)
{
  if (korvNotify::isNotifyEnabled(severity))
    korvNotify::notify(severity) << text.toUtf8().constData() << std::endl;
}
}
}
