#pragma once
// The remote configuration: the three version gates, carried by the object
// "ProdCacheConfOb" of the package "prod_cache_conf".
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class CacheConf : public Component {
 public:
  std::vector<int> warningVersion{0, 0, 0};  ///< the lowest version that may still load stages
  std::vector<int> reviewVersion{0, 0, 0};   ///< the version under store review
  bool maintenance = false;                  ///< stages cannot be loaded

  static void Reflect(TypeBuilder<CacheConf>& b) {
    b.Field("warningVersion", &CacheConf::warningVersion)
        .Field("reviewVersion", &CacheConf::reviewVersion)
        .Field("maintenance", &CacheConf::maintenance);
  }
};

}  // namespace bh
