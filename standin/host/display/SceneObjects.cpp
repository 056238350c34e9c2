/*
 * Stores the scene's landmarks, textures and range associations, and finds or drops them by id.
 * Lookups give null for an unknown id, otherwise a pointer into the map that holds until that
 * entry is erased.
 */
#include "standin/host/display/SceneObjects.h"

#include <algorithm>

namespace korvStandin
{
Landmark* SceneObjects::landmark(int id)
{
  auto it = landmarks_.find(id);
  return it == landmarks_.end() ? nullptr : &it->second;
}

Texture* SceneObjects::texture(long id)
{
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

void SceneObjects::setAssociation(const RangeAssociation& a)
{
  for (RangeAssociation& known : associations_)
  {
    // The pair has no direction: setting (7, 3) after (3, 7) replaces that entry instead of adding
    // a second.
    if ((known.first == a.first && known.second == a.second) || (known.first == a.second && known.second == a.first))
    {
      known = a;
      return;
    }
  }
  associations_.push_back(a);
}

void SceneObjects::forgetEntity(EntityId id)
{
  textureIcons_.erase(id);
  // An association goes when the entity is at either end.
  associations_.erase(std::remove_if(associations_.begin(), associations_.end(),
                                     [id](const RangeAssociation& a) { return a.first == id || a.second == id; }),
                      associations_.end());
}

void SceneObjects::forgetEveryEntity()
{
  textureIcons_.clear();
  associations_.clear();
}
}
