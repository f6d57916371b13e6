#pragma once
// The text-table packages fetched over the storage layout of the content delivery: from the
// host the review gate picks, once the bundle cache manager has started.
#include "localization/TextPackageSource.h"

namespace bh {

class DownloadTextSource : public ITextPackageSource {
 public:
  /// The bundle cache manager exists (its first configuration load has ended).
  [[nodiscard]] bool Ready() const override;
  Sequence Fetch(std::string bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) override;
};

}  // namespace bh
