/*
 * Lets a test check which lifecycle hooks ran and in what order. Each recorder appends
 * "label.Hook" to one journal shared by all recorders, so the order between objects shows too, and
 * Update also counts its calls.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh::test {

// The journal lives as long as the program and nothing here empties it, so entries of an earlier
// test remain until a test clears them.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class HookRecorder : public Component {
 public:
  HookRecorder() = default;
  explicit HookRecorder(std::string l) : label(std::move(l)) {}
  std::string label = "?";
  int updates = 0;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
  static void Reflect(TypeBuilder<HookRecorder>& b) { b.Field("label", &HookRecorder::label).Field("updates", &HookRecorder::updates); }
};

inline void RegisterTestComponents() { TypeRegistry::Get().Add<HookRecorder>("HookRecorder"); }

}  // namespace bh::test
