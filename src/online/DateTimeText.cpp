/*
 * Turns the current local time into zero-padded text of 19 characters, well within its buffer.
 */
#include "online/DateTimeText.h"

#include <ctime>

namespace bh {

std::string LocalDateTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &local);
  return buf;
}

}  // namespace bh
