#ifndef KORV_FRAMEWORK_DATA_PINETWORKPROTOCOL_H
#define KORV_FRAMEWORK_DATA_PINETWORKPROTOCOL_H

// Network protocol of a live scenario's source. Used by the data records and by the
// network-location messages of the application base, so it lives in a header of its
// own that both include. The host sends it as a plain number: the enum is int-based,
// so any number it sends is a valid value.

namespace PIData
{
enum PINetworkProtocol_t : int
{
  PI_MULTICAST = 0,
  PI_BROADCAST = 1,
  PI_UNICAST = 2
};
}

#endif
