/*
 * Plays the part of a store on the device: products come from a JSON catalogue, a confirmation
 * window stands in for the payment step, and receipts are kept in SQLite. Purchase either fails at
 * once with a reason or opens the window, whose buttons lead to Decide. Buying records a receipt
 * as pending before the result is posted to the caller, and ConfirmPurchase later marks it
 * credited. One purchase can be open at a time, since the window and the pending fields hold just
 * one.
 */
#include "platform/services/LocalPurchaseService.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/LocalScreen.h"
#include "platform/services/SqliteStatement.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

// All or nothing: the first bad entry throws, with a path such as /products/2/price, so the caller
// never gets a partly read list.
std::vector<StoreProduct> LocalPurchaseService::ParseCatalogue(const nlohmann::json& doc, const std::string& name) {
  if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array())
    throw ContentError(name, "/products", "an array of products is needed");
  std::vector<StoreProduct> out;
  std::set<std::string> ids;
  std::set<int> numbers;
  for (std::size_t i = 0; i < doc["products"].size(); ++i) {
    const nlohmann::json& p = doc["products"][i];
    const std::string at = "/products/" + std::to_string(i);
    auto text = [&](const char* k) {
      if (!p.is_object() || !p.contains(k) || !p[k].is_string() || p[k].get<std::string>().empty())
        throw ContentError(name, at + "/" + k, "a non-empty text is needed");
      return p[k].get<std::string>();
    };
    // The upper limit keeps the value well inside int for the final conversion. A number written
    // as 5.0 is refused too, because it parses as a real.
    auto number = [&](const char* k) {
      if (!p.is_object() || !p.contains(k) || !p[k].is_number_integer() || p[k].get<long long>() <= 0 ||
          p[k].get<long long>() > 1000000)
        throw ContentError(name, at + "/" + k, "a whole number from 1 to 1000000 is needed");
      return p[k].get<int>();
    };
    // Braced initialisers run left to right, so an entry with several faults is reported by its
    // first one in this order.
    StoreProduct sp{text("id"), number("priceID"), text("price"), number("diamonds"), text("titleKey")};
    if (!ids.insert(sp.id).second) throw ContentError(name, at + "/id", "\"" + sp.id + "\" is listed twice");
    if (!numbers.insert(sp.priceID).second) throw ContentError(name, at + "/priceID", std::to_string(sp.priceID) + " is listed twice");
    out.push_back(std::move(sp));
  }
  return out;
}

// Neither failure here escapes as a ContentError. Without a usable catalogue products_ stays empty
// and purchases end as ProductUnavailable; without a usable receipt database db_ is null and they
// end as PurchasingUnavailable.
LocalPurchaseService::LocalPurchaseService(World& world, const std::filesystem::path& catalogue,
                                           const std::filesystem::path& receipts, Options options)
    : world_(world), options_(options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(catalogue, ec)) {
    Log::Warning("local store: no catalogue " + catalogue.string() + "; no products on sale");
  } else try {
    products_ = ParseCatalogue(ReadJsonFile(catalogue), catalogue.string());
  } catch (const ContentError& e) {
    Log::Error(std::string("local store: ") + e.what() + "; no products on sale");
  }
  const std::string file = receipts.empty() ? ":memory:" : receipts.string();
  // WAL with synchronous=FULL syncs each commit, so a receipt is on disk before its purchase is
  // reported as completed. An empty receipts path gives an in-memory database that is lost on
  // close.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                   "CREATE TABLE IF NOT EXISTS receipts (receipt TEXT PRIMARY KEY, product TEXT NOT NULL,"
                   " state TEXT NOT NULL, purchased TEXT NOT NULL)",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("local store: the receipt file " + file + " cannot be used (" +
               (db_ ? sqlite3_errmsg(db_) : "out of memory") + "); purchases are unavailable");
    // SQLite can hand back a handle even when opening fails, and it must still be closed. Setting
    // db_ to null is what the other methods test, and closing null again in the destructor does
    // nothing.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

LocalPurchaseService::~LocalPurchaseService() { sqlite3_close(db_); }

GameObject* LocalPurchaseService::window() const { return window_.get(); }

// Results go through the world's queue after the configured latency, so done does not run inside
// Purchase or a button press. An empty done is allowed.
void LocalPurchaseService::Answer(PurchaseCallback done, PurchaseResult r) {
  if (options_.fault == ServiceFault::NeverAnswer) return;
  world_.Post([done = std::move(done), r = std::move(r)] { if (done) done(r); }, options_.latencySeconds);
}

