// Animator: a state machine over a shared controller. Each frame the current state's clock
// moves by dt × speed × state speed; keys (events and property tracks) whose times the clock
// crossed fire in time order, property keys before events at the same time; then the first
// transition whose exit time has passed and whose conditions hold is taken (any-state ones
// first) and consumes the triggers it tested. An event reaches every receiver on the object;
// if it changed the state or switched the animator off, the frame's work ends there, so no
// later key fires against a state that is no longer on.
//
// Without a controller the animator still keeps parameters, created by their first setter,
// so objects whose look is not authored yet run and can be inspected.
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {
// Keys of a very short looping clip would otherwise fire thousands of times in one frame.
constexpr int MAX_LOOPS_PER_FRAME = 64;

// Parameters of all types are held as doubles, so true becomes 1 and false 0; a default that is
// neither boolean nor number counts as 0.
double DefaultValue(const AnimatorParameterDef& d) {
  if (d.defaultValue.is_boolean()) return d.defaultValue.get<bool>() ? 1.0 : 0.0;
  if (d.defaultValue.is_number()) return d.defaultValue.get<double>();
  return 0.0;
}
}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& b) {
  b.Field("controller", &Animator::controller);
  b.Property<float>("speed", [](const Animator& a) { return a.speed(); },
                    [](Animator& a, const float& v) { a.SetSpeed(v); });
}

void Animator::Awake() { EnsureLoaded(); }

// The key, not the message, decides what counts as a repeat. Its prefix ("type:", "param:",
// "state:") keeps a state and a parameter of the same name apart.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) Log::Warning(message);
}

// Loads on first use and again whenever the controller path differs from the one last tried. A
// reload starts afresh: parameters, state and clock set under the old path are dropped.
void Animator::EnsureLoaded() const {
  if (loadTried_ && loadedPath_ == controller.path) return;
  // Noted before the attempt, so a path that fails to load logs one error and is not tried again
  // on each call.
  loadTried_ = true;
  loadedPath_ = controller.path;
  // Tells a key walk under way that the state it belongs to is gone.
  ++serial_;
  ctrl_.reset();
  params_.clear();
  state_ = -1;
  time_ = 0.0;
  justEntered_ = true;
  // Leaves no controller and state -1, the mode in which setters create parameters.
  if (controller.path.empty() || !gameObject().hasWorld()) return;
  World& w = gameObject().world();
  try {
    if (AnimationSystem* sys = w.GetSubsystem<AnimationSystem>()) ctrl_ = sys->Load(w, controller.path);
    else ctrl_ = AnimationSystem::LoadFile(w, controller.path);
  } catch (const ContentError& e) {
    Log::Error("Animator on \"" + gameObject().Path() + "\": " + e.what());
    return;
  }
  // Keeps the controller's order, since transition conditions find their parameter by its index in
  // this list.
  for (const auto& d : ctrl_->parameters) params_.push_back(Param{d.name, d.type, DefaultValue(d)});
  state_ = ctrl_->defaultState;
}

const AnimatorController* Animator::controllerData() const {
  EnsureLoaded();
  return ctrl_.get();
}

// The pointer returned points into params_, so it holds only until a parameter is added or the
// controller reloads. A name that exists with another type gives nullptr, and the setter then
// changes nothing.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, bool create) {
  EnsureLoaded();
  for (auto& p : params_) {
    if (p.name != name) continue;
    if (p.type != type) {
      WarnOnce("type:" + std::string(name), "Animator on \"" + gameObject().Path() + "\": parameter \"" +
                                               std::string(name) + "\" is a " +
                                               std::string(AnimatorParameterTypeName(p.type)) + ", not a " +
                                               std::string(AnimatorParameterTypeName(type)));
      return nullptr;
    }
    return &p;
  }
  if (!ctrl_ && create) {
    params_.push_back(Param{std::string(name), type, 0.0});
    return &params_.back();
  }
  if (ctrl_)
    WarnOnce("param:" + std::string(name), "Animator on \"" + gameObject().Path() + "\": controller \"" +
                                               controller.path + "\" has no parameter \"" + std::string(name) + "\"");
  return nullptr;
}

// Reading checks no type and gives no warning: GetInteger on a float parameter of 2.7 returns 2,
// and an unknown name reads as 0 or false.
const Animator::Param* Animator::FindParam(std::string_view name) const {
  EnsureLoaded();
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool v) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, true)) p->value = v ? 1.0 : 0.0;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0.0;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, true)) p->value = v;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name);
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(std::string_view name, float v) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, true)) p->value = v;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p ? static_cast<float>(p->value) : 0.0f;
}
// The trigger stays set over frames until a transition that tests it is taken or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->value = 1.0;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->value = 0.0;
}
bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// Entering the state that is already on counts as a change too: the clock restarts at 0, keys at
// time 0 fire again and the serial moves on.
void Animator::EnterState(int index) {
  state_ = index;
  time_ = 0.0;
  justEntered_ = true;
  ++serial_;
}

