#pragma once
// A ranking entry of a story stage, under "Ranking"/{chapter}/{stage}/{playerID}.
#include <nlohmann/json.hpp>

#include <string>

namespace bh {

class RankingData {
 public:
  enum class RankingDataType { TIME = 0, SCORE = 1 };

  RankingData() = default;
  RankingData(std::string userName_, int clearTime_, int score_)
      : clearTime(clearTime_), score(score_), userName(std::move(userName_)) {}

  int clearTime = 0;  ///< seconds
  int score = 0;
  std::string userName;

  [[nodiscard]] nlohmann::ordered_json ToJson() const {
    return {{"clearTime", clearTime}, {"score", score}, {"userName", userName}};
  }
};

}  // namespace bh
