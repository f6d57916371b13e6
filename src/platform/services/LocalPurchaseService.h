#pragma once
// The embedded store: the product catalogue is content (store/products.json), a purchase asks
// on a confirmation window of its own, and every purchase's receipt is kept in a SQLite file
// under the data directory (pending until the game confirms it has credited it).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/services/Purchases.h"
#include "platform/services/ServiceFault.h"

struct sqlite3;

namespace bh {

class World;
class GameObject;

class LocalPurchaseService final : public IPurchaseService {
 public:
  struct Options {
    float latencySeconds = 0.3f;
    /// Fail: the store is unavailable; Cancel: every purchase is declined at once;
    /// NeverAnswer: the window never comes and nothing is reported.
    ServiceFault fault = ServiceFault::None;
  };
  static constexpr const char* CATALOGUE = "store/products.json";

  /// Reads the catalogue (a problem is logged and leaves it empty); ":memory:" or an empty
  /// `receipts` path keeps the receipts in memory.
  LocalPurchaseService(World& world, const std::filesystem::path& catalogue, const std::filesystem::path& receipts,
                       Options options);
  ~LocalPurchaseService() override;
  LocalPurchaseService(const LocalPurchaseService&) = delete;
  LocalPurchaseService& operator=(const LocalPurchaseService&) = delete;

  /// The catalogue's products; throws ContentError naming the place of a problem.
  [[nodiscard]] static std::vector<StoreProduct> ParseCatalogue(const nlohmann::json& doc, const std::string& name);

  void SetFault(ServiceFault f) noexcept { options_.fault = f; }
  /// The confirmation window on screen, nullptr when none is.
  [[nodiscard]] GameObject* window() const;
  /// Answers the window as its buttons do.
  void PressBuy();
  void PressCancel();
  /// "pending", "credited", or "" for a receipt the store never issued.
  [[nodiscard]] std::string ReceiptState(const std::string& receiptId) const;
  /// Receipts in that state, oldest first.
  [[nodiscard]] std::vector<std::string> Receipts(const std::string& state) const;

  [[nodiscard]] const std::vector<StoreProduct>& Products() const override { return products_; }
  void Purchase(const std::string& productId, PurchaseCallback done) override;
  [[nodiscard]] bool ConfirmPurchase(const std::string& receiptId) override;

 private:
  void Answer(PurchaseCallback done, PurchaseResult r);
  void Decide(bool buy);
  std::string NewReceipt(const std::string& productId);

  World& world_;
  Options options_;
  std::vector<StoreProduct> products_;
  sqlite3* db_ = nullptr;
  Ref<GameObject> window_;
  std::string pendingProduct_;
  PurchaseCallback pendingDone_;
};

}  // namespace bh
