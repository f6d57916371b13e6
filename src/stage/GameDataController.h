#pragma once
// The per-stage best-combo table, kept in a JSON file under the data directory.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

struct MaxComboData {
  std::string storyName;
  int stageNum = 0;
  int maxCombo = 0;
  static void Reflect(StructBuilder<MaxComboData>& b) {
    b.Field("storyName", &MaxComboData::storyName).Field("stageNum", &MaxComboData::stageNum).Field("maxCombo", &MaxComboData::maxCombo);
  }
};

/// The file's top-level object.
struct SaveData {
  std::vector<MaxComboData> comboDataList;
  static void Reflect(StructBuilder<SaveData>& b) { b.Field("comboDataList", &SaveData::comboDataList); }
};

class GameDataController : public Component {
 public:
  static constexpr const char* JSON_DATA_FILE_PATH = "Assets/Resources/GameJsonData/MaxComboData.json";
  std::vector<MaxComboData> m_maxComboDataList;

  /// The known instance, else one found in the scene, else a new object "GameDataController".
  [[nodiscard]] static GameDataController& instance();

  void Awake() override;
  void OnDestroy() override;

  /// Sets (or appends) the stage's record, higher or lower, then saves.
  void MaxComboDataInput(const std::string& storyName, int stageNum, int maxCombo);
  [[nodiscard]] int GetMaxComboNum(const std::string& storyName, int stageNum) const;
  /// Replaces the file atomically; false (logged) when it cannot be written.
  bool DataSave();
  /// Reads the file into the table, creating it empty when missing; a malformed file is
  /// logged and left untouched, the table unchanged.
  bool DataLoad();
  /// The file under the world's data directory; empty when the world has none.
  [[nodiscard]] std::filesystem::path FilePath() const;

  static void Reflect(TypeBuilder<GameDataController>& b);

 private:
  static GameDataController* known_;
  static const bool setAside_;
};

}  // namespace bh
