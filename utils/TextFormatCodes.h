#ifndef KORV_UTILS_TEXTFORMATCODES_H
#define KORV_UTILS_TEXTFORMATCODES_H

// Codes shared by the angle, time and TSPI text writers. Both travel as plain
// ints: any int may be cast to them.

namespace UTILS
{
// The interval an angle is wrapped into before it is written.
enum AngleFormat_t : int
{
  ANGLE_WRAP_0_360 = 0,          // [0, 360) degrees
  ANGLE_WRAP_PLUS_MINUS_180 = 1, // (-180, 180]
  ANGLE_WRAP_PLUS_MINUS_90 = 2,  // as (-180, 180], then clamped to [-90, 90]
  ANGLE_NO_WRAP = 3              // any other value: not wrapped
};

// Digits of written numbers: 1 hexadecimal ("0x" and lower-case digits of the
// whole part), any other value decimal.
enum NumericBase_t : int
{
  NUMERIC_DECIMAL = 0,
  NUMERIC_HEXADECIMAL = 1
};
}

#endif
