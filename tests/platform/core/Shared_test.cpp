#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/core/Shared.h"

namespace bh::test {

TEST(Shared, EqualLoadsShareOneCopyAndDumpAsLoaded) {
  LoadContext ctx;
  ctx.file = "test";
  const json a = {"sprites/a_0", "sprites/a_1"}, b = {"sprites/b_0"};
  Shared<std::vector<AssetRef>> x, y, z;
  LoadValue(x, a, ctx);
  LoadValue(y, a, ctx);
  LoadValue(z, b, ctx);
  EXPECT_EQ(&x.get(), &y.get());
  EXPECT_NE(&x.get(), &z.get());
  ASSERT_EQ(x->size(), 2u);
  EXPECT_EQ((*x)[1].path, "sprites/a_1");
  EXPECT_EQ(DumpValue(x), a);
  EXPECT_EQ(DumpValue(Shared<std::vector<AssetRef>>()), json::array());
  // A value the plain list refuses is refused the same way, and the old one is kept.
  EXPECT_THROW(LoadValue(x, json{1}, ctx), ContentError);
  EXPECT_EQ(DumpValue(x), a);
}

}  // namespace bh::test
