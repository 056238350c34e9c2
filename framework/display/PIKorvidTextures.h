#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDTEXTURES_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDTEXTURES_H

// Images handed to the host as textures: from an image file, from raw pixels
// described like an OpenGL texture image, or from an encoded image in a stream.
// Texture ids are the host's; pixels and streams are read during the call only.
// Statuses: 0 success, non-zero failure (1 without a host).

#include <iosfwd>
#include <string>

namespace PIKorvid
{
// The new id through `textureId`. The three ints pass to the host unchanged.
int addTextureFile(const std::string& filename, int value1, int value2, int value3, long* textureId);
int addTexture(unsigned int target, int level, int internalFormat, int width, int height, int border,
               unsigned int format, unsigned int type, void* pixels, const std::string& name, long* textureId);
// Replaces the part of the texture at (xoffset, yoffset) pixels.
int updateTexture(long textureId, unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                  unsigned int format, unsigned int type, const void* pixels);
int removeTexture(long textureId);
int updateTexture(long textureId, const std::string& filename);
// Draws the platform with the texture as its icon.
int setPlatformTextureIcon(unsigned long platformId, long textureId);
int addTextureStream(std::istream& stream, int border, const std::string& name, long* textureId);
int updateTextureStream(long textureId, std::istream& stream, int xoffset, int yoffset);
}

#endif
