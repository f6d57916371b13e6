// Design: each request gets an easy handle on one multi handle. Poll() runs
// curl_multi_perform (never curl_multi_wait), reads the finished transfers and completes
// their requests there, on the main loop. Bytes are collected in memory and checked
// (status, CRC, archive) before anything is written, so a broken-off transfer leaves no
// file behind; the cache file is then replaced atomically. Cache hits are also completed
// in Poll, never inside the call that asked, so callers see one order of events.
#include "platform/services/CurlPackageService.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/core/Log.h"

namespace bh {

namespace {
constexpr long CONNECT_TIMEOUT_S = 20;
// A transfer slower than 1 byte/s for this long is given up.
constexpr long STALL_TIMEOUT_S = 30;

// curl's global setup must precede its other calls and run once per process, however many services
// are constructed.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Hex32(std::uint32_t v) { return std::to_string(v); }
}  // namespace

// One download under way, owned by transfers_ under its easy handle. curl holds raw pointers to
// this object and to errorText, so it must keep its address and outlive the handle.
struct CurlPackageService::Transfer {
  std::shared_ptr<PackageRequest> request;
  CURL* easy = nullptr;
  std::string bytes;
  std::string name;
  Hash128 hash;
  std::uint32_t crc = 0;
  bool cached = false;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {0};
};

namespace {
// Appends one chunk in memory. The limit is tested before the append, so a package of exactly
// MAX_PACKAGE_BYTES passes and one byte more stops it. This also covers servers that announce no
// size.
size_t OnWrite(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<CurlPackageService::Transfer*>(user);
  const size_t len = size * n;
  if (t->bytes.size() + len > CurlPackageService::MAX_PACKAGE_BYTES) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->bytes.append(data, len);
  t->request->bytesReceived = t->bytes.size();
  return len;
}

// The total is 0 while the size is unknown, and progress then stays as it was. The factor holds a
// full download at 0.99, since checking and opening still follow: 50 of 200 bytes gives 0.2475.
// Returning anything but 0 would abort the transfer.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlPackageService::Transfer*>(user);
  if (total > 0) {
    t->request->bytesTotal = static_cast<std::uint64_t>(total);
    t->request->SetProgress(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)) * 0.99f);
  }
  return 0;
}
}  // namespace

CurlPackageService::CurlPackageService(std::filesystem::path cacheDir) : cache_(std::move(cacheDir)) {
  GlobalInit();
  multi_ = curl_multi_init();
}

// Easy handles are detached and freed before the multi handle they were added to.
CurlPackageService::~CurlPackageService() {
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// A crc of 0 skips the checksum, and the false keeps the cache out of both lookup and storing.
std::shared_ptr<PackageRequest> CurlPackageService::Get(const std::string& url) { return Start(url, {}, 0, false); }

std::shared_ptr<PackageRequest> CurlPackageService::GetCached(const std::string& url, const Hash128& hash,
                                                              std::uint32_t crc) {
  return Start(url, hash, crc, true);
}

// Answers from the cache when it holds this name and hash, otherwise sets up a download. Either
// way the request comes back uncompleted, and Poll finishes it. A cached copy that fails its CRC
// ends this request with an error; it does not fall through to a download.
std::shared_ptr<PackageRequest> CurlPackageService::Start(const std::string& url, const Hash128& hash,
                                                          std::uint32_t crc, bool cached) {
  auto req = std::make_shared<PackageRequest>(url);
  const std::string name = PackageCache::NameOf(url);
  if (cached && hash.isValid()) {
    if (auto bytes = cache_.Load(name, hash)) {
      // Checked and opened now, delivered on the next poll.
      ready_.emplace_back(req, Deliver(req, *bytes, name, hash, crc, true, false));
      return req;
    }
  }
  auto t = std::make_unique<Transfer>();
  t->request = req;
  t->name = name;
  t->hash = hash;
  t->crc = crc;
  t->cached = cached;
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  // A direct file address is allowed above, but a redirect from a server must not lead to a file
  // on this machine.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Turns HTTP statuses from 400 up into a failed transfer, so an error page is never taken for
  // package bytes.
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_S);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, STALL_TIMEOUT_S);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_PACKAGE_BYTES));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // curl leaves progress reports off by default; without this OnProgress would not be called.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  ++transfersStarted_;
  transfers_[e] = std::move(t);
  return req;
}

