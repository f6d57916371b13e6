/*
 * Holds the shared text lookup, which starts out empty.
 */
#include "content/ContentTexts.h"

namespace bh {

std::function<std::string(const std::string&)> ContentTexts::lookup;

}  // namespace bh
