// The software renderer's copies of pictures at their drawn size: what a copy blits unscaled is what
// SDL's own scaled (and mirrored) blit of the picture draws, and a copy is made once per size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/sdl/AtlasPage.h"
#include "engine/render/sdl/ScaledCopies.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using RendererPtr = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

constexpr int kScreen = 160;
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

class ScaledCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_ && renderer_) << SDL_GetError();
        ASSERT_TRUE(atlas_.valid());
        // A picture whose every texel differs from the others, some of them see-through.
        SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kFormat), SDL_FreeSurface);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                auto* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
                p[0] = static_cast<uint8_t>(x * 11);
                p[1] = static_cast<uint8_t>(y * 13);
                p[2] = static_cast<uint8_t>(x * y);
                p[3] = (x + y) % 5 == 0 ? 0 : 255;
            }
        }
        atlas_.insert(*picture);  // a first one, so that the picture copied sits away from the page's corner
        const auto at = atlas_.insert(*picture);
        ASSERT_TRUE(at);
        from_ = {static_cast<int>(at->x), static_cast<int>(at->y), kW, kH};
    }

    // The screen after one blit onto a grey background.
    std::vector<uint32_t> drawn(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                                SDL_RendererFlip flip) {
        SDL_SetRenderDrawColor(renderer_.get(), 90, 90, 90, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopyEx(renderer_.get(), texture, &src, &dst, 0.0, nullptr, flip);
        SDL_RenderFlush(renderer_.get());
        std::vector<uint32_t> out(static_cast<size_t>(kScreen) * kScreen);
        for (int y = 0; y < kScreen; ++y)
            std::memcpy(out.data() + y * kScreen, static_cast<uint8_t*>(screen_->pixels) + y * screen_->pitch,
                        kScreen * 4);
        return out;
    }

    static constexpr int kW = 22;
    static constexpr int kH = 20;
    SurfacePtr screen_{SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, kFormat), SDL_FreeSurface};
    RendererPtr renderer_{screen_ ? SDL_CreateSoftwareRenderer(screen_.get()) : nullptr, SDL_DestroyRenderer};
    AtlasPage atlas_{renderer_.get(), kFormat, true};
    SDL_Rect from_{};
};

TEST_F(ScaledCopiesTest, ACopyDrawsWhatSdlsScaledBlitDraws) {
    ScaledCopies copies(renderer_.get(), kFormat);
    // Magnified as a battle's monsters are, shrunk, stretched one way; plain and mirrored.
    const int sizes[][2] = {{35, 32}, {36, 32}, {22, 20}, {11, 9}, {70, 21}, {5, 64}, {150, 140}};
    for (const auto& size : sizes) {
        for (SDL_RendererFlip flip :
             {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
              static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)}) {
            const SDL_Rect dst{4, 3, size[0], size[1]};
            const auto copy = copies.find(atlas_, 0, from_, size[0], size[1], flip);
            ASSERT_TRUE(copy) << size[0] << "x" << size[1];
            EXPECT_EQ(copy->rect.w, size[0]);
            EXPECT_EQ(copy->rect.h, size[1]);
            const auto expected = drawn(atlas_.texture(), from_, dst, flip);
            const auto seen = drawn(copy->page->texture(), copy->rect, dst, SDL_FLIP_NONE);
            int wrong = 0;
            for (size_t i = 0; i < expected.size(); ++i)
                wrong += expected[i] != seen[i];
            EXPECT_EQ(wrong, 0) << size[0] << "x" << size[1] << " flip " << flip;
        }
    }
}

TEST_F(ScaledCopiesTest, EachSizeAndMirroringIsCopiedOnce) {
    ScaledCopies copies(renderer_.get(), kFormat);
    const auto first = copies.find(atlas_, 0, from_, 35, 32, SDL_FLIP_NONE);
    ASSERT_TRUE(first);
    for (int frame = 0; frame < 3; ++frame) {
        const auto again = copies.find(atlas_, 0, from_, 35, 32, SDL_FLIP_NONE);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->page, first->page);
        EXPECT_EQ(again->rect.x, first->rect.x);
        EXPECT_EQ(again->rect.y, first->rect.y);
    }
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies.find(atlas_, 0, from_, 35, 32, SDL_FLIP_HORIZONTAL));
    EXPECT_TRUE(copies.find(atlas_, 0, from_, 36, 32, SDL_FLIP_NONE));
    EXPECT_EQ(copies.size(), 3u);
}

TEST_F(ScaledCopiesTest, LargePicturesAndPagesWithoutTexelsAreLeftToSdl) {
    ScaledCopies copies(renderer_.get(), kFormat);
    EXPECT_FALSE(copies.find(atlas_, 0, from_, ScaledCopies::kLargestSide + 1, 32, SDL_FLIP_NONE));
    AtlasPage bare(renderer_.get(), kFormat, false);
    EXPECT_FALSE(copies.find(bare, 1, from_, 35, 32, SDL_FLIP_NONE));
    EXPECT_EQ(copies.size(), 0u);
}

TEST_F(ScaledCopiesTest, FullPagesStartAfreshAndKeepCopying) {
    ScaledCopies copies(renderer_.get(), kFormat);
    // Copies nearly of the largest size, each of its own height and mirroring, until far more than the
    // pages hold (at most 10 shelves of 7 a page): the oldest go, the newest still draw right.
    const int side = ScaledCopies::kLargestSide;
    const SDL_RendererFlip flips[] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
                                      static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
    constexpr int kHeights = 60;
    for (int i = 0; i < kHeights; ++i) {
        for (SDL_RendererFlip flip : flips)
            ASSERT_TRUE(copies.find(atlas_, 0, from_, side, side - i, flip)) << i;
    }
    EXPECT_LT(copies.size(), ScaledCopies::kPages * 70);
    const SDL_Rect dst{0, 0, side, side - (kHeights - 1)};
    const auto last = copies.find(atlas_, 0, from_, dst.w, dst.h, flips[3]);
    ASSERT_TRUE(last);
    EXPECT_EQ(drawn(atlas_.texture(), from_, dst, flips[3]),
              drawn(last->page->texture(), last->rect, dst, SDL_FLIP_NONE));
}

}  // namespace
}  // namespace engine
