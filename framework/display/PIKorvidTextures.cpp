/*
 * Turns each texture call into one catch-all record for the texture service and reads the status
 * back out of that same record. The integers start with the operation, followed in all but one
 * request by a failure status of 1 that the host overwrites, so an unanswered call reports failure
 * by itself. Ids travel by address, both when the host fills them in and when it just reads them.
 * Pixels and streams go as plain pointers, so the caller must keep them alive until the call
 * returns.
 */
#include "framework/display/PIKorvidTextures.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
int addTextureFile(const std::string& filename, int value1, int value2, int value3, long* textureId)
{
  // No status slot of its own: the host overwrites ints[1], the first value. With
  // no host bound the answer is a failure, not that value.
  PICatchAllCall call(PI_SERVICE_TEXTURES);
  call.ints({PI_TEXTURE_ADD_FILE, value1, value2, value3}).strings({filename}).pointers({textureId}).send();
  // With value1 = 0 and no host, slot 1 would still hold 0 and read as success, so the binding is
  // checked first.
  return detail::hostBound() ? call.intAt(1, 1) : 1;
}

int addTexture(unsigned int target, int level, int internalFormat, int width, int height, int border,
               unsigned int format, unsigned int type, void* pixels, const std::string& name, long* textureId)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES)
      .ints({PI_TEXTURE_ADD, 1, static_cast<int>(target), level, internalFormat, width, height, border,
             static_cast<int>(format), static_cast<int>(type)})
      .strings({name})
      .pointers({pixels, textureId})
      .send()
      .intAt(1, 1);
}

// The pointer list takes non-const pointers, hence the cast on the pixels. The id sent is the
// address of this function's own copy, so a host write there would not reach the caller.
int updateTexture(long textureId, unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                  unsigned int format, unsigned int type, const void* pixels)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES)
      .ints({PI_TEXTURE_UPDATE, 1, static_cast<int>(target), level, xoffset, yoffset, width, height,
             static_cast<int>(format), static_cast<int>(type)})
      .pointers({&textureId, const_cast<void*>(pixels)})
      .send()
      .intAt(1, 1);
}

int removeTexture(long textureId)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES).ints({PI_TEXTURE_REMOVE, 1}).pointers({&textureId}).send().intAt(1, 1);
}

int updateTexture(long textureId, const std::string& filename)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES)
      .ints({PI_TEXTURE_UPDATE_FILE, 1})
      .pointers({&textureId})
      .strings({filename})
      .send()
      .intAt(1, 1);
}

int setPlatformTextureIcon(unsigned long platformId, long textureId)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES)
      .ints({PI_TEXTURE_SET_PLATFORM_ICON, 1})
      .pointers({&platformId, &textureId})
      .send()
      .intAt(1, 1);
}

int addTextureStream(std::istream& stream, int border, const std::string& name, long* textureId)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES)
      .ints({PI_TEXTURE_ADD_STREAM, 1, border})
      .pointers({&stream, textureId})
      .strings({name})
      .send()
      .intAt(1, 1);
}

int updateTextureStream(long textureId, std::istream& stream, int xoffset, int yoffset)
{
  return PICatchAllCall(PI_SERVICE_TEXTURES)
      .ints({PI_TEXTURE_UPDATE_STREAM, 1, xoffset, yoffset})
      .pointers({&textureId, &stream})
      .send()
      .intAt(1, 1);
}
}
