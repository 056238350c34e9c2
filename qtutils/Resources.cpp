#include "qtutils/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its function where it is used: outside any namespace.
static void registerKorvQtResources()
{
  Q_INIT_RESOURCE(korvQt);
}

namespace korvQt
{
namespace detail
{
void initResources()
{
  static const bool registered = (registerKorvQtResources(), true);
  (void)registered;
}
}
}
