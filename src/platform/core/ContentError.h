#pragma once
// A problem in a content file, with where it is.
#include <stdexcept>
#include <string>

namespace bh {

struct ContentError : std::runtime_error {
  ContentError(std::string file_, std::string place_, std::string message_)
      : std::runtime_error(file_ + ": " + place_ + ": " + message_),
        file(std::move(file_)), place(std::move(place_)), message(std::move(message_)) {}
  std::string file;
  std::string place;  ///< JSON pointer ("/objects/0/components/1") or "line L, column C"
  std::string message;
};

}  // namespace bh
