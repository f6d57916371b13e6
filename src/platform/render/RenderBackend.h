#pragma once
// What a frame draws, in order, and the interface a drawing backend implements (the headless
// recorder here, the SDL2 window elsewhere).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace bh {

class Component;
class RenderSystem;
class World;

enum class DrawKind { Sprite, Line, Tilemap };

/// One drawn renderer. Texts are views of the renderer's own fields: an item is valid until
/// the next frame, or until its renderer changes or goes.
struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  const Component* renderer = nullptr;  ///< what it was drawn from
  std::string_view image;               ///< sprite or tile map resource path
  std::string_view material;
  bool materialKnown = true;  ///< false: drawn with the default look (and warned once)
  Color color = Color::White();
  Color endColor = Color::White();  ///< lines
  bool flipX = false, flipY = false;
  Vec3 position{0, 0, 0};
  float rotation = 0.0f;  ///< degrees about z
  Vec2 size{0, 0};        ///< world units, scale applied
  Bounds bounds;
  Vec2 textureOffset{0, 0};
  std::vector<Vec3> points;  ///< lines, world space
  float startWidth = 0.0f, endWidth = 0.0f;
  std::string_view sortingLayer;
  int sortingOrder = 0;

  /// The path of the renderer's object (tests and dumps).
  [[nodiscard]] const std::string& objectPath() const;
};

struct CameraView {
  bool present = false;
  Vec3 position{0, 0, -10};
  float orthographicSize = 5.0f;
  Color background = Color::Black();
};

struct DrawList {
  long long frame = 0;
  int screenWidth = 0, screenHeight = 0;
  CameraView camera;
  std::vector<DrawItem> items;  ///< back to front
};

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  /// One frame's draw list; the backend may keep it only until the next call.
  virtual void Present(const DrawList& frame) = 0;
  /// False for a backend that shows nothing by itself (the headless recorder): the render
  /// system then builds no list but calls FrameSkipped, and the backend asks for the list
  /// only when someone wants to see it.
  [[nodiscard]] virtual bool presentsEveryFrame() const noexcept { return true; }
  virtual void FrameSkipped(RenderSystem& /*source*/, World& /*world*/) {}
};

}  // namespace bh
