#pragma once
// The device's local date and time, as a service of the world so that a test can set it.
namespace bh {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class ILocalClock {
 public:
  virtual ~ILocalClock() = default;
  [[nodiscard]] virtual LocalDateTime Now() const = 0;
};

/// A clock that reads what it was last set to (tests, replays).
class SettableLocalClock : public ILocalClock {
 public:
  explicit SettableLocalClock(LocalDateTime t = {}) : now_(t) {}
  [[nodiscard]] LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime t) { now_ = t; }

 private:
  LocalDateTime now_;
};

/// The current world's clock reading; the real local clock when none is installed.
[[nodiscard]] LocalDateTime LocalNow();

}  // namespace bh
