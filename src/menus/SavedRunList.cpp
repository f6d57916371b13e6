/*
 * Lists the replay files in the saved-runs folder, newest first, and hands the chosen one to the
 * replay viewer. Refresh scans the folder, labels the files it hasn't seen, rebuilds entries_ and
 * calls Show, which puts the labels on the rows already in the scene. known_ caches a label per
 * file name, so the regular rescan opens only new files. A row knows only its index, which Watch
 * looks up in the current entries_.
 */
#include "menus/SavedRunList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "localization/TextKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/ReplayViewer.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// Saved runs are small, but the folder is the player's: a file too big to be one is skipped.
constexpr std::uintmax_t MAX_RUN_BYTES = 16u << 20;
// Spelled as the scene names are in the run files; RowLabel compares them exactly.
constexpr const char* BONUS_SCENE_1 = "Bounus_1";
constexpr const char* BONUS_SCENE_2 = "Bounus_2";
constexpr const char* SECONDS_PLACEHOLDER = "0.0";
}  // namespace

// Builds the label from parts, each left out if the run lacks it: stage, outcome, time, and when
// it was saved.
std::string SavedRunList::RowLabel(const nlohmann::json& run) {
  std::string label = run.value("scene", std::string("?"));
  // Strips folder and extension, so "stages/1-2.json" becomes "1-2". The size check keeps a name
  // that is nothing but ".json" from ending up empty.
  if (const auto slash = label.find_last_of('/'); slash != std::string::npos) label = label.substr(slash + 1);
  if (label.size() > 5 && label.ends_with(".json")) label.resize(label.size() - 5);
  // The bonus stages' scenes have names of their own; the player knows them by their buttons.
  if (label == BONUS_SCENE_1) label = Localize(TextKeys::BONUS_BUTTON1);
  else if (label == BONUS_SCENE_2) label = Localize(TextKeys::BONUS_BUTTON2);
  const nlohmann::json result = run.value("result", nlohmann::json::object());
  const std::string how = result.is_object() ? result.value("result", std::string()) : std::string();
  if (how == "goal") label += "  " + Localize(TextKeys::SAVED_RUN_GOAL);
  else if (how == "death") label += "  " + Localize(TextKeys::SAVED_RUN_MISS);
  if (result.is_object() && result.contains("time") && result["time"].is_number()) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", result["time"].get<double>());
    std::string seconds = Localize(TextKeys::SAVED_RUN_SECONDS);
    // The figure replaces "0.0" inside the localized text, so each language places its unit as it
    // likes. A text without that placeholder gives way to a plain form such as "12.3 s".
    if (const auto at = seconds.find(SECONDS_PLACEHOLDER); at != std::string::npos)
      seconds.replace(at, std::string_view(SECONDS_PLACEHOLDER).size(), t);
    else
      seconds = std::string(t) + " s";
    label += "  " + seconds;
  }
  const std::string at = run.value("savedAt", std::string());
  // Takes ten characters for the date, skips the separator at index 10, and takes five for hours
  // and minutes. Shorter strings are left out, since the cut needs 16.
  if (at.size() >= 16) label += "  " + at.substr(0, 10) + " " + at.substr(11, 5);
  return label;
}

void SavedRunList::Start() {
  if (!rows) Log::Warning("SavedRunList: no rows");
  Refresh();
}

// Counts unscaled time, so the rescan keeps its pace when game time is slowed or stopped.
void SavedRunList::Update() {
  sinceScan_ += world().time().unscaledDeltaTime;
  if (sinceScan_ >= RESCAN_SECONDS) Refresh();
}

void SavedRunList::Refresh() {
  sinceScan_ = 0.0f;
  const fs::path dir = world().options().dataDir / SAVED_RUNS_FOLDER;
  std::vector<std::string> names;
  std::error_code ec;
  // Uses the error-code forms, so a folder that doesn't exist yet gives an empty list, not an
  // exception.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && name.ends_with(".replay.json")) names.push_back(name);
  }
  // Names start with the time they were saved: newest first.
  std::sort(names.begin(), names.end(), std::greater<>());
  std::vector<std::pair<std::string, std::string>> known;
  for (const std::string& name : names) {
    // A name seen before keeps its label without the file being opened again, so a file changed
    // under the same name keeps the old one.
    auto was = std::find_if(known_.begin(), known_.end(), [&](const auto& k) { return k.first == name; });
    if (was != known_.end()) {
      known.push_back(*was);
      continue;
    }
    std::string label;
    const fs::path file = dir / name;
    if (fs::file_size(file, ec) <= MAX_RUN_BYTES && !ec) {
      std::ifstream in(file, std::ios::binary);
      // Parsing without exceptions gives a discarded value for broken JSON, which then fails the
      // is_object test.
      const nlohmann::json run = nlohmann::json::parse(in, nullptr, false);
      if (run.is_object() && run.value("format", std::string()) == "brindlehop-replay") label = RowLabel(run);
    }
    if (label.empty()) Log::Warning("SavedRunList: " + file.string() + " is not a replay; left out");
    // Rejected files are remembered too, with an empty label. They are warned about once and not
    // read again at each scan.
    known.emplace_back(name, label);
  }
  // Built from the names found in this scan alone, so deleted files drop out of the cache.
  known_ = std::move(known);
  entries_.clear();
  for (const auto& [name, label] : known_)
    if (!label.empty()) entries_.push_back({dir / name, label});
  Show();
}

// The number of rows is fixed by the scene: runs beyond it are not shown, and spare rows are
// hidden.
void SavedRunList::Show() {
  GameObject* list = rows.get();
  if (!list) return;
  const std::size_t n = list->childCount();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* row = list->GetChild(static_cast<int>(i));
    if (!row) continue;
    if (!bound_)
      if (auto* b = row->GetComponent<Button>()) {
        // Handlers are added only on the first pass, or each rescan would add another. They hold
        // the row index, so they stay right when entries_ changes.
        Ref<SavedRunList> self(this);
        b->AddOnClick([self, i] {
          if (SavedRunList* l = self.get()) l->Watch(i);
        });
      }
    row->SetActive(i < entries_.size());
    if (i < entries_.size())
      if (GameObject* label = row->GetChild(0))
        if (auto* t = label->GetComponent<Text>()) t->SetText(entries_[i].label);
  }
  bound_ = true;
  if (Text* e = emptyLabel.get()) e->gameObject().SetActive(entries_.empty());
}

// Returns false for an index past the current entries or when no viewer service exists; otherwise
// the viewer's own answer.
bool SavedRunList::Watch(std::size_t i) {
  if (i >= entries_.size()) return false;
  IReplayViewer* viewer = world().services().Get<IReplayViewer>();
  if (!viewer) {
    Log::Warning("SavedRunList: this run has no replay viewer (the desktop game plays saved runs)");
    return false;
  }
  return viewer->Watch(entries_[i].file);
}

// Writes the labels of all entries in list order, including those for which the scene has no row.
void SavedRunList::DumpExtra(nlohmann::json& out) const {
  nlohmann::json list = nlohmann::json::array();
  for (const Entry& e : entries_) list.push_back(e.label);
  out["entries"] = list;
}

void SavedRunList::Reflect(TypeBuilder<SavedRunList>& b) {
  b.Field("rows", &SavedRunList::rows).Field("emptyLabel", &SavedRunList::emptyLabel);
}

}  // namespace bh
