#pragma once
// An animation controller as content gives it (content/animations/*.json): parameters,
// states with their events and property tracks, and transitions. Immutable once parsed;
// animators share it.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bh {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
[[nodiscard]] std::string_view AnimatorParameterTypeName(AnimatorParameterType t) noexcept;

struct AnimatorParameterDef {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  nlohmann::json defaultValue;  ///< bool, int or float; false/0 when absent
};

/// At `time` (seconds into the state) call `function` on the object's components.
struct AnimationEventDef {
  float time = 0.0f;
  std::string function;
  nlohmann::json argument;  ///< null, an int, a float or a text
};

/// At `time` set `field` of every `component` (a registered type name) on the object.
struct PropertyKeyDef {
  float time = 0.0f;
  std::string component;
  std::string field;
  nlohmann::json value;
};

struct AnimatorStateDef {
  std::string name;
  float length = 1.0f;  ///< seconds of the clip at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationEventDef> events;       ///< sorted by time
  std::vector<PropertyKeyDef> properties;      ///< sorted by time
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorConditionDef {
  int parameter = -1;  ///< index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  double threshold = 0.0;
};

struct AnimatorTransitionDef {
  int from = -1;  ///< state index; -1 for any state
  int to = -1;
  std::vector<AnimatorConditionDef> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  ///< normalized time in the source state
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

class AnimatorController {
 public:
  std::string path;
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;  ///< in file order; any-state ones are tried first
  int defaultState = 0;

  /// Parses a controller; throws ContentError naming `file` and the JSON pointer of a problem.
  /// Property tracks are checked against the registered component types and their fields.
  [[nodiscard]] static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& doc, const std::string& file);

  [[nodiscard]] int FindState(std::string_view name) const noexcept;
  [[nodiscard]] int FindParameter(std::string_view name) const noexcept;
};

}  // namespace bh
