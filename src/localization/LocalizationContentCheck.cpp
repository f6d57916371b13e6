/*
 * Collects problems in the text tables and in the keys that refer to them, and goes on after each
 * one, so a single run reports as much as it can. Each table is first checked alone, which also
 * builds its key index. The usable tables are then compared with each other, and last the keys
 * used by code, scenes and templates are looked up in them. Tables that could not be read are left
 * out of the later steps.
 */
#include "localization/LocalizationContentCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "localization/LocalizationData.h"
#include "localization/TextKeys.h"
#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/services/FileSystem.h"
#include "platform/services/TextLocalization.h"

namespace bh {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* CODE_KEYS_FILE = "src/localization/TextKeys.h";

/// Texts that the code edits in place must keep what it looks for.
const std::map<std::string, std::string>& RequiredParts() {
  static const std::map<std::string, std::string> parts = {{"LIFE_RECOVERY_REMAIN_TIME", "00:00"}, {"SAVED_RUN_SECONDS", "0.0"}};
  return parts;
}

// Works on the parse events because a finished JSON object has already merged its repeated
// members. The stack of frames mirrors the objects and arrays open at the moment, and so gives the
// place of each repeat.
class DuplicateFinder : public nlohmann::json_sax<json> {
 public:
  std::vector<std::string> found;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Push(true); }
  bool end_object() override { return Pop(); }
  bool start_array(std::size_t) override { return Push(false); }
  bool end_array() override { return Pop(); }
  bool key(string_t& k) override {
    Frame& f = frames_.back();
    f.key = k;
    // The frame's key is set first because Pointer reads it. A member that occurs three times is
    // listed twice, once for each repeat.
    if (!f.seen.insert(k).second) found.push_back(Pointer());
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Frame {
    bool object;
    std::set<std::string> seen;
    std::string key;
    std::size_t index = 0;
  };
  // With the root at "items", the array at index 1 and the inner object at "key", this gives
  // "/items/1/key".
  std::string Pointer() const {
    std::string p;
    for (const Frame& f : frames_) p += "/" + (f.object ? f.key : std::to_string(f.index));
    return p;
  }
  // Called once a value is complete: in an array the next value gets the next index, while in an
  // object the next key event sets the place.
  bool Value() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    return true;
  }
  bool Push(bool object) {
    frames_.push_back(Frame{object, {}, {}, 0});
    return true;
  }
  bool Pop() {
    frames_.pop_back();
    // The closed object or array was itself a value of its parent, so it is counted there, after
    // its own frame is gone.
    return Value();
  }
  std::vector<Frame> frames_;
};

struct Table {
  std::string code, file;
  // Stays false for a table that could not be read, so that its keys are not all reported as
  // missing on top of that.
  bool usable = false;
  std::map<std::string, std::size_t> keys;  ///< key → item index
};

// "TITLE_2" passes; "Title", "_TITLE", "TITLE__2" and the empty key do not.
bool IsKeyName(const std::string& key) {
  static const std::regex pattern("[A-Z0-9]+(_[A-Z0-9]+)*");
  return std::regex_match(key, pattern);
}

std::string ItemPlace(std::size_t i, const char* member) { return "/items/" + std::to_string(i) + "/" + member; }

void CheckTable(const fs::path& root, Table& t, std::vector<std::string>& problems) {
  std::string text;
  if (!ReadFile(root / t.file, text)) {
    problems.push_back(t.file + ": /: the text table is missing");
    return;
  }
  // Runs on the raw text, before Parse, whose result no longer shows a repeated member.
  for (const std::string& p : FindDuplicateMembers(text))
    problems.push_back(t.file + ": " + p + ": this member occurs twice in its object (only one of them would be read)");
  LocalizationData data;
  try {
    data = LocalizationData::Parse(text, t.file);
  } catch (const ContentError& e) {
    // A syntax error is reported with the file's own parse; what is not a table, here.
    if (!json::accept(text)) return;
    problems.push_back(e.what());
    return;
  }
  // Set before the items are checked: a table with a faulty text still has keys worth comparing.
  t.usable = true;
  for (std::size_t i = 0; i < data.items.size(); ++i) {
    const LocalizationItem& item = data.items[i];
    auto fail = [&](const char* member, const std::string& msg) { problems.push_back(t.file + ": " + ItemPlace(i, member) + ": " + msg); };
    if (!IsKeyName(item.key)) fail("key", "key \"" + item.key + "\" is not upper-case words joined by underscores");
    // emplace keeps the first index, so a third occurrence also points back to the first one.
    if (auto [it, fresh] = t.keys.emplace(item.key, i); !fresh)
      fail("key", "key \"" + item.key + "\" occurs twice (first at " + ItemPlace(it->second, "key") + ")");
    if (item.value.empty()) fail("value", "the text of \"" + item.key + "\" is empty");
    if (auto bad = CheckRichTextTags(item.value)) fail("value", "the text of \"" + item.key + "\": " + *bad);
    if (auto req = RequiredParts().find(item.key); req != RequiredParts().end() && item.value.find(req->second) == std::string::npos)
      fail("value", "the text of \"" + item.key + "\" must contain \"" + req->second + "\"");
  }
}

