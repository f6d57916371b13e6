// The preview builds the scene in a headless world with the given seed, lets the tower's
// set-up run in the first frame while a recorder watches, and paints cells and placements
// as plain shapes: 20 pixels per cell, the two wall columns at the sides.
#include "app/TowerPreview.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "procedural/AutoStageCustom_Sci.h"
#include "procedural/TowerRecorder.h"

namespace bh {

namespace {
constexpr int CELL = 20;
constexpr float PX_PER_UNIT = CELL / 0.4f;

struct Rgb {
  Uint8 r, g, b;
};
constexpr Rgb STYLE_COLOURS[] = {{120, 120, 128}, {150, 86, 60}, {86, 110, 140}, {100, 130, 80}};

struct Painter {
  SDL_Surface* s;
  int rows;
  void Box(int x, int y, int w, int h, Rgb c) const {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
  }
  [[nodiscard]] int Px(float x) const { return static_cast<int>((x + 3.6f) * PX_PER_UNIT); }
  [[nodiscard]] int Py(float y) const { return rows * CELL - static_cast<int>((y + 4.15f) * PX_PER_UNIT); }
  // A solid cell: base colour, with light edges where the shape id says the cell is open.
  void Tile(int px, int py, int style, int id) const {
    Rgb base = STYLE_COLOURS[static_cast<std::size_t>(style < 0 ? 0 : style % 4)];
    Box(px, py, CELL, CELL, base);
    const Rgb edge{230, 230, 200};
    const bool top = id == 1 || id == 2 || id == 3, bottom = id == 6 || id == 7 || id == 8;
    const bool left = id == 1 || id == 4 || id == 6, right = id == 3 || id == 5 || id == 8;
    if (top) Box(px, py, CELL, 3, edge);
    if (bottom) Box(px, py + CELL - 3, CELL, 3, edge);
    if (left) Box(px, py, 3, CELL, edge);
    if (right) Box(px + CELL - 3, py, 3, CELL, edge);
    if (id == 9) Box(px, py, 5, 5, edge);
    if (id == 10) Box(px + CELL - 5, py, 5, 5, edge);
    if (id == 11) Box(px, py + CELL - 5, 5, 5, edge);
    if (id == 12) Box(px + CELL - 5, py + CELL - 5, 5, 5, edge);
    if (id < 0) Box(px + 8, py + 8, 4, 4, {255, 0, 255});  // never shaped
  }
  void Mark(float x, float y, int half, Rgb c) const { Box(Px(x) - half, Py(y) - half, 2 * half, 2 * half, c); }
};

Rgb PieceColour(const TowerPlacement& p) {
  switch (p.kind) {
    case TowerPiece::GroundEnemy: return {220, 40, 40};
    case TowerPiece::BigEnemy: return {140, 0, 20};
    case TowerPiece::AirEnemy: return {220, 60, 200};
    case TowerPiece::GroundTrap: return p.index == 0 ? Rgb{250, 230, 0} : Rgb{250, 140, 0};
    case TowerPiece::AirTrap: return {250, 100, 60};
    case TowerPiece::GroundSpread:
    case TowerPiece::RightSpread:
    case TowerPiece::LeftSpread: return {255, 170, 60};
    case TowerPiece::Object: return {130, 90, 40};
    case TowerPiece::Coin: return {255, 210, 0};
    case TowerPiece::Gem: return {0, 230, 230};
    case TowerPiece::Barrier: return {60, 120, 255};
    case TowerPiece::Star: return {255, 255, 255};
    case TowerPiece::Goal: return {0, 200, 80};
    default: return {90, 90, 90};
  }
}

int PreviewCommand(const CommandLine& cl) {
  static const std::vector<std::string> known{"--scene", "--seed", "--rows", "--out"};
  if (auto bad = cl.Unknown(known); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
  auto scene = cl.Value("--scene");
  auto out = cl.Value("--out");
  if (!scene || !out) throw UsageError{"preview needs --scene NAME and --out FILE.png"};
  WorldOptions o;
  try {
    if (auto s = cl.Value("--seed")) o.seed = std::stoull(*s);
  } catch (const std::exception&) {
    throw UsageError{"--seed needs a whole number"};
  }
  int rows = 120;
  try {
    if (auto r = cl.Value("--rows")) rows = std::stoi(*r);
  } catch (const std::exception&) {
    throw UsageError{"--rows needs a whole number"};
  }
  auto world = CreateGameWorld(o);
  try {
    world->LoadSceneNow(*scene);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "brindlehop: %s\n", e.what());
    return 2;
  }
  auto* tower = world->FindObjectOfType<AutoStageCustom_Sci>();
  if (!tower) {
    std::fprintf(stderr, "brindlehop: scene \"%s\" has no AutoStageCustom_Sci\n", scene->c_str());
    return 2;
  }
  TowerRecorder rec;
  tower->SetObserver(&rec);
  world->Step(1.0f / 60.0f);
  if (!tower->generator()) {
    std::fprintf(stderr, "brindlehop: the tower of \"%s\" was not built (see the log)\n", scene->c_str());
    return 2;
  }
  if (tower->Length == 0 && rec.rows() < rows) tower->GrowRows(rows - rec.rows());
  tower->SetObserver(nullptr);
  if (!WriteTowerPicture(rec, *out)) return 1;
  std::fprintf(stdout, "preview: %d rows, %zu pieces -> %s\n", rec.rows(), rec.placements().size(), out->c_str());
  return 0;
}
}  // namespace

bool WriteTowerPicture(const TowerRecorder& tower, const std::string& file) {
  const int rows = tower.rows();
  if (rows == 0) {
    Log::Error("preview: the tower has no rows");
    return false;
  }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surf(
      SDL_CreateRGBSurfaceWithFormat(0, 18 * CELL, rows * CELL, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surf) {
    Log::Error(std::string("preview: cannot make the picture: ") + SDL_GetError());
    return false;
  }
  Painter p{surf.get(), rows};
  p.Box(0, 0, 18 * CELL, rows * CELL, {24, 26, 40});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 16; ++c) {
      const auto& e = tower.At(r, c);
      const int px = (c + 1) * CELL, py = (rows - 1 - r) * CELL;
      if (e.cell.solid) p.Tile(px, py, e.cell.style, e.tileId);
      else if (e.cell.back) p.Box(px, py, CELL, CELL, {40, 44, 64});
    }
  for (auto& pl : tower.placements()) {
    switch (pl.kind) {
      case TowerPiece::WallTile: p.Tile(p.Px(pl.x) - CELL / 2, p.Py(pl.y) - CELL / 2, pl.index, pl.tileId); break;
      case TowerPiece::RightWall:
      case TowerPiece::LeftWall: p.Box(p.Px(pl.x) - CELL / 2, p.Py(pl.y) - CELL / 2, CELL, CELL, {70, 70, 70}); break;
      case TowerPiece::Goal: p.Box(CELL, p.Py(pl.y) - 4, 16 * CELL, 8, PieceColour(pl)); break;
      case TowerPiece::BigEnemy: p.Box(p.Px(pl.x) - 9, p.Py(pl.y) - 18, 18, 18, PieceColour(pl)); break;
      case TowerPiece::GroundEnemy:
      case TowerPiece::GroundTrap: p.Box(p.Px(pl.x) - 6, p.Py(pl.y) - 12, 12, 12, PieceColour(pl)); break;
      case TowerPiece::GroundSpread: p.Box(p.Px(pl.x) - CELL / 2, p.Py(pl.y) - 4, CELL, 4, PieceColour(pl)); break;
      case TowerPiece::RightSpread:
      case TowerPiece::LeftSpread: p.Box(p.Px(pl.x) - 2, p.Py(pl.y) - CELL / 2, 4, CELL, PieceColour(pl)); break;
      case TowerPiece::Coin:
      case TowerPiece::Gem: p.Mark(pl.x, pl.y, 3, PieceColour(pl)); break;
      default: p.Mark(pl.x, pl.y, 6, PieceColour(pl)); break;
    }
  }
  if (IMG_SavePNG(surf.get(), file.c_str()) != 0) {
    Log::Error("preview: cannot write \"" + file + "\": " + IMG_GetError());
    return false;
  }
  return true;
}

void RegisterPreviewCommand() {
  RegisterCommand("preview", "brindlehop preview --scene NAME [--seed N] [--rows N] --out FILE.png", PreviewCommand);
}

}  // namespace bh
