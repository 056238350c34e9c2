#ifndef KORV_GOG_HEMISPHERE_H
#define KORV_GOG_HEMISPHERE_H

// The mesh of one ellipsoid, sphere or hemisphere (semi-axes in metres: first and
// second horizontal, vertical).

class Hemisphere
{
public:
  Hemisphere(double axis1, double axis2, double axis3, bool wholeBody);
  ~Hemisphere();
  Hemisphere(const Hemisphere&) = delete;
  Hemisphere& operator=(const Hemisphere&) = delete;

  double axis1() const { return axis1_; }
  double axis2() const { return axis2_; }
  double axis3() const { return axis3_; }
  bool wholeBody() const { return wholeBody_; }

private:
  double axis1_;
  double axis2_;
  double axis3_;
  bool wholeBody_;
};

#endif
