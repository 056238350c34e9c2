#ifndef KORV_KESTRIX_KDISPARSER_H
#define KORV_KESTRIX_KDISPARSER_H

// The DIS library adapter: decodes the first PDU of a datagram with the DIS layer
// (plugins/kestrix/dis), drops it unless its exercise and type are wanted, turns it
// into a record (DISRecords.h) and hands the record to the collector of its kind.
//
// The parser (reception thread) calls process() under its mutex; onConnect() and
// onDisconnect() run on the main thread while the reception thread is stopped. The
// adapter has no lock of its own.

#include <cstdint>
#include <memory>
#include <set>

#include "plugins/kestrix/DISRecords.h"
#include "plugins/kestrix/dis/PDU_Factory.h"

namespace DISPlugin
{
// What the adapter did with the datagrams it was given, for the reception statistics.
struct DISLibraryCounts
{
  std::uint64_t dispatched = 0;      // records handed to a collector
  std::uint64_t filtered = 0;        // datagrams dropped by the exercise or type filter
  std::uint64_t unknownVersion = 0;  // datagrams of protocol version 0 or above 7
  std::uint64_t overLength = 0;      // datagrams longer than a PDU length can say (65535)
};

class DISLibraryInterface
{
public:
  virtual ~DISLibraryInterface() = default;
  // Whether the type is one the adapter decodes: 1, 2, 3 and 23.
  virtual bool isSupportedPDU(unsigned int pduType) = 0;
  // Starts decoding into the four collectors (shared with the parser). The exercise
  // id is not used: setExerciseIdFilter sets the filter.
  virtual void onConnect(int exerciseId, std::shared_ptr<EntityStatePduProcessor> entityStates,
                         std::shared_ptr<ElectronicEmissionsPduProcessor> emissions,
                         std::shared_ptr<FirePduProcessor> fires,
                         std::shared_ptr<DetonationPduProcessor> detonations) = 0;
  // Decodes and hands over the first PDU of a datagram. Throws KDIS::KException for
  // a malformed PDU, after releasing what it decoded; the collectors are then
  // untouched.
  virtual void process(const char* buffer, unsigned int length) = 0;
  // 0 accepts every exercise; only the low 8 bits count.
  virtual void setExerciseIdFilter(int exerciseId) = 0;
  // Stops decoding and lets the collectors go.
  virtual void onDisconnect() = 0;
  virtual DISLibraryCounts counts() const = 0;
};

// Lets through the PDUs of one exercise (0: of every exercise).
class KDISExerciseIDFilter : public KDIS::UTILS::PDU_Factory_Filter
{
public:
  explicit KDISExerciseIDFilter(unsigned char id = 0) : exerciseId(id) {}
  void setId(unsigned int id) { exerciseId = static_cast<unsigned char>(id & 0xFFu); }
  bool ApplyFilterBeforeDecodingPDUBody(const KDIS::PDU::Header7* header) override;

  unsigned char exerciseId;
};

// Lets through the PDUs of the types it holds (none when empty).
class KDISPduTypeFilter : public KDIS::UTILS::PDU_Factory_Filter
{
public:
  void addType(KDIS::DATA_TYPE::ENUMS::PDUType type) { types.insert(type); }
  void clear() { types.clear(); }
  bool ApplyFilterBeforeDecodingPDUBody(const KDIS::PDU::Header7* header) override;

  std::set<KDIS::DATA_TYPE::ENUMS::PDUType> types;
};

class KDISEntityStatePduProcessor
{
public:
  explicit KDISEntityStatePduProcessor(const std::shared_ptr<EntityStatePduProcessor>& collector)
      : processor(collector)
  {
  }
  // Hands the record over when its location is finite; answers whether it did.
  bool process(const KDIS::PDU::Entity_State_PDU& pdu);
  // 0: the record is usable; 1: its location is not finite (nothing else filled).
  int convert_(const KDIS::PDU::Entity_State_PDU& pdu, IncomingESPDU& record) const;

  std::shared_ptr<EntityStatePduProcessor> processor;
};

class KDISElectronicEmissionsPduProcessor
{
public:
  explicit KDISElectronicEmissionsPduProcessor(const std::shared_ptr<ElectronicEmissionsPduProcessor>& collector)
      : processor(collector)
  {
  }
  void process(const KDIS::PDU::Electromagnetic_Emission_PDU& pdu);
  void convert_(const KDIS::PDU::Electromagnetic_Emission_PDU& pdu, IncomingEEPDU& record) const;

  std::shared_ptr<ElectronicEmissionsPduProcessor> processor;
};

class KDISFirePduProcessor
{
public:
  explicit KDISFirePduProcessor(const std::shared_ptr<FirePduProcessor>& collector) : processor(collector) {}
  void process(const KDIS::PDU::Fire_PDU& pdu);
  void convert_(const KDIS::PDU::Fire_PDU& pdu, EngagementMessage& record) const;

  std::shared_ptr<FirePduProcessor> processor;
};

class KDISDetonationPduProcessor
{
public:
  explicit KDISDetonationPduProcessor(const std::shared_ptr<DetonationPduProcessor>& collector)
      : processor(collector)
  {
  }
  void process(const KDIS::PDU::Detonation_PDU& pdu);
  void convert_(const KDIS::PDU::Detonation_PDU& pdu, EngagementMessage& record) const;

  std::shared_ptr<DetonationPduProcessor> processor;
};

class KDISParser : public DISLibraryInterface
{
public:
  KDISParser();
  ~KDISParser() override;
  KDISParser(const KDISParser&) = delete;
  KDISParser& operator=(const KDISParser&) = delete;

  bool isSupportedPDU(unsigned int pduType) override;
  void onConnect(int exerciseId, std::shared_ptr<EntityStatePduProcessor> entityStates,
                 std::shared_ptr<ElectronicEmissionsPduProcessor> emissions, std::shared_ptr<FirePduProcessor> fires,
                 std::shared_ptr<DetonationPduProcessor> detonations) override;
  void process(const char* buffer, unsigned int length) override;
  void setExerciseIdFilter(int exerciseId) override;
  void onDisconnect() override;
  DISLibraryCounts counts() const override;

private:
  KDIS::UTILS::PDU_Factory factory;
  KDISExerciseIDFilter exerciseFilter;
  KDISPduTypeFilter pduTypeFilter;
  std::unique_ptr<KDISEntityStatePduProcessor> entityStateProcessor;
  std::unique_ptr<KDISElectronicEmissionsPduProcessor> emissionProcessor;
  std::unique_ptr<KDISFirePduProcessor> fireProcessor;
  std::unique_ptr<KDISDetonationPduProcessor> detonationProcessor;
  std::uint64_t dispatched_ = 0;
  std::uint64_t overLength_ = 0;
};
}

#endif