void LocalPurchaseService::Purchase(const std::string& productId, PurchaseCallback done) {
  PurchaseResult r{false, productId, "", ""};
  const StoreProduct* product = nullptr;
  for (const StoreProduct& p : products_)
    if (p.id == productId) product = &p;
  // Leaves before any window opens or done is stored.
  if (options_.fault == ServiceFault::NeverAnswer) return;
  // The order decides which reason is given when several apply: an unusable database hides an
  // unknown product, and an unknown product hides a window that is already open.
  if (!db_ || options_.fault == ServiceFault::Fail) r.reason = "PurchasingUnavailable";
  else if (!product) r.reason = "ProductUnavailable";
  else if (window_.get()) r.reason = "ExistingPurchasePending";
  else if (options_.fault == ServiceFault::Cancel) r.reason = "UserCancelled";
  if (!r.reason.empty()) {
    Log::Info("local store: purchase of " + productId + " failed: " + r.reason);
    Answer(std::move(done), std::move(r));
    return;
  }
  // Kept in members because the answer is made later, in Decide, when a button is pressed.
  pendingProduct_ = productId;
  pendingDone_ = std::move(done);
  GameObject& root = screen::Overlay(world_, "LocalStoreConfirm");
  GameObject& dim = screen::Panel(root, "Dim", {0, 0}, {1, 1}, {0, 0, 0, 0.7f});
  GameObject& box = screen::Panel(dim, "Box", {0.08f, 0.33f}, {0.92f, 0.67f}, {0.96f, 0.96f, 0.98f, 1});
  const Color ink{0.1f, 0.1f, 0.15f, 1};
  screen::Label(box, "Store", {0.05f, 0.82f}, {0.95f, 0.96f}, Localize("STORE_CONFIRM_TITLE"), 40,
                TextAnchor::MiddleCenter, {0.35f, 0.35f, 0.45f, 1});
  screen::Label(box, "Product", {0.05f, 0.6f}, {0.95f, 0.8f},
                Localize(product->titleKey) + " x " + std::to_string(product->diamonds), 56, TextAnchor::MiddleCenter, ink);
  screen::Label(box, "Price", {0.05f, 0.42f}, {0.95f, 0.6f}, product->price, 64, TextAnchor::MiddleCenter, ink);
  screen::TextButton(box, "Cancel", {0.06f, 0.08f}, {0.47f, 0.32f}, Localize("STORE_CONFIRM_CANCEL"),
                     {0.55f, 0.55f, 0.6f, 1}, [this] { PressCancel(); });
  screen::TextButton(box, "Buy", {0.53f, 0.08f}, {0.94f, 0.32f}, Localize("STORE_CONFIRM_BUY"),
                     {0.2f, 0.6f, 0.3f, 1}, [this] { PressBuy(); });
  // From here until Decide clears it, a further Purchase is refused as ExistingPurchasePending.
  window_.Reset(&root);
}

void LocalPurchaseService::PressBuy() { Decide(true); }
void LocalPurchaseService::PressCancel() { Decide(false); }

// Ends the open purchase once. The window reference is cleared right away, so a second press finds
// none and returns without making another receipt or answer.
void LocalPurchaseService::Decide(bool buy) {
  GameObject* w = window_.get();
  if (!w) return;
  world_.Destroy(w);
  window_.Reset(nullptr);
  PurchaseResult r{false, pendingProduct_, "", ""};
  if (buy) {
    r.receiptId = NewReceipt(pendingProduct_);
    // An empty id means nothing was recorded, so the purchase is reported as failed rather than
    // completed without a receipt.
    r.completed = !r.receiptId.empty();
    if (!r.completed) r.reason = "PurchasingUnavailable";
  } else {
    r.reason = "UserCancelled";
  }
  Log::Info("local store: " + pendingProduct_ + (r.completed ? " bought, receipt " + r.receiptId : " not bought: " + r.reason));
  Answer(std::move(pendingDone_), std::move(r));
  pendingDone_ = nullptr;
}

// Returns the id only after the row is stored, and an empty text otherwise.
std::string LocalPurchaseService::NewReceipt(const std::string& productId) {
  if (!db_) return {};
  static std::mt19937_64 gen{std::random_device{}()};
  char id[40];
  // LS- followed by 16 and 8 hex digits makes 27 characters, which fits the buffer with its
  // terminator. Should an id ever repeat, the primary key makes the insert fail.
  std::snprintf(id, sizeof id, "LS-%016llx%08llx", static_cast<unsigned long long>(gen()),
                static_cast<unsigned long long>(gen() & 0xffffffffu));
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  SqliteStatement st(db_, "INSERT INTO receipts (receipt, product, state, purchased) VALUES (?, ?, 'pending', ?)");
  st.Bind(1, id);
  st.Bind(2, productId);
  st.Bind(3, std::to_string(now.count()));
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    Log::Error(std::string("local store: the receipt cannot be recorded: ") + sqlite3_errmsg(db_));
    return {};
  }
  return id;
}

// True just for the call that moves the receipt from pending to credited, so a caller can use it
// to credit a receipt once.
bool LocalPurchaseService::ConfirmPurchase(const std::string& receiptId) {
  if (!db_) return false;
  SqliteStatement st(db_, "UPDATE receipts SET state = 'credited' WHERE receipt = ? AND state = 'pending'");
  st.Bind(1, receiptId);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    Log::Error(std::string("local store: a receipt cannot be confirmed: ") + sqlite3_errmsg(db_));
    return false;
  }
  // An update that matches no row still ends in SQLITE_DONE, so the row count tells the cases
  // apart: 1 on the first confirmation, 0 for a repeated or unknown receipt.
  return sqlite3_changes(db_) == 1;
}

// Gives pending or credited, or an empty text when the receipt is unknown or there is no database.
std::string LocalPurchaseService::ReceiptState(const std::string& receiptId) const {
  if (!db_) return {};
  SqliteStatement st(db_, "SELECT state FROM receipts WHERE receipt = ?");
  st.Bind(1, receiptId);
  return sqlite3_step(st.s) == SQLITE_ROW ? st.Text(0) : std::string();
}

std::vector<std::string> LocalPurchaseService::Receipts(const std::string& state) const {
  std::vector<std::string> out;
  if (!db_) return out;
  // Ordering by rowid lists receipts in the order they were inserted; the random ids carry no
  // order of their own.
  SqliteStatement st(db_, "SELECT receipt FROM receipts WHERE state = ? ORDER BY rowid");
  st.Bind(1, state);
  while (sqlite3_step(st.s) == SQLITE_ROW) out.push_back(st.Text(0));
  return out;
}

}  // namespace bh
