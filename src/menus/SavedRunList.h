#pragma once
// The menu's list of saved runs: the newest runs under the data directory's "replays"
// folder, one row each (stage, how it ended, time, when), a click watches it through the
// game's replay viewer. Rows are the children of `rows` (a Button with a Text child); the
// list follows the folder while it is shown.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Text;

class SavedRunList : public Component {
 public:
  static constexpr float RESCAN_SECONDS = 1.0f;

  Ref<GameObject> rows;
  Ref<Text> emptyLabel;  ///< shown while there is no saved run

  struct Entry {
    std::filesystem::path file;
    std::string label;
  };

  void Start() override;
  void Update() override;
  /// Reads the folder again (only files not read before are opened).
  void Refresh();
  /// Watches row i's run; false without a viewer or such a row.
  bool Watch(std::size_t i);
  [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return entries_; }

  /// A row's text from a saved run's document.
  [[nodiscard]] static std::string RowLabel(const nlohmann::json& run);

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<SavedRunList>& b);

 private:
  void Show();
  std::vector<Entry> entries_;
  std::vector<std::pair<std::string, std::string>> known_;  // file name, label ("" unreadable)
  float sinceScan_ = 0.0f;
  bool bound_ = false;
};

}  // namespace bh
