/*
 * Builds the material table and the sorting layer order from a parsed JSON document, then answers
 * lookups by name. Parse stops at the first problem by throwing, so a caller gets a complete
 * library or none. Its duplicate checks use the same Find and SortingLayerIndex that callers use
 * later, run against the entries accepted so far. Both lookups are linear searches with exact,
 * case-sensitive matching.
 */
#include "platform/render/Material.h"

#include "platform/core/ContentError.h"
#include "platform/core/Reflection.h"

namespace bh {

using json = nlohmann::json;

namespace {
// The accepted spellings in content. The unknown-shader message in Parse lists them by hand, so a
// new entry has to be added there too.
const std::pair<const char*, MaterialShader> kShaders[] = {{"sprite", MaterialShader::Sprite},
                                                           {"grayscale", MaterialShader::Grayscale},
                                                           {"flash", MaterialShader::Flash},
                                                           {"rainbow", MaterialShader::Rainbow}};
}

MaterialLibrary MaterialLibrary::Parse(const json& doc, const std::string& file) {
  // Always throws, so the code after each check can rely on the condition it tested.
  auto fail = [&](const std::string& ptr, const std::string& msg) { throw ContentError(file, ptr, msg); };
  if (!doc.is_object()) fail("/", "expected an object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "sortingLayers" && it.key() != "materials") fail("/" + it.key(), "unknown key \"" + it.key() + "\"");
  MaterialLibrary lib;
  // The contains() test is required: operator[] on a const json object must not be given a missing
  // key.
  if (doc.contains("sortingLayers")) {
    const json& l = doc["sortingLayers"];
    if (!l.is_array() || l.empty()) fail("/sortingLayers", "expected a non-empty list of layer names");
    // Drops the built-in "Default" first; otherwise a list naming it would be reported as a
    // duplicate.
    lib.layers_.clear();
    for (std::size_t i = 0; i < l.size(); ++i) {
      const std::string at = "/sortingLayers/" + std::to_string(i);
      if (!l[i].is_string() || l[i].get<std::string>().empty()) fail(at, "expected a layer name");
      if (lib.SortingLayerIndex(l[i].get<std::string>()) >= 0) fail(at, "layer \"" + l[i].get<std::string>() + "\" is listed twice");
      // List position becomes the layer's index: ["Back", "Default", "Front"] gives Back 0,
      // Default 1 and Front 2.
      lib.layers_.push_back(l[i].get<std::string>());
    }
    if (lib.SortingLayerIndex("Default") < 0) fail("/sortingLayers", "the layer \"Default\" must be listed");
  }
  if (doc.contains("materials")) {
    const json& m = doc["materials"];
    if (!m.is_array()) fail("/materials", "expected a list");
    for (std::size_t i = 0; i < m.size(); ++i) {
      const std::string at = "/materials/" + std::to_string(i);
      const json& e = m[i];
      if (!e.is_object()) fail(at, "expected an object");
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "name" && it.key() != "shader" && it.key() != "tint" && it.key() != "blinkPeriod")
          fail(at + "/" + it.key(), "unknown key \"" + it.key() + "\"");
      MaterialDef d;
      if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
        fail(at + "/name", "expected a material name");
      d.name = e["name"].get<std::string>();
      // Must run before the push_back below, or the material would find itself.
      if (lib.Find(d.name)) fail(at + "/name", "material \"" + d.name + "\" is declared twice");
      if (e.contains("shader")) {
        const std::string s = e["shader"].is_string() ? e["shader"].get<std::string>() : "";
        bool known = false;
        for (auto& [n, v] : kShaders)
          if (s == n) {
            d.shader = v;
            known = true;
          }
        if (!known) fail(at + "/shader", "unknown shader \"" + s + "\" (sprite, grayscale, flash or rainbow)");
      }
      LoadContext ctx;
      ctx.file = file;
      // Gives LoadValue the file and the JSON position of the tint, the same details `fail`
      // reports for the other keys.
      ctx.pointer = at + "/tint";
      if (e.contains("tint")) LoadValue(d.tint, e["tint"], ctx);
      if (e.contains("blinkPeriod")) {
        // The type test comes first because get<double>() throws the JSON library's own exception
        // on a non-number, not a ContentError.
        if (!e["blinkPeriod"].is_number() || e["blinkPeriod"].get<double>() < 0) fail(at + "/blinkPeriod", "expected seconds ≥ 0");
        d.blinkPeriod = e["blinkPeriod"].get<float>();
      }
      lib.materials_.push_back(std::move(d));
    }
  }
  return lib;
}

// The pointer refers into materials_, so it lasts only as long as this library and is lost if the
// library is assigned over.
const MaterialDef* MaterialLibrary::Find(std::string_view name) const {
  for (auto& m : materials_)
    if (m.name == name) return &m;
  return nullptr;
}

int MaterialLibrary::SortingLayerIndex(std::string_view layer) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == layer) return static_cast<int>(i);
  return -1;
}

}  // namespace bh
