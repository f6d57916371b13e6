#pragma once
// The in-app purchase service: products of a catalogue, a purchase that answers completed
// (with a receipt) or failed, later on the main loop. A completed purchase stays pending until
// the game has credited it and confirms its receipt; a receipt confirms once only.
#include <functional>
#include <string>
#include <vector>

namespace bh {

struct StoreProduct {
  std::string id;        ///< the store's product identifier
  int priceID = 0;       ///< the shop's number of the product (1, 2, 3)
  std::string price;     ///< the price as the store shows it
  int diamonds = 0;      ///< what the product is worth in the game
  std::string titleKey;  ///< text key of its name
};

struct PurchaseResult {
  bool completed = false;
  std::string productId;
  std::string receiptId;  ///< completed purchases only
  std::string reason;     ///< failed purchases: "UserCancelled", "PurchasingUnavailable", ...
};

using PurchaseCallback = std::function<void(const PurchaseResult&)>;

class IPurchaseService {
 public:
  virtual ~IPurchaseService() = default;
  [[nodiscard]] virtual const std::vector<StoreProduct>& Products() const = 0;
  /// The product with that shop number, nullptr when there is none.
  [[nodiscard]] const StoreProduct* ProductByPriceID(int priceID) const {
    for (const StoreProduct& p : Products())
      if (p.priceID == priceID) return &p;
    return nullptr;
  }
  virtual void Purchase(const std::string& productId, PurchaseCallback done) = 0;
  /// Marks a completed purchase as credited: true the first time for a pending receipt, false
  /// for an unknown, failed or already credited one (so a replayed completion grants nothing).
  [[nodiscard]] virtual bool ConfirmPurchase(const std::string& receiptId) = 0;
};

}  // namespace bh
