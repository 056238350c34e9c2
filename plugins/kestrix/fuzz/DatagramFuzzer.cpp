// Fuzz entry point of the DIS decoding: any bytes, taken as one received datagram by the DIS
// library adapter (every exercise, every supported type), whose records are then handed over
// to a container as the reception thread does.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "plugins/kestrix/DISRecords.h"
#include "plugins/kestrix/KDISParser.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  auto states = std::make_shared<DISPlugin::EntityStatePduProcessor>();
  auto emissions = std::make_shared<DISPlugin::ElectronicEmissionsPduProcessor>();
  auto fires = std::make_shared<DISPlugin::FirePduProcessor>();
  auto detonations = std::make_shared<DISPlugin::DetonationPduProcessor>();
  DISPlugin::KDISParser parser;
  parser.onConnect(0, states, emissions, fires, detonations);
  // The decoder is given exactly the datagram's bytes.
  const std::vector<char> datagram(data, data + size);
  try
  {
    parser.process(datagram.data(), static_cast<unsigned int>(datagram.size()));
  }
  catch (const std::exception&)  // the parser reports it and goes on
  {
  }
  DISPlugin::DataSwapContainer container;
  states->swapData(&container);
  emissions->swapData(&container);
  fires->swapData(&container);
  detonations->swapData(&container);
  container.clearData();
  parser.onDisconnect();
  return 0;
}
