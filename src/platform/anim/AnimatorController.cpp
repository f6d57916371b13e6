/*
 * Turns a controller's JSON document into an AnimatorController and throws ContentError at the
 * first problem, with the file and JSON pointer of the offending value. Parse walks the document
 * from the root, and a Place travels down with each nested value so that small readers for texts,
 * numbers, lists and flags can report where they are. Parameters are read first, then states, then
 * transitions, because transitions turn names into indices into the two earlier lists. Event
 * functions and property tracks are also checked against the TypeRegistry, so component types have
 * to be registered before a controller that uses them is parsed.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace bh {

using json = nlohmann::json;

namespace {

// A place in the file being parsed: every problem names the file and the JSON pointer.
struct Place {
  // Held by reference and handed on unchanged to each child Place, so the file name string must
  // outlive the whole parse, while a parent Place may go away before its children.
  const std::string& file;
  std::string pointer;
  // The root has an empty pointer and is reported as "/". Being noreturn, this lets the readers
  // below end on a Fail without a return value.
  [[noreturn]] void Fail(const std::string& msg) const { throw ContentError(file, pointer.empty() ? "/" : pointer, msg); }
  // Builds the pointer one step at a time: root.At("states").At(0).At("name") gives
  // "/states/0/name".
  [[nodiscard]] Place At(std::string_view key) const { return {file, pointer + "/" + std::string(key)}; }
  [[nodiscard]] Place At(std::size_t i) const { return At(std::to_string(i)); }
};

// Checks the shape before anything is looked up, so later find, contains and [] calls run on an
// object. An absent key passes here, since Required or the caller's default deals with it; an
// extra key fails at its own pointer.
void OnlyKeys(const json& j, const Place& at, std::initializer_list<const char*> keys) {
  if (!j.is_object()) at.Fail("expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) at.At(it.key()).Fail("unknown key \"" + it.key() + "\"");
  }
}

// The result refers into j, so it stays valid as long as the document does. A missing key is
// reported at the object that lacks it, as there is no value to point to.
const json& Required(const json& j, const Place& at, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) at.Fail(std::string("missing \"") + key + "\"");
  return *it;
}

std::string Text(const json& j, const Place& at) {
  if (!j.is_string() || j.get<std::string>().empty()) at.Fail("expected a non-empty text");
  return j.get<std::string>();
}

// Accepts integers as well as fractions, so 2 and 2.0 both read as 2.0f.
float Number(const json& j, const Place& at) {
  if (!j.is_number()) at.Fail("expected a number");
  const double d = j.get<double>();
  if (!std::isfinite(d)) at.Fail("expected a finite number");
  return static_cast<float>(d);
}

bool Boolean(const json& j, const Place& at) {
  if (!j.is_boolean()) at.Fail("expected true or false");
  return j.get<bool>();
}

const json& List(const json& j, const Place& at) {
  if (!j.is_array()) at.Fail("expected a list");
  return j;
}

// Compares against AnimatorParameterTypeName, so the spelling of each type is kept in one place; a
// new enumerator must also join this list to be readable from a file.
AnimatorParameterType ParseType(const json& j, const Place& at) {
  const std::string s = Text(j, at);
  for (auto t : {AnimatorParameterType::Bool, AnimatorParameterType::Int, AnimatorParameterType::Float,
                 AnimatorParameterType::Trigger})
    if (AnimatorParameterTypeName(t) == s) return t;
  at.Fail("unknown parameter type \"" + s + "\" (bool, int, float or trigger)");
}

json ParseDefault(const json& j, AnimatorParameterType t, const Place& at) {
  switch (t) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: return Boolean(j, at);
    case AnimatorParameterType::Int:
      // The JSON library keeps 3 and 3.0 apart, so 3.0 is refused for an int parameter.
      if (!j.is_number_integer()) at.Fail("expected an integer");
      return j.get<int>();
    case AnimatorParameterType::Float: return Number(j, at);
  }
  // Reached only if t holds none of the enumerators, as each case above returns or throws.
  return nullptr;
}

// Needs the type of the tested parameter, because a mode is valid only for some types: "if" and
// "ifNot" for bool and trigger, "greater" and "less" for int and float, "equals" and "notEquals"
// for int alone. For example, "equals" on a float parameter is refused.
ConditionMode ParseMode(const json& j, AnimatorParameterType t, const Place& at) {
  static const std::pair<const char*, ConditionMode> kModes[] = {
      {"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals}, {"notEquals", ConditionMode::NotEquals}};
  const std::string s = Text(j, at);
  for (auto& [name, mode] : kModes) {
    if (s != name) continue;
    const bool flag = t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    const bool ok = (mode == ConditionMode::If || mode == ConditionMode::IfNot) ? flag
                    : (mode == ConditionMode::Greater || mode == ConditionMode::Less)
                        ? !flag
                        : t == AnimatorParameterType::Int;
    if (!ok) at.Fail("mode \"" + s + "\" does not apply to a " + std::string(AnimatorParameterTypeName(t)) + " parameter");
    // The check above lets "ifNot" through for triggers because they count as flags, so this pair
    // needs its own refusal.
    if (t == AnimatorParameterType::Trigger && mode == ConditionMode::IfNot) at.Fail("a trigger can only be tested with \"if\"");
    return mode;
  }
  at.Fail("unknown condition mode \"" + s + "\"");
}

// A property value must load into the field of a fresh component of that type.
void CheckPropertyKey(const PropertyKeyDef& k, const Place& at) {
  const TypeInfo* type = TypeRegistry::Get().Find(k.component);
  if (!type) at.At("component").Fail("unknown component type \"" + k.component + "\"");
  const FieldInfo* field = type->FindField(k.field);
  if (!field) at.At("field").Fail(k.component + " has no field \"" + k.field + "\"");
  // A detached object: the component gets an owner (accessors may use it) but no lifecycle.
  GameObject holder("property check");
  // The registry creates the component by type, and loading the value into it runs the field's own
  // conversion. The loaded result is dropped with the holder; the key keeps the raw JSON.
  Component& probe = holder.AttachComponent(type->create());
  LoadContext ctx;
  ctx.file = at.file;
  // Points at the value itself, so a loader that reports through the context names the exact place
  // in the file.
  ctx.pointer = at.pointer + "/value";
  field->load(&probe, k.value, ctx);
}

// An event calls its function on whatever components the object carries, so the name only
// has to be an operation of some registered type; a misspelt one would never fire.
void CheckEventFunction(const std::string& function, const Place& at) {
  for (const TypeInfo* t : TypeRegistry::Get().All())
    if (t->FindOperation(function)) return;
  at.Fail("no registered component type declares the operation \"" + function + "\"");
}

// Reads the length before the events and properties, whatever their order in the file, because the
// time of each key is checked against it.
AnimatorStateDef ParseState(const json& j, const Place& at) {
  OnlyKeys(j, at, {"name", "length", "loop", "speed", "events", "properties"});
  AnimatorStateDef s;
  s.name = Text(Required(j, at, "name"), at.At("name"));
  if (s.name == "*") at.At("name").Fail("\"*\" stands for any state and cannot name one");
  if (j.contains("length")) s.length = Number(j["length"], at.At("length"));
  // Also runs when the key is absent, where the default of 1 second passes.
  if (!(s.length > 0.0f)) at.At("length").Fail("the length must be above 0 seconds");
  if (j.contains("loop")) s.loop = Boolean(j["loop"], at.At("loop"));
  if (j.contains("speed")) s.speed = Number(j["speed"], at.At("speed"));
  if (j.contains("events")) {
    const json& list = List(j["events"], at.At("events"));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Place e = at.At("events").At(i);
      OnlyKeys(list[i], e, {"time", "function", "int", "float", "string"});
      AnimationEventDef ev;
      ev.time = Number(Required(list[i], e, "time"), e.At("time"));
      // Both ends are allowed: with a length of 2, times 0 and 2 are accepted and 2.5 is refused.
      if (ev.time < 0.0f || ev.time > s.length) e.At("time").Fail("the time must lie within the state's length");
      ev.function = Text(Required(list[i], e, "function"), e.At("function"));
      CheckEventFunction(ev.function, e.At("function"));
      // Counts the argument keys present. None leaves the argument null; two or more are refused
      // after the loop body has read them, so a badly typed argument is reported before a surplus
      // one.
      int args = 0;
      if (list[i].contains("int")) {
        if (!list[i]["int"].is_number_integer()) e.At("int").Fail("expected an integer");
        ev.argument = list[i]["int"].get<int>();
        ++args;
      }
      if (list[i].contains("float")) {
        // Going through Number stores a floating-point JSON value even when the file says 3, so
        // the key chosen in the file decides the argument's type.
        ev.argument = Number(list[i]["float"], e.At("float"));
        ++args;
      }
      if (list[i].contains("string")) {
        if (!list[i]["string"].is_string()) e.At("string").Fail("expected a text");
        ev.argument = list[i]["string"];
        ++args;
      }
      if (args > 1) e.Fail("an event takes one argument: int, float or string");
      s.events.push_back(std::move(ev));
    }
  }
  if (j.contains("properties")) {
    const json& list = List(j["properties"], at.At("properties"));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Place p = at.At("properties").At(i);
      OnlyKeys(list[i], p, {"time", "component", "field", "value"});
      PropertyKeyDef k;
      k.time = Number(Required(list[i], p, "time"), p.At("time"));
      if (k.time < 0.0f || k.time > s.length) p.At("time").Fail("the time must lie within the state's length");
      k.component = Text(Required(list[i], p, "component"), p.At("component"));
      k.field = Text(Required(list[i], p, "field"), p.At("field"));
      // Copies the JSON, so the state does not depend on the document after parsing.
      k.value = Required(list[i], p, "value");
      CheckPropertyKey(k, p);
      s.properties.push_back(std::move(k));
    }
  }
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // A stable sort keeps keys with equal times in file order, so the author of the file decides
  // which of two simultaneous keys comes first.
  std::stable_sort(s.events.begin(), s.events.end(), byTime);
  std::stable_sort(s.properties.begin(), s.properties.end(), byTime);
  return s;
}

}  // namespace

std::string_view AnimatorParameterTypeName(AnimatorParameterType t) noexcept {
  switch (t) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "bool";
}

// Linear search by exact name, returning -1 when absent. A transition's from uses -1 for any
// state, so a failed lookup has to be refused before it is stored for good.
int AnimatorController::FindState(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Works on a controller held locally, so a throw at any step discards the partial result. The
// caller gets a pointer to const.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& doc, const std::string& file) {
  const Place root{file, ""};
  OnlyKeys(doc, root, {"parameters", "states", "defaultState", "transitions"});
  auto c = std::make_shared<AnimatorController>();
  c->path = file;

  if (doc.contains("parameters")) {
    const Place at = root.At("parameters");
    const json& list = List(doc["parameters"], at);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Place p = at.At(i);
      OnlyKeys(list[i], p, {"name", "type", "default"});
      AnimatorParameterDef def;
      def.name = Text(Required(list[i], p, "name"), p.At("name"));
      // Checked before the push, so the search sees just the earlier parameters and a name maps to
      // one index.
      if (c->FindParameter(def.name) >= 0) p.At("name").Fail("parameter \"" + def.name + "\" is declared twice");
      def.type = ParseType(Required(list[i], p, "type"), p.At("type"));
      // Without a default, a zero of the matching type goes through the same check: 0.0 for float,
      // 0 for int, false for bool and trigger. The stored JSON thus has the parameter's type
      // either way.
      if (list[i].contains("default")) def.defaultValue = ParseDefault(list[i]["default"], def.type, p.At("default"));
      else def.defaultValue = ParseDefault(def.type == AnimatorParameterType::Float ? json(0.0)
                                          : def.type == AnimatorParameterType::Int ? json(0) : json(false),
                                          def.type, p);
      c->parameters.push_back(std::move(def));
    }
  }

  const Place statesAt = root.At("states");
  const json& states = List(Required(doc, root, "states"), statesAt);
  // Keeps the initial defaultState of 0 a valid index when the file names no default; the first
  // state in the file is then used.
  if (states.empty()) statesAt.Fail("a controller needs at least one state");
  for (std::size_t i = 0; i < states.size(); ++i) {
    AnimatorStateDef s = ParseState(states[i], statesAt.At(i));
    if (c->FindState(s.name) >= 0) statesAt.At(i).At("name").Fail("state \"" + s.name + "\" is declared twice");
    c->states.push_back(std::move(s));
  }
  if (doc.contains("defaultState")) {
    const std::string name = Text(doc["defaultState"], root.At("defaultState"));
    c->defaultState = c->FindState(name);
    if (c->defaultState < 0) root.At("defaultState").Fail("unknown state \"" + name + "\"");
  }

  if (doc.contains("transitions")) {
    const Place at = root.At("transitions");
    const json& list = List(doc["transitions"], at);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Place p = at.At(i);
      const json& tj = list[i];
      OnlyKeys(tj, p, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
      AnimatorTransitionDef t;
      const std::string from = Text(Required(tj, p, "from"), p.At("from"));
      // "*" leaves from at -1, meaning any state. ParseState refuses that name for a state, so the
      // two cannot be confused.
      if (from != "*") {
        t.from = c->FindState(from);
        if (t.from < 0) p.At("from").Fail("unknown state \"" + from + "\"");
      }
      const std::string to = Text(Required(tj, p, "to"), p.At("to"));
      t.to = c->FindState(to);
      if (t.to < 0) p.At("to").Fail("unknown state \"" + to + "\"");
      if (tj.contains("exitTime")) {
        // A separate flag is needed because exitTime is 1 by default, which by itself would not
        // show whether the file gave one.
        t.hasExitTime = true;
        t.exitTime = Number(tj["exitTime"], p.At("exitTime"));
        if (t.exitTime < 0.0f) p.At("exitTime").Fail("the exit time cannot be negative");
      }
      if (tj.contains("canTransitionToSelf")) {
        if (t.from >= 0) p.At("canTransitionToSelf").Fail("only a transition from any state (\"*\") can take this");
        t.canTransitionToSelf = Boolean(tj["canTransitionToSelf"], p.At("canTransitionToSelf"));
      }
      if (tj.contains("conditions")) {
        const Place ca = p.At("conditions");
        const json& conds = List(tj["conditions"], ca);
        for (std::size_t k = 0; k < conds.size(); ++k) {
          const Place cp = ca.At(k);
          OnlyKeys(conds[k], cp, {"parameter", "mode", "threshold"});
          AnimatorConditionDef cd;
          const std::string pname = Text(Required(conds[k], cp, "parameter"), cp.At("parameter"));
          cd.parameter = c->FindParameter(pname);
          if (cd.parameter < 0) cp.At("parameter").Fail("unknown parameter \"" + pname + "\"");
          // The parameter must be resolved first, since its type decides which modes and
          // thresholds are valid.
          const AnimatorParameterType type = c->parameters[static_cast<std::size_t>(cd.parameter)].type;
          cd.mode = ParseMode(Required(conds[k], cp, "mode"), type, cp.At("mode"));
          const bool needsThreshold = cd.mode != ConditionMode::If && cd.mode != ConditionMode::IfNot;
          if (needsThreshold) {
            const json& th = Required(conds[k], cp, "threshold");
            // Number would accept 2.5, so an int parameter's threshold is tested for being an
            // integer beforehand.
            if (type == AnimatorParameterType::Int && !th.is_number_integer()) cp.At("threshold").Fail("expected an integer");
            cd.threshold = Number(th, cp.At("threshold"));
          } else if (conds[k].contains("threshold")) {
            cp.At("threshold").Fail("\"if\" and \"ifNot\" take no threshold");
          }
          t.conditions.push_back(cd);
        }
      }
      if (t.conditions.empty() && !t.hasExitTime) p.Fail("a transition needs a condition or an exit time");
      // Stricter than the check above: a transition from "*" with just an exit time passes that
      // one and is refused here.
      if (t.from < 0 && t.conditions.empty()) p.Fail("a transition from any state needs a condition");
      // Stored indices point into the states and parameters, not into this list, so the reordering
      // below leaves them valid.
      c->transitions.push_back(std::move(t));
    }
    // Any-state transitions take precedence, each group keeping file order.
    std::stable_partition(c->transitions.begin(), c->transitions.end(),
                          [](const AnimatorTransitionDef& t) { return t.from < 0; });
  }
  return c;
}

}  // namespace bh
