#pragma once
// Where the gems the database grants for newly earned clear stars go: the running stage.
// Installed in the world's service registry (services().Set<StageGemReceiver>(...)).

namespace bh {

class StageGemReceiver {
 public:
  virtual ~StageGemReceiver() = default;
  /// Adds `gems` to the running stage's count; false when no stage is running to take them.
  virtual bool AddStageGem(int gems) = 0;
};

}  // namespace bh
