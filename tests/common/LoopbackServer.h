/*
 * Answers GET requests from an in-memory table while the test changes that table from its own
 * thread. The constructor returns only once the server is running, and the destructor stops it and
 * joins its thread. One mutex guards the files, delays, broken paths and counts, since requests
 * are served on other threads.
 */
#pragma once
// A static file server on 127.0.0.1 (ephemeral port) that a test starts itself: files by
// path, with per-path delays and broken-off bodies, counting the requests it answers.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace bh::test {

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    // Idle connections are dropped after a second, so a client that keeps one open does not hold
    // up the join in the destructor.
    server_.set_keep_alive_timeout(1);
    // Binding happens before the thread starts, so the port is already known when base() is first
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // The stop has to come first, because the thread ends only when listening does.
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// "http://127.0.0.1:PORT"
  [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Paths are compared with the request's path, so they begin with a slash: "/a.bin" is found,
  // "a.bin" is not.
  void Put(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> l(m_);
    files_[path] = std::move(bytes);
  }
  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> l(m_);
    files_.erase(path);
  }
  /// The answer to `path` waits this long before it is sent.
  void SetDelay(const std::string& path, std::chrono::milliseconds d) {
    std::lock_guard<std::mutex> l(m_);
    delays_[path] = d;
  }
  /// The body of `path` stops after half its announced length and the connection closes.
  void SetBrokenOff(const std::string& path) {
    std::lock_guard<std::mutex> l(m_);
    broken_[path] = true;
  }
  // Requests answered with 404 count as well, and a path never asked for gives 0.
  [[nodiscard]] int Requests(const std::string& path) const {
    std::lock_guard<std::mutex> l(m_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
  }
  [[nodiscard]] int TotalRequests() const {
    std::lock_guard<std::mutex> l(m_);
    int n = 0;
    for (const auto& [p, c] : counts_) n += c;
    return n;
  }

 private:
  void Serve(const httplib::Request& req, httplib::Response& res) {
    std::string body;
    bool found = false, broken = false;
    std::chrono::milliseconds delay{0};
    {
      // Everything needed is copied under the lock, which is released before the delay, so a slow
      // path blocks neither other requests nor the test. The count rises before the wait, so a
      // delayed request is visible at once.
      std::lock_guard<std::mutex> l(m_);
      ++counts_[req.path];
      if (auto it = files_.find(req.path); it != files_.end()) {
        found = true;
        body = it->second;
      }
      if (auto it = delays_.find(req.path); it != delays_.end()) delay = it->second;
      broken = broken_.count(req.path) > 0;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (!found) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    if (!broken) {
      res.set_content(body, "application/octet-stream");
      return;
    }
    // The full size is announced but only half is sent. For 10 bytes the first call sends up to 5,
    // and the call at offset 5 returns false.
    const std::size_t half = body.size() / 2;
    res.set_content_provider(body.size(), "application/octet-stream",
                             [body, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               if (offset >= half) return false;  // cancels: the connection closes
                               sink.write(body.data() + offset, std::min(length, half - offset));
                               return true;
                             });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex m_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::chrono::milliseconds> delays_;
  std::map<std::string, bool> broken_;
  std::map<std::string, int> counts_;
};

}  // namespace bh::test
