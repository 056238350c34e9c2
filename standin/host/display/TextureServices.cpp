// Textures (435). The stand-in keeps each texture's description; it neither
// decodes image files and streams nor reads pixel memory, whose size only the
// plug-in knows. Streams are read to their end, as the host does.

#include <istream>
#include <sstream>

#include "core/FileRead.h"
#include "framework/display/PIDisplayServices.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
// Opened as every reader opens a file: a named pipe or a device is not waited on.
bool readable(const std::string& path) { return korvCore::fileReadRefusal(path).empty(); }

// The bytes of a stream up to its end; false when it holds none or fails.
bool drain(std::istream* in, std::size_t& bytes)
{
  if (in == nullptr)
    return false;
  std::ostringstream content;
  if (in->peek() == std::char_traits<char>::eof())
    return false;
  content << in->rdbuf();
  bytes = content.str().size();
  return !in->bad() && bytes > 0;
}
}

void DisplayFamily::serveTextures_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_TEXTURES, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    // The id of an existing texture, passed by address in pointers[i].
    auto existing = [&](std::size_t i, const char* what) -> Texture* {
      Texture* t = scene_.texture(valueAt<long>(a, i, 0));
      if (t == nullptr)
        refuse_(what, "unknown texture " + std::to_string(valueAt<long>(a, i, 0)));
      return t;
    };
    // Writes a new id through the plug-in's long* in pointers[i].
    auto answerId = [&](std::size_t i, long id) { writeAt(a, i, id); };
    switch (op)
    {
    case PI_TEXTURE_ADD_FILE:
    {
      // ints {1, value1, value2, value3}, strings {file}, pointers {&id}: the status
      // goes where value1 was.
      if (!a.hasInts(4))
        return refuse_("addTextureFile", "needs three values");
      const std::string file = a.stringAt(0);
      if (!readable(file))
      {
        a.setInt(1, 1);
        return refuse_("addTextureFile", "cannot open \"" + file + "\"");
      }
      Texture t;
      t.source = "file";
      t.name = file;
      t.fileName = file;
      t.fileValues = {a.intAt(1), a.intAt(2), a.intAt(3)};
      answerId(0, scene_.addTexture(t));
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_ADD:
    {
      // ints {2, answer, target, level, internal, width, height, border, format, type},
      // strings {name}, pointers {pixels, &id}
      a.setInt(1, 1);
      if (!a.hasInts(10) || a.pointerAt(0) == nullptr)
        return refuse_("addTexture", "needs eight image values and the pixels");
      if (a.intAt(5) <= 0 || a.intAt(6) <= 0 || a.intAt(3) < 0 || a.intAt(7) < 0)
        return refuse_("addTexture", "needs a positive size, and a level and border not negative");
      Texture t;
      t.source = "pixels";
      t.name = a.stringAt(0);
      t.target = static_cast<unsigned int>(a.intAt(2));
      t.level = a.intAt(3);
      t.internalFormat = a.intAt(4);
      t.width = a.intAt(5);
      t.height = a.intAt(6);
      t.border = a.intAt(7);
      t.format = static_cast<unsigned int>(a.intAt(8));
      t.type = static_cast<unsigned int>(a.intAt(9));
      answerId(1, scene_.addTexture(t));
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_UPDATE:
    {
      // ints {3, answer, target, level, x, y, width, height, format, type}, pointers {&id, pixels}
      a.setInt(1, 1);
      Texture* t = existing(0, "updateTexture");
      if (t == nullptr)
        return;
      if (!a.hasInts(10) || a.pointerAt(1) == nullptr)
        return refuse_("updateTexture", "needs eight image values and the pixels");
      const int x = a.intAt(4), y = a.intAt(5), w = a.intAt(6), h = a.intAt(7);
      // Inside the texture, where its size is known.
      const bool inside = x >= 0 && y >= 0 && w > 0 && h > 0 &&
                          (t->width == 0 || (static_cast<long>(x) + w <= t->width &&
                                             static_cast<long>(y) + h <= t->height));
      if (!inside)
        return refuse_("updateTexture", "the part does not lie inside the texture");
      ++t->updates;
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_REMOVE:
    {
      a.setInt(1, 1);
      const long id = valueAt<long>(a, 0, 0);
      if (!scene_.removeTexture(id))
        return refuse_("removeTexture", "unknown texture " + std::to_string(id));
      for (auto it = scene_.textureIcons().begin(); it != scene_.textureIcons().end();)
        it = it->second == id ? scene_.textureIcons().erase(it) : std::next(it);
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_UPDATE_FILE:
    {
      a.setInt(1, 1);
      Texture* t = existing(0, "updateTexture");
      if (t == nullptr)
        return;
      if (!readable(a.stringAt(0)))
        return refuse_("updateTexture", "cannot open \"" + a.stringAt(0) + "\"");
      t->fileName = a.stringAt(0);
      ++t->updates;
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_SET_PLATFORM_ICON:
    {
      // pointers {&platform, &texture}
      a.setInt(1, 1);
      const Scenario* s = scenario_();
      const Entity* e = s != nullptr ? s->entity(idAt(a, 0)) : nullptr;
      if (e == nullptr || e->kind() != EntityKind::Platform)
        return refuse_("setPlatformTextureIcon", "entity " + std::to_string(idAt(a, 0)) + " is not a platform");
      if (existing(1, "setPlatformTextureIcon") == nullptr)
        return;
      scene_.textureIcons()[e->id()] = valueAt<long>(a, 1, 0);
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_ADD_STREAM:
    {
      // ints {7, answer, border}, pointers {&stream, &id}, strings {name}
      a.setInt(1, 1);
      Texture t;
      if (!a.hasInts(3) || a.intAt(2) < 0)
        return refuse_("addTextureStream", "needs a border not negative");
      if (!drain(static_cast<std::istream*>(a.pointerAt(0)), t.streamBytes))
        return refuse_("addTextureStream", "the stream holds no image");
      t.source = "stream";
      t.name = a.stringAt(0);
      t.border = a.intAt(2);
      answerId(1, scene_.addTexture(t));
      a.setInt(1, 0);
      break;
    }
    case PI_TEXTURE_UPDATE_STREAM:
    {
      // ints {8, answer, x, y}, pointers {&id, &stream}
      a.setInt(1, 1);
      Texture* t = existing(0, "updateTextureStream");
      if (t == nullptr)
        return;
      std::size_t bytes = 0;
      if (!a.hasInts(4) || a.intAt(2) < 0 || a.intAt(3) < 0)
        return refuse_("updateTextureStream", "needs offsets not negative");
      if (!drain(static_cast<std::istream*>(a.pointerAt(1)), bytes))
        return refuse_("updateTextureStream", "the stream holds no image");
      ++t->updates;
      a.setInt(1, 0);
      break;
    }
    default: refuse_("texture service", operationText(a));
    }
  });
}
}
