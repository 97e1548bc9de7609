// Pictures of many sizes through the SDL backend's atlas pages, drawn by the software renderer and
// compared texel by texel with their own PNG files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/sdl/AtlasPage.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/support/TestDataDir.h"

namespace engine {
namespace {

using testing::Pixel;

constexpr int kScreen = 1024;

struct Picture {
    std::string path;
    int w = 0;
    int h = 0;
};

// Every picture's texels differ from its neighbours' and from every other picture's.
Pixel texel(int id, int x, int y) {
    return {static_cast<uint8_t>(id * 37 + x), static_cast<uint8_t>(id * 91 + y),
            static_cast<uint8_t>(x * 7 + y * 13 + id * 5), 255};
}

// The texel or one within `reach` of it: SDL's software triangles put their corners on half pixels
// and round texel positions their own way, so they can land a texel over, or a pixel's worth of
// texels over where the picture is shrunk.
bool near(const Pixel& seen, int id, int tx, int ty, const Picture& p, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = tx + dx;
            const int y = ty + dy;
            if (x >= 0 && y >= 0 && x < p.w && y < p.h && seen == texel(id, x, y)) return true;
        }
    }
    return false;
}

class AtlasDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.ready()) << SDL_GetError();
        std::filesystem::create_directories(root_);
        Resources::setRoots({root_});
    }
    void TearDown() override { Resources::setRoots({}); }

    Picture write(int id, int w, int h) {
        Picture p{"Sprite2D/Atlas/p" + std::to_string(id), w, h};
        const std::filesystem::path file = root_ / (p.path + ".png");
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Pixel t = texel(id, x, y);
                uint8_t* at = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                at[0] = t.r;
                at[1] = t.g;
                at[2] = t.b;
                at[3] = t.a;
            }
        }
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
        return p;
    }

    // Draws the picture alone over the screen rectangle from (x0, y0) to (x1, y1) (pixels, y down),
    // its texels turned a quarter `turns` times, and returns how many screen pixels differ from the
    // texel the quad maps them to. Pixels whose centre lies near a texel edge are not judged.
    int mismatches(int id, const Picture& p, float x0, float y0, float x1, float y1, int turns = 0) {
        RenderBackend& backend = RenderBackend::active();
        const SpriteImage& img = backend.image(p.path);
        EXPECT_FALSE(img.placeholder) << p.path;
        DrawList list;
        list.clearColor = {0, 0, 0, 255};
        const float h = static_cast<float>(kScreen);
        list.addRect(img.page, {x0, h - y1}, {x1, h - y0}, img.origin,
                     img.origin + Vec2{static_cast<float>(p.w), static_cast<float>(p.h)}, Rgba{});
        DrawQuad& q = list.quads.back();
        for (int t = 0; t < turns; ++t)
            std::rotate(q.uv, q.uv + 1, q.uv + 4);
        const DrawQuad drawn = q;
        backend.submit(list);
        const float texelsPerPixel = static_cast<float>(std::max(p.w, p.h)) / std::min(x1 - x0, y1 - y0);
        const int reach = 1 + static_cast<int>(std::lround(texelsPerPixel));
        int wrong = 0;
        for (int sy = std::max(0, static_cast<int>(y0)); sy < std::min(kScreen, static_cast<int>(y1)); ++sy) {
            for (int sx = std::max(0, static_cast<int>(x0)); sx < std::min(kScreen, static_cast<int>(x1));
                 ++sx) {
                // Where the pixel's centre falls in the quad (0 to 1 from the bottom-left corner).
                const float fx = (static_cast<float>(sx) + 0.5f - x0) / (x1 - x0);
                const float fy = (y1 - static_cast<float>(sy) - 0.5f) / (y1 - y0);
                const Vec2 uv =
                    drawn.uv[0] + (drawn.uv[1] - drawn.uv[0]) * fx + (drawn.uv[3] - drawn.uv[0]) * fy;
                const Vec2 in = uv - img.origin;
                const float du = in.x - std::floor(in.x);
                const float dv = in.y - std::floor(in.y);
                if (du < 0.2f || du > 0.8f || dv < 0.2f || dv > 0.8f) continue;
                const int tx = static_cast<int>(std::floor(in.x));
                const int ty = static_cast<int>(std::floor(in.y));
                if (tx < 0 || ty < 0 || tx >= p.w || ty >= p.h) continue;
                if (!near(screen_.at(sx, sy), id, tx, ty, p, reach)) ++wrong;
            }
        }
        return wrong;
    }

    testing::SoftwareScreen screen_{kScreen, kScreen};
    std::filesystem::path root_ =
        ::testing_support::testDataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(AtlasDrawTest, EveryPictureDrawsItsOwnTexelsOverSeveralPages) {
    // Small glyph-sized pictures, ground tiles, tall and wide strips and screen-sized backgrounds,
    // interleaved so shelves of every height are opened, until well into a second page.
    const int sizes[][2] = {{100, 100}, {7, 9},      {900, 640},  {33, 17},   {100, 100}, {640, 24},
                            {12, 300},  {1000, 700}, {64, 64},    {100, 100}, {5, 5},     {800, 900},
                            {250, 90},  {100, 100},  {1020, 400}, {48, 120},  {960, 960}, {3, 40}};
    std::vector<Picture> pictures;
    long texels = 0;
    for (int round = 0; texels < 3L * AtlasPage::kSize * AtlasPage::kSize / 2; ++round) {
        for (const auto& size : sizes) {
            const int id = static_cast<int>(pictures.size());
            pictures.push_back(write(id, size[0], size[1]));
            texels += static_cast<long>(size[0]) * size[1];
        }
    }
    // All of them in the pages first, as a battle has them after its first frames.
    uint32_t lastPage = 0;
    for (const Picture& p : pictures)
        lastPage = std::max(lastPage, RenderBackend::active().image(p.path).page);
    EXPECT_GE(lastPage, 1u);
    for (size_t id = 0; id < pictures.size(); ++id) {
        const Picture& p = pictures[id];
        for (int turns : {0, 1}) {  // upright (a blit on the software renderer) and turned (triangles)
            EXPECT_EQ(mismatches(static_cast<int>(id), p, 0.f, 0.f, static_cast<float>(p.w),
                                 static_cast<float>(p.h), turns),
                      0)
                << p.path << " " << p.w << "x" << p.h << " turned " << turns;
        }
    }
}

TEST_F(AtlasDrawTest, AMagnifiedPictureCrossingTheScreenEdgesKeepsItsTexels) {
    // Like a ground tile: far larger on screen than the screen, reaching past its edges; upright
    // (blits on the software renderer) and turned (triangles). A big picture loaded first puts the
    // tiles deep into the page, as a battle's many pictures do.
    RenderBackend::active().image(write(99, 1800, 1200).path);
    std::vector<Picture> pictures;
    for (int id = 0; id < 6; ++id)
        pictures.push_back(write(id, 100, 100));
    for (int turns = 0; turns < 4; ++turns) {
        for (int id = 0; id < 6; ++id) {
            const Picture& p = pictures[static_cast<size_t>(id)];
            const float side = 1900.f + 40.f * static_cast<float>(id);
            const float x0 = -300.f - 20.f * static_cast<float>(id);
            const float y0 = -500.f + 37.f * static_cast<float>(id);
            EXPECT_EQ(mismatches(id, p, x0, y0, x0 + side, y0 + side, turns), 0)
                << p.path << " turned " << turns;
        }
    }
}

}  // namespace
}  // namespace engine
