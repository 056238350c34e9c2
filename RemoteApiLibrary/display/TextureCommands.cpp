// The texture commands (the `texture` part of the display Command): textures made
// from raw pixels or from an image file's bytes, parts of them replaced, a
// platform drawn with one as its icon, textures removed. Clients know textures
// by the ids of their texture map.

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidTextures.h"

namespace RemoteApiLibrary {
namespace {

namespace Texture = RemoteApi::PIKorvid::Texture;
using XC = Texture::Command;
using XR = Texture::Response;

const char TEXT_INVALID_TEXTURE_ID[] = "Invalid Texture ID.";
const char* const FAILED_ADD = "Failed to add texture; check console and/or Plug-in console for error messages";
const char* const FAILED_UPDATE = "Failed to update texture; check console and/or Plug-in console for error messages";

// The largest pixel buffer a client may have made: 64 MiB (a 4096 x 4096 RGBA image).
constexpr std::uint64_t MAX_TEXTURE_BYTES = 64ull << 20;

// OpenGL's numbers (Mesa's GL/gl.h, package libgl-dev).
constexpr std::uint32_t GL_ALPHA_ = 0x1906;
constexpr std::uint32_t GL_RGB_ = 0x1907;
constexpr std::uint32_t GL_RGBA_ = 0x1908;
constexpr std::uint32_t GL_LUMINANCE_ = 0x1909;
constexpr std::uint32_t GL_LUMINANCE_ALPHA_ = 0x190A;
constexpr std::uint32_t GL_UNSIGNED_BYTE_ = 0x1401;
constexpr std::uint32_t GL_UNSIGNED_SHORT_ = 0x1403;
constexpr std::uint32_t GL_FLOAT_ = 0x1406;

// Bytes per texel of a format and type; 0 for a pair this server does not know.
std::uint64_t texelBytes(std::uint32_t format, std::uint32_t type)
{
  std::uint64_t components = 0;
  switch (format) {
  case GL_RGBA_: components = 4; break;
  case GL_RGB_: components = 3; break;
  case GL_LUMINANCE_ALPHA_: components = 2; break;
  case GL_LUMINANCE_:
  case GL_ALPHA_: components = 1; break;
  default: return 0;
  }
  switch (type) {
  case GL_UNSIGNED_BYTE_: return components;
  case GL_UNSIGNED_SHORT_: return components * 2;
  case GL_FLOAT_: return components * 4;
  default: return 0;
  }
}

// The pixel buffers of the textures the host accepted: the host draws from them
// for as long as the texture lives, so they stay here until the texture is
// removed (or the process ends). Commands run one at a time on the host's main
// thread; no lock is needed.
std::map<long, std::vector<unsigned char>>& textureBuffers()
{
  static std::map<long, std::vector<unsigned char>> buffers;
  return buffers;
}

void addTexture(Call& call)
{
  const Texture::AddTexture& add = call.argument<Texture::AddTexture>();
  // In 64 bits: two 32-bit sizes cannot overflow it.
  const std::uint64_t bytes = std::uint64_t{add.width()} * add.height() * 4;
  if (bytes > MAX_TEXTURE_BYTES) {
    call.refuse("Invalid texture size.");
    return;
  }
  // The client's pixels, at most the buffer's size; zero elsewhere.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes), 0);
  std::copy_n(add.pixels().begin(), std::min<std::size_t>(add.pixels().size(), buffer.size()), buffer.begin());
  long id = 0;
  if (PIKorvid::addTexture(add.target(), static_cast<int>(add.level()), static_cast<int>(add.internalformat()),
                           static_cast<int>(add.width()), static_cast<int>(add.height()),
                           static_cast<int>(add.border()), add.format(), add.type(), buffer.data(), add.name(),
                           &id) != 0) {
    call.failed(FAILED_ADD);
    return;
  }
  textureBuffers()[id] = std::move(buffer);
  call.reply<XR>().set_id(call.ids().textureCreateId(add.has_suppliedid(), add.suppliedid(), id));
}

void updateTexture(Call& call)
{
  const Texture::UpdateTexture& update = call.argument<Texture::UpdateTexture>();
  const std::uint64_t texel = texelBytes(update.format(), update.type());
  if (texel == 0) {
    call.refuseInvalidValue(texelBytes(update.format(), GL_UNSIGNED_BYTE_) == 0 ? "format" : "type");
    return;
  }
  // The host reads width x height texels: the client must have sent them all.
  if (std::uint64_t{update.width()} * update.height() * texel > update.pixels().size()) {
    call.refuse("Invalid texture data size.");
    return;
  }
  if (PIKorvid::updateTexture(call.hostTable(), update.target(), static_cast<int>(update.level()), update.xoffset(),
                              update.yoffset(), static_cast<int>(update.width()), static_cast<int>(update.height()),
                              update.format(), update.type(), update.pixels().data()) != 0)
    call.failed(FAILED_UPDATE);
}

void addTextureStream(Call& call)
{
  const Texture::AddTextureStream& add = call.argument<Texture::AddTextureStream>();
  std::istringstream in(add.filedata());
  long id = 0;
  // The host takes border 0 and the name "RemoteApi" for every streamed texture.
  if (PIKorvid::addTextureStream(in, 0, "RemoteApi", &id) != 0) {
    call.failed(FAILED_ADD);
    return;
  }
  call.reply<XR>().set_id(call.ids().textureCreateId(add.has_suppliedid(), add.suppliedid(), id));
}

void updateTextureStream(Call& call)
{
  std::istringstream in(call.argument<Texture::UpdateTextureStream>().filedata());
  if (PIKorvid::updateTextureStream(call.hostTable(), in, 0, 0) != 0)
    call.failed(FAILED_UPDATE);
}

void setPlatformTextureIcon(Call& call)
{
  if (PIKorvid::setPlatformTextureIcon(call.host(0), call.hostTable(1)) != 0)
    call.failed("Failed to SetPlatformTextureIcon; check console and/or Plug-in console for error messages");
}

void removeTexture(Call& call)
{
  const long host = call.hostTable();
  if (PIKorvid::removeTexture(host) != 0) {
    call.failed("Failed to RemoveTexture; check console and/or Plug-in console for error messages");
    return;
  }
  textureBuffers().erase(host);
  if (call.ids().textureRemoveByPluginId(call.argument<Texture::RemoveTexture>().id()) == 1)
    call.failed("Failed to remove Texture ID from internal mappings; check console and/or Plug-in console for error "
                "messages");
}

constexpr CommandRow TEXTURE_ROWS[] = {
    {"AddTexture", claim<&XC::has_add>, {}, addTexture},
    {"UpdateTexture", claim<&XC::has_updatetexture>, {{Arg::TEXTURE, "textureId", TEXT_INVALID_TEXTURE_ID}},
     updateTexture},
    {"AddTextureStream", claim<&XC::has_addtexturestream>, {}, addTextureStream},
    {"UpdateTextureStream", claim<&XC::has_updatetexturestream>, {{Arg::TEXTURE, "textureId", TEXT_INVALID_TEXTURE_ID}},
     updateTextureStream},
    {"SetPlatformTextureIcon", claim<&XC::has_setplatformtextureicon>,
     {{Arg::ENTITY, "platformId", "Invalid Platform ID."}, {Arg::TEXTURE, "textureId", TEXT_INVALID_TEXTURE_ID}},
     setPlatformTextureIcon},
    {"RemoveTexture", claim<&XC::has_removetexture>, {{Arg::TEXTURE, "id", TEXT_INVALID_TEXTURE_ID}}, removeTexture},
};

}  // namespace

const CommandTable& textureCommands()
{
  static const CommandTable table(
      "PIKorvidTexture", korvidPart<&RemoteApi::PIKorvid::Command::has_texture, &RemoteApi::PIKorvid::Command::texture>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_texture>, XC::default_instance(), TEXTURE_ROWS,
      firstClaimed<TEXTURE_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
