#ifndef KORV_KESTRIX_DIS_KEXCEPTION_H
#define KORV_KESTRIX_DIS_KEXCEPTION_H

// What the DIS layer throws when it refuses its input: a stream too long, or a PDU
// whose bytes do not hold what its header and counts declare. The text names the
// PDU type and the field.

#include <stdexcept>
#include <string>

namespace KDIS
{
class KException : public std::runtime_error
{
public:
  explicit KException(const std::string& text) : std::runtime_error(text) {}
};
}

#endif
