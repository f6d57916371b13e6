/*
 * Turns a JSON input script into per-frame maps of touches, axis values and typed text, and writes
 * applied input back in the same form. Parse does all the checking and fills the maps; the three
 * lookups then answer for one frame at a time. TouchesFor keeps no state of its own, so held
 * fingers carry over only when its last result is passed back in as `previous`. The recorder is
 * the reverse path: the array it builds is one that Parse takes, alone or as the "input" of a
 * replay.
 */
#include "app/InputScript.h"

#include <climits>
#include <cmath>

#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/JsonFile.h"

namespace bh {

namespace {
// Far beyond any screen; keeps the float conversion defined.
constexpr double MAX_TOUCH_PIXELS = 1e6;
}  // namespace

InputScript InputScript::Parse(const nlohmann::json& in, const std::string& file) {
  InputScript s;
  // A replay file carries its input under "input".
  const bool replay = in.is_object() && in.contains("input");
  const nlohmann::json& j = replay ? in["input"] : in;
  if (!j.is_array()) throw ContentError(file, "/", "an input script is a JSON array");
  for (std::size_t i = 0; i < j.size(); ++i) {
    // The pointer in messages follows the form of the file: the fourth entry is /3 in a plain
    // script and /input/3 in a replay.
    const std::string at = (replay ? "/input/" : "/") + std::to_string(i);
    const auto& e = j[i];
    if (!e.is_object()) throw ContentError(file, at, "expected {\"frame\": k, \"touches\": [...]}");
    // A misspelt key is an error instead of being ignored, since the entry would otherwise quietly
    // do less than its writer meant.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "frame" && it.key() != "touches" && it.key() != "axes" && it.key() != "text")
        throw ContentError(file, at + "/" + it.key(), "unknown key");
    // The type test has to come first: get<long long>() throws the JSON library's own exception on
    // a text, not a ContentError.
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
      throw ContentError(file, at + "/frame", "expected a frame number >= 0");
    if (!e.contains("touches") && !e.contains("axes") && !e.contains("text"))
      throw ContentError(file, at, "expected \"touches\", \"axes\" or \"text\"");
    if (e.contains("touches") && !e["touches"].is_array())
      throw ContentError(file, at + "/touches", "expected a list of touches");
    const long long frame = e["frame"].get<long long>();
    // Looking in the three maps is enough to find a repeat, because each accepted entry leaves a
    // key in at least one of them: empty axes and empty text are refused below, and an empty touch
    // list is still stored.
    if (s.frames_.count(frame) || s.axes_.count(frame) || s.text_.count(frame)) throw ContentError(file, at + "/frame", "frame listed twice");
    if (e.contains("axes")) {
      const auto& a = e["axes"];
      if (!a.is_object() || a.empty()) throw ContentError(file, at + "/axes", "expected {\"axis name\": value}");
      for (auto it = a.begin(); it != a.end(); ++it) {
        if (!it.value().is_number() || it.value().get<double>() < -1.0 || it.value().get<double>() > 1.0)
          throw ContentError(file, at + "/axes/" + it.key(), "expected a value in [-1, 1]");
        s.axes_[frame][it.key()] = it.value().get<float>();
      }
    }
    if (e.contains("text")) {
      if (!e["text"].is_string() || e["text"].get<std::string>().empty())
        throw ContentError(file, at + "/text", "expected the typed text");
      s.text_[frame] = e["text"].get<std::string>();
    }
    // No key is stored here, which TouchesFor reads as "keep what is held". An entry with
    // "touches": [] does store a key, with an empty list, and so drops every held finger.
    if (!e.contains("touches")) continue;
    std::vector<Touch> touches;
    for (std::size_t k = 0; k < e["touches"].size(); ++k) {
      const auto& t = e["touches"][k];
      const std::string tat = at + "/touches/" + std::to_string(k);
      if (!t.is_object()) throw ContentError(file, tat, "expected a touch object");
      for (auto it = t.begin(); it != t.end(); ++it)
        if (it.key() != "id" && it.key() != "phase" && it.key() != "x" && it.key() != "y")
          throw ContentError(file, tat + "/" + it.key(), "unknown key");
      Touch touch;
      // Compared as long long before the narrowing to int below: 2147483648 is refused, not
      // wrapped to a negative id.
      if (!t.contains("id") || !t["id"].is_number_integer() || t["id"].get<long long>() < 0 || t["id"].get<long long>() > INT_MAX)
        throw ContentError(file, tat + "/id", "expected a finger id (0..2147483647)");
      touch.fingerId = t["id"].get<int>();
      if (!t.contains("phase") || !t["phase"].is_string() || !ParseTouchPhase(t["phase"].get<std::string>(), touch.phase))
        throw ContentError(file, tat + "/phase", "expected began, moved, stationary, ended or canceled");
      for (const char* axis : {"x", "y"})
        if (!t.contains(axis) || !t[axis].is_number() || std::abs(t[axis].get<double>()) > MAX_TOUCH_PIXELS)
          throw ContentError(file, tat + "/" + axis, "expected a number of pixels (at most 1e6 from the origin)");
      touch.position = {t["x"].get<float>(), t["y"].get<float>()};
      for (auto& other : touches)
        if (other.fingerId == touch.fingerId) throw ContentError(file, tat + "/id", "finger listed twice in one frame");
      touches.push_back(touch);
    }
    s.frames_[frame] = std::move(touches);
  }
  return s;
}

InputScript InputScript::Load(const std::string& file) { return Parse(ReadJsonFile(file), file); }

std::vector<Touch> InputScript::TouchesFor(long long frame, const std::vector<Touch>& previous) const {
  // A listed frame replaces the previous touches as a whole; a finger that was down but is not
  // listed is gone.
  if (auto it = frames_.find(frame); it != frames_.end()) return it->second;
  std::vector<Touch> held;
  // Finger 0 began on frame 3 with nothing listed for 4 and 5: both give it as stationary at the
  // same position. If frame 6 lists it as ended, frame 7 has no touch.
  for (const Touch& t : previous)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      Touch s = t;
      s.phase = TouchPhase::Stationary;
      held.push_back(s);
    }
  return held;
}

const std::map<std::string, float>& InputScript::AxesFor(long long frame) const {
  // One shared empty map, so that a reference can be returned for a frame without axes. Otherwise
  // the reference points into the script and is valid only as long as the script is.
  static const std::map<std::string, float> none;
  auto it = axes_.find(frame);
  return it == axes_.end() ? none : it->second;
}

const std::string& InputScript::TextFor(long long frame) const {
  static const std::string none;
  auto it = text_.find(frame);
  return it == text_.end() ? none : it->second;
}

void InputRecorder::Add(long long frame, const std::vector<Touch>& touches, const std::map<std::string, float>& axes,
                        const std::string& text) {
  // A frame without input gets no entry, as Parse would refuse one that holds only "frame". Call
  // this at most once for a frame, because Parse also refuses a repeated one.
  if (touches.empty() && axes.empty() && text.empty()) return;
  nlohmann::json entry = {{"frame", frame}};
  if (!touches.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const Touch& t : touches)
      list.push_back({{"id", t.fingerId}, {"phase", std::string(TouchPhaseName(t.phase))}, {"x", t.position.x}, {"y", t.position.y}});
    entry["touches"] = std::move(list);
  }
  if (!axes.empty()) entry["axes"] = axes;
  if (!text.empty()) entry["text"] = text;
  entries_.push_back(std::move(entry));
}

}  // namespace bh
