#include "player/MainStatusManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldStatics.h"

namespace bh {

MainStatusManager* MainStatusManager::Instance = nullptr;
namespace {
[[maybe_unused]] const bool setAside = RegisterWorldStatic(MainStatusManager::Instance, static_cast<MainStatusManager*>(nullptr));
}  // namespace

MainStatusManager::~MainStatusManager() {
  if (Instance == this) Instance = nullptr;
}

void MainStatusManager::Awake() {
  if (Instance && Instance != this) {
    // A later scene brought its own copy: the first one stays.
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  // Not while the scene is still being brought to life: move it on the main loop.
  Ref<GameObject> self(&gameObject());
  World* w = &world();
  w->Post([self, w] {
    GameObject* root = self.get();
    if (!root) return;
    while (root->parent()) root = root->parent();
    w->DontDestroyOnLoad(*root);
  });
}

void MainStatusManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MainStatusManager::Reflect(TypeBuilder<MainStatusManager>& b) {
  b.Field("chapter", &MainStatusManager::chapter)
      .Field("stage", &MainStatusManager::stage)
      .Field("isClear", &MainStatusManager::isClear)
      .Field("isBackFromBonusStage", &MainStatusManager::isBackFromBonusStage)
      .Field("debugLives", &MainStatusManager::debugLives)
      .Property<bool>(
          "debugStage", [](const MainStatusManager& m) { return m.debugStage(); },
          [](MainStatusManager& m, const bool& v) { m.SetDebugStage(v); });
}

}  // namespace bh
