#pragma once
// One ranking row (rank, name, time or score), used by the ranking browser and by the rank
// lists of the stage windows. The top three ranks stand out by size and colour.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Text;

class RankingContentView : public Component {
 public:
  Ref<Text> rankText, nameText, dataText;
  /// Only the texts change; the row keeps the look the scene gave it.
  bool isClearRankShow = false;
  /// The name shrinks to one line (set again on every frame it wraps).
  bool nameAutoSize = false;
  /// Set by UpdateText for ranks 1 to 3; the renderer has one font, so it draws the rank bold.
  bool rankFont = false;
  static constexpr int MIN_NAME_FONT_SIZE = 20;

  void Awake() override;
  void Update() override;

  /// A list row: ranks 1 to 3 styled, others keep size and colour.
  void Init(int rank, const std::string& userName, const std::string& data);
  /// The player's own row: ranks 1 to 3 styled, others plain black at 50; no rank below 1.
  void UpdateText(int rank, const std::string& userName, const std::string& data);

  static void Reflect(TypeBuilder<RankingContentView>& b);

 private:
  void Style(int rank, bool ownRow);
  void Fill(const std::string& rank, const std::string& userName, const std::string& data);
  int nameFontSize_ = 0;  ///< the name's size before any shrinking
};

}  // namespace bh
