#pragma once
// A ranking entry of a bonus stage (time only), under "Ranking"/"Bounus"/{stage}/{playerID}.
#include <nlohmann/json.hpp>

#include <string>

namespace bh {

class BounusRankingData {
 public:
  BounusRankingData() = default;
  BounusRankingData(std::string userName_, int clearTime_) : clearTime(clearTime_), userName(std::move(userName_)) {}

  int clearTime = 0;  ///< seconds
  std::string userName;

  [[nodiscard]] nlohmann::ordered_json ToJson() const { return {{"clearTime", clearTime}, {"userName", userName}}; }
};

}  // namespace bh
