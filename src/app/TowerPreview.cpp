// The preview builds the scene in a headless world with the given seed, lets the stage's
// set-up run in the first frame and paints what it built as plain shapes. A tower of ledges
// is painted from a recorder that watched the generator: 20 pixels per cell, the two wall
// columns at the sides. A maze and a battle tower are painted from the objects they made:
// every box collider below the builder, coloured by what it belongs to. A hand-laid stage is
// painted the same way from every box collider below its root.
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
#include "enemies/EnemyStatus.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Collider2D.h"
#include "procedural/AutoStageCustom_Sci.h"
#include "procedural/BattleTowerCreate.h"
#include "procedural/BattleTowerManager.h"
#include "procedural/MakeMaze.h"
#include "stage/ItemAct_BounusChest.h"
#include "stage/GoalManager.h"
#include "stage/ItemAct_Coin.h"
#include "stage/gimmicks/BounusBlock.h"
#include "procedural/TowerRecorder.h"

namespace bh {

namespace {
// Side of one tower or maze cell in pixels.
constexpr int CELL = 20;
// A tower cell is 0.4 world units wide, which makes 20 / 0.4 = 50 pixels per unit.
constexpr float PX_PER_UNIT = CELL / 0.4f;

struct Rgb {
  Uint8 r, g, b;
};
// Ground colours by style. There are four, so the users take the style modulo 4 before indexing.
constexpr Rgb STYLE_COLOURS[] = {{120, 120, 128}, {150, 86, 60}, {86, 110, 140}, {100, 130, 80}};

// Draws a tower on a picture `rows` cells high. World y grows upwards and picture y downwards, so
// the height is needed to flip it. The surface is borrowed, not owned.
struct Painter {
  SDL_Surface* s;
  int rows;
  void Box(int x, int y, int w, int h, Rgb c) const {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
  }
  // World x = -3.6 is the left edge of the picture. x = 0 gives 3.6 * 50 = 180, the middle of the
  // 360 pixels that 18 columns take.
  [[nodiscard]] int Px(float x) const { return static_cast<int>((x + 3.6f) * PX_PER_UNIT); }
  // World y = -4.15 is the bottom edge. With 120 rows the picture is 2400 pixels high, so y = 5.85
  // gives 2400 - 10 * 50 = 1900.
  [[nodiscard]] int Py(float y) const { return rows * CELL - static_cast<int>((y + 4.15f) * PX_PER_UNIT); }
  // A solid cell: base colour, with light edges where the shape id says the cell is open.
  void Tile(int px, int py, int style, int id) const {
    // A negative style falls back to the first colour, because % would keep the sign and index
    // before the array. Style 5 uses entry 1.
    Rgb base = STYLE_COLOURS[static_cast<std::size_t>(style < 0 ? 0 : style % 4)];
    Box(px, py, CELL, CELL, base);
    const Rgb edge{230, 230, 200};
    // Ids 1 to 3 are the upper row of a block, 4 and 5 its left and right sides, and 6 to 8 the
    // lower row. Id 1 is thus both top and left and gets two edges, while id 2 gets only the top
    // one.
    const bool top = id == 1 || id == 2 || id == 3, bottom = id == 6 || id == 7 || id == 8;
    const bool left = id == 1 || id == 4 || id == 6, right = id == 3 || id == 5 || id == 8;
    if (top) Box(px, py, CELL, 3, edge);
    if (bottom) Box(px, py + CELL - 3, CELL, 3, edge);
    if (left) Box(px, py, 3, CELL, edge);
    if (right) Box(px + CELL - 3, py, 3, CELL, edge);
    // Ids 9 to 12 have no open side, only one marked corner: top left, top right, bottom left and
    // bottom right.
    if (id == 9) Box(px, py, 5, 5, edge);
    if (id == 10) Box(px + CELL - 5, py, 5, 5, edge);
    if (id == 11) Box(px, py + CELL - 5, 5, 5, edge);
    if (id == 12) Box(px + CELL - 5, py + CELL - 5, 5, 5, edge);
    if (id < 0) Box(px + 8, py + 8, 4, 4, {255, 0, 255});  // never shaped
  }
  // A square of side 2 * half centred on a world position. Its size is in pixels, so it does not
  // depend on the piece's real size.
  void Mark(float x, float y, int half, Rgb c) const { Box(Px(x) - half, Py(y) - half, 2 * half, 2 * half, c); }
};

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// Returns an empty pointer after logging the reason, so callers only have to test it and give up.
// The deleter frees the surface on every path out.
Surface MakeSurface(int w, int h) {
  Surface surf(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surf) Log::Error(std::string("preview: cannot make the picture: ") + SDL_GetError());
  return surf;
}

bool Save(SDL_Surface* s, const std::string& file) {
  // IMG_SavePNG returns 0 on success.
  if (IMG_SavePNG(s, file.c_str()) != 0) {
    Log::Error("preview: cannot write \"" + file + "\": " + IMG_GetError());
    return false;
  }
  return true;
}

// World units onto a picture whose bottom-left corner is (x0, y0).
struct BoxPainter {
  SDL_Surface* s;
  // `ppu` is the number of pixels per world unit. It differs between pictures, unlike the fixed
  // scale of Painter.
  float x0, y0, ppu;
  void Fill(Vec2 lo, Vec2 hi, Rgb c) const {
    const int h = s->h;
    // The top edge comes from hi.y because picture y runs downwards. In a picture 100 high with y0
    // = 0 and 25 pixels a unit, y from 1 to 3 gives a top of 100 - 75 = 25 and a height of 50. The
    // minimum of one pixel keeps very thin boxes visible.
    SDL_Rect r{static_cast<int>((lo.x - x0) * ppu), h - static_cast<int>((hi.y - y0) * ppu),
               std::max(1, static_cast<int>((hi.x - lo.x) * ppu)), std::max(1, static_cast<int>((hi.y - lo.y) * ppu))};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
  }
  // `shrink` is in world units and is taken off every side, so that touching boxes show a gap. At
  // 25 pixels a unit, 0.05 removes a little over one pixel. A shrink larger than the box still
  // leaves Fill's one pixel.
  void Collider(const BoxCollider2D& c, Rgb colour, float shrink = 0.0f) const {
    const OrientedBox b = WorldBoxOf(c);
    const Vec2 h = b.half - Vec2(shrink, shrink);
    Fill(b.center - h, b.center + h, colour);
  }
};

// The world box spanned by the colliders below `root`; with `groundOnly`, by its solid ground
// (an enemy's sight area can reach far beyond the stage), or every collider when it has none.
bool Extent(const GameObject& root, Vec2& lo, Vec2& hi, bool groundOnly) {
  bool any = false;
  for (const BoxCollider2D* c : root.GetComponentsInChildren<BoxCollider2D>()) {
    if (groundOnly && (c->isTrigger() || !c->gameObject().CompareTag("Ground"))) continue;
    const OrientedBox b = WorldBoxOf(*c);
    const Vec2 l = b.center - b.half, h = b.center + b.half;
    // The first box found sets both corners, so the values the caller passed in never count. On a
    // false return they are left untouched.
    lo = any ? glm::min(lo, l) : l;
    hi = any ? glm::max(hi, h) : h;
    any = true;
  }
  // The fallback runs only when no ground was found, and it passes false, so it repeats at most
  // once.
  return any || (groundOnly && Extent(root, lo, hi, false));
}

// A picture of the box spanned by the colliders below `root` (see `Extent`), 25 pixels a unit,
// its background filled; false (and `nothing` logged) when there is no collider.
bool ColliderCanvas(const GameObject& root, const char* nothing, bool groundOnly, Surface& surf, BoxPainter& p) {
  // On success `p` points at the surface owned by `surf`, so the caller has to keep `surf` alive
  // while painting.
  Vec2 lo, hi;
  if (!Extent(root, lo, hi, groundOnly)) {
    Log::Error(nothing);
    return false;
  }
  // Half the tower's scale, 25 pixels a unit.
  constexpr float ppu = PX_PER_UNIT / 2;
  // The extra pixel makes up for the fraction cut off by the cast and keeps a very small extent
  // from giving a picture of size 0. An extent of 10 by 4 units gives 251 by 101 pixels.
  surf = MakeSurface(static_cast<int>((hi.x - lo.x) * ppu) + 1, static_cast<int>((hi.y - lo.y) * ppu) + 1);
  if (!surf) return false;
  p = BoxPainter{surf.get(), lo.x, lo.y, ppu};
  p.Fill(lo, hi, {24, 26, 40});
  return true;
}

// Wall tiles and side walls do not get their colour here, as WriteTowerPicture paints those
// itself. Any kind without a case is drawn in dark grey.
Rgb PieceColour(const TowerPlacement& p) {
  switch (p.kind) {
    case TowerPiece::GroundEnemy: return {220, 40, 40};
    case TowerPiece::BigEnemy: return {140, 0, 20};
    case TowerPiece::AirEnemy: return {220, 60, 200};
    // The trap's index tells its variants apart: 0 is yellow and the others are orange.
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
    case TowerPiece::Magnet: return {230, 40, 60};
    case TowerPiece::Goal: return {0, 200, 80};
    default: return {90, 90, 90};
  }
}

// Looks for a maze, then a battle tower, then a ledge tower, and treats anything else as a
// hand-laid stage, so the first match decides the painter. Returns 2 when the scene cannot be
// loaded or built and 1 when the picture cannot be written.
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
    // std::stoull throws for text without a number and for one that is too large. Both become a
    // usage error.
    throw UsageError{"--seed needs a whole number"};
  }
  // Used when --rows is absent. It applies only to ledge towers, as battle towers have their own
  // default below.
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
  if (auto* maze = world->FindObjectOfType<MakeMaze>()) {
    // Generators build in their first frame, so one step is needed before there is anything to
    // read. The test after it catches a build that failed.
    world->Step(1.0f / 60.0f);
    if (!maze->maze()) {
      std::fprintf(stderr, "brindlehop: the maze of \"%s\" was not built (see the log)\n", scene->c_str());
      return 2;
    }
    if (!WriteMazePicture(*maze, *out)) return 1;
    std::fprintf(stdout, "preview: maze %dx%d, %zu knocked out -> %s\n", maze->maze()->width(), maze->maze()->height(),
                 maze->knockedOut().size(), out->c_str());
    return 0;
  }
  if (auto* battle = world->FindObjectOfType<BattleTowerCreate>()) {
    world->Step(1.0f / 60.0f);
    // The option is looked up again because `rows` alone cannot tell a typed 120 from the default.
    // Without the option, 8 floors are shown.
    const int floors = cl.Value("--rows") ? rows : 8;
    while (battle->tower < floors && !battle->ButtleTower.empty()) battle->AddFloor();
    world->Step(1.0f / 60.0f);  // the new floors place their enemies
    if (!WriteBattleTowerPicture(*battle, *out)) return 1;
    std::fprintf(stdout, "preview: battle tower, %d floors -> %s\n", battle->tower, out->c_str());
    return 0;
  }
  auto* tower = world->FindObjectOfType<AutoStageCustom_Sci>();
  if (!tower) {
    // A stage without a generator is recognised by its root object's name, and only the colliders
    // below that object are painted.
    GameObject* root = world->Find("GameManager");
    if (!root) {
      std::fprintf(stderr, "brindlehop: scene \"%s\" has no stage (\"GameManager\" or a generator)\n", scene->c_str());
      return 2;
    }
    world->Step(1.0f / 60.0f);
    if (!WriteStagePicture(*root, *out)) return 1;
    std::fprintf(stdout, "preview: stage \"%s\" -> %s\n", scene->c_str(), out->c_str());
    return 0;
  }
  TowerRecorder rec;
  // Set before the first step, because the generator builds during it and a recorder attached
  // later would miss those rows.
  tower->SetObserver(&rec);
  world->Step(1.0f / 60.0f);
  if (!tower->generator()) {
    std::fprintf(stderr, "brindlehop: the tower of \"%s\" was not built (see the log)\n", scene->c_str());
    return 2;
  }
  // Only a tower whose Length is 0 is extended; one with a set length is shown as built. With 40
  // rows recorded and 120 wanted, 80 more are grown.
  if (tower->Length == 0 && rec.rows() < rows) tower->GrowRows(rows - rec.rows());
  // Detached only after the growth, so the added rows are recorded too. The recorder is a local
  // that goes away before the world does, so the tower must not keep its address.
  tower->SetObserver(nullptr);
  if (!WriteTowerPicture(rec, *out)) return 1;
  std::fprintf(stdout, "preview: %d rows, %zu pieces -> %s\n", rec.rows(), rec.placements().size(), out->c_str());
  return 0;
}
}  // namespace

