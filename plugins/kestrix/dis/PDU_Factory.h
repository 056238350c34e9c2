#ifndef KORV_KESTRIX_DIS_PDU_FACTORY_H
#define KORV_KESTRIX_DIS_PDU_FACTORY_H

// Decodes one DIS PDU from a stream. The header is read first and shown to every
// filter; the body is decoded only when all of them let it through. Versions 1 to 7
// are decoded; version 0 and versions above 7 define no layout and give no PDU, as
// a filtered PDU gives none. Both are counted, for the reception statistics.
//
// A PDU is read only within the length its header declares, which must lie between
// its type's fixed size and the bytes the stream still holds; every count and
// declared length inside it is checked against the bytes that remain before
// anything is read or allocated. Bytes a declared length holds beyond what the
// layout reads are skipped. Anything else is refused with KException, whose text
// names the PDU type and the field; the stream then stays where it was.

#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/kestrix/dis/KDataStream.h"
#include "plugins/kestrix/dis/PDUs.h"

namespace KDIS
{
namespace UTILS
{
// Decides whether a PDU is decoded. The factory borrows its filters.
class PDU_Factory_Filter
{
public:
  virtual ~PDU_Factory_Filter() = default;
  // Asked with the header alone: false drops the PDU before its body is read.
  virtual bool ApplyFilterBeforeDecodingPDUBody(const PDU::Header7* header) { return true; }
  // Asked with the decoded PDU: false drops it.
  virtual bool ApplyFilter(const PDU::Header7* pdu) { return true; }
};

class PDU_Factory
{
public:
  // How often Decode answered null, by reason, and how many PDUs it decoded.
  struct Counts
  {
    std::uint64_t decoded = 0;
    std::uint64_t filtered = 0;
    std::uint64_t unknownVersion = 0;
    std::uint64_t unsupportedType = 0;
  };

  // Filters are asked in the order they were added; adding one twice adds nothing.
  void AddFilter(PDU_Factory_Filter* filter);
  void RemoveFilter(PDU_Factory_Filter* filter);

  // The PDU at the stream's read position, and the position moved past it; null
  // when a filter drops it, for an unknown version or a type it does not decode
  // (the position then moves past the PDU too). Throws KException for bytes that
  // do not hold the PDU.
  std::unique_ptr<PDU::Header> Decode(KDataStream& stream);
  // Takes back a PDU Decode gave, once its reader is done with it: one Entity State
  // PDU is kept and filled again by the next Decode of one, so that a stream of them
  // allocates nothing; any other PDU is deleted.
  void Recycle(std::unique_ptr<PDU::Header> pdu);

  const Counts& GetCounts() const { return counts_; }

private:
  std::vector<PDU_Factory_Filter*> filters_;
  Counts counts_;
  std::unique_ptr<PDU::Entity_State_PDU> spareEntityState_;
};
}
}

#endif
