#pragma once
// Key-value store in one SQLite file. Each write commits at once; a file that is not a
// readable database is reported, moved aside untouched and replaced by a fresh store.
#include <filesystem>
#include <string>

#include "platform/services/KeyValueStore.h"

struct sqlite3;

namespace bh {

class SqliteKeyValueStore final : public IKeyValueStore {
 public:
  /// Opens (or creates) the store; ":memory:" keeps it in memory.
  explicit SqliteKeyValueStore(const std::filesystem::path& file);
  ~SqliteKeyValueStore() override;

  [[nodiscard]] bool ok() const noexcept { return db_ != nullptr; }
  /// Where a corrupt file was moved, empty when the file was sound.
  [[nodiscard]] const std::filesystem::path& quarantined() const noexcept { return quarantined_; }

  [[nodiscard]] int GetInt(std::string_view key, int def) const override;
  [[nodiscard]] float GetFloat(std::string_view key, float def) const override;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view def) const override;
  [[nodiscard]] bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, int v) override;
  void SetFloat(std::string_view key, float v) override;
  void SetString(std::string_view key, std::string_view v) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;
  [[nodiscard]] std::string Problem() const override;

 private:
  bool Open(const std::filesystem::path& file);
  bool OpenFile(const std::filesystem::path& file);
  void Close();
  bool Exec(const char* sql) const;
  void Put(std::string_view key, int type, const std::string& text, double num);
  bool Read(std::string_view key, int& type, std::string& text, double& num) const;
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path quarantined_;
};

}  // namespace bh
