#include "online/RankingDataList.h"

#include <algorithm>

namespace bh {

std::vector<RankingClientData>* RankingDataList::GetSortedScoreRanking() {
  if (dataType != RankingData::RankingDataType::SCORE || list.empty()) return nullptr;
  // Stable, so equal scores keep the delivered order and every run shows the same list.
  std::stable_sort(list.begin(), list.end(),
                   [](const RankingClientData& a, const RankingClientData& b) { return a.score > b.score; });
  return &list;
}

}  // namespace bh
