/*
 * Opening a link only logs it and adds it to opened_.
 */
#include "platform/services/AppServices.h"

#include "platform/core/Log.h"

namespace bh {

void EmbeddedApplication::OpenURL(const std::string& url) {
  Log::Info("open link: " + url);
  opened_.push_back(url);
}

}  // namespace bh
