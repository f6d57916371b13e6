/*
 * Copies the diamond count from the player record into gem and its text. Start waits frame by
 * frame for the record before calling LoadGem.
 */
#include "economy/CoinManager.h"

#include "online/DatabaseManager.h"
#include "platform/ui/Widgets.h"

namespace bh {

void CoinManager::Start() { StartSequence(WaitForRecord()); }

Sequence CoinManager::WaitForRecord() {
  while (!DatabaseManager::Instance || !DatabaseManager::Instance->playerData) co_await WaitFrame{};
  LoadGem();
}

void CoinManager::LoadGem() {
  DatabaseManager* m = DatabaseManager::Instance;
  // OnEnable can come before the record exists; the count is then left unchanged.
  if (!m || !m->playerData) return;
  gem = m->playerData->gem;
  if (Text* t = gemTx.get()) t->SetText(std::to_string(gem));
}

void CoinManager::Reflect(TypeBuilder<CoinManager>& b) {
  b.Field("gem", &CoinManager::gem).Field("gemTx", &CoinManager::gemTx).Operation("LoadGem", &CoinManager::LoadGem);
}

}  // namespace bh
