/*
 * Draws a DrawList through an SDL renderer and supplies the pictures and glyphs its quads refer
 * to. image and glyph load on first request, copy the pixels to an atlas page through place and
 * cache the page index and origin. submit walks the batches: a hardware renderer gets triangles
 * from drawGeometry, while a software one tries drawAsCopy quad by quad and takes triangles when
 * that returns false. Engine coordinates run upwards and SDL's downwards, so y is turned over in
 * setClip, drawGeometry and drawAsCopy. Cached page indices hold only for the current pages, so
 * reloadTextures drops both together.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/sdl/SoftwareTriangles.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr solidSurface(int w, int h, const uint32_t* rgba) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!s) return s;
    // Copied row by row because the surface's pitch may exceed w * 4.
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + y * w,
                    static_cast<size_t>(w) * 4);
    }
    return s;
}

// Rewrites the pixels for a look: grey keeps the luminance, white keeps only the coverage.
void applyLook(SDL_Surface& s, Look look) {
    if (look == Look::Normal) return;
    for (int y = 0; y < s.h; ++y) {
        auto* row = static_cast<uint8_t*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) {
            uint8_t* p = row + x * 4;
            // The weights add up to 256, so white stays 255 after the shift, and pure red gives
            // 255 * 77 >> 8 = 76. Alpha, p[3], is left alone, which keeps the picture's outline.
            const auto l = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
            const uint8_t v = look == Look::Grey ? l : 255;
            p[0] = p[1] = p[2] = v;
        }
    }
}

// The software renderer blends fastest (a path of its own) from pages laid out as its target is, with
// alpha: a window's surface, or else the RGBA32 surfaces the engine gives it.
Uint32 softwarePageFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 target = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_RGBA32};
    switch (target) {
        // The 888 layouts hold their colours in the same bits as the 8888 ones but have no alpha,
        // which the pages need for blending.
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            return SDL_PIXELFORMAT_ABGR8888;
        default:
            return SDL_PIXELFORMAT_RGBA32;
    }
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // pageFormat_ has to be settled before placeBuiltIns, since place converts to it and creates
    // pages in it.
    if (software_) {
        pageFormat_ = softwarePageFormat(renderer_);
        copies_ = std::make_unique<ScaledCopies>(renderer_, pageFormat_);
    }
    placeBuiltIns();
}

void SdlRenderBackend::placeBuiltIns() {
    const uint32_t whiteTexel = 0xffffffffu;
    if (auto s = solidSurface(1, 1, &whiteTexel)) {
        if (auto at = place(*s)) {
            white_.page = at->first;
            white_.origin = at->second;
        }
    }
    white_.meta.width = white_.meta.height = white_.meta.frameWidth = white_.meta.frameHeight = 1;
    // Magenta and black, loud enough that a missing picture is noticed at once.
    const uint32_t checker[4] = {0xffff00ffu, 0xff000000u, 0xff000000u, 0xffff00ffu};
    if (auto s = solidSurface(2, 2, checker)) {
        if (auto at = place(*s)) {
            placeholder_.page = at->first;
            placeholder_.origin = at->second;
        }
    }
    placeholder_.meta.width = placeholder_.meta.height = placeholder_.meta.frameWidth =
        placeholder_.meta.frameHeight = 2;
    placeholder_.placeholder = true;
}

// References handed out by image and glyph are invalid after this, and places stored elsewhere
// have to be asked for again. Open fonts stay, as they hold no textures.
void SdlRenderBackend::reloadTextures() {
    // Made anew rather than cleared, because clear would keep the old page textures. Its keys hold
    // source page indices, which can mean other pictures once the pages are rebuilt.
    if (copies_) copies_ = std::make_unique<ScaledCopies>(renderer_, pageFormat_);
    pages_.clear();
    for (auto& cache : images_)
        cache.clear();
    glyphs_.clear();
    placeBuiltIns();
    Log::info("纹理已重建");
}

SdlRenderBackend::~SdlRenderBackend() {
    // Fonts must be closed while SDL_ttf is still running, so the backend has to go before
    // TTF_Quit.
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
}

Vec2 SdlRenderBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<std::pair<uint32_t, Vec2>> SdlRenderBackend::place(SDL_Surface& rgba) {
    SurfacePtr converted(nullptr, SDL_FreeSurface);
    if (pageFormat_ != rgba.format->format) {
        converted.reset(SDL_ConvertSurfaceFormat(&rgba, pageFormat_, 0));
        if (!converted) return std::nullopt;
    }
    const SDL_Surface& pixels = converted ? *converted : rgba;
    // Earlier pages are tried too, since one that refused a tall picture may still take a small
    // one.
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (auto at = pages_[i]->insert(pixels)) return std::pair{static_cast<uint32_t>(i), *at};
    }
    // The software path keeps texels in memory because ScaledCopies reads its sources from there.
    auto page = std::make_unique<AtlasPage>(renderer_, pageFormat_, software_);
    if (!page->valid()) {
        Log::error("无法创建纹理页: {}", SDL_GetError());
        return std::nullopt;
    }
    // On an empty page this fails for a picture over 2047 texels on a side, the padding taking one
    // more, or when the upload fails.
    auto at = page->insert(pixels);
    pages_.push_back(std::move(page));
    if (!at) return std::nullopt;
    return std::pair{static_cast<uint32_t>(pages_.size() - 1), *at};
}

SpriteImage SdlRenderBackend::load(std::string_view assetPath, Look look) {
    auto meta = readSpriteMeta(assetPath);
    auto file = Resources::locate(std::string(assetPath) + ".png");
    if (!meta || !file) {
        Log::warn("找不到图片, 以占位图代替: {}", assetPath);
        return placeholder_;
    }
    SurfacePtr loaded(IMG_Load(file->string().c_str()), SDL_FreeSurface);
    SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                    SDL_FreeSurface);
    if (!rgba) {
        Log::warn("图片无法读取, 以占位图代替: {} ({})", assetPath, SDL_GetError());
        return placeholder_;
    }
    // The look is baked into the texels, so one picture asked for in two looks takes two places.
    applyLook(*rgba, look);
    auto at = place(*rgba);
    if (!at) {
        Log::warn("图片放不进纹理页, 以占位图代替: {}", assetPath);
        return placeholder_;
    }
    SpriteImage img;
    img.page = at->first;
    img.origin = at->second;
    img.meta = *meta;
    return img;
}

// A failed load is cached as the placeholder, so a missing file is not searched for and logged
// again until reloadTextures.
const SpriteImage& SdlRenderBackend::image(std::string_view assetPath, Look look) {
    auto& cache = images_[static_cast<size_t>(look)];
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    return cache.emplace(std::string(assetPath), load(assetPath, look)).first->second;
}

TTF_Font* SdlRenderBackend::font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // After one failure no further size is opened, which keeps the error from being logged again
    // and again; sizes opened before are still served.
    if (fontFailed_) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, 0);
    if (f == nullptr) {
        Log::error("无法打开字体 {}, 文字以方框代替: {}", fontFile_, TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

FontMetrics SdlRenderBackend::fontMetrics(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    // Without a font the box glyphs still need line heights: size 20 gives an ascent of 16, a
    // descent of -4 and a line of 20.
    if (f == nullptr) return {pixelSize * 4 / 5, -pixelSize / 5, pixelSize};
    return {TTF_FontAscent(f), TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

const Glyph& SdlRenderBackend::glyph(char32_t codepoint, int pixelSize) {
    // The entry goes in before rendering, so a glyph that fails below stays cached as it is and is
    // not tried again.
    auto [it, added] = glyphs_.try_emplace({codepoint, pixelSize});
    if (!added) return it->second;
    Glyph& g = it->second;
    TTF_Font* f = font(pixelSize);
    const uint32_t cp = static_cast<uint32_t>(codepoint);
    if (f == nullptr || !TTF_GlyphIsProvided32(f, cp)) {
        // A box in the placeholder colours, so missing characters are visible, not silent.
        const int side = std::max(1, pixelSize * 3 / 4);
        g = {placeholder_.page, placeholder_.origin, {2.f, 2.f}, side, side, pixelSize / 8, side, pixelSize};
        return g;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance);
    // Set ahead of the returns below, so a space or a glyph that failed to render still moves the
    // pen on.
    g.advance = advance;
    // Rendered white so that the quad's colour alone tints it.
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
    if (!rendered || rendered->w == 0 || codepoint == U' ') return g;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return g;
    auto at = place(*rgba);
    if (!at) return g;
    // The rendered cell spans the font's full height, its top row at the ascent.
    g.page = at->first;
    g.origin = at->second;
    g.width = rgba->w;
    g.height = rgba->h;
    g.texel = {static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
    g.left = 0;
    g.top = TTF_FontAscent(f);
    return g;
}

void SdlRenderBackend::setClip(const DrawList& list, int clip, float outputHeight) {
    if (clip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ClipRect& c = list.clips[static_cast<size_t>(clip)];
    // y1 is the upper edge in upward coordinates and so gives SDL's top: with an output height of
    // 720 and y from 100 to 300, the rectangle starts at 420 and is 200 high.
    SDL_Rect r{static_cast<int>(c.x0), static_cast<int>(outputHeight - c.y1), static_cast<int>(c.x1 - c.x0),
               static_cast<int>(c.y1 - c.y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::drawGeometry(SDL_Texture* page, const DrawList& list, size_t first, size_t count,
                                    float outputHeight) {
    const float texel = 1.f / static_cast<float>(AtlasPage::kSize);
    vertices_.clear();
    indices_.clear();
    for (size_t i = first; i < first + count; ++i) {
        const DrawQuad& q = list.quads[i];
        // One cell on a hardware renderer; on the software one, as many as its arithmetic needs.
        const QuadGrid grid = software_ ? softwareGrid(q) : QuadGrid{};
        const int n = grid.pieces;
        // Indices count from the first vertex of the whole call, so a quad's own start after the
        // vertices already there.
        const int base = static_cast<int>(vertices_.size());
        for (int row = 0; row <= n; ++row) {
            for (int column = 0; column <= n; ++column) {
                Vec2 position, uv;
                quadPoint(q, grid.s[static_cast<size_t>(column)], grid.t[static_cast<size_t>(row)], position,
                          uv);
                SDL_Vertex v;
                v.position = {position.x, outputHeight - position.y};
                v.color = {q.color.r, q.color.g, q.color.b, q.color.a};
                v.tex_coord = {uv.x * texel, uv.y * texel};
                vertices_.push_back(v);
            }
        }
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                // With one cell and base 0 the vertices are 0 and 1 in the first row, 2 and 3 in
                // the second: c0 to c3 are 0, 1, 3, 2, giving triangles 0 1 3 and 0 3 2.
                const int c0 = base + row * (n + 1) + column;  // the cell's corners in quad order
                const int c1 = c0 + 1;
                const int c3 = c0 + n + 1;
                const int c2 = c3 + 1;
                for (int k : {c0, c1, c2, c0, c2, c3})
                    indices_.push_back(k);
            }
        }
    }
    SDL_RenderGeometry(renderer_, page, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// True means the quad is dealt with, including when nothing of it would show; false hands it to
// drawGeometry. Needs a software backend, as copies_ is made for no other.
bool SdlRenderBackend::drawAsCopy(uint32_t pageIndex, const DrawQuad& q, float outputHeight) {
    const Vec2* c = q.corner;
    const Vec2* uv = q.uv;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
    if (uv[0].y != uv[1].y || uv[0].x != uv[3].x) return false;  // a turned picture
    const float w = c[1].x - c[0].x;
    const float h = c[3].y - c[0].y;
    const float du = uv[1].x - uv[0].x;
    const float dv = uv[3].y - uv[0].y;  // texel rows run down while output rows run up
    if (w == 0.f || h == 0.f || du == 0.f || dv == 0.f) return true;  // nothing to draw
    // A blit reads whole texels: a cut through a texel (a bar's fill) goes as triangles.
    for (float t : {uv[0].x, uv[1].x, uv[0].y, uv[3].y})
        if (t != std::floor(t)) return false;
    int flip = SDL_FLIP_NONE;
    // A mirrored quad and a mirrored picture cancel out, so only differing signs flip.
    if ((w < 0.f) != (du < 0.f)) flip |= SDL_FLIP_HORIZONTAL;
    // The vertical test is the other way round: an upright picture has h above zero and dv below,
    // as its bottom corners hold the larger texel row.
    if ((h < 0.f) == (dv < 0.f)) flip |= SDL_FLIP_VERTICAL;
    const SDL_Rect src{static_cast<int>(std::min(uv[0].x, uv[1].x)),
                       static_cast<int>(std::min(uv[0].y, uv[3].y)), static_cast<int>(std::abs(du)),
                       static_cast<int>(std::abs(dv))};
    // Edges rounded one by one, so that neighbouring pieces (nine-slice parts) meet without a seam.
    const int left = static_cast<int>(std::lround(std::min(c[0].x, c[1].x)));
    // Two pieces meeting at 10.5 both round that edge to 11, whereas rounding a position and a
    // width could leave a gap or an overlap.
    const int right = static_cast<int>(std::lround(std::max(c[0].x, c[1].x)));
    const int top = static_cast<int>(std::lround(outputHeight - std::max(c[0].y, c[3].y)));
    const int bottom = static_cast<int>(std::lround(outputHeight - std::min(c[0].y, c[3].y)));
    // A quad from 10.1 to 10.4 rounds to no width and is left out.
    if (right <= left || bottom <= top) return true;
    const SDL_Rect dst{left, top, right - left, bottom - top};
    // Only what reaches the screen: SDL would clip it anyway, after its per-call work.
    const Vec2 screen = outputSize_;
    if (right <= 0 || bottom <= 0 || left >= static_cast<int>(screen.x) || top >= static_cast<int>(screen.y))
        return true;
    AtlasPage& page = *pages_[pageIndex];
    // At its own size and unmirrored, a picture is blitted straight from its page and takes no
    // room among the copies.
    if (src.w != dst.w || src.h != dst.h || flip != SDL_FLIP_NONE) {
        if (auto copy =
                copies_->find(page, pageIndex, src, dst.w, dst.h, static_cast<SDL_RendererFlip>(flip))) {
            copy->page->modulate(q.color);
            SDL_RenderCopy(renderer_, copy->page->texture(), &copy->rect, &dst);
            return true;
        }
    }
    // Reached for unscaled pictures and for those find turned down, such as ones over 256 pixels
    // on a side.
    page.modulate(q.color);
    SDL_RenderCopyEx(renderer_, page.texture(), &src, &dst, 0.0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlRenderBackend::submit(DrawList& list) {
    // Read once per frame and kept, so that drawAsCopy can cull each quad without asking SDL
    // again.
    outputSize_ = outputSize();
    const float outputHeight = outputSize_.y;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, list.clearColor.r, list.clearColor.g, list.clearColor.b, 255);
    SDL_RenderClear(renderer_);
    for (const DrawBatch& batch : list.batches()) {
        // A batch whose page does not exist is skipped, which keeps the index below in range.
        if (batch.page >= pages_.size()) continue;
        AtlasPage& page = *pages_[batch.page];
        setClip(list, batch.clip, outputHeight);
        if (!software_) {
            drawGeometry(page.texture(), list, batch.first, batch.count, outputHeight);
            continue;
        }
        // SDL's software triangles cost about three times its scaled blits: upright quads go as blits.
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            // Quads go out one at a time in list order, because later ones cover earlier ones.
            if (!drawAsCopy(batch.page, list.quads[i], outputHeight)) {
                page.modulate(Rgba{});  // the vertices carry the colour
                drawGeometry(page.texture(), list, i, 1, outputHeight);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Read before presenting, because SDL leaves the back buffer's contents undefined afterwards.
    if (!screenshot_.empty()) saveScreenshot();
    SDL_RenderPresent(renderer_);
}

void SdlRenderBackend::saveScreenshot() {
    // Taking the path out clears the request, so it is tried once, whether or not it succeeds.
    const std::string path = std::exchange(screenshot_, {});
    const Vec2 size = outputSize();
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                   SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    if (!shot ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0 ||
        IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        // The message stays until a later screenshot succeeds and clears it.
        screenshotError_ = SDL_GetError();
        Log::error("截图失败 {}: {}", path, screenshotError_);
        return;
    }
    screenshotError_.clear();
    Log::info("截图已保存: {}", path);
}

}  // namespace engine
