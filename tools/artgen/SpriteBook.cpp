// Sprites are lists of shapes drawn in order in pixel coordinates (x right, y down).
// Auto-tile sets expand into thirteen sprites, one per neighbour shape: the body is a
// rounded rectangle that reaches past every closed side (so only corners between two open
// sides round off), a rim marks the open sides and a lighter top band marks the surface
// the player stands on; inner corners get a notch where the diagonal neighbour is open.
#include "SpriteBook.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>

#include "platform/core/ContentError.h"

namespace bh::artgen {

using nlohmann::json;

namespace {

constexpr float PI = 3.14159265358979f;

// Carried through the drawing functions so that they share one palette, one font source and one
// way to fail. The members are references: they must outlive the struct, which Render builds on
// its stack for a single call.
struct Ctx {
  const std::string& file;
  const json& palette;
  TextRasterizer& text;
  [[noreturn]] void Fail(const std::string& where, const std::string& msg) const {
    throw ContentError(file, where, msg);
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Follows "$name" through the palette by calling itself until it meets a hex colour. Once inside
// the palette, errors point at the palette entry and no longer at the shape that used it.
Rgba ParseColour(const json& j, const Ctx& c, const std::string& where, int depth = 0) {
  if (!j.is_string()) c.Fail(where, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or \"$name\")");
  const std::string s = j.get<std::string>();
  if (s.starts_with("$")) {
    const std::string key = s.substr(1);
    // The depth limit ends palette entries that refer to each other in a circle. Depths 0 to 4 may
    // look up a name, so a chain of five names still resolves; a sixth is reported as unknown.
    if (depth > 4 || !c.palette.contains(key)) c.Fail(where, "unknown palette colour \"" + key + "\"");
    return ParseColour(c.palette.at(key), c, "/palette/" + key, depth + 1);
  }
  if (!s.starts_with("#") || (s.size() != 7 && s.size() != 9)) c.Fail(where, "bad colour \"" + s + "\"");
  // Alpha starts at 1, so the short form is opaque.
  float v[4] = {0, 0, 0, 1};
  // Reads two digits per channel: seven characters give i = 0 to 2, nine give i = 0 to 3.
  // "#ff8000" becomes 1, 128/255 (about 0.5), 0 and the preset alpha of 1.
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) c.Fail(where, "bad colour \"" + s + "\"");
    v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {v[0], v[1], v[2], v[3]};
}

std::vector<float> Numbers(const json& j, std::size_t n, const Ctx& c, const std::string& where) {
  if (!j.is_array() || j.size() != n) c.Fail(where, "expected " + std::to_string(n) + " numbers");
  std::vector<float> out;
  for (const json& v : j) {
    if (!v.is_number()) c.Fail(where, "expected " + std::to_string(n) + " numbers");
    out.push_back(v.get<float>());
  }
  return out;
}

// A missing key gives the fallback, but a key that is present with another type, null included, is
// an error and does not fall back.
float Number(const json& shape, const char* key, float fallback, const Ctx& c, const std::string& where) {
  if (!shape.contains(key)) return fallback;
  if (!shape.at(key).is_number()) c.Fail(where + "/" + key, "expected a number");
  return shape.at(key).get<float>();
}

// Wraps one colour as a Paint that ignores the position. It has to stand before the function Paint
// below, because from there on the bare name finds the function and not the type.
Paint Flat(Rgba col) {
  return [col](float, float) { return col; };
}

// FNV-1a over the bytes of the text. The same path gives the same number in each run, which
// std::hash does not promise, so speckles stay put between runs.
std::uint32_t SeedOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return h;
}

// Fill and outline of a closed shape, as its entry asks.
void Paint(Canvas& cv, const Sdf& sdf, const json& shape, const Ctx& c, const std::string& where,
           const Sdf* clip, float top, float bottom) {
  // A gradient wins over a fill when both are given; with neither, just the stroke is drawn.
  if (shape.contains("gradient")) {
    const json& g = shape.at("gradient");
    if (!g.is_array() || g.size() != 2) c.Fail(where + "/gradient", "expected two colours");
    const Rgba a = ParseColour(g[0], c, where + "/gradient/0"), b = ParseColour(g[1], c, where + "/gradient/1");
    // The gradient runs down the shape's own height, given by top and bottom. A rectangle from y =
    // 10 to 30 has span 20, so y = 15 gives t = 0.25. The minimum of 1 keeps a flat shape from
    // dividing by zero, and the clamp holds the end colours beyond the edges.
    const float span = std::max(1.0f, bottom - top);
    cv.Fill(sdf, [=](float, float y) {
      const float t = std::clamp((y - top) / span, 0.0f, 1.0f);
      return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }, clip);
  } else if (shape.contains("fill")) {
    cv.Fill(sdf, Flat(ParseColour(shape.at("fill"), c, where + "/fill")), clip);
  }
  // Comes after the fill so that the outline lies on top of it.
  if (shape.contains("stroke"))
    cv.Stroke(sdf, Number(shape, "width", 2, c, where), ParseColour(shape.at("stroke"), c, where + "/stroke"), clip);
}

void DrawShape(Canvas& cv, const json& shape, const Ctx& c, const std::string& where, const Sdf* clip);

// Lays out eyes and mouth as fractions of "scale" around the centre point, so a face keeps its
// proportions at any size; minimum widths keep the thin lines visible on small ones. With scale 16
// the eyes sit 5.76 pixels to either side of the centre and 1.92 above it.
void DrawFace(Canvas& cv, const json& shape, const Ctx& c, const std::string& where, const Sdf* clip) {
  const auto at = Numbers(shape.at("face"), 2, c, where + "/face");
  const float s = Number(shape, "scale", 16, c, where);
  const float look = Number(shape, "look", 0, c, where);
  const std::string mood = shape.value("mood", "calm");
  const Rgba ink = shape.contains("ink") ? ParseColour(shape.at("ink"), c, where + "/ink") : Rgba{0.08f, 0.06f, 0.1f, 1};
  const Rgba white{1, 1, 1, 1};
  const Rgba eyeWhite = mood == "angry" ? Rgba{1, 0.93f, 0.55f, 1} : white;
  const float cx = at[0], cy = at[1];
  for (float side : {-1.0f, 1.0f}) {
    const float ex = cx + side * 0.36f * s, ey = cy - 0.12f * s;
    cv.Fill(EllipseSdf(ex, ey, 0.22f * s, 0.28f * s), Flat(eyeWhite), clip);
    cv.Stroke(EllipseSdf(ex, ey, 0.22f * s, 0.28f * s), std::max(1.0f, 0.06f * s), ink, clip);
    // The pupil goes over the white and its outline. "look" moves it sideways by 0.08 of the scale
    // per unit, to the right when positive: look 1 at scale 16 is 1.28 pixels.
    cv.Fill(EllipseSdf(ex + look * 0.08f * s, ey + 0.04f * s, 0.11f * s, 0.14f * s), Flat(ink), clip);
    if (mood == "angry") {
      // Brows slanting down towards the nose.
      cv.Fill(SegmentSdf(ex - side * 0.26f * s, ey - 0.42f * s, ex + side * 0.2f * s, ey - 0.22f * s, 0.07f * s),
              Flat(ink), clip);
    }
  }
  const float my = cy + 0.34f * s;
  if (mood == "happy") {
    // The smile is the lower part of an ellipse outline: a rectangle starting slightly below the
    // ellipse's centre cuts the upper part away.
    const Sdf ring = EllipseSdf(cx, my - 0.14f * s, 0.26f * s, 0.2f * s);
    const Sdf lower = RectSdf(cx - s, my - 0.1f * s, 2 * s, s, 0);
    // The larger of two signed distances is negative only where both are, which makes it the
    // intersection of the two areas. The lambda reads the clip pointer by reference, so it must
    // not outlive this call.
    Sdf both = clip ? Sdf([&, lower](float x, float y) { return std::max(lower(x, y), (*clip)(x, y)); }) : lower;
    cv.Stroke(ring, std::max(1.5f, 0.08f * s), ink, &both);
  } else if (mood == "angry") {
    std::vector<std::array<float, 2>> teeth;
    const float w = 0.3f * s;
    // Five points make a zigzag of four strokes. At scale 16, w is 4.8 and the points stand 2.4
    // apart, from cx - 4.8 to cx + 4.8, lower at even i and higher at odd i.
    for (int i = 0; i <= 4; ++i) teeth.push_back({cx - w + i * w / 2, my + ((i % 2) ? -0.06f : 0.06f) * s});
    for (std::size_t i = 0; i + 1 < teeth.size(); ++i)
      cv.Fill(SegmentSdf(teeth[i][0], teeth[i][1], teeth[i + 1][0], teeth[i + 1][1], std::max(0.75f, 0.045f * s)),
              Flat(ink), clip);
  } else if (mood != "none") {
    // "calm" shares this branch with misspelt moods, so the check comes before the straight mouth
    // is drawn. "none" skips the branch and leaves a face with eyes and no mouth.
    if (mood != "calm") c.Fail(where + "/mood", "unknown mood \"" + mood + "\" (happy, angry, calm, none)");
    cv.Fill(SegmentSdf(cx - 0.15f * s, my, cx + 0.15f * s, my, std::max(0.75f, 0.045f * s)), Flat(ink), clip);
  }
}

void DrawPattern(Canvas& cv, const json& shape, const std::string& kind, const Ctx& c, const std::string& where,
                 const Sdf* outerClip) {
  const auto r = Numbers(shape.at(kind), 4, c, where + "/" + kind);
  // The pattern stays inside its own rectangle and also inside the caller's clip if there is one.
  // The outer clip is copied into the lambda, so the combined one does not depend on the caller's
  // pointer.
  const Sdf area = RectSdf(r[0], r[1], r[2], r[3], 0);
  const Sdf clip = outerClip ? Sdf([area, outer = *outerClip](float x, float y) { return std::max(area(x, y), outer(x, y)); })
                             : area;
  const Rgba col = ParseColour(shape.value("color", json("#00000040")), c, where + "/color");
  if (kind == "bricks") {
    const auto b = Numbers(shape.value("brick", json::array({16, 8})), 2, c, where + "/brick");
    const float lw = Number(shape, "width", 1, c, where);
    // The small slack lets the line on the bottom edge be drawn even when repeated float additions
    // land slightly past it.
    for (float y = r[1]; y <= r[1] + r[3] + 0.01f; y += b[1])
      cv.Fill(SegmentSdf(r[0], y, r[0] + r[2], y, lw * 0.5f), Flat(col), &clip);
    int row = 0;
    for (float y = r[1]; y < r[1] + r[3]; y += b[1], ++row) {
      // Odd rows start half a brick further right, which gives the usual bond. With 16 by 8 bricks
      // in a 32 by 16 area at the origin, row 0 has joints at x = 0, 16 and 32, row 1 at 8 and 24.
      for (float x = r[0] + ((row % 2) ? b[0] * 0.5f : 0.0f); x <= r[0] + r[2]; x += b[0])
        cv.Fill(SegmentSdf(x, y, x, y + b[1], lw * 0.5f), Flat(col), &clip);
    }
  } else if (kind == "speckle") {
    // The seed comes from the entry's path, so two equal entries at different places in the
    // description get different dots, and moving an entry in its list changes its dots. "seed"
    // varies them without moving anything.
    std::mt19937 rng(SeedOf(where) ^ static_cast<std::uint32_t>(Number(shape, "seed", 0, c, where)));
    const int count = static_cast<int>(Number(shape, "count", 12, c, where));
    const float size = Number(shape, "size", 1.2f, c, where);
    std::uniform_real_distribution<float> ux(r[0], r[0] + r[2]), uy(r[1], r[1] + r[3]);
    for (int i = 0; i < count; ++i) {
      // x is drawn from the generator before y. Swapping the two, or drawing another number in
      // between, would rearrange existing speckles.
      const float x = ux(rng), y = uy(rng);
      cv.Fill(EllipseSdf(x, y, size, size), Flat(col), &clip);
    }
  } else {  // stripes: diagonal bands alternating between two colours
    const json& cols = shape.value("colors", json::array());
    if (!cols.is_array() || cols.size() != 2) c.Fail(where + "/colors", "expected two colours");
    const Rgba a = ParseColour(cols[0], c, where + "/colors/0"), b = ParseColour(cols[1], c, where + "/colors/1");
    const float band = Number(shape, "band", 6, c, where);
    // The area is itself the filled shape here, so the outer clip is enough.
    cv.Fill(area, [=](float x, float y) {
      // floor keeps the bands equally wide across zero. With band 6, sums from 0 up to 6 give k =
      // 0 and colour a, and sums from -6 up to 0 give k = -1 and colour b; plain truncation would
      // put both into band 0.
      const int k = static_cast<int>(std::floor((x + y) / band));
      return (k % 2 == 0) ? a : b;
    }, outerClip);
  }
}

// Picks the kind of shape by the first key found in this order, so an entry with both "rect" and
// "circle" is drawn as a rectangle. Closed shapes go on to Paint with their top and bottom for the
// gradient; lines, letters, faces and patterns read their own colours.
void DrawShape(Canvas& cv, const json& shape, const Ctx& c, const std::string& where, const Sdf* clip) {
  if (!shape.is_object()) c.Fail(where, "expected a shape object");
  if (shape.contains("rect")) {
    const auto r = Numbers(shape.at("rect"), 4, c, where + "/rect");
    Paint(cv, RectSdf(r[0], r[1], r[2], r[3], Number(shape, "radius", 0, c, where)), shape, c, where, clip, r[1],
          r[1] + r[3]);
  } else if (shape.contains("circle")) {
    const auto r = Numbers(shape.at("circle"), 3, c, where + "/circle");
    Paint(cv, EllipseSdf(r[0], r[1], r[2], r[2]), shape, c, where, clip, r[1] - r[2], r[1] + r[2]);
  } else if (shape.contains("ellipse")) {
    const auto r = Numbers(shape.at("ellipse"), 4, c, where + "/ellipse");
    Paint(cv, EllipseSdf(r[0], r[1], r[2], r[3]), shape, c, where, clip, r[1] - r[3], r[1] + r[3]);
  } else if (shape.contains("poly") || shape.contains("star")) {
    std::vector<std::array<float, 2>> pts;
    if (shape.contains("poly")) {
      const json& p = shape.at("poly");
      if (!p.is_array() || p.size() < 3) c.Fail(where + "/poly", "expected at least three points");
      for (std::size_t i = 0; i < p.size(); ++i) {
        const auto xy = Numbers(p[i], 2, c, where + "/poly/" + std::to_string(i));
        pts.push_back({xy[0], xy[1]});
      }
    } else {
      const auto s = Numbers(shape.at("star"), 4, c, where + "/star");
      const int n = static_cast<int>(Number(shape, "points", 5, c, where));
      if (n < 3) c.Fail(where + "/points", "a star needs at least three points");
      for (int i = 0; i < 2 * n; ++i) {
        // Points alternate between the outer radius s[2] and the inner radius s[3], beginning
        // straight up, since y runs down. For five points the step is 36 degrees: an outer tip at
        // -90, an inner corner at -54, the next tip at -18.
        const float ang = -PI / 2 + PI * i / n, rad = (i % 2) ? s[3] : s[2];
        pts.push_back({s[0] + rad * std::cos(ang), s[1] + rad * std::sin(ang)});
      }
    }
    float top = 1e9f, bottom = -1e9f;
    // Measures the height before the points are moved into the polygon below.
    for (const auto& p : pts) top = std::min(top, p[1]), bottom = std::max(bottom, p[1]);
    Paint(cv, PolygonSdf(std::move(pts)), shape, c, where, clip, top, bottom);
  } else if (shape.contains("line")) {
    const auto l = Numbers(shape.at("line"), 4, c, where + "/line");
    // "width" is the full thickness, while SegmentSdf is given half of it.
    const Sdf seg = SegmentSdf(l[0], l[1], l[2], l[3], Number(shape, "width", 2, c, where) * 0.5f);
    cv.Fill(seg, Flat(ParseColour(shape.value("color", json("#000000")), c, where + "/color")), clip);
  } else if (shape.contains("text")) {
    if (!shape.at("text").is_string()) c.Fail(where + "/text", "expected a text");
    const auto at = Numbers(shape.at("at"), 2, c, where + "/at");
    const Rgba col = ParseColour(shape.value("color", json("#000000")), c, where + "/color");
    Rgba outline{};
    const bool hasOutline = shape.contains("outline");
    if (hasOutline) outline = ParseColour(shape.at("outline"), c, where + "/outline");
    c.text.Draw(cv, shape.at("text").get<std::string>(), at[0], at[1], static_cast<int>(Number(shape, "size", 16, c, where)),
                col, hasOutline ? &outline : nullptr, static_cast<int>(Number(shape, "outlineWidth", 1, c, where)));
  } else if (shape.contains("face")) {
    DrawFace(cv, shape, c, where, clip);
  } else if (shape.contains("bricks")) {
    DrawPattern(cv, shape, "bricks", c, where, clip);
  } else if (shape.contains("speckle")) {
    DrawPattern(cv, shape, "speckle", c, where, clip);
  } else if (shape.contains("stripes")) {
    DrawPattern(cv, shape, "stripes", c, where, clip);
  } else {
    c.Fail(where, "unknown shape (rect, circle, ellipse, poly, star, line, text, face, bricks, speckle, stripes)");
  }
}

// Later shapes cover earlier ones. The index is added to the path so that an error names the exact
// entry, and speckles take their seed from that same path.
void DrawShapes(Canvas& cv, const json& shapes, const Ctx& c, const std::string& where, const Sdf* clip = nullptr) {
  if (!shapes.is_array()) c.Fail(where, "expected a list of shapes");
  for (std::size_t i = 0; i < shapes.size(); ++i) DrawShape(cv, shapes[i], c, where + "/" + std::to_string(i), clip);
}

// Looks at the top level of the list and reports nothing itself; Render calls it after DrawShapes
// has already refused malformed entries.
bool HasText(const json& shapes) {
  if (!shapes.is_array()) return false;
  for (const json& s : shapes)
    if (s.is_object() && s.contains("text")) return true;
  return false;
}

// The sprite as it faces left: every shape mirrored but its letters, which stand at their
// mirrored place and still read left to right (a sprite turned with its letters would show
// them backwards). Runs of other shapes are drawn on a layer that is mirrored and laid on.
Canvas FacingLeft(int w, int h, const json& shapes, const Ctx& c, const std::string& where) {
  Canvas out(w, h);
  std::size_t i = 0;
  // Runs are broken at letters to keep the drawing order: a shape listed after a text still covers
  // it, and one listed before stays beneath. Both branches move i forward, so the loop ends.
  while (i < shapes.size()) {
    if (shapes[i].contains("text")) {
      json letters = shapes[i];
      const auto at = Numbers(letters.at("at"), 2, c, where + "/" + std::to_string(i) + "/at");
      // Mirrors the centre of the text and leaves the rest of the entry alone: in a sprite 64
      // wide, letters at x = 10 move to x = 54.
      letters["at"] = json::array({static_cast<float>(w) - at[0], at[1]});
      DrawShape(out, letters, c, where + "/" + std::to_string(i), nullptr);
      ++i;
      continue;
    }
    Canvas layer(w, h);
    // The path must equal the one DrawShapes builds for the same shape; otherwise speckles would
    // be seeded differently and the left-facing sprite would not match the right-facing one.
    for (; i < shapes.size() && !shapes[i].contains("text"); ++i) DrawShape(layer, shapes[i], c, where + "/" + std::to_string(i), nullptr);
    out.Composite(layer.MirroredX(), 0, 0);
  }
  return out;
}

std::pair<int, int> SizeOf(const json& entry, const Ctx& c, const std::string& where) {
  if (!entry.contains("size")) c.Fail(where, "missing \"size\"");
  const json& s = entry.at("size");
  std::vector<float> v = s.is_number() ? std::vector<float>{s.get<float>(), s.get<float>()}
                                       : Numbers(s, 2, c, where + "/size");
  if (v[0] < 1 || v[1] < 1 || v[0] > 1024 || v[1] > 1024) c.Fail(where + "/size", "size must be 1 to 1024 pixels");
  return {static_cast<int>(v[0]), static_cast<int>(v[1])};
}

// The narrow character set also keeps "@" out of written names, so no entry can take the name of a
// left-facing variant by itself.
std::string NameOf(const json& entry, const Ctx& c, const std::string& where) {
  if (!entry.contains("name") || !entry.at("name").is_string()) c.Fail(where, "missing \"name\"");
  const std::string n = entry.at("name").get<std::string>();
  const bool ok = !n.empty() && std::all_of(n.begin(), n.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
  if (!ok) c.Fail(where + "/name", "names use a-z, 0-9 and _ only: \"" + n + "\"");
  return n;
}

// Which sides of a tile are open, per auto-tile id 0..12; the last four are inner corners.
struct TileShape {
  bool top, left, right, bottom;
  int innerCorner;  ///< -1, or 0 up-left, 1 up-right, 2 down-left, 3 down-right
};
// The position in this table is the id that ends the sprite's name, so reordering the rows would
// give existing names another shape.
constexpr TileShape TILE_SHAPES[13] = {
    {false, false, false, false, -1}, {true, true, false, false, -1},  {true, false, false, false, -1},
    {true, false, true, false, -1},   {false, true, false, false, -1}, {false, false, true, false, -1},
    {false, true, false, true, -1},   {false, false, false, true, -1}, {false, false, true, true, -1},
    {false, false, false, false, 0},  {false, false, false, false, 1}, {false, false, false, false, 2},
    {false, false, false, false, 3},
};

// Paints from the bottom up: body, texture, rim, surface band, inner corner. The later layers rely
// on covering the earlier ones.
Canvas RenderTile(const json& set, const TileShape& t, int size, const Ctx& c, const std::string& where) {
  Canvas cv(size, size);
  const float s = static_cast<float>(size);
  const float radius = Number(set, "radius", s * 0.2f, c, where);
  const float rimW = Number(set, "rim", 2, c, where);
  const float edgeW = Number(set, "edgeWidth", s * 0.18f, c, where);
  const Rgba body = ParseColour(set.value("body", json("#808080")), c, where + "/body");
  const Rgba rim = ParseColour(set.value("rimColor", json("#202020")), c, where + "/rimColor");
  const Rgba edge = set.contains("edge") ? ParseColour(set.at("edge"), c, where + "/edge") : rim;
  // A closed side is pushed out by more than the corner radius, so its rounding falls outside the
  // canvas. For size 32 the default radius is 6.4 and pad is 8.4: tile 1, open at the top and
  // left, spans 0 to 40.4 both ways and shows just its upper left corner rounded.
  const float pad = radius + 2;
  const float x0 = t.left ? 0 : -pad, y0 = t.top ? 0 : -pad;
  const float x1 = t.right ? s : s + pad, y1 = t.bottom ? s : s + pad;
  const Sdf shape = RectSdf(x0, y0, x1 - x0, y1 - y0, radius);
  cv.Fill(shape, Flat(body));
  // The body's shape is the clip, so the texture does not spill into rounded-off corners. The
  // thirteen tiles of a set pass the same path here and therefore share their speckles.
  if (set.contains("texture")) DrawShapes(cv, set.at("texture"), c, where + "/texture", &shape);
  // Keeps the strip within rimW of the edge on the inside. With rim 2, a point at d = -1 gives -1
  // and is kept, while one at d = -5 gives max(-5, 3) = 3 and is left out.
  const Sdf band = [shape, rimW](float x, float y) { const float d = shape(x, y); return std::max(d, -(d + rimW)); };
  cv.Fill(band, Flat(rim));
  if (t.top) {
    const Sdf surface = [shape, edgeW](float x, float y) {
      const float d = shape(x, y);
      // The same strip with width edgeW, cut off below y = edgeW; without that last term it would
      // run down the open sides as well.
      return std::max({d, -(d + edgeW), y - edgeW});
    };
    cv.Fill(surface, Flat(edge));
  }
  if (t.innerCorner >= 0) {
    // Ids 0 to 3 map to the corners (0, 0), (s, 0), (0, s) and (s, s). The ellipse is centred on
    // the corner itself, so a quarter of it lands on the tile.
    const float cx = (t.innerCorner % 2) ? s : 0, cy = (t.innerCorner / 2) ? s : 0;
    const bool up = t.innerCorner < 2;
    cv.Fill(EllipseSdf(cx, cy, rimW + 1, rimW + 1), Flat(rim));
    // The surface band of the ledge beside wraps around an open corner above.
    if (up) cv.Fill(RectSdf(cx - edgeW, 0, edgeW * 2, edgeW * 0.5f, 0), Flat(edge), nullptr);
  }
  return cv;
}

}  // namespace

std::vector<RenderedSprite> SpriteBook::Render(const json& d, const std::string& file, TextRasterizer& text) {
  // Static so that the reference below has something lasting to bind to when there is no palette.
  // Both sides of the choice are const lvalues, so nothing is copied.
  static const json EMPTY = json::object();
  if (!d.is_object()) throw ContentError(file, "/", "expected an object with \"sprites\"");
  const json& palette = d.contains("palette") ? d.at("palette") : EMPTY;
  Ctx c{file, palette, text};
  std::vector<RenderedSprite> out;
  std::map<std::string, std::string> seen;
  auto add = [&](std::string name, Canvas cv, const std::string& where) {
    // One register serves sprites, left-facing variants and tiles: a tile set "ground" collides
    // with a sprite named "ground_3". emplace copies the name, so it may still be moved on the
    // next line.
    if (auto [it, fresh] = seen.emplace(name, where); !fresh) c.Fail(where, "\"" + name + "\" is also made by " + it->second);
    out.push_back({std::move(name), std::move(cv)});
  };
  if (d.contains("sprites")) {
    const json& list = d.at("sprites");
    if (!list.is_array()) c.Fail("/sprites", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "/sprites/" + std::to_string(i);
      const json& e = list[i];
      if (!e.is_object()) c.Fail(where, "expected a sprite object");
      const std::string name = NameOf(e, c, where);
      const auto [w, h] = SizeOf(e, c, where);
      Canvas cv(w, h);
      if (!e.contains("shapes")) c.Fail(where, "missing \"shapes\"");
      DrawShapes(cv, e.at("shapes"), c, where + "/shapes");
      add(name, std::move(cv), where);
      // Drawn instead of the mirror image when the sprite faces left (flipX).
      if (HasText(e.at("shapes"))) add(name + LEFT_SUFFIX, FacingLeft(w, h, e.at("shapes"), c, where + "/shapes"), where);
    }
  }
  if (d.contains("tilesets")) {
    const json& list = d.at("tilesets");
    if (!list.is_array()) c.Fail("/tilesets", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "/tilesets/" + std::to_string(i);
      const json& e = list[i];
      if (!e.is_object()) c.Fail(where, "expected a tile set object");
      const std::string name = NameOf(e, c, where);
      const auto [w, h] = SizeOf(e, c, where);
      if (w != h) c.Fail(where + "/size", "tiles are square");
      // The tile set entry doubles as the tile's settings; width alone is passed on because the
      // check above made both sides equal.
      for (int id = 0; id < 13; ++id) add(name + "_" + std::to_string(id), RenderTile(e, TILE_SHAPES[id], w, c, where), where);
    }
  }
  return out;
}

struct TextRasterizer::Impl {
  std::filesystem::path fontFile;
  // The outline is a setting of the opened font, so each pair keeps a handle of its own and no
  // switching is needed between outline and letters.
  std::map<std::pair<int, int>, TTF_Font*> fonts;  // (size, outline)
  bool ttfStarted = false;
};

// Just remembers the path. Starting SDL_ttf and opening the font wait for the first Draw, so
// descriptions without letters work without a font, and a wrong path shows up there.
TextRasterizer::TextRasterizer(std::filesystem::path fontFile) : impl_(std::make_unique<Impl>()) {
  impl_->fontFile = std::move(fontFile);
}

// Fonts have to be closed before TTF_Quit, which is called only if this object started the
// library. Defined here because the unique_ptr needs the complete Impl to delete it.
TextRasterizer::~TextRasterizer() {
  for (auto& [key, font] : impl_->fonts) TTF_CloseFont(font);
  if (impl_->ttfStarted) TTF_Quit();
}

void TextRasterizer::Draw(Canvas& target, const std::string& text, float cx, float cy, int size, Rgba colour,
                          const Rgba* outline, int outlineWidth) {
  if (!impl_->ttfStarted) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    impl_->ttfStarted = true;
  }
  auto font = [&](int outlinePx) {
    // A reference into the map, so assigning it below stores the new font for later calls.
    auto& f = impl_->fonts[{size, outlinePx}];
    if (!f) {
      f = TTF_OpenFontIndex(impl_->fontFile.c_str(), size, 0);
      if (!f) throw std::runtime_error("cannot open font " + impl_->fontFile.string() + ": " + TTF_GetError());
      TTF_SetFontOutline(f, outlinePx);
    }
    return f;
  };
  auto blit = [&](TTF_Font* f, Rgba col) {
    // Rendered in white because just the alpha is read afterwards; the real colour is applied when
    // blending.
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    // RGBA32 fixes the byte order to R, G, B, A on any platform, which is why alpha can be read at
    // offset 3 below. The raw surface is freed before the result is checked, so it does not leak
    // when the conversion fails.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    // Centre on the ink box, not the line box, so letters sit where they are asked to.
    const auto* px = static_cast<const std::uint8_t*>(s->pixels);
    // Starts as an empty range that the first inked row replaces. Rows are addressed by pitch
    // because they may be padded.
    int minY = s->h, maxY = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (px[y * s->pitch + x * 4 + 3] > 0) minY = std::min(minY, y), maxY = std::max(maxY, y);
    // Text without ink, such as a blank, falls back to the full height.
    if (maxY < 0) minY = 0, maxY = s->h - 1;
    const int ox = static_cast<int>(std::lround(cx - s->w * 0.5f));
    // With ink in rows 6 to 17 the centre is (6 + 17 + 1) / 2 = 12, so cy = 50 puts the surface's
    // top at 38. Across, the full surface width is centred instead.
    const int oy = static_cast<int>(std::lround(cy - (minY + maxY + 1) * 0.5f));
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const float a = px[y * s->pitch + x * 4 + 3] / 255.0f;
        if (a > 0) target.Blend(ox + x, oy + y, col, a);
      }
    SDL_FreeSurface(s);
  };
  // The outline goes first so that the letters cover its inner part. The two surfaces differ in
  // size, but both are centred on the same point.
  if (outline && outlineWidth > 0) blit(font(outlineWidth), *outline);
  blit(font(0), colour);
}

}  // namespace bh::artgen
