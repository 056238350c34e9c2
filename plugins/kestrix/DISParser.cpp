#include "plugins/kestrix/DISParser.h"

#include <algorithm>
#include <cctype>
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

// Appends `from` to `to`, in order, and empties `from`. An empty `to` takes the list
// over instead: the lists' storage goes round, and nothing is allocated once the
// stream is steady.
template <class T>
void moveAppend(std::vector<T>& from, std::vector<T>& to)
{
  if (from.empty())
    return;
  if (to.empty())
  {
    to.swap(from);
    return;
  }
  to.insert(to.end(), from.begin(), from.end());
  from.clear();
}

// Unlocks a mutex taken with trylock, if it was.
class Taken
{
public:
  explicit Taken(OpenThreads::Mutex& mutex) : mutex_(mutex.trylock() == 0 ? &mutex : nullptr) {}
  ~Taken()
  {
    if (mutex_ != nullptr)
      mutex_->unlock();
  }
  Taken(const Taken&) = delete;
  Taken& operator=(const Taken&) = delete;
  explicit operator bool() const { return mutex_ != nullptr; }

private:
  OpenThreads::Mutex* mutex_;
};

std::string systemErrorText(int error)
{
  char text[256] = {};
  // GNU strerror_r answers the text, which may not be the buffer.
  const char* message = ::strerror_r(error, text, sizeof text);
  return std::string(message).substr(0, 255);
}
}

DISParser::DISParser() : DISParser(std::make_unique<KDISParser>()) {}

DISParser::DISParser(std::unique_ptr<DISLibraryInterface> library)
    : library_(std::move(library)), lastEntityStateCull_(korvCore::getSystemTime()),
      lastEmissionCull_(lastEntityStateCull_), batchBytes_(new char[std::size_t(kBatch) * kBufferSize]),
      batchVectors_(kBatch), batchMessages_(kBatch)
{
  for (unsigned int i = 0; i < kBatch; ++i)
  {
    batchVectors_[i].iov_base = batchBytes_.get() + std::size_t(i) * kBufferSize;
    batchVectors_[i].iov_len = kBufferSize;
    batchMessages_[i].msg_hdr.msg_iov = &batchVectors_[i];
    batchMessages_[i].msg_hdr.msg_iovlen = 1;
  }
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
  raiseReceiveBuffer_();

  entityStates_ = std::make_shared<EntityStatePduProcessor>(maxQueuedEntityStates_);
  emissions_ = std::make_shared<ElectronicEmissionsPduProcessor>();
  fires_ = std::make_shared<FirePduProcessor>();
  detonations_ = std::make_shared<DetonationPduProcessor>();
  outEntityStates_ = std::make_unique<EntityStatePduProcessor>();
  outEmissions_ = std::make_unique<ElectronicEmissionsPduProcessor>();
  outFires_ = std::make_unique<FirePduProcessor>();
  outDetonations_ = std::make_unique<DetonationPduProcessor>();
  library_->onConnect(exerciseFilter_, entityStates_, emissions_, fires_, detonations_);
  return 0;
}

void DISParser::raiseReceiveBuffer_()
{
  socket_->increaseRcvBufferSize(kReceiveBufferSize);
  // Linux keeps twice the size asked for; less means the system capped it.
  const auto size = [this] {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    return socket_->getSockOpt(SOL_SOCKET, SO_RCVBUF, &bytes, &length) ? bytes : 0;
  };
  gather_ = true;
  if (size() >= 2 * kReceiveBufferSize)
    return;
  // Past the system's cap, where this process may (CAP_NET_ADMIN).
  const int wanted = kReceiveBufferSize;
  socket_->setSockOpt(SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted);
  const int held = size();
  if (held >= 2 * kReceiveBufferSize)
    return;
  gather_ = held >= kGatherBufferMinimum;
  PICommon::notify("DIS receive buffer is " + std::to_string(held / 2) + " bytes, below the " +
                       std::to_string(kReceiveBufferSize) +
                       " asked for: bursts of traffic may be lost while the machine is busy (raise "
                       "net.core.rmem_max to allow more)\n",
                   PICommon::NOTIFY_WARN, "");
}

DatagramBacklog::DatagramBacklog(std::size_t bytes, std::size_t datagrams)
    : capacity_(std::min<std::size_t>(bytes, UINT32_MAX)), bytes_(new char[capacity_]), entries_(datagrams)
{
}

bool DatagramBacklog::reserve(std::size_t bytes, std::size_t datagrams)
{
  if (count_ + datagrams > entries_.size() || bytes > capacity_)
    return false;
  if (count_ == 0)
  {
    // Empty: start again at the beginning, so that a backlog that keeps up touches
    // only its first pages.
    first_ = 0;
    tail_ = 0;
    return true;
  }
  const std::size_t head = entries_[first_].offset;
  // The tail at the head is not wrapped: only empty datagrams lie between them.
  if (tail_ >= head)
  {
    // Free: from the tail to the end, and from the beginning to the head.
    if (capacity_ - tail_ >= bytes)
      return true;
    if (head > bytes)
    {
      tail_ = 0;
      return true;
    }
    return false;
  }
  // The tail has wrapped: free from it to the head.
  return head - tail_ > bytes;
}

