/*
 * Stores layer names and a symmetric 32 by 32 touch matrix, one bit mask per layer. Load picks the
 * built-in plan or hands the file's JSON to Parse, which fills in the names first and then
 * switches off the listed pairs through SetCollides. Parse throws at the first problem, so a
 * caller never gets a half-read plan. The lookups don't throw on a bad layer or name; they answer
 * -1, an empty view or false.
 */
#include "platform/physics/LayerPlan.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/JsonFile.h"

namespace bh {

namespace {
// Guards each array index and shift below; shifting a 32-bit value by 32 or more is undefined.
bool ValidLayer(int l) noexcept { return l >= 0 && l < LayerPlan::LAYER_COUNT; }
}  // namespace

LayerPlan::LayerPlan() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  mask_.fill(0xFFFFFFFFu);
}

LayerPlan LayerPlan::Parse(const nlohmann::json& doc, const std::string& shownFile) {
  auto fail = [&](const std::string& where, const std::string& msg) { throw ContentError(shownFile, where, msg); };
  if (!doc.is_object()) fail("/", "a layer plan is a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "layers" && it.key() != "ignoreCollisions") fail("/" + it.key(), "unknown key \"" + it.key() + "\"");
  if (!doc.contains("layers")) fail("/layers", "a layer plan needs a \"layers\" list");

  LayerPlan plan;
  // The document's list replaces the built-in names instead of extending them; slots it doesn't
  // reach stay unused.
  plan.names_.fill("");
  const auto& layers = doc["layers"];
  if (!layers.is_array()) fail("/layers", "expected a list of layer names");
  // Must come before the loop, which writes names_[i] without a further bound check.
  if (layers.size() > LAYER_COUNT) fail("/layers", "at most 32 layers");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string where = "/layers/" + std::to_string(i);
    if (!layers[i].is_string()) fail(where, "expected a layer name (\"\" for an unused layer)");
    std::string name = layers[i].get<std::string>();
    // Only earlier entries are filled in at this point, so a match means a repeat. Empty names may
    // repeat, as they mark unused layers.
    if (!name.empty() && plan.NameToLayer(name) >= 0) fail(where, "layer name \"" + name + "\" is used twice");
    plan.names_[i] = std::move(name);
  }

  if (doc.contains("ignoreCollisions")) {
    const auto& pairs = doc["ignoreCollisions"];
    if (!pairs.is_array()) fail("/ignoreCollisions", "expected a list of [layer, layer] pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string where = "/ignoreCollisions/" + std::to_string(i);
      const auto& p = pairs[i];
      if (!p.is_array() || p.size() != 2) fail(where, "expected a pair [layer, layer]");
      int ab[2];
      for (int k = 0; k < 2; ++k) {
        const auto& e = p[static_cast<std::size_t>(k)];
        const std::string at = where + "/" + std::to_string(k);
        // A number may point to a layer without a name; a string must match one from the list read
        // above.
        if (e.is_number_integer()) {
          ab[k] = e.get<int>();
          if (!ValidLayer(ab[k])) fail(at, "layer " + std::to_string(ab[k]) + " is outside 0..31");
        } else if (e.is_string()) {
          ab[k] = plan.NameToLayer(e.get<std::string>());
          if (ab[k] < 0) fail(at, "unknown layer \"" + e.get<std::string>() + "\"");
        } else {
          fail(at, "expected a layer name or number");
        }
      }
      // A pair naming the same layer twice stops that layer from touching itself.
      plan.SetCollides(ab[0], ab[1], false);
    }
  }
  return plan;
}

LayerPlan LayerPlan::Load(const std::filesystem::path& contentRoot) {
  const auto file = contentRoot / FILE_NAME;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return LayerPlan();
  return Parse(ReadJsonFile(file), FILE_NAME);
}

int LayerPlan::NameToLayer(std::string_view name) const noexcept {
  // Unused slots hold "", so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// The view points into names_, so it must not outlive the plan.
std::string_view LayerPlan::LayerToName(int layer) const noexcept {
  return ValidLayer(layer) ? std::string_view(names_[static_cast<std::size_t>(layer)]) : std::string_view();
}

bool LayerPlan::Collides(int a, int b) const noexcept {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (mask_[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Writes both rows, so that Collides(a, b) equals Collides(b, a): switching off 1 and 3 clears bit
// 3 of mask_[1] and bit 1 of mask_[3].
void LayerPlan::SetCollides(int a, int b, bool collide) noexcept {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  const auto bitA = 1u << a, bitB = 1u << b;
  auto& ma = mask_[static_cast<std::size_t>(a)];
  auto& mb = mask_[static_cast<std::size_t>(b)];
  if (collide) {
    ma |= bitB;
    mb |= bitA;
  } else {
    ma &= ~bitB;
    mb &= ~bitA;
  }
}

}  // namespace bh