// Switches at once, without testing transitions. An unknown state leaves the current one running.
void Animator::Play(std::string_view state) {
  EnsureLoaded();
  const int i = ctrl_ ? ctrl_->FindState(state) : -1;
  if (i < 0) {
    WarnOnce("state:" + std::string(state), "Animator on \"" + gameObject().Path() + "\": no state \"" +
                                                std::string(state) + "\" to play");
    return;
  }
  EnterState(i);
}

std::string Animator::currentStateName() const {
  EnsureLoaded();
  return ctrl_ && state_ >= 0 ? ctrl_->states[static_cast<std::size_t>(state_)].name : std::string();
}

bool Animator::IsInState(std::string_view state) const {
  EnsureLoaded();
  return ctrl_ && state_ >= 0 && ctrl_->states[static_cast<std::size_t>(state_)].name == state;
}

float Animator::currentStateLength() const {
  EnsureLoaded();
  return ctrl_ && state_ >= 0 ? ctrl_->states[static_cast<std::size_t>(state_)].length : 0.0f;
}

// Not wrapped for loops: 1.25 s into a state 0.5 s long gives 2.5. A state without length stays at
// 0.
float Animator::normalizedTime() const {
  const float len = currentStateLength();
  return len > 0.0f ? static_cast<float>(time_ / len) : 0.0f;
}

// Compares the serial taken before a key fired with the present one. Since EnterState and a reload
// both raise it, even a restart of the same state is noticed, which comparing state indices would
// miss.
bool Animator::StillRunning(unsigned serial) const {
  return serial == serial_ && !IsDestroyRequested() && !gameObject().IsDestroyRequested() && isActiveAndEnabled() && speed_ != 0.0f;
}

// Fires one key, given as either `ev` or `prop` with the other null, and returns whether the walk
// may go on. The check comes after the whole loop, so a receiver that changes the state does not
// keep the key from the remaining components.
bool Animator::FireKey(const AnimationEventDef* ev, const PropertyKeyDef* prop) {
  // Components may be added by a receiver; walk a snapshot. Removal is deferred to the frame's end.
  std::vector<Component*> comps;
  for (auto& c : gameObject().components()) comps.push_back(c.get());
  const unsigned serial = serial_;
  if (prop) {
    bool found = false;
    for (Component* c : comps) {
      if (!c->typeInfo() || c->TypeName() != prop->component) continue;
      const FieldInfo* f = c->typeInfo()->FindField(prop->field);
      if (!f) continue;
      found = true;
      LoadContext ctx;
      ctx.file = controller.path;
      ctx.world = &gameObject().world();
      // Caught for each component, so a value one of them rejects is logged and the others still
      // get theirs.
      try {
        f->load(c, prop->value, ctx);
      } catch (const ContentError& e) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": property " + prop->component + "." + prop->field +
                   ": " + e.what());
      }
    }
    if (!found)
      WarnOnce("prop:" + prop->component + "." + prop->field,
               "Animator on \"" + gameObject().Path() + "\": no " + prop->component + " for the property track \"" +
                   prop->field + "\"");
  } else {
    bool found = false;
    for (Component* c : comps) {
      const TypeInfo* t = c->typeInfo();
      const OperationInfo* op = t ? t->FindOperation(ev->function) : nullptr;
      if (!op) continue;
      found = true;
      try {
        op->call(*c, ev->argument);
      } catch (const ContentError& e) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": event " + ev->function + ": " + e.what());
      }
    }
    if (!found)
      WarnOnce("event:" + ev->function, "Animator on \"" + gameObject().Path() + "\": animation event \"" +
                                            ev->function + "\" has no receiver");
  }
  return StillRunning(serial);
}

