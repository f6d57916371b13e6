#pragma once
// Scripted taps on the application's title, login windows and menus, as
// `--headless --app --input` reads them.
#include <string>

#include <nlohmann/json.hpp>

namespace bh::test {

// Screen points (1080 x 1920, origin bottom-left) of the title's controls.
struct Point {
  float x, y;
};
constexpr Point START{540, 700}, ACCOUNT{540, 480};
constexpr Point LOGIN_MAIL{540, 1000}, LOGIN_NO_LOGIN{540, 790};
constexpr Point NO_LOGIN_OK{760, 730};
constexpr Point SELECT_NEW{540, 1070}, SELECT_EXIST{540, 880};
constexpr Point MAIL_EMAIL{540, 1100}, MAIL_PASSWORD{540, 940}, MAIL_LOGIN{760, 700};
constexpr Point MESSAGE_OK{540, 760};
constexpr Point MENU_DATA_TRANSFER{540, 1090};
constexpr Point TRANSFER_REGISTER{540, 870};
constexpr Point NAME_FIELD{540, 957}, NAME_OK{540, 713};
constexpr int COVER_GONE = 150;  // the loading cover is gone about 2 s after the text table
constexpr long long ROAD_STAGE_FIRST_FRAME = 362;  // stage 1-2 is loaded by then on the committed road

/// A script of taps (pressed one frame, released the next) and typed text, 10 frames apart.
class Script {
 public:
  explicit Script(long long first = COVER_GONE) : frame_(first) {}
  Script& Tap(Point p) {
    steps_.push_back({{"frame", frame_}, {"touches", {{{"id", 0}, {"phase", "began"}, {"x", p.x}, {"y", p.y}}}}});
    steps_.push_back({{"frame", frame_ + 1}, {"touches", {{{"id", 0}, {"phase", "ended"}, {"x", p.x}, {"y", p.y}}}}});
    frame_ += 10;
    return *this;
  }
  Script& Type(Point field, const std::string& text) {
    Tap(field);
    steps_.push_back({{"frame", frame_}, {"text", text}});
    frame_ += 10;
    return *this;
  }
  /// The form of the e-mail window, then its login button.
  Script& SignIn(const std::string& email, const std::string& password) {
    return Type(MAIL_EMAIL, email).Type(MAIL_PASSWORD, password).Tap(MAIL_LOGIN);
  }
  Script& Wait(int frames) {
    frame_ += frames;
    return *this;
  }
  [[nodiscard]] long long end() const { return frame_ + 30; }
  [[nodiscard]] std::string dump() const { return steps_.dump(); }

 private:
  long long frame_;
  nlohmann::json steps_ = nlohmann::json::array();
};

}  // namespace bh::test
