#ifndef KORV_PLUGINUTILS_PUDRAWLINE_H
#define KORV_PLUGINUTILS_PUDRAWLINE_H

// A list of edit points joined by connector lines from each point to the next.
// Every change of the list rebuilds the connectors. A connector the host cannot
// draw hides the whole line.

#include <vector>

#include "pluginutils/PUDrawPoints.h"

namespace PluginUtils
{
class PUDrawLine : public PUDrawPoints
{
public:
  PUDrawLine();
  // The points and settings; when shown the connectors are drawn, the point
  // handles are not.
  PUDrawLine(const PUDrawLine& other);
  PUDrawLine& operator=(const PUDrawLine&) = delete;
  ~PUDrawLine() override;

  void show() override;
  void hide() override;
  void clear() override;

  virtual unsigned int getColor() const { return color_; }
  virtual void setColor(unsigned int color);
  virtual double getLineWidth() const { return lineWidth_; }
  virtual void setLineWidth(double width);
  // Takes effect when the connectors are next built.
  void setEnableDepthBuffer(bool enable) { useDepthBuffer_ = enable; }
  bool getEnableDepthBuffer() const { return useDepthBuffer_; }
  // Shows or hides the point handles; the line and its connectors stay.
  void setPointsVisible(bool visible);
  const std::vector<int>& connectorIds() const { return connectors_; }

  // The true azimuth (rad, 0 to 2 pi) from the first point to the second.
  static double getBearing(const PUDrawPoint& from, const PUDrawPoint& to);

protected:
  void addConnectors_();
  void removeConnectors_();

private:
  unsigned int color_ = 0x00FF00A0u;
  double lineWidth_ = 2.0;
  bool useDepthBuffer_ = true;
  std::vector<int> connectors_;
};
}

#endif
