#include "plugins/kestrix/DISParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>
#include <chrono>
#include <thread>

#include <OpenThreads/ScopedLock>

#include "core/SystemTime.h"
#include "framework/binding/IPv4Utils.h"
#include "framework/common/PICommonCore.h"

namespace DISPlugin
{
namespace
{
typedef OpenThreads::ScopedLock<OpenThreads::Mutex> Lock;

const char* const kLoopback = "127.0.0.1";

std::string systemErrorText(int error)
{
  char text[256] = {};
  // GNU strerror_r answers the text, which may not be the buffer.
  const char* message = ::strerror_r(error, text, sizeof text);
  return std::string(message).substr(0, 255);
}
}

DISParser::DISParser()
    : library_(new KDISParser), lastEntityStateCull_(korvCore::getSystemTime()),
      lastEmissionCull_(lastEntityStateCull_), buffer_(kBufferSize)
{
}

DISParser::~DISParser() { disconnectDIS(); }

int DISParser::connectDIS(const std::string& address, std::uint16_t port, const std::string& interface,
                          std::uint16_t ttl)
{
  address_ = address.empty() ? kLoopback : address;
  port_ = port == 0 ? 3000 : port;
  interface_ = interface;
  ttl_ = static_cast<std::uint8_t>(ttl & 0xFFu);

  if (!NET::UTILS::IPv4Utils::isValidAddress(address_))
  {
    PICommon::notify("Invalid IP address: " + address_ + "\n", PICommon::NOTIFY_ERROR, "");
    disconnectDIS();
    return -1;
  }

  const char* iface = interface_.empty() ? nullptr : interface_.c_str();
  const char* kind = nullptr;
  if (address_ == kLoopback)
  {
    socket_ = std::make_unique<SockUnicast>(port_, kLoopback);
    kind = "unicast";
  }
  else if (NET::UTILS::IPv4Utils::isMulticastAddress(address_))
  {
    socket_ = std::make_unique<SockMulticast>(port_, address_.c_str(), iface, static_cast<std::int8_t>(ttl_), true);
    kind = "multicast";
  }
  else
  {
    // Broadcast and every other address: the interface (or any) and the port.
    socket_ = std::make_unique<SockBroadcast>(port_, iface);
    kind = "broadcast";
  }
  if (!socket_->isValid())
  {
    PICommon::notify(std::string("Opening ") + kind + " socket on " + address_ + " : " + std::to_string(port_) + "\n",
                     PICommon::NOTIFY_ERROR, "");
    disconnectDIS();
    return -1;
  }
  socket_->increaseRcvBufferSize(kReceiveBufferSize);

  entityStates_ = std::make_shared<EntityStatePduProcessor>();
  emissions_ = std::make_shared<ElectronicEmissionsPduProcessor>();
  fires_ = std::make_shared<FirePduProcessor>();
  detonations_ = std::make_shared<DetonationPduProcessor>();
  library_->onConnect(exerciseFilter_, entityStates_, emissions_, fires_, detonations_);
  return 0;
}

int DISParser::idleDIS()
{
  try
  {
    if (!socket_)
    {
      // Not connected: nothing to wait on; keep the step's pace.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return 0;
    }
    int received = 0;
    if (socket_->readReady(0, 100000))
    {
      received = socket_->readFrom(buffer_.data(), kBufferSize, 0, nullptr, nullptr);
      if (received == 0)
      {
        // An empty datagram: counted, nothing to decode, no cull in this step.
        Lock lock(mutex_);
        ++counts_.datagrams;
        ++counts_.tooShort;
        return 0;
      }
      if (received < 0)
      {
        const std::string text = systemErrorText(errno);
        std::cerr << "\nSocket error occurred: " << text << "\n";
        Lock lock(mutex_);
        ++counts_.readErrors;
        return 0;
      }
    }
    Lock lock(mutex_);
    step_(received);
    return 0;
  }
  catch (const std::exception& e)
  {
    report_(e.what(), false);
  }
  catch (...)
  {
    report_("An unexpected exception was raised", true);
  }
  return -1;
}

void DISParser::step_(int received)
{
  if (received > 0)
  {
    ++counts_.datagrams;
    if (received < kMinimumDatagram)
      ++counts_.tooShort;
    else
    {
      const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
      const unsigned int type = bytes[2];
      if (library_->isSupportedPDU(type))
        library_->process(buffer_.data(), static_cast<unsigned int>(received));
      else
      {
        ++counts_.unsupported;
        unsupported_.insert(type);
      }
      if (debug_)
      {
        const int length = (bytes[8] << 8) | bytes[9];
        if (length < received)
          std::cerr << "Multiple PDUs: " << length << " : bytes rcvd " << received << "\n";
      }
    }
  }
  cull_();
}

void DISParser::cull_()
{
  const double now = korvCore::getSystemTime();
  if (now > lastEntityStateCull_ + std::min(60.0, platformTimeout_))
  {
    if (entityStates_)
      entityStates_->cullZombies(now, platformTimeout_);
    lastEntityStateCull_ = now;
  }
  if (now > lastEmissionCull_ + std::min(60.0, emissionTimeout_))
  {
    if (emissions_)
      emissions_->cullZombies(now, emissionTimeout_);
    lastEmissionCull_ = now;
  }
}

void DISParser::report_(const std::string& text, bool unexpected)
{
  bool first = false;
  {
    Lock lock(mutex_);
    lastError_ = text;
    ++counts_.malformed;
    first = reported_.insert(text).second;
  }
  // A stream of bad datagrams would flood the log: each text once per connection.
  if (!first)
    return;
  if (unexpected)
    std::cerr << "\n< idleDIS EXC > An unexpected exception was raised!\n\n< ERR > Abnormal program termination\n";
  else
    std::cerr << "\n< idleDIS EXC > The following exception was raised:\n\t " << text << "\n";
}

int DISParser::swapData(DataSwapContainer* container)
{
  if (!socket_ || !socket_->isValid() || container == nullptr)
    return 0;
  Lock lock(mutex_);
  entityStates_->swapData(container);
  emissions_->swapData(container);
  fires_->swapData(container);
  detonations_->swapData(container);
  container->errorText = lastError_;
  return 0;
}

int DISParser::disconnectDIS()
{
  library_->onDisconnect();
  socket_.reset();
  entityStates_.reset();
  emissions_.reset();
  fires_.reset();
  detonations_.reset();
  reported_.clear();
  if (!unsupported_.empty())
  {
    std::ostringstream text;
    text << "Unsupported PDU Types RCVD: ";
    for (std::uint32_t type : unsupported_)
      text << type << ' ';
    text << '\n';
    unsupported_.clear();
    PICommon::notify(text.str(), PICommon::NOTIFY_NOTICE, "");
  }
  return 0;
}

void DISParser::setExerciseIdFilter(int exerciseId)
{
  Lock lock(mutex_);
  exerciseFilter_ = exerciseId;
  library_->setExerciseIdFilter(exerciseId);
}

void DISParser::setPlatformTimeout(double seconds)
{
  Lock lock(mutex_);
  platformTimeout_ = seconds;
}

double DISParser::platformTimeout() const
{
  Lock lock(mutex_);
  return platformTimeout_;
}

double DISParser::emissionTimeout() const
{
  Lock lock(mutex_);
  return emissionTimeout_;
}

int DISParser::exerciseIdFilter() const
{
  Lock lock(mutex_);
  return exerciseFilter_;
}

void DISParser::setEmissionTimeout(double seconds)
{
  Lock lock(mutex_);
  emissionTimeout_ = seconds;
}

DISParser::Counts DISParser::counts() const
{
  Lock lock(mutex_);
  Counts c = counts_;
  const DISLibraryCounts library = library_->counts();
  c.records = library.dispatched;
  c.filtered = library.filtered;
  c.unknownVersion = library.unknownVersion;
  return c;
}

std::string DISParser::lastErrorText() const
{
  Lock lock(mutex_);
  return lastError_;
}

double DISParser::lastEntityStateCull() const
{
  Lock lock(mutex_);
  return lastEntityStateCull_;
}

double DISParser::lastEmissionCull() const
{
  Lock lock(mutex_);
  return lastEmissionCull_;
}
}
