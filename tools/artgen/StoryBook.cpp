// A character is a list of shapes in its own frame: x across from its centre line, y down
// from the top of a 100-unit box to its feet at y = 0 (so y runs from -100 to 0). Placing it
// maps (x, y) to (at.x + s * x, at.y + s * y), with x negated when mirrored; sizes scale by s.
#include "StoryBook.h"

#include <algorithm>
#include <map>
#include <regex>

#include "platform/core/ContentError.h"

namespace bh::artgen {

using nlohmann::json;

namespace {

// Where a character stands: x and y are its feet on the centre line. With x = 100 and s = 2, a
// local x of 10 lands on 120, or on 80 when flipped; heights are not affected by flipping.
struct Place {
  float x = 0, y = 0, s = 1;
  bool flip = false;
  [[nodiscard]] float X(float lx) const { return x + s * (flip ? -lx : lx); }
  [[nodiscard]] float Y(float ly) const { return y + s * ly; }
};

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& msg) {
  throw ContentError(file, where, msg);
}

float Num(const json& j, const std::string& file, const std::string& where) {
  if (!j.is_number()) Fail(file, where, "expected a number");
  return j.get<float>();
}

json Point(const json& p, const Place& pl, const std::string& file, const std::string& where) {
  if (!p.is_array() || p.size() != 2) Fail(file, where, "expected two numbers");
  return json::array({pl.X(Num(p[0], file, where)), pl.Y(Num(p[1], file, where))});
}

// One shape of a character moved into the picture.
json PlaceShape(const json& shape, const Place& pl, const std::string& file, const std::string& where) {
  // Works on a copy, so the character stays unchanged for its next appearance, and keys not
  // handled here, such as colours, pass through as written.
  if (!shape.is_object()) Fail(file, where, "expected a shape object");
  json out = shape;
  auto nums = [&](const char* key, std::size_t n) {
    const json& v = shape.at(key);
    if (!v.is_array() || v.size() != n) Fail(file, where + "/" + key, "expected " + std::to_string(n) + " numbers");
    std::vector<float> r;
    for (std::size_t i = 0; i < n; ++i) r.push_back(Num(v[i], file, where + "/" + key));
    return r;
  };
  // Lengths scale with the character, while counts such as a star's "points" do not. A key that is
  // left out is not added, so the drawing code's default then applies at any scale.
  for (const char* k : {"width", "radius", "scale", "size", "outlineWidth"})
    if (shape.contains(k)) out[k] = Num(shape.at(k), file, where + "/" + k) * pl.s;
  if (shape.contains("rect")) {
    const auto r = nums("rect", 4);
    // Mirroring turns the right edge into the left one, so the new left edge comes from x + width.
    // At x = 100 and scale 1, a rectangle from 10 to 30 becomes 70 to 90, and its width stays
    // positive.
    const float x0 = pl.flip ? pl.X(r[0] + r[2]) : pl.X(r[0]);
    out["rect"] = {x0, pl.Y(r[1]), r[2] * pl.s, r[3] * pl.s};
  } else if (shape.contains("circle")) {
    const auto r = nums("circle", 3);
    out["circle"] = {pl.X(r[0]), pl.Y(r[1]), r[2] * pl.s};
  } else if (shape.contains("ellipse")) {
    const auto r = nums("ellipse", 4);
    out["ellipse"] = {pl.X(r[0]), pl.Y(r[1]), r[2] * pl.s, r[3] * pl.s};
  } else if (shape.contains("star")) {
    const auto r = nums("star", 4);
    // Moving the centre is enough even when flipped, since a star starts with a tip straight up
    // and is its own mirror image.
    out["star"] = {pl.X(r[0]), pl.Y(r[1]), r[2] * pl.s, r[3] * pl.s};
  } else if (shape.contains("poly")) {
    const json& p = shape.at("poly");
    if (!p.is_array()) Fail(file, where + "/poly", "expected a list of points");
    json pts = json::array();
    // The minimum number of points is left to the drawing code, which refuses fewer than three.
    for (std::size_t i = 0; i < p.size(); ++i) pts.push_back(Point(p[i], pl, file, where + "/poly/" + std::to_string(i)));
    out["poly"] = pts;
  } else if (shape.contains("line")) {
    const auto l = nums("line", 4);
    out["line"] = {pl.X(l[0]), pl.Y(l[1]), pl.X(l[2]), pl.Y(l[3])};
  } else if (shape.contains("face")) {
    out["face"] = Point(shape.at("face"), pl, file, where + "/face");
    // The pupils must turn with the character; the rest of a face is symmetric and needs no
    // mirroring.
    if (pl.flip && shape.contains("look")) out["look"] = -Num(shape.at("look"), file, where + "/look");
  } else if (shape.contains("text")) {
    // Just the position is mirrored, so letters on a flipped character still read left to right.
    out["at"] = Point(shape.at("at"), pl, file, where + "/at");
  } else {
    Fail(file, where, "characters are drawn from rect, circle, ellipse, star, poly, line, face and text");
  }
  return out;
}

// Copies the entries as they are, already in picture coordinates. Their contents are checked
// later, when SpriteBook draws them.
void Append(json& to, const json& shapes, const std::string& file, const std::string& where) {
  if (!shapes.is_array()) Fail(file, where, "expected a list of shapes");
  for (const json& s : shapes) to.push_back(s);
}

}  // namespace

