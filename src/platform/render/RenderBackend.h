#pragma once
// What a frame draws, in order, and the interface a drawing backend implements (the headless
// recorder here, the SDL2 window elsewhere).
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace bh {

enum class DrawKind { Sprite, Line, Tilemap };

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  std::string object;  ///< the object's path, for tests and dumps
  AssetRef image;      ///< sprite or tile map resource
  std::string material;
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
  std::string sortingLayer;
  int sortingOrder = 0;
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
};

}  // namespace bh