void DatagramBacklog::push(const char* data, std::size_t length)
{
  Entry& e = entries_[(first_ + count_) % entries_.size()];
  e.offset = static_cast<std::uint32_t>(tail_);
  e.length = static_cast<std::uint32_t>(length);
  if (length != 0)
    std::memcpy(bytes_.get() + tail_, data, length);
  tail_ += length;
  ++count_;
}

void DatagramBacklog::pop()
{
  first_ = (first_ + 1) % entries_.size();
  --count_;
}

void DatagramBacklog::clear()
{
  first_ = 0;
  count_ = 0;
  tail_ = 0;
}

int DISParser::drain_(int& error)
{
  error = 0;
  int moved = 0;
  for (unsigned int r = 0; r < kDrainReads; ++r)
  {
    // Room for a whole batch of the largest datagrams, or the socket keeps them.
    if (!backlog_.reserve(std::size_t(kBatch) * kBufferSize, kBatch))
      break;
    const int read = socket_->readMany(batchMessages_.data(), kBatch, MSG_DONTWAIT);
    if (read < 0)
    {
      if (errno != EAGAIN && errno != EWOULDBLOCK)
        error = errno;
      break;
    }
    for (int i = 0; i < read; ++i)
      backlog_.push(slot_(static_cast<unsigned int>(i)), batchMessages_[static_cast<std::size_t>(i)].msg_len);
    moved += read;
    if (read < static_cast<int>(kBatch))
      break;  // the socket is empty
  }
  return moved;
}

int DISParser::idleDIS()
{
  std::string lines;  // written to standard error once the mutex is released
  int result = 0;
  try
  {
    if (!socket_)
    {
      // Not connected: nothing to wait on; keep the step's pace.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return 0;
    }
    // What waits is read at once; only when nothing does and nothing is left to
    // decode, the step waits for it.
    int error = 0;
    int moved = drain_(error);
    if (moved == 0 && error == 0 && backlog_.empty() && socket_->readReady(0, 100000))
    {
      // Traffic after a quiet spell: let what follows it gather for a moment, so
      // that a steady stream is read in batches rather than woken for datagram by
      // datagram, where the receive buffer holds far more than arrives meanwhile
      // (a thread may wake well after the moment asked on a busy machine).
      if (gather_)
        std::this_thread::sleep_for(std::chrono::microseconds(kGatherMicroseconds));
      moved = drain_(error);  // none (a datagram with a bad checksum): as nothing ready
    }
    if (error != 0)
    {
      const std::string text = systemErrorText(error);
      std::cerr << "\nSocket error occurred: " << text << "\n";
      Lock lock(mutex_);
      ++counts_.readErrors;
      if (backlog_.empty())
        return 0;
    }
    {
      Lock lock(mutex_);
      const std::size_t decoding = std::min(backlog_.size(), kDecodeBatch);
      // A step that decoded only empty datagrams ends at once, without a cull.
      bool cull = decoding == 0;
      for (std::size_t i = 0; i < decoding; ++i)
      {
        const char* bytes = backlog_.frontData();
        const int received = static_cast<int>(backlog_.frontLength());
        ++counts_.datagrams;
        if (received == 0)
        {
          ++counts_.tooShort;
          backlog_.pop();
          continue;
        }
        cull = true;
        try
        {
          decode_(bytes, received);
        }
        catch (const std::exception& e)
        {
          note_(e.what(), false, lines);
          result = -1;
        }
        catch (...)
        {
          note_("An unexpected exception was raised", true, lines);
          result = -1;
        }
        backlog_.pop();
      }
      if (cull)
        cull_();
      unreportedLine_(false, lines);
      // Handed over when the main thread is not swapping right now; otherwise a later
      // batch (or the main thread's next swap) does it.
      if (const Taken handOver{handOverMutex_})
        fillOutbox_();
    }
  }
  catch (const std::exception& e)
  {
    Lock lock(mutex_);
    note_(e.what(), false, lines);
    result = -1;
  }
  catch (...)
  {
    Lock lock(mutex_);
    note_("An unexpected exception was raised", true, lines);
    result = -1;
  }
  if (!lines.empty())
    std::cerr << lines;
  return result;
}

