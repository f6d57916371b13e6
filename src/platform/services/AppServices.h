#pragma once
// The application itself as the game sees it: open a link (the store page), quit.
#include <string>
#include <vector>

namespace bh {

class IApplication {
 public:
  virtual ~IApplication() = default;
  virtual void OpenURL(const std::string& url) = 0;
  /// Asks the program to end after this frame.
  virtual void Quit() = 0;
  [[nodiscard]] virtual bool quitRequested() const = 0;
};

/// Embedded: links are logged and remembered (there is no store on this machine), Quit
/// raises the flag the desktop loop ends on.
class EmbeddedApplication : public IApplication {
 public:
  void OpenURL(const std::string& url) override;
  void Quit() override { quit_ = true; }
  [[nodiscard]] bool quitRequested() const override { return quit_; }
  [[nodiscard]] const std::vector<std::string>& openedURLs() const noexcept { return opened_; }

 private:
  bool quit_ = false;
  std::vector<std::string> opened_;
};

}  // namespace bh
