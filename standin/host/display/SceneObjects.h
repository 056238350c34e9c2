#ifndef KORV_STANDIN_HOST_DISPLAY_SCENEOBJECTS_H
#define KORV_STANDIN_HOST_DISPLAY_SCENEOBJECTS_H

// What plug-ins put into the stand-in's scene besides overlays: landmarks,
// animated lines and circles (one id space, from 1), range-tool associations and
// textures. Each is kept as the plug-in described it.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/display/PIKorv3dLandmark.h"

namespace korvStandin
{
typedef unsigned long EntityId;

struct Landmark
{
  PIKorvid::PIKorv3dLandmark record;
  bool useOverrideColor = false;
  unsigned int overrideColor = 0;
  std::map<std::string, std::string> preferences;  // by field path
};

struct AnimatedLine
{
  double latBegin = 0.0, lonBegin = 0.0, altBegin = 0.0;
  double latEnd = 0.0, lonEnd = 0.0, altEnd = 0.0;
  unsigned int stipple1 = 0, stipple2 = 0;
  unsigned int color1 = 0, color2 = 0;
  double lineWidth = 1.0;
  int arcSegments = 0;
  double shiftsPerSecond = 0.0;
  double beginTime = 0.0, endTime = -1.0;
  bool disableDepth = false;
};

struct Circle
{
  double lat = 0.0, lon = 0.0, alt = 0.0;
  double radius = 0.0;
  unsigned int color = 0;
  double lineWidth = 1.0;
  double beginTime = 0.0, endTime = -1.0;
  bool disableDepth = false;
};

struct RangeAssociation
{
  EntityId first = 0;
  EntityId second = 0;
  bool flag = false;
  int earthModel = 0;
};

// A texture as it was given: its source and its image description.
struct Texture
{
  std::string name;
  std::string source;  // "file", "pixels" or "stream"
  std::string fileName;
  unsigned int target = 0;
  int level = 0;
  int internalFormat = 0;
  int width = 0;
  int height = 0;
  int border = 0;
  unsigned int format = 0;
  unsigned int type = 0;
  std::size_t streamBytes = 0;
  std::vector<int> fileValues;  // the three ints of a file texture
  int updates = 0;              // how often its image was replaced
};

class SceneObjects
{
public:
  int addLandmark(const Landmark& l) { landmarks_[nextLandmark_] = l; return nextLandmark_++; }
  Landmark* landmark(int id);
  bool removeLandmark(int id) { return landmarks_.erase(id) != 0; }
  const std::map<int, Landmark>& landmarks() const { return landmarks_; }

  int addLine(const AnimatedLine& l) { lines_[nextGraphic_] = l; return nextGraphic_++; }
  int addCircle(const Circle& c) { circles_[nextGraphic_] = c; return nextGraphic_++; }
  // Removes the line or circle of that id; false when there is neither.
  bool removeGraphic(int id) { return lines_.erase(id) + circles_.erase(id) != 0; }
  const std::map<int, AnimatedLine>& lines() const { return lines_; }
  const std::map<int, Circle>& circles() const { return circles_; }

  // Sets the options of the association of two entities (either order), making it.
  void setAssociation(const RangeAssociation& a);
  void removeAllAssociations() { associations_.clear(); }
  const std::vector<RangeAssociation>& associations() const { return associations_; }

  long addTexture(const Texture& t) { textures_[nextTexture_] = t; return nextTexture_++; }
  Texture* texture(long id);
  bool removeTexture(long id) { return textures_.erase(id) != 0; }
  const std::map<long, Texture>& textures() const { return textures_; }
  // Platforms drawn with a texture as their icon.
  std::map<EntityId, long>& textureIcons() { return textureIcons_; }
  const std::map<EntityId, long>& textureIcons() const { return textureIcons_; }
  // Drops an entity's texture icon and its associations (or those of every entity).
  void forgetEntity(EntityId id);
  void forgetEveryEntity();

private:
  std::map<int, Landmark> landmarks_;
  int nextLandmark_ = 1;
  std::map<int, AnimatedLine> lines_;
  std::map<int, Circle> circles_;
  int nextGraphic_ = 1;
  std::vector<RangeAssociation> associations_;
  std::map<long, Texture> textures_;
  long nextTexture_ = 1;
  std::map<EntityId, long> textureIcons_;
};
}

#endif
