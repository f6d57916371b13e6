#pragma once
// A loaded ranking: the stage it belongs to, its type and its rows.
#include <string>
#include <vector>

#include "online/RankingClientData.h"
#include "online/RankingData.h"

namespace bh {

class RankingDataList {
 public:
  RankingDataList() = default;
  RankingDataList(std::string chapter_, std::string stage_, RankingData::RankingDataType type_,
                  std::vector<RankingClientData> list_)
      : chapter(std::move(chapter_)), stage(std::move(stage_)), dataType(type_), list(std::move(list_)) {}

  std::string chapter;  ///< as used in the path ("Bounus" for bonus stages)
  std::string stage;
  RankingData::RankingDataType dataType = RankingData::RankingDataType::TIME;
  std::vector<RankingClientData> list;

  /// A score list sorted highest first (in place); nullptr for other lists or without rows.
  std::vector<RankingClientData>* GetSortedScoreRanking();
};

}  // namespace bh
