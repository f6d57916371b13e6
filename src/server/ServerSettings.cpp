/*
 * Gathers settings as text in one map, first from the config file and then from the environment,
 * which overwrites equal names. Each entry then goes through the setter of its name, which checks
 * the range and writes the field. The first problem ends the load, so fields set before it keep
 * their new values.
 */
#include "server/ServerSettings.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <type_traits>

namespace bh::server {

namespace {
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// stoll stops at the first character that is no digit, so "80x" uses 2 of 3 characters and is
// refused. It throws on empty text or overflow, which also ends as false.
bool ToNumber(const std::string& text, long long lo, long long hi, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size() && out >= lo && out <= hi;
  } catch (...) {
    return false;
  }
}
}  // namespace

std::string ServerSettings::Load(const std::string& configFile) {
  std::map<std::string, std::string> values;
  if (!configFile.empty()) {
    std::ifstream in(configFile);
    if (!in) return "cannot read the config file " + configFile;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      line = Trim(line);  // a value may hold "#" (a password): only whole lines are comments
      if (line.empty() || line[0] == '#') continue;
      const auto eq = line.find('=');
      if (eq == std::string::npos) return configFile + ":" + std::to_string(n) + ": expected \"name = value\"";
      // Only the first "=" splits the line: "database_url = host=db" gives the value "host=db". A
      // name given twice keeps its last value.
      values[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
  }
  using Setter = std::function<bool(const std::string&)>;
  // The setter holds a reference to the field, so it must not outlive it; `memMiB` below is a
  // local of this call.
  auto number = [](auto& field, long long lo, long long hi) {
    return Setter([&field, lo, hi](const std::string& v) {
      long long x = 0;
      if (!ToNumber(v, lo, hi, x)) return false;
      field = static_cast<std::remove_reference_t<decltype(field)>>(x);
      return true;
    });
  };
  // The setting counts MiB but the field holds bytes: 64 << 20 becomes 64 here and is shifted back
  // at the end, so an unset value keeps its default.
  long long memMiB = static_cast<long long>(passwordMemLimitBytes >> 20);
  const std::map<std::string, Setter> setters{
      {"database_url", [this](const std::string& v) { databaseUrl = v; return !v.empty(); }},
      {"listen", [this](const std::string& v) { listen = v; return !v.empty(); }},
      {"port", number(port, 0, 65535)},
      {"threads", number(threads, 1, 1024)},
      {"connections", number(connections, 1, 256)},
      {"token_days", number(tokenDays, 1, 3650)},
      {"max_body_bytes", number(maxBodyBytes, 1024, 64LL << 20)},
      {"password_ops_limit", number(passwordOpsLimit, 2, 10)},
      {"password_mem_mib", number(memMiB, 19, 1024)},
      {"verify_rankings", [this](const std::string& v) {
         verifyRankings = v == "1";
         return v == "0" || v == "1";
       }},
      {"verify_queue", number(verifyQueue, 1, 256)},
      {"verify_seconds", number(verifySeconds, 1, 600)},
      {"verify_frames", number(verifyFrames, 1, 60LL * 60 * 60 * 10)},
      {"test_pause_in_update_ms", number(testPauseInUpdateMs, 0, 60000)},
  };
  // "port" is looked up as BRINDLEHOP_PORT. A variable that is set but empty still replaces the
  // file's value, and the setters then refuse it.
  for (const auto& [name, set] : setters) {
    std::string env = "BRINDLEHOP_";
    for (char c : name) env += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (const char* e = std::getenv(env.c_str())) values[name] = e;
  }
  // An unknown name can only come from the file, since the environment is asked for known names
  // alone.
  for (const auto& [name, value] : values) {
    auto it = setters.find(name);
    if (it == setters.end()) return "unknown setting \"" + name + "\"";
    if (!it->second(value)) return "bad value for the setting \"" + name + "\"";
  }
  passwordMemLimitBytes = static_cast<std::size_t>(memMiB) << 20;
  if (databaseUrl.empty()) return "no database: set database_url (or BRINDLEHOP_DATABASE_URL)";
  return {};
}

}  // namespace bh::server
