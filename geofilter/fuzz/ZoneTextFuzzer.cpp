// Fuzz entry point of the zone keyword text reader: any bytes, read as zone keyword text
// ("GeoFilter ..." lines) by a reader whose target refuses every zone. Its messages are
// captured, not printed.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "geofilter/GeoFilterSerializer.h"
#include "standin/notify/korvNotify.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvNotify::CaptureSink sink;
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  reader.readFromStream(in, &factory);
  reader.getDisabledFilters();
  return 0;
}
