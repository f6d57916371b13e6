#pragma once
// `brindlehop db get|query ...`: the embedded database of a data directory as JSON.

namespace bh {

void RegisterDbCommand();

}  // namespace bh
