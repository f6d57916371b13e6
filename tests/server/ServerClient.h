/*
 * Each call on ServerClient goes through Send, which picks the HTTP method, adds the bearer token
 * if one is set and folds the outcome into a Reply. Calls on one path build their target with
 * DbTarget first, so a slash inside a key cannot split it. Device fills the token that later
 * requests carry; a test may also assign it by hand. BH_REQUIRE_SERVER comes first in a test,
 * since it empties the database that tests share.
 */
#pragma once
// A small HTTP client of brindlehop-server for its tests: paths as keys (percent-encoded
// here), answers as status and JSON.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LocalServer.h"

namespace bh::test {

struct Reply {
  int status = 0;  ///< 0: no answer (the connection failed)
  nlohmann::json body;
  // Gives "" for a body that is no object, such as the plain string of a failed connection or an
  // answer that did not parse.
  [[nodiscard]] std::string error() const { return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : ""; }
};

/// RFC 3986 percent-encoding of everything but the unreserved characters.
inline std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum needs a non-negative value and c >> 4 indexes hex: "/" is 0x2F, so
  // it becomes "%2F".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') out += static_cast<char>(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

inline std::string DbTarget(const std::vector<std::string>& path, const std::string& prefix = "/v1/db") {
  std::string t = prefix;
  for (const auto& k : path) t += "/" + Encode(k);
  // No keys means the root, "/v1/db/"; {"Player", "p1"} gives "/v1/db/Player/p1".
  return path.empty() ? t + "/" : t;
}

class ServerClient {
 public:
  explicit ServerClient(const std::string& url) : c_(url) {
    c_.set_keep_alive(true);
    c_.set_tcp_nodelay(true);
    c_.set_read_timeout(20, 0);
  }
  std::string token;

  Reply Send(const std::string& method, const std::string& target, const std::string& body = {}) {
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    // GET and DELETE drop the body, and a method not named here is sent as POST.
    httplib::Result r = method == "GET"      ? c_.Get(target.c_str(), h)
                        : method == "DELETE" ? c_.Delete(target.c_str(), h)
                        : method == "PUT"    ? c_.Put(target.c_str(), h, body, "application/json")
                        : method == "PATCH"  ? c_.Patch(target.c_str(), h, body, "application/json")
                                             : c_.Post(target.c_str(), h, body, "application/json");
    Reply out;
    if (!r) {
      out.body = httplib::to_string(r.error());  // why there was no answer
      return out;
    }
    out.status = r->status;
    // The false turns off exceptions: text that is not JSON gives a discarded value, so a test can
    // still check the status.
    out.body = nlohmann::json::parse(r->body, nullptr, false);
    return out;
  }
  Reply Get(const std::vector<std::string>& path) { return Send("GET", DbTarget(path)); }
  // queryString is appended as it is, so the caller encodes its values, as in equalTo=%22Bob%22.
  Reply Query(const std::vector<std::string>& path, const std::string& queryString) { return Send("GET", DbTarget(path) + "?" + queryString); }
  Reply Set(const std::vector<std::string>& path, const nlohmann::json& v) { return Send("PUT", DbTarget(path), v.dump()); }
  Reply Remove(const std::vector<std::string>& path) { return Send("DELETE", DbTarget(path)); }
  Reply Update(const std::vector<std::pair<std::vector<std::string>, nlohmann::json>>& entries) {
    nlohmann::json u = nlohmann::json::array();
    for (const auto& [p, v] : entries) u.push_back({{"path", p}, {"value", v}});
    return Send("PATCH", "/v1/db", nlohmann::json{{"updates", u}}.dump());
  }
  /// Claims (or signs in) the device player `id`; keeps its token.
  Reply Device(const std::string& id, const std::string& secret = "a-device-secret-0123456789") {
    Reply r = Send("POST", "/v1/auth/device", nlohmann::json{{"playerId", id}, {"secret", secret}}.dump());
    // A refused call leaves the earlier token in place.
    if (r.status == 200) token = r.body["token"];
    return r;
  }

 private:
  httplib::Client c_;
};

/// The shared server, or a skip of the test with the reason.
#define BH_REQUIRE_SERVER()                                                           \
  do {                                                                                \
    const auto& bhLocal = ::bh::test::LocalServer::Shared();                          \
    if (!bhLocal.available() && bhLocal.notInstalled()) GTEST_SKIP() << bhLocal.skipReason(); \
    ASSERT_TRUE(bhLocal.available()) << bhLocal.skipReason();                         \
    ASSERT_TRUE(::bh::test::LocalServer::Shared().Reset()) << "cannot empty the database"; \
  } while (0)

}  // namespace bh::test