/// Every component field of a scene or template that holds a text key.
void CollectKeyFields(const json& entry, const std::string& at, const std::string& file,
                      const std::function<void(const std::string& file, const std::string& place, const std::string& key)>& use) {
  if (!entry.is_object()) return;
  if (auto c = entry.find("components"); c != entry.end() && c->is_array()) {
    for (std::size_t i = 0; i < c->size(); ++i) {
      const json& comp = (*c)[i];
      // Entries of another shape are passed over without a message; only text keys are of interest
      // here.
      if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) continue;
      auto fields = comp.find("fields");
      if (fields == comp.end() || !fields->is_object()) continue;
      const std::string type = comp["type"].get<std::string>();
      for (const TextKeyField& f : TextKeyFields()) {
        if (f.component != type) continue;
        auto v = fields->find(f.field);
        // An empty field means that no key was chosen, which is not a missing key.
        if (v == fields->end() || !v->is_string() || v->get<std::string>().empty()) continue;
        // The place reads like "/objects/3/components/0/fields/textDataKey".
        use(file, at + "/components/" + std::to_string(i) + "/fields/" + f.field, v->get<std::string>());
      }
    }
  }
  if (auto ch = entry.find("children"); ch != entry.end() && ch->is_array())
    for (std::size_t i = 0; i < ch->size(); ++i) CollectKeyFields((*ch)[i], at + "/children/" + std::to_string(i), file, use);
}

// Sorted because directory order is unspecified, which keeps the problem list in the same order
// between runs. A missing folder gives an empty list.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> FindDuplicateMembers(std::string_view jsonText) {
  DuplicateFinder finder;
  (void)json::sax_parse(jsonText, &finder);
  return finder.found;
}

std::optional<std::string> CheckRichTextTags(std::string_view text) {
  // Other tag names, and these in upper case, do not match and so count as plain text.
  static const std::regex tag("<(/?)(color|size|b|i)(=[^<>]*)?>");
  // The open tags, innermost last. If color and then b are opened and color is closed first, b is
  // on top and the mismatch is reported.
  std::vector<std::string> open;
  const std::string s(text);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), tag); it != std::sregex_iterator(); ++it) {
    const bool closing = !(*it)[1].str().empty();
    const std::string name = (*it)[2].str();
    const bool hasValue = (*it)[3].matched;
    if (!closing) {
      // color and size need a value, b and i must not have one; either mistake makes the two sides
      // differ.
      if ((name == "color" || name == "size") != hasValue) return "malformed tag " + it->str();
      open.push_back(name);
      continue;
    }
    if (hasValue) return "malformed tag " + it->str();
    if (open.empty()) return "</" + name + "> closes no open tag";
    if (open.back() != name) return "</" + name + "> closes <" + open.back() + ">";
    open.pop_back();
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  return std::nullopt;
}

std::vector<std::string> CheckLocalizationContent(const fs::path& root) {
  std::vector<std::string> problems;
  // Content without a text folder (a small test tree) has no texts to check; once the
  // folder is there, both tables must be.
  if (!fs::is_directory(root / "localization")) return problems;
  std::vector<Table> tables;
  for (std::string_view code : TABLE_LANGUAGES) {
    Table t;
    t.code = code;
    t.file = "localization/" + std::string(code) + ".json";
    CheckTable(root, t, problems);
    tables.push_back(std::move(t));
  }
  // Each pair is taken in both directions, since one pass only finds keys of the first table that
  // the second lacks.
  for (const Table& a : tables)
    for (const Table& b : tables) {
      if (&a == &b || !a.usable || !b.usable) continue;
      for (const auto& [key, index] : a.keys)
        if (!b.keys.contains(key)) problems.push_back(a.file + ": " + ItemPlace(index, "key") + ": key \"" + key + "\" has no text in " + b.file);
    }
  // One use can give a problem for each table, so a key found in neither is reported twice.
  auto use = [&](const std::string& file, const std::string& place, const std::string& key) {
    for (const Table& t : tables)
      if (t.usable && !t.keys.contains(key))
        problems.push_back(file + ": " + place + ": text key \"" + key + "\" is missing from " + t.file);
  };
  for (const std::string& key : TextKeys::CodeTextKeys()) use(CODE_KEYS_FILE, "CodeTextKeys", key);
  for (const char* folder : {"scenes", "templates"}) {
    for (const fs::path& f : JsonFiles(root / folder)) {
      json doc;
      try {
        doc = ReadJsonFile(f);
      } catch (const ContentError&) {
        continue;  // reported with the file's own check
      }
      // Relative to the content root, so messages do not depend on where the tree lies.
      const std::string rel = fs::relative(f, root).generic_string();
      if (auto objs = doc.find("objects"); doc.is_object() && objs != doc.end() && objs->is_array())
        for (std::size_t i = 0; i < objs->size(); ++i) CollectKeyFields((*objs)[i], "/objects/" + std::to_string(i), rel, use);
      // Both layouts, a list of "objects" and a single "root", are looked for in every file of
      // either folder.
      if (doc.is_object() && doc.contains("root")) CollectKeyFields(doc["root"], "/root", rel, use);
    }
  }
  return problems;
}

}  // namespace bh