void CurlPackageService::Poll() {
  // Taken out before completing, so a request started during Complete can append to ready_ without
  // disturbing this loop; it is then delivered on the next poll.
  auto ready = std::move(ready_);
  ready_.clear();
  for (auto& [r, error] : ready) r->Complete(error);
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(m->easy_handle);
    if (it == transfers_.end()) continue;
    // Ownership leaves the map first, so the entry is already gone if completing the request
    // starts another transfer.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    Finish(*t, static_cast<int>(m->data.result));
    // Freed only after Finish, which still asks the handle for its response code.
    curl_easy_cleanup(t->easy);
  }
}

// Cache hits count too, until the next Poll delivers them.
int CurlPackageService::pendingCount() const { return static_cast<int>(transfers_.size() + ready_.size()); }

void CurlPackageService::Finish(Transfer& t, int curlCode) {
  auto& req = *t.request;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &req.responseCode);
  const auto code = static_cast<CURLcode>(curlCode);
  if (code != CURLE_OK) {
    // The size limit is named first because curl would report that abort only as a write error.
    // Next comes curl's detailed text, and its general message when that buffer is empty.
    std::string why = t.tooLarge ? "package larger than " + std::to_string(MAX_PACKAGE_BYTES) + " bytes"
                      : t.errorText[0] ? std::string(t.errorText)
                                       : std::string(curl_easy_strerror(code));
    // Only a refused HTTP status is a protocol error; other curl failures, an oversized package
    // included, count as connection errors.
    req.result = code == CURLE_HTTP_RETURNED_ERROR ? PackageRequest::Result::ProtocolError
                                                    : PackageRequest::Result::ConnectionError;
    Log::Warning("package download " + req.url + " failed: " + why);
    req.Complete(why);
    return;
  }
  req.Complete(Deliver(t.request, t.bytes, t.name, t.hash, t.crc, false, t.cached));
}

// Shared last step of cache hits and downloads: checks the CRC, opens the archive and, for
// downloads, may store it. Returns the error text for Complete, empty on success.
std::string CurlPackageService::Deliver(const std::shared_ptr<PackageRequest>& req, const std::string& bytes,
                                 const std::string& name, const Hash128& hash, std::uint32_t crc, bool fromCache,
                                 bool store) {
  req->fromCache = fromCache;
  req->bytesReceived = bytes.size();
  req->bytesTotal = bytes.size();
  if (crc != 0) {
    const std::uint32_t got = Crc32(bytes);
    if (got != crc) {
      Log::Error("package " + req->url + ": CRC " + Hex32(got) + " does not match the expected " + Hex32(crc) +
                 (fromCache ? "; the cached copy is discarded" : "; it is not loaded"));
      // With the bad copy gone, the next request for this name and hash downloads it afresh.
      if (fromCache) cache_.Discard(name, hash);
      req->result = PackageRequest::Result::DataProcessingError;
      return "CRC mismatch";
    }
  }
  // Success means the bytes arrived and passed any CRC check. If they are no readable archive, the
  // result stays Success with a null package, so callers must test the package as well.
  req->result = PackageRequest::Result::Success;
  Log::Info("package " + req->url + (fromCache ? ": served from the cache (" : ": downloaded (") +
            std::to_string(bytes.size()) + " bytes)");
  std::string why;
  req->package = ContentPackage::Open(bytes, req->url, &why);
  if (!req->package) Log::Warning("package " + req->url + ": " + why);
  // Only a readable package is kept for later runs.
  if (store && req->package && hash.isValid()) cache_.Store(name, hash, bytes);
  return {};
}

}  // namespace bh
