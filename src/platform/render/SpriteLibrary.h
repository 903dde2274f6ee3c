// Named pictures drawn in code: the game registers shapes, painters or ready RGBA pixels,
// and an Image whose sprite names one shows it tinted by the Image's colour.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::render {

struct SpriteBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight alpha, top row first
  uint64_t id = 0;            // changes whenever the picture does
};

class SpriteLibrary {
 public:
  // Signed distance in the square [-1, 1]² (y up), negative inside; drawn white with a soft edge.
  using Shape = std::function<float(float x, float y)>;
  // Paints straight-alpha RGBA into a width x height buffer (top row first), cleared to transparent.
  using Painter = std::function<void(int width, int height, uint8_t* rgba)>;

  static void RegisterShape(const std::string& name, Shape shape, int size = 128);
  // keep = false: a large picture shown now and then, whose pixels go once it is not drawn
  // (ReleaseIdle) and are painted again, under the same id, when it is next asked for.
  static void RegisterPainter(const std::string& name, Painter painter, int width, int height, bool keep = true);
  static void RegisterImage(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
  static bool Has(const std::string& name);
  // The picture, made on first use; null for an unknown name.
  static const SpriteBitmap* Get(const std::string& name);
  static void Remove(const std::string& name);
  // Lets go the pixels of the pictures not kept that no one asked for since the last call.
  static void ReleaseIdle();
};

// One engine's pictures, the built-in shapes among them; SpriteLibrary works on the running
// engine's. The renderer may ask from its own thread, hence the lock.
struct SpriteState {
  struct Entry {
    SpriteLibrary::Painter painter;
    int width = 0, height = 0;
    std::unique_ptr<SpriteBitmap> bitmap;  // made from the painter on first use
    bool keep = true, asked = false;
    uint64_t id = 0;  // a painter's pictures are the same each time: a repaint keeps the id
  };
  SpriteState();  // with the built-in shapes
  std::mutex mutex;
  std::map<std::string, Entry> entries;
};

}  // namespace engine::render