void DISParser::decode_(const char* bytes, int received)
{
  if (received < kMinimumDatagram)
  {
    ++counts_.tooShort;
    return;
  }
  const auto* header = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned int type = header[2];
  if (library_->isSupportedPDU(type))
    library_->process(bytes, static_cast<unsigned int>(received));
  else
  {
    ++counts_.unsupported;
    unsupported_.insert(type);
  }
  if (debug_)
  {
    const int length = (header[8] << 8) | header[9];
    if (length < received)
      std::cerr << "Multiple PDUs: " << length << " : bytes rcvd " << received << "\n";
  }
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

namespace
{
// What a refusal text says without its numbers (each run of digits one '#'), cut to
// a length that names the PDU and the field: the key it is written once under.
std::string refusalKind(const std::string& text)
{
  constexpr std::size_t kLongest = 160;
  std::string kind;
  kind.reserve(std::min(text.size(), kLongest));
  for (std::size_t i = 0; i < text.size() && kind.size() < kLongest; ++i)
  {
    if (std::isdigit(static_cast<unsigned char>(text[i])))
    {
      if (kind.empty() || kind.back() != '#')
        kind += '#';
    }
    else
      kind += text[i];
  }
  return kind;
}
}

void DISParser::note_(const std::string& text, bool unexpected, std::string& lines)
{
  lastError_ = text;
  ++counts_.malformed;
  // A stream of bad datagrams would flood the log (and fill memory, were every text
  // kept): each kind of refusal once per connection, and only so many kinds.
  const std::string kind = refusalKind(text);
  if (reported_.count(kind) != 0)
    return;
  if (reported_.size() >= kReportedTexts)
  {
    ++unreported_;
    return;
  }
  reported_.insert(kind);
  if (unexpected)
    lines += "\n< idleDIS EXC > An unexpected exception was raised!\n\n< ERR > Abnormal program termination\n";
  else
    lines += "\n< idleDIS EXC > The following exception was raised:\n\t " + text + "\n";
}

void DISParser::unreportedLine_(bool force, std::string& lines)
{
  if (unreported_ == 0)
    return;
  const double now = korvCore::getSystemTime();
  if (!force && now < lastUnreportedLine_ + kUnreportedPeriod)
    return;
  lines += "\n< idleDIS EXC > " + std::to_string(unreported_) + " more malformed datagrams\n";
  unreported_ = 0;
  lastUnreportedLine_ = now;
}

void DISParser::fillOutbox_()
{
  if (!entityStates_ || !outEntityStates_)
    return;
  moveAppend(entityStates_->records, outEntityStates_->records);
  moveAppend(entityStates_->zombies, outEntityStates_->zombies);
  moveAppend(emissions_->records, outEmissions_->records);
  moveAppend(emissions_->zombies, outEmissions_->zombies);
  moveAppend(fires_->messages, outFires_->messages);
  moveAppend(detonations_->messages, outDetonations_->messages);
  // The spent records back to the collector, as many as it keeps spare.
  std::vector<IncomingESPDU*>& spent = outEntityStates_->spare;
  std::vector<IncomingESPDU*>& spare = entityStates_->spare;
  const std::size_t room = kSpareEntityStates > spare.size() ? kSpareEntityStates - spare.size() : 0;
  const std::size_t back = std::min(room, spent.size());
  spare.insert(spare.end(), spent.end() - static_cast<std::ptrdiff_t>(back), spent.end());
  spent.resize(spent.size() - back);
  // The records the main thread has yet to take count against the collector's cap.
  entityStates_->waiting = outEntityStates_->records.size();
  if (outError_ != lastError_)
    outError_ = lastError_;
}

int DISParser::swapData(DataSwapContainer* container)
{
  if (!socket_ || !socket_->isValid() || container == nullptr || !outEntityStates_)
    return 0;
  Lock handOver(handOverMutex_);
  // What the collectors hold comes too, unless a batch is being decoded right now.
  const Taken state{mutex_};
  if (state)
    fillOutbox_();
  outEntityStates_->swapData(container);
  outEmissions_->swapData(container);
  outFires_->swapData(container);
  outDetonations_->swapData(container);
  container->errorText = outError_;
  if (state)
    fillOutbox_();  // the spent records straight back, the cap's count renewed
  return 0;
}

long DISParser::trimSpare(std::size_t keep)
{
  std::vector<IncomingESPDU*> gone;
  {
    Lock handOver(handOverMutex_);
    if (!entityStates_ || !outEntityStates_)
      return 0;
    const Taken state{mutex_};
    if (!state)
      return -1;
    const std::size_t collector = std::min(keep, entityStates_->spare.size());
    entityStates_->trimSpare(collector, gone);
    outEntityStates_->trimSpare(keep - collector, gone);
  }
  // Outside the locks: the reception thread goes on meanwhile.
  for (IncomingESPDU* record : gone)
    delete record;
  return static_cast<long>(gone.size());
}

std::size_t DISParser::spareEntityStates()
{
  Lock handOver(handOverMutex_);
  Lock state(mutex_);
  return (entityStates_ ? entityStates_->spare.size() : 0) + (outEntityStates_ ? outEntityStates_->spare.size() : 0);
}

int DISParser::disconnectDIS()
{
  library_->onDisconnect();
  socket_.reset();
  entityStates_.reset();
  emissions_.reset();
  fires_.reset();
  detonations_.reset();
  outEntityStates_.reset();
  outEmissions_.reset();
  outFires_.reset();
  outDetonations_.reset();
  backlog_.clear();
  std::string lines;
  unreportedLine_(true, lines);
  if (!lines.empty())
    std::cerr << lines;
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
  c.overflowed = entityStates_ ? entityStates_->overflowed : 0;
  return c;
}

std::size_t DISParser::reportedKinds() const
{
  Lock lock(mutex_);
  return reported_.size();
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