bool WriteTowerPicture(const TowerRecorder& tower, const std::string& file) {
  const int rows = tower.rows();
  // A tower without rows would ask for a picture of height 0, so it is reported as an error
  // instead.
  if (rows == 0) {
    Log::Error("preview: the tower has no rows");
    return false;
  }
  // 18 columns: the 16 cells of the grid and one wall column on each side.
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
      // The left wall column shifts the cells by one, and row 0 belongs at the bottom. With 120
      // rows, row 0 starts at y = 119 * 20 = 2380 and cell 0 at x = 20.
      const int px = (c + 1) * CELL, py = (rows - 1 - r) * CELL;
      // Solid wins over background, and a cell that is neither keeps the fill colour.
      if (e.cell.solid) p.Tile(px, py, e.cell.style, e.tileId);
      else if (e.cell.back) p.Box(px, py, CELL, CELL, {40, 44, 64});
    }
  // Pieces come after all cells so that they lie on top. Where two overlap, the one recorded later
  // covers the other.
  for (auto& pl : tower.placements()) {
    switch (pl.kind) {
      // Pieces carry the position of their centre, so half a cell is taken off to get the tile's
      // top-left corner.
      case TowerPiece::WallTile: p.Tile(p.Px(pl.x) - CELL / 2, p.Py(pl.y) - CELL / 2, pl.index, pl.tileId); break;
      case TowerPiece::RightWall:
      case TowerPiece::LeftWall: p.Box(p.Px(pl.x) - CELL / 2, p.Py(pl.y) - CELL / 2, CELL, CELL, {70, 70, 70}); break;
      // A bar 8 pixels high across the 16 inner columns, whatever the goal's own x, leaving the
      // wall columns free.
      case TowerPiece::Goal: p.Box(CELL, p.Py(pl.y) - 4, 16 * CELL, 8, PieceColour(pl)); break;
      // The box ends at the piece's y, so the enemy stands on that height and is not centred on
      // it. Ground enemies and ground traps below are placed the same way with 12 pixels.
      case TowerPiece::BigEnemy: p.Box(p.Px(pl.x) - 9, p.Py(pl.y) - 18, 18, 18, PieceColour(pl)); break;
      case TowerPiece::GroundEnemy:
      case TowerPiece::GroundTrap: p.Box(p.Px(pl.x) - 6, p.Py(pl.y) - 12, 12, 12, PieceColour(pl)); break;
      case TowerPiece::GroundSpread: p.Box(p.Px(pl.x) - CELL / 2, p.Py(pl.y) - 4, CELL, 4, PieceColour(pl)); break;
      case TowerPiece::RightSpread:
      // Side spreads are upright strips, 4 wide and one cell high, where the ground spread is a
      // flat one.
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

// Paints the maze from its grid size and the objects below it. It is done in layers, so a later
// one covers an earlier one: knocked-out floor, blocks, coins and chests.
bool WriteMazePicture(const MakeMaze& maze, const std::string& file) {
  const MazeGrid* m = maze.maze();
  if (!m) {
    Log::Error("preview: the maze is not built");
    return false;
  }
  // Scaled so that one maze cell takes 20 pixels, whatever its size in the world.
  constexpr float ppu = CELL / MakeMaze::CELL;
  const int w = m->width(), h = m->height();
  Surface surf = MakeSurface(w * CELL, h * CELL);
  if (!surf) return false;
  const Vec3 origin = maze.transform().TransformPoint(maze.CellPosition(0, 0));
  // CellPosition gives a cell's centre, so half a cell is subtracted to get the maze's bottom-left
  // corner.
  BoxPainter p{surf.get(), origin.x - MakeMaze::CELL / 2, origin.y - MakeMaze::CELL / 2, ppu};
  p.Fill({p.x0, p.y0}, {p.x0 + w * MakeMaze::CELL, p.y0 + h * MakeMaze::CELL}, {24, 26, 40});
  // Knocked-out cells first, as a lighter floor under what stands there now.
  const float half = MakeMaze::CELL / 2;
  for (int cell : maze.knockedOut()) {
    // Cells are numbered row by row: in a maze 10 wide, cell 23 is column 3 of row 2.
    const Vec3 c = maze.transform().TransformPoint(maze.CellPosition(cell % w, cell / w));
    p.Fill({c.x - half, c.y - half}, {c.x + half, c.y + half}, {70, 60, 110});
  }
  // The small shrink leaves a line between neighbouring blocks, so that they can be counted. An
  // object without a box collider of its own is skipped, here and for the coins and chests.
  for (const BounusBlock* b : maze.gameObject().GetComponentsInChildren<BounusBlock>())
    if (const auto* c = b->gameObject().GetComponent<BoxCollider2D>()) p.Collider(*c, {120, 120, 128}, 0.02f);
  for (const ItemAct_Coin* coin : maze.gameObject().GetComponentsInChildren<ItemAct_Coin>())
    if (const auto* c = coin->gameObject().GetComponent<BoxCollider2D>()) p.Collider(*c, {255, 210, 0}, 0.08f);
  for (const ItemAct_BounusChest* chest : maze.gameObject().GetComponentsInChildren<ItemAct_BounusChest>())
    if (const auto* c = chest->gameObject().GetComponent<BoxCollider2D>()) p.Collider(*c, {0, 200, 80});
  return Save(surf.get(), file);
}

bool WriteBattleTowerPicture(const BattleTowerCreate& tower, const std::string& file) {
  // The deleter is a function pointer, so even an empty surface has to be given one.
  Surface surf{nullptr, SDL_FreeSurface};
  BoxPainter p{};
  // The extent takes in every collider, not just solid ground, so gates and trigger areas also
  // widen the picture.
  if (!ColliderCanvas(tower.gameObject(), "preview: the battle tower has no floors", false, surf, p)) return false;
  for (const BattleTowerManager* floor : tower.gameObject().GetComponentsInChildren<BattleTowerManager>()) {
    const GameObject* gate = floor->Gate.get();
    for (const BoxCollider2D* c : floor->gameObject().GetComponentsInChildren<BoxCollider2D>()) {
      const GameObject& g = c->gameObject();
      const bool enemy = g.GetComponentInParent<EnemyStatus>() != nullptr;
      // Only the collider on the object that has the EnemyStatus is painted. Those on its children
      // are dropped here, so they do not fall through to the ground colour.
      if (enemy) {
        if (g.GetComponent<EnemyStatus>()) p.Collider(*c, {220, 40, 40});
      } else if (&g == gate) {
        p.Collider(*c, floor->gateOpen ? Rgb{120, 200, 120} : Rgb{250, 140, 0});
      } else if (!c->isTrigger()) {
        // The floor's towerID picks the colour, so ID 5 gets the same as ID 1. Triggers that are
        // no gate are left out.
        p.Collider(*c, STYLE_COLOURS[static_cast<std::size_t>(floor->towerID % 4)]);
      }
    }
  }
  return Save(surf.get(), file);
}

bool WriteStagePicture(const GameObject& root, const std::string& file) {
  Surface surf{nullptr, SDL_FreeSurface};
  BoxPainter p{};
  // The picture is sized by the solid ground, so pieces reaching beyond it are cut off at the
  // border by SDL.
  if (!ColliderCanvas(root, "preview: the stage has no colliders", true, surf, p)) return false;
  // Ground first, pieces over it; the player's own colliders are left out.
  for (int pass = 0; pass < 2; ++pass)
    for (const BoxCollider2D* c : root.GetComponentsInChildren<BoxCollider2D>()) {
      const GameObject& g = c->gameObject();
      // Matches the player by tag or by name, and also the objects directly below one with that
      // name.
      if (g.CompareTag("Player") || g.name() == "player_Tate" || (g.parent() && g.parent()->name() == "player_Tate")) continue;
      if (c->isTrigger() && g.CompareTag("Ground")) continue;  // a wall's cling sensor
      // Solid ground that belongs to a goal does not count as ground here, so the goal branch
      // below can handle it in the second pass.
      const bool ground = !c->isTrigger() && g.CompareTag("Ground") && !g.GetComponentInParent<GoalManager>();
      // The first pass lets only ground through and the second only the rest, so each collider is
      // painted at most once.
      if ((pass == 0) != ground) continue;
      if (ground) {
        p.Collider(*c, STYLE_COLOURS[0]);
      } else if (g.GetComponentInParent<GoalManager>()) {
        // As with enemies, only the goal object's own collider is painted; those below it are
        // passed over.
        if (g.GetComponent<GoalManager>()) p.Collider(*c, {0, 200, 80});
      } else if (g.GetComponentInParent<EnemyStatus>()) {
        if (g.GetComponent<EnemyStatus>()) p.Collider(*c, {220, 40, 40});
      } else if (g.GetComponent<ItemAct_Coin>()) {
        p.Collider(*c, {255, 210, 0}, 0.05f);
      } else if (g.CompareTag("Trap")) {
        p.Collider(*c, {250, 140, 0});
      } else if (c->isTrigger()) {
        p.Collider(*c, {0, 170, 230}, 0.05f);  // other items, gates and checkpoints
      } else {
        p.Collider(*c, {130, 90, 40});  // boxes, chests and other solid pieces
      }
    }
  return Save(surf.get(), file);
}

// Makes the command known under "preview". It has to run before the command line is dispatched.
void RegisterPreviewCommand() {
  RegisterCommand("preview", "brindlehop preview --scene NAME [--seed N] [--rows N] --out FILE.png  (--rows: tower rows or battle floors)", PreviewCommand);
}

}  // namespace bh
