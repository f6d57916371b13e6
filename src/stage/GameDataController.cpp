/*
 * Keeps one list of combo records in memory and mirrors it to disk. Callers reach the component
 * through instance(), which shares the static pointer known_ with Awake and OnDestroy so that one
 * component stays in charge. MaxComboDataInput changes the list and saves it at once,
 * GetMaxComboNum reads memory alone, and DataLoad replaces the whole list from the file. Nothing
 * here calls DataLoad, so a caller that wants stored records must load before it records a new
 * one, because a save writes out just what is in memory.
 */
#include "stage/GameDataController.h"

#include <climits>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/FileSystem.h"
#include "platform/core/WorldStatics.h"

namespace bh {

namespace {
// A stored number outside int (1e308 in a hand-edited file) reads as the default, never UB.
int IntOr(const nlohmann::json& v, int fallback) {
  // is_number_integer is also true for unsigned values, and those need their own test before n is
  // trusted: 18446744073709551615 read as long long becomes -1, which would pass the range check
  // below.
  if (v.is_number_integer()) {
    const auto n = v.get<long long>();
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) return fallback;
    return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : fallback;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The fraction is cut off, so 2.9 reads as 2.
    return d >= INT_MIN && d <= INT_MAX ? static_cast<int>(d) : fallback;
  }
  // Strings, booleans, null and containers end up here.
  return fallback;
}
}  // namespace

GameDataController* GameDataController::known_ = nullptr;
const bool GameDataController::setAside_ = RegisterWorldStatic(known_, static_cast<GameDataController*>(nullptr));

GameDataController& GameDataController::instance() {
  // The scene search runs only while known_ is null; its result is kept for later calls.
  if (known_) return *known_;
  World& w = World::Current();
  if (auto* found = w.FindObjectOfType<GameDataController>()) {
    known_ = found;
    return *found;
  }
  GameObject& g = w.CreateObject("GameDataController");
  auto& c = g.AddComponent<GameDataController>();
  known_ = &c;
  return c;
}

void GameDataController::Awake() {
  // A second controller removes its whole object and returns before it can take over known_.
  if (known_ && known_ != this) {
    world().Destroy(&gameObject());
    return;
  }
  known_ = this;
  // A child object is left to its parent's lifetime; only a root is kept across scene loads.
  if (gameObject().parent()) return;
  // Not while the scene is still being built: keep it alive from the main loop.
  Ref<GameObject> self(&gameObject());
  World* w = &world();
  // The posted call holds a Ref and looks the object up when it runs, so one destroyed in the
  // meantime is skipped. The parent is tested again because it may have been attached to one
  // since.
  w->Post([self, w] {
    if (GameObject* g = self.get(); g && !g->parent()) w->DontDestroyOnLoad(*g);
  });
}

void GameDataController::OnDestroy() {
  // The test matters when a duplicate is destroyed: it must not clear the pointer to the
  // controller that stays.
  if (known_ == this) known_ = nullptr;
}

std::filesystem::path GameDataController::FilePath() const {
  const auto& dir = world().options().dataDir;
  if (dir.empty()) return {};
  return dir / JSON_DATA_FILE_PATH;
}

// A record is identified by story name and stage number together. If the save fails, the new value
// still holds in memory.
void GameDataController::MaxComboDataInput(const std::string& storyName, int stageNum, int maxCombo) {
  bool found = false;
  for (auto& r : m_maxComboDataList)
    if (r.storyName == storyName && r.stageNum == stageNum) {
      r.maxCombo = maxCombo;
      found = true;
      break;
    }
  if (!found) m_maxComboDataList.push_back({storyName, stageNum, maxCombo});
  DataSave();
}

// An unknown stage gives 0, the same answer as a stored combo of 0.
int GameDataController::GetMaxComboNum(const std::string& storyName, int stageNum) const {
  for (auto& r : m_maxComboDataList)
    if (r.storyName == storyName && r.stageNum == stageNum) return r.maxCombo;
  return 0;
}

bool GameDataController::DataSave() {
  const auto file = FilePath();
  if (file.empty()) {
    Log::Warning("GameDataController: no data directory; the combo table is not saved");
    return false;
  }
  // ordered_json keeps keys in insertion order, so the fields of a record are written in the order
  // assigned below.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& r : m_maxComboDataList) {
    nlohmann::ordered_json o;
    o["storyName"] = r.storyName;
    o["stageNum"] = r.stageNum;
    o["maxCombo"] = r.maxCombo;
    list.push_back(std::move(o));
  }
  nlohmann::ordered_json doc;
  doc["comboDataList"] = std::move(list);
  return WriteFileAtomic(file, doc.dump(4));
}

bool GameDataController::DataLoad() {
  const auto file = FilePath();
  if (file.empty()) {
    Log::Warning("GameDataController: no data directory; the combo table stays empty");
    return false;
  }
  std::error_code ec;
  // After creating the empty file, control falls through to the read below, which returns true on
  // empty text.
  if (!std::filesystem::exists(file, ec)) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!WriteFileAtomic(file, "")) return false;
  }
  json j;
  try {
    const std::string text = ReadBoundedFile(file);
    // Empty text is not valid JSON, so it has to be caught before the parser. The table in memory
    // stays as it was.
    if (text.empty()) return true;
    j = ParseJsonText(text, PathText(file));
  } catch (const ContentError& e) {
    Log::Error("GameDataController: " + std::string(e.what()) + "; left as it is");
    return false;
  }
  if (!j.is_object()) {
    Log::Error("GameDataController: " + PathText(file) + " is not a combo table; left as it is");
    return false;
  }
  // Records are collected in a local table and moved into the member at the end, so an early
  // return cannot leave it half filled. An object without "comboDataList" counts as valid and
  // empties the table.
  std::vector<MaxComboData> table;
  if (auto it = j.find("comboDataList"); it != j.end()) {
    if (!it->is_array()) {
      Log::Error("GameDataController: " + file.string() + " has no list of records; left as it is");
      return false;
    }
    for (const auto& e : *it) {
      // Entries that are not objects are dropped; a record with missing or mistyped fields is kept
      // with an empty name or 0 in their place.
      if (!e.is_object()) continue;
      MaxComboData r;
      if (auto v = e.find("storyName"); v != e.end() && v->is_string()) r.storyName = v->get<std::string>();
      if (auto v = e.find("stageNum"); v != e.end()) r.stageNum = IntOr(*v, 0);
      if (auto v = e.find("maxCombo"); v != e.end()) r.maxCombo = IntOr(*v, 0);
      table.push_back(std::move(r));
    }
  }
  m_maxComboDataList = std::move(table);
  return true;
}

void GameDataController::Reflect(TypeBuilder<GameDataController>& b) {
  b.Field("m_maxComboDataList", &GameDataController::m_maxComboDataList);
}

}  // namespace bh
