#ifndef KORV_STANDIN_HOST_FAMILIES_H
#define KORV_STANDIN_HOST_FAMILIES_H

namespace korvStandin
{
class Host;
// Installs every service family the stand-in serves, beyond the binding family
// that every Host has from construction.
void installServiceFamilies(Host& host);
}

#endif
