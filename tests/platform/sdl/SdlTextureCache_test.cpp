#include "platform/sdl/SdlTextureCache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "common/SdlPictures.h"
#include "platform/sdl/SdlWindow.h"

namespace bh {
namespace {

TEST(SdlTextureCache, StretchedCopiesAreMadeOnceWithinTheirBudget) {
  test::UseOffscreenVideo();
  WindowOptions wo;
  wo.width = 90;
  wo.height = 160;
  wo.offscreen = true;
  SdlWindow window(wo);
  SdlTextureCache cache(window.renderer(), GeneratedAssets(GeneratedAssets::DefaultRoot()));
  SDL_Texture* coin = cache.Get("sprites/coin", TextureVariant::Normal);
  ASSERT_NE(coin, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(coin, nullptr, nullptr, &w, &h);

  EXPECT_EQ(cache.Scaled(coin, w, h), coin) << "at its own size the texture itself";
  SDL_Texture* big = cache.Scaled(coin, w * 3, h * 3);
  ASSERT_NE(big, coin);
  EXPECT_EQ(cache.Scaled(coin, w * 3, h * 3), big) << "made once";
  int bw = 0, bh = 0;
  SDL_QueryTexture(big, nullptr, nullptr, &bw, &bh);
  EXPECT_EQ(bw, w * 3);
  EXPECT_EQ(bh, h * 3);
  EXPECT_FALSE(cache.Opaque(big)) << "a coin has transparent corners";
  EXPECT_NE(cache.Scaled(cache.Get("sprites/coin", TextureVariant::Frozen), w * 3, h * 3), big) << "each variant its own";

  // Sizes that change every frame are drawn stretched instead of filling the cache.
  cache.BeginFrame();
  int made = 0;
  for (int i = 1; i <= SdlTextureCache::MAX_NEW_SCALED_A_FRAME + 5; ++i) made += cache.Scaled(coin, w + i, h) != coin;
  EXPECT_EQ(made, SdlTextureCache::MAX_NEW_SCALED_A_FRAME);
  cache.BeginFrame();
  EXPECT_NE(cache.Scaled(coin, w + SdlTextureCache::MAX_NEW_SCALED_A_FRAME + 5, h), coin) << "the next frame may make more";
  EXPECT_EQ(cache.Scaled(coin, 5000, 5000), coin) << "too big to keep";
  EXPECT_EQ(cache.Scaled(nullptr, 10, 10), nullptr);
}

}  // namespace
}  // namespace bh