// Turns each picture into a sprite entry that SpriteBook understands, by joining shape lists from
// back to front: sky, backdrop, cast, the picture's own shapes, frame. Nothing is drawn here.
json StoryBook::Expand(const json& d, const std::string& file) {
  static const json EMPTY = json::object();
  if (!d.is_object() || !d.contains("pictures") || !d.at("pictures").is_array())
    Fail(file, "/", "expected an object with \"pictures\"");
  // value() returns a copy, and binding it to a const reference keeps that copy alive until the
  // function ends.
  const json& themes = d.value("themes", EMPTY);
  const json& cast = d.value("characters", EMPTY);
  const json& size = d.contains("size") ? d.at("size") : json::array({360, 480});
  if (!size.is_array() || size.size() != 2) Fail(file, "/size", "expected [width, height]");
  const float w = Num(size[0], file, "/size/0"), h = Num(size[1], file, "/size/1");
  // regex_match needs the whole text to fit, so "storysprite/chapter10" passes and
  // "storysprite/chapter11" does not.
  static const std::regex PACKAGE("storysprite/(chapter([1-9]|10)|tutorial)");
  // Two digits, then 01, 10 or 11, then a zero with at least one more digit: "03-10-01" fits,
  // "03-10-1" does not.
  static const std::regex NAME("[0-9]{2}-(01|10|11)-0[0-9]+");
  json sprites = json::array();
  std::map<std::string, std::string> seen;
  const json& list = d.at("pictures");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "/pictures/" + std::to_string(i);
    const json& p = list[i];
    if (!p.is_object()) Fail(file, where, "expected a picture object");
    const std::string package = p.value("package", ""), name = p.value("name", "");
    if (!std::regex_match(package, PACKAGE)) Fail(file, where + "/package", "not a story package: \"" + package + "\"");
    if (!std::regex_match(name, NAME)) Fail(file, where + "/name", "not a story picture name: \"" + name + "\"");
    // Package and name together form the key, so two packages may use the same picture name.
    if (auto [it, fresh] = seen.emplace(package + "/" + name, where); !fresh)
      Fail(file, where, package + "/" + name + " is also drawn by " + it->second);
    json shapes = json::array();
    const std::string themeName = p.value("theme", "");
    if (!themes.contains(themeName)) Fail(file, where + "/theme", "unknown theme \"" + themeName + "\"");
    const json& theme = themes.at(themeName);
    // Covers the whole picture, so it has to come first.
    if (theme.contains("sky")) shapes.push_back({{"rect", {0, 0, w, h}}, {"gradient", theme.at("sky")}});
    if (theme.contains("backdrop")) Append(shapes, theme.at("backdrop"), file, "/themes/" + themeName + "/backdrop");
    if (p.contains("cast")) {
      const json& members = p.at("cast");
      if (!members.is_array()) Fail(file, where + "/cast", "expected a list");
      for (std::size_t k = 0; k < members.size(); ++k) {
        const std::string at = where + "/cast/" + std::to_string(k);
        const json& m = members[k];
        const std::string who = m.is_object() ? m.value("who", "") : "";
        if (!cast.contains(who)) Fail(file, at + "/who", "unknown character \"" + who + "\"");
        if (!m.contains("at") || !m.at("at").is_array() || m.at("at").size() != 2) Fail(file, at + "/at", "expected [x, y]");
        // Without "scale" a character is 100 pixels tall. At [180, 400] with scale 2 its box
        // reaches from y = 200 down to its feet at 400.
        Place pl{Num(m.at("at")[0], file, at + "/at"), Num(m.at("at")[1], file, at + "/at"),
                 m.contains("scale") ? Num(m.at("scale"), file, at + "/scale") : 1.0f, m.value("flip", false)};
        const json& body = cast.at(who);
        if (!body.is_array()) Fail(file, "/characters/" + who, "expected a list of shapes");
        for (std::size_t s = 0; s < body.size(); ++s) {
          // Errors name the character's own entry, since the fault is there and not in the picture
          // using it. Members are added in cast order, so later ones stand in front.
          json placed = PlaceShape(body[s], pl, file, "/characters/" + who + "/" + std::to_string(s));
          // The mood is the picture's: the same character smiles in one and frowns in the next.
          if (placed.contains("face") && m.contains("mood")) placed["mood"] = m.at("mood");
          shapes.push_back(std::move(placed));
        }
      }
    }
    if (p.contains("shapes")) Append(shapes, p.at("shapes"), file, where + "/shapes");
    if (theme.contains("frame")) Append(shapes, theme.at("frame"), file, "/themes/" + themeName + "/frame");
    // The sprite is named by its index because SpriteBook refuses the "/" and "-" of real picture
    // names. The real ones travel along in "package" and "picture" until Render takes them out.
    sprites.push_back({{"name", "p" + std::to_string(i)}, {"size", {w, h}}, {"shapes", shapes}, {"package", package},
                       {"picture", name}});
  }
  return {{"palette", d.value("palette", EMPTY)}, {"sprites", sprites}};
}

std::vector<StoryPicture> StoryBook::Render(const json& d, const std::string& file, TextRasterizer& text) {
  json expanded = StoryBook::Expand(d, file);
  std::vector<std::pair<std::string, std::string>> names;
  // Iterates by reference so that erasing changes the expanded description itself; the two values
  // are copied out first.
  for (json& s : expanded["sprites"]) {
    names.emplace_back(s["package"].get<std::string>(), s["picture"].get<std::string>());
    s.erase("package");
    s.erase("picture");
  }
  // Errors raised in here carry paths of the expanded description: "/sprites/3" is picture 3, but
  // the shape index after it also counts the sky, backdrop and cast placed before the picture's
  // own shapes.
  std::vector<RenderedSprite> rendered = SpriteBook::Render(expanded, file, text);
  std::vector<StoryPicture> out;
  for (std::size_t i = 0; i < rendered.size(); ++i)
    out.push_back({names[i].first, names[i].second, std::move(rendered[i].canvas)});
  return out;
}

}  // namespace bh::artgen
