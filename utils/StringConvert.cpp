#include "utils/StringConvert.h"

#include <sstream>
#include <type_traits>

namespace UTILS
{
template <class T>
void convertValToString(const T& value, std::string* text)
{
  if (text == nullptr)
    return;
  std::ostringstream out;
  if constexpr (std::is_floating_point<T>::value)
  {
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << static_cast<double>(value);
  }
  else
    out << value;
  *text = out.str();
}

template <class T>
void convertStringToVal(const std::string& text, T* value)
{
  if (value == nullptr)
    return;
  std::istringstream in(text);
  in >> *value;
}

template void convertValToString<int>(const int&, std::string*);
template void convertValToString<unsigned short>(const unsigned short&, std::string*);
template void convertValToString<short>(const short&, std::string*);
template void convertValToString<unsigned int>(const unsigned int&, std::string*);
template void convertValToString<unsigned long>(const unsigned long&, std::string*);
template void convertValToString<long>(const long&, std::string*);
template void convertValToString<float>(const float&, std::string*);
template void convertValToString<double>(const double&, std::string*);

template void convertStringToVal<unsigned short>(const std::string&, unsigned short*);
template void convertStringToVal<short>(const std::string&, short*);
template void convertStringToVal<unsigned int>(const std::string&, unsigned int*);
template void convertStringToVal<int>(const std::string&, int*);
template void convertStringToVal<unsigned long>(const std::string&, unsigned long*);
template void convertStringToVal<long>(const std::string&, long*);
template void convertStringToVal<float>(const std::string&, float*);
template void convertStringToVal<double>(const std::string&, double*);
}