// Fires the keys with times after `from` and up to `to`, so a key on the border of two frames
// fires once. `inclusive` adds `from` itself, without which a key at time 0 would not fire on
// entry. Returns false when a key ended the frame's work.
bool Animator::FireKeys(double from, double to, bool inclusive) {
  // A receiver may swap the controller; keep this one alive while its keys are walked.
  const std::shared_ptr<const AnimatorController> keep = ctrl_;
  const AnimatorStateDef& st = keep->states[static_cast<std::size_t>(state_)];
  if (st.events.empty() && st.properties.empty()) return true;
  const double len = st.length;
  // A state that does not loop has only cycle 0, so once the clock is past its last key nothing
  // more fires.
  long long first = 0, last = 0;
  if (st.loop) {
    // With length 1, moving from 0.9 to 1.2 covers cycles 0 and 1: a key at 0.95 fires in the
    // first, and one at 0.1 fires at 1.1 in the second.
    first = static_cast<long long>(std::floor(from / len));
    last = static_cast<long long>(std::floor(to / len));
    // Keeps the latest cycles and drops the earlier ones: for cycles 0 to 100, first becomes 37,
    // which leaves 64.
    if (last - first >= MAX_LOOPS_PER_FRAME) first = last - MAX_LOOPS_PER_FRAME + 1;
  }
  for (long long cycle = first; cycle <= last; ++cycle) {
    const double base = static_cast<double>(cycle) * len;
    auto inWindow = [&](float t) {
      const double at = base + t;
      return (at > from || (inclusive && at == from)) && at <= to;
    };
    std::size_t e = 0, p = 0;
    while (e < st.events.size() || p < st.properties.size()) {
      // Merges the two lists by time, which relies on each being sorted already. Keys outside the
      // window are stepped over too, so both indices reach their ends.
      const bool takeProp =
          p < st.properties.size() && (e >= st.events.size() || st.properties[p].time <= st.events[e].time);
      if (takeProp) {
        const PropertyKeyDef& k = st.properties[p++];
        if (inWindow(k.time) && !FireKey(nullptr, &k)) return false;
      } else {
        const AnimationEventDef& k = st.events[e++];
        if (inWindow(k.time) && !FireKey(&k, nullptr)) return false;
      }
    }
  }
  return true;
}

// Takes at most one transition, the first in the controller's order that passes every test, so
// that order is the priority.
void Animator::EvaluateTransitions() {
  const float nt = normalizedTime();
  for (const AnimatorTransitionDef& t : ctrl_->transitions) {
    if (t.from >= 0 && t.from != state_) continue;
    // Otherwise an any-state transition whose bool stays true would restart its own target on
    // every frame.
    if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
    // The time keeps growing over loops, so an exit time of 0.9 holds from the first pass on, not
    // just near the end of each loop.
    if (t.hasExitTime && nt < t.exitTime) continue;
    bool holds = true;
    for (const AnimatorConditionDef& c : t.conditions) {
      const double v = params_[static_cast<std::size_t>(c.parameter)].value;
      switch (c.mode) {
        case ConditionMode::If: holds = v != 0.0; break;
        case ConditionMode::IfNot: holds = v == 0.0; break;
        case ConditionMode::Greater: holds = v > c.threshold; break;
        case ConditionMode::Less: holds = v < c.threshold; break;
        case ConditionMode::Equals: holds = v == c.threshold; break;
        case ConditionMode::NotEquals: holds = v != c.threshold; break;
      }
      // All conditions must hold, and a transition without any passes here.
      if (!holds) break;
    }
    if (!holds) continue;
    // Done only once the transition is certain, so a trigger tested by one that failed stays set
    // for others.
    for (const AnimatorConditionDef& c : t.conditions) {
      Param& p = params_[static_cast<std::size_t>(c.parameter)];
      if (p.type == AnimatorParameterType::Trigger) p.value = 0.0;
    }
    // The new state begins at 0; time past the exit point is not carried over.
    EnterState(t.to);
    return;
  }
}

// One frame of the animator. Keys fire before transitions are tested, so a parameter set by an
// event can already cause a transition in the same frame.
void Animator::Advance(float dt) {
  EnsureLoaded();
  if (!ctrl_ || state_ < 0 || speed_ == 0.0f) return;
  const AnimatorStateDef& st = ctrl_->states[static_cast<std::size_t>(state_)];
  // For example, 0.02 s at speed 2 in a state of speed 0.5 moves the clock by 0.02.
  double step = static_cast<double>(dt) * speed_ * st.speed;
  // Written as a negation so that NaN is caught along with negative steps. The clock then stands
  // still, but transitions are still tested.
  if (!(step >= 0.0)) step = 0.0;  // no reverse playback
  const double from = time_;
  time_ += step;
  const bool inclusive = justEntered_;
  // Cleared before the keys fire: a receiver may call Play, which sets the flag for the new state,
  // and clearing it afterwards would lose that state's keys at time 0.
  justEntered_ = false;
  if (!FireKeys(from, time_, inclusive)) return;
  EvaluateTransitions();
}

void Animator::DumpExtra(nlohmann::json& out) const {
  EnsureLoaded();
  json a;
  // Null marks an animator without a controller, whose parameters are still listed below.
  a["state"] = ctrl_ ? json(currentStateName()) : json(nullptr);
  a["normalizedTime"] = FloatJson(normalizedTime());
  a["speed"] = FloatJson(speed_);
  json params = json::object();
  for (const Param& p : params_) {
    switch (p.type) {
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: params[p.name] = p.value != 0.0; break;
      case AnimatorParameterType::Int: params[p.name] = static_cast<int>(p.value); break;
      case AnimatorParameterType::Float: params[p.name] = FloatJson(static_cast<float>(p.value)); break;
    }
  }
  a["parameters"] = std::move(params);
  out["animator"] = std::move(a);
}

}  // namespace bh
