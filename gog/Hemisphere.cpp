#include "gog/Hemisphere.h"

Hemisphere::Hemisphere(double axis1, double axis2, double axis3, bool wholeBody)
  : axis1_(axis1), axis2_(axis2), axis3_(axis3), wholeBody_(wholeBody)
{
}

Hemisphere::~Hemisphere() = default;
