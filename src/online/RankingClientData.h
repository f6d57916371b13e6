#pragma once
// One ranking row as shown.
#include <string>

namespace bh {

class RankingClientData {
 public:
  RankingClientData() = default;
  RankingClientData(std::string playerID_, std::string userName_, std::string clearTime_, int score_)
      : playerID(std::move(playerID_)), clearTime(std::move(clearTime_)), score(score_), userName(std::move(userName_)) {}
  RankingClientData(std::string playerID_, int rank_, std::string userName_, std::string clearTime_, int score_)
      : playerID(std::move(playerID_)), rank(rank_), clearTime(std::move(clearTime_)), score(score_),
        userName(std::move(userName_)) {}

  std::string playerID;
  int rank = 0;
  std::string clearTime;  ///< time text; empty for score rows
  int score = 0;          ///< 0 for time rows
  std::string userName;
};

}  // namespace bh
