// A state "can die" when it raises the flag itself, or when a transition that holds once
// "Death" (or the "isDeath" trigger) is set leads from it, or from any state, to one that
// can. Every state reachable from the default state must be able to die; the transitions
// that reach a state are taken whatever their conditions.
#include "enemies/EnemyDeathClipCheck.h"

#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"

namespace bh {

namespace {

using nlohmann::json;

// The root entries of a template and of the templates it builds on, the file's own first.
std::vector<json> RootChain(World& world, const json& root) {
  std::vector<json> chain{root};
  std::set<std::string> seen;
  while (chain.back().contains("template") && chain.back()["template"].is_string()) {
    const std::string base = chain.back()["template"].get<std::string>();
    if (!seen.insert(base).second) break;
    chain.push_back(world.content().GetTemplate(base)->root());
  }
  return chain;
}

// The first component of `type` on an entry, or nullptr.
const json* FirstOf(const json& entry, const char* type) {
  if (!entry.contains("components") || !entry["components"].is_array()) return nullptr;
  for (const json& c : entry["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

bool RaisesDeath(const AnimatorStateDef& s) {
  for (const PropertyKeyDef& k : s.properties)
    if (k.component == "EnemyStatus" && k.field == "isDeath" && k.value == true && k.time <= s.length) return true;
  return false;
}

bool HoldsOnDeath(const AnimatorController& c, const AnimatorTransitionDef& t) {
  for (const AnimatorConditionDef& cond : t.conditions) {
    const std::string& p = c.parameters[static_cast<std::size_t>(cond.parameter)].name;
    if (cond.mode != ConditionMode::If || (p != "Death" && p != "isDeath")) return false;
  }
  return true;
}

}  // namespace

void CheckEnemyDeathClip(World& world, const std::filesystem::path& file, const json& doc) {
  if (!doc.is_object() || !doc.contains("root")) return;  // the template parser reports that
  const std::string where = world.content().Relative(file);
  const std::vector<json> chain = RootChain(world, doc["root"]);
  bool enemy = false;
  std::string controller;
  for (const json& entry : chain) {
    enemy = enemy || FirstOf(entry, "EnemyStatus");
    // The aura boss's defeat does not go through the death clip.
    if (FirstOf(entry, "LouisAura")) return;
    const json* a = FirstOf(entry, "Animator");
    if (controller.empty() && a && a->contains("fields") && (*a)["fields"].contains("controller") &&
        (*a)["fields"]["controller"].is_string())
      controller = (*a)["fields"]["controller"].get<std::string>();
  }
  if (!enemy) return;
  if (controller.empty())
    throw ContentError(where, "/root", "an enemy needs an Animator whose controller raises EnemyStatus.isDeath");
  const auto c = AnimationSystem::LoadFile(world, controller);
  const std::size_t n = c->states.size();
  std::vector<bool> canDie(n);
  for (std::size_t i = 0; i < n; ++i) canDie[i] = RaisesDeath(c->states[i]);
  for (bool grew = true; grew;) {
    grew = false;
    for (const AnimatorTransitionDef& t : c->transitions) {
      if (!canDie[static_cast<std::size_t>(t.to)] || !HoldsOnDeath(*c, t)) continue;
      for (std::size_t i = 0; i < n; ++i) {
        if (canDie[i] || (t.from >= 0 && static_cast<std::size_t>(t.from) != i)) continue;
        canDie[i] = true;
        grew = true;
      }
    }
  }
  std::vector<bool> reached(n);
  std::vector<int> open{c->defaultState};
  while (!open.empty()) {
    const int s = open.back();
    open.pop_back();
    if (s < 0 || reached[static_cast<std::size_t>(s)]) continue;
    reached[static_cast<std::size_t>(s)] = true;
    for (const AnimatorTransitionDef& t : c->transitions)
      if (t.from < 0 || t.from == s) open.push_back(t.to);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!reached[i] || canDie[i]) continue;
    throw ContentError(where, "/root",
                       "its controller \"" + controller + "\" cannot raise EnemyStatus.isDeath from state \"" +
                           c->states[i].name + "\" once \"Death\" is set: a killed enemy would never be removed");
  }
}

}  // namespace bh
