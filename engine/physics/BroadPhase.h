#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/physics/Lanes.h"
#include "engine/physics/Shape.h"

namespace engine::physics {

// Uniform grids over unbounded ground, rebuilt every step. Cells are hashed by their integer
// coordinates, so nothing bounds the world; a collider goes into the first of several levels of
// growing cell size (x4 per level) whose cells are at least as large as its bounds, so it covers at
// most 2 x 2 cells there. A ground tile of 100 units and a monster of 1 unit both stay cheap.
//
// The finest level, where a crowd lives, is kept in a plain array of cells instead when its proxies lie
// close enough together (the array then has at most a few cells per proxy): its cells are as large as
// its largest proxy, each proxy sits in the one cell of its lower left corner, and pairs are looked for
// in the cells next to it.
//
// Any other level whose proxies' bounds cover few enough cells keeps its cells in a plain array of that
// rectangle (a grid), found by their coordinates instead of by hashing: a battle's gems strewn over the
// map, its monsters, its ground tiles. The hash table serves the levels spread too far for one.
//
// Proxies that pair with nothing and that nothing pairs with (a crowd of pickups that only queries
// look for) stay out of the levels: each goes into one cell of a plain array of their own, of its lower
// left corner, the cells as large as the largest of them and few enough for their number.
//
// Determinism: pairs and query results come in the order of the proxies handed to build() (and of
// cells visited in coordinate order), never in the order of the hash table.
class BroadPhase {
public:
    static constexpr int kLevels = 10;
    static constexpr uint64_t kAnyKind = ~uint64_t{0};

    explicit BroadPhase(float cellSize = 2.f) { setCellSize(cellSize); }
    void setCellSize(float size);
    float cellSize() const { return cellSize_[0]; }

    // Starts a rebuild: proxies are then added in the order pairs should come out.
    void clear();
    // Adds a proxy; returns its index (0, 1, ...), which pairs and queries report. Inline: a step adds
    // every collider. `kind` says what the proxy is and `pairsWith` which kinds it meets, as bit masks
    // that the caller keeps symmetric: the table pairs two proxies only when one's kind is among what
    // the other meets, and never two `fixed` ones (things that do not move), so a proxy looks only at
    // the levels and cells holding something it meets.
    uint32_t add(const Aabb& bounds, uint32_t id, uint64_t kind = kAnyKind, uint64_t pairsWith = kAnyKind,
                 bool fixed = false) {
        const float extent = std::max(bounds.width(), bounds.height());
        int level = 0;
        // A hair under the cell size, so that rounding never puts two overlapping proxies of one level
        // more than one cell apart.
        while (level < kLevels - 1 && extent > cellSize_[level] * 0.999f)
            ++level;
        proxies_.push_back({bounds, id, static_cast<uint8_t>(level), fixed, kind, pairsWith});
        pairedKinds_ |= pairsWith;
        levelsUsed_ |= 1u << level;
        levelBounds_[level] = levelBounds_[level].merged(bounds);
        ++levelCount_[level];
        levelKinds_[level] |= kind;
        if (!fixed) levelMovingKinds_[level] |= kind;
        if (level == 0) {
            ++fineCount_;
            fineCorners_ = fineCorners_.merged({bounds.min, bounds.min});
            fineExtent_ = std::max(fineExtent_, extent);
        }
        return static_cast<uint32_t>(proxies_.size() - 1);
    }
    // Adds a proxy that only queries find: the caller keeps its kind out of every other proxy's
    // `pairsWith`. Inline, as add.
    uint32_t addQueryOnly(const Aabb& bounds, uint32_t id, uint64_t kind) {
        proxies_.push_back({bounds, id, kQueryOnlyLevel, false, kind, 0});
        const uint32_t index = static_cast<uint32_t>(proxies_.size() - 1);
        queryOnly_.push_back(index);
        queryOnlyKinds_ |= kind;
        queryOnlyCorners_ = queryOnlyCorners_.merged({bounds.min, bounds.min});
        queryOnlyExtent_ = std::max(queryOnlyExtent_, std::max(bounds.width(), bounds.height()));
        return index;
    }
    // Puts the proxies added since clear() into their cells.
    void finish();

    size_t proxyCount() const { return proxies_.size(); }
    uint32_t idOf(uint32_t proxy) const { return proxies_[proxy].id; }
    const Aabb& boundsOf(uint32_t proxy) const { return proxies_[proxy].box; }

    // Calls f(proxyA, proxyB) once for every pair of proxies whose bounds overlap. proxyA is the proxy
    // that found the pair: the one of the finer level; of the same level, the lower index. The array of
    // the finest level, when there is one, goes first, cell by cell, each pair found by the proxy
    // further left (or, in one cell, the lower index); then the rest, grouped by the finder in index
    // order.
    template <typename F>
    void forEachPair(F&& f) const;
    // Calls f(proxy) once for every proxy whose bounds overlap `box` and whose kind is among `kinds`;
    // levels and cells holding none of those kinds are passed over.
    template <typename F>
    void query(const Aabb& box, F&& f, uint64_t kinds = kAnyKind);

private:
    struct Proxy {
        Aabb box;
        uint32_t id;
        uint8_t level;
        bool fixed;
        uint64_t kind;
        uint64_t pairsWith;
    };
    // Whether the finder `p` meets `q`.
    static bool meets(const Proxy& p, const Proxy& q) {
        return (q.kind & p.pairsWith) != 0 && !(p.fixed && q.fixed);
    }
    struct Cell {
        uint64_t key;
        uint32_t stamp;  // the cell is in use for this build when stamp == buildStamp_
        uint32_t start;
        uint32_t count;
        uint64_t kinds;  // of the proxies in it
    };
    struct Range {
        int32_t x0, y0, x1, y1;
    };
    // A level's cells kept in a plain array of the rectangle its proxies cover, from `base` in cells_.
    struct Grid {
        uint32_t base;
        int32_t x0, y0, width, height;  // width 0: the level is in the hash table
    };

    static uint64_t keyOf(int level, int32_t cx, int32_t cy) {
        return static_cast<uint64_t>(level) << 60 |
               (static_cast<uint64_t>(static_cast<uint32_t>(cx) & 0x3fffffffu) << 30) |
               (static_cast<uint32_t>(cy) & 0x3fffffffu);
    }
    // floor(v * inv) within the keys' range, without std::floor: built for the baseline x86-64, which
    // has no rounding instruction, it is a library call's worth of work, and every proxy needs four.
    // The limit is a whole number, so clamping before rounding down gives what clamping after would.
    static int32_t cellCoord(float v, float inv) {
        constexpr float kLimit = 536870000.f;  // keys hold 30 bits per axis
        const float c = std::min(kLimit, std::max(-kLimit, v * inv));
        const int32_t truncated = static_cast<int32_t>(c);
        return truncated - (c < static_cast<float>(truncated) ? 1 : 0);
    }
    Range rangeAt(const Aabb& box, int level) const {
        float inv = invCellSize_[level];
        return {cellCoord(box.min.x, inv), cellCoord(box.min.y, inv), cellCoord(box.max.x, inv),
                cellCoord(box.max.y, inv)};
    }
    template <typename F>
    void queryDense(const Aabb& box, F&& f, uint64_t kinds);
    template <typename F>
    void queryQueryOnly(const Aabb& box, F&& f, uint64_t kinds);
    void buildQueryOnly();
    static constexpr uint8_t kQueryOnlyLevel = 0xff;  // in no level
    template <typename F>
    void forEachDensePair(F& f) const;
    static constexpr float kNowhere = 3.0e38f;  // bounds beyond every other
    bool buildDense();                          // false: the finest level is too spread out for an array
    void planGrids();
    // The slot of a level's cell in cells_, or kNone when no proxy is in it.
    uint32_t slotAt(int level, int32_t cx, int32_t cy) const {
        const Grid& g = grids_[level];
        if (g.width == 0) return slotOf(keyOf(level, cx, cy));
        const uint32_t x = static_cast<uint32_t>(cx - g.x0);
        const uint32_t y = static_cast<uint32_t>(cy - g.y0);
        if (x >= static_cast<uint32_t>(g.width) || y >= static_cast<uint32_t>(g.height)) return kNone;
        const uint32_t slot = g.base + y * static_cast<uint32_t>(g.width) + x;
        return cells_[slot].stamp == buildStamp_ ? slot : kNone;
    }
    uint32_t slotOf(uint64_t key) const;  // the hash table's slot holding key, or kNone
    uint32_t insertAt(int level, int32_t cx, int32_t cy);
    uint32_t insert(uint64_t key);
    void grow(size_t minCells);

    static constexpr uint32_t kNone = 0xffffffffu;

    float cellSize_[kLevels];
    float invCellSize_[kLevels];
    std::vector<Proxy> proxies_;
    std::vector<Cell> cells_;  // the hash table (open addressing), then the levels' grids
    size_t hashSize_ = 0;      // the table's slots, a power of two
    size_t hashUsed_ = 0;      // of them in use for this build
    Grid grids_[kLevels] = {};
    Aabb levelBounds_[kLevels];          // the bounds of each level's proxies since clear()
    uint32_t levelCount_[kLevels] = {};  // and how many there are
    std::vector<uint32_t> usedCells_;    // slots in use, in order of first use
    std::vector<uint32_t> items_;        // proxies by cell, each cell's run in ascending proxy order
    std::vector<uint32_t> entrySlots_;   // per (proxy, covered cell) in add order: the cell's slot
    std::vector<Range> ranges_;          // per proxy outside the finest level's array: its cells
    std::vector<uint32_t> visited_;      // per proxy: the query stamp that last reported it
    bool dense_ = false;                 // the finest level is in the array below, not in the table
    float denseInv_ = 1.f;               // 1 / the array's cell size
    int32_t denseX0_ = 0;                // cell coordinates of the array's first cell
    int32_t denseY0_ = 0;
    int32_t denseW_ = 0;
    int32_t denseH_ = 0;
    std::vector<uint32_t> denseStart_;  // per array cell, where its proxies start in denseItems_
    std::vector<uint32_t> denseItems_;  // finest-level proxies by cell, ascending within a cell
    std::vector<Aabb> denseBoxes_;      // their bounds, in the same order
    std::vector<uint32_t> denseCell_;   // per proxy: its array cell (finest level only)
    uint32_t fineCount_ = 0;            // proxies of the finest level since clear(),
    Aabb fineCorners_;                  // the bounds of their lower left corners,
    float fineExtent_ = 0.f;            // and the largest of their widths and heights
    uint32_t buildStamp_ = 0;
    uint32_t queryStamp_ = 0;
    uint32_t levelsUsed_ = 0;
    uint64_t levelKinds_[kLevels] = {};        // the kinds each level holds,
    uint64_t levelMovingKinds_[kLevels] = {};  // and those of its proxies that are not fixed
    uint64_t kindsFrom_[kLevels] = {};         // the same of each level and all coarser ones
    uint64_t movingKindsFrom_[kLevels] = {};
    std::vector<uint64_t> itemKinds_;  // per entry of items_: its proxy's kind, read in the scan
    uint64_t pairedKinds_ = 0;         // every kind some proxy meets
    std::vector<uint32_t> queryOnly_;  // the query-only proxies in add order,
    uint64_t queryOnlyKinds_ = 0;      // their kinds,
    Aabb queryOnlyCorners_;            // the bounds of their lower left corners,
    float queryOnlyExtent_ = 0.f;      // the largest of their widths and heights,
    float queryOnlyInv_ = 1.f;         // and their array: 1 / its cell size,
    int32_t queryOnlyX0_ = 0;          // the cell coordinates of its first cell,
    int32_t queryOnlyY0_ = 0;
    int32_t queryOnlyW_ = 0;
    int32_t queryOnlyH_ = 0;
    std::vector<uint32_t> queryOnlyStart_;  // per cell, where its proxies start in queryOnlyItems_
    std::vector<uint32_t> queryOnlyItems_;  // the proxies by cell, ascending within a cell
    std::vector<uint32_t> queryOnlyCell_;   // per query-only proxy in add order: its cell
};

template <typename F>
void BroadPhase::forEachDensePair(F& f) const {
    // Cell by cell, so that neighbours are read from memory together. Half the neighbourhood: the cell
    // itself, the cell above and the three to the right; a pair across two cells is then seen from
    // exactly one of them. Cells side by side in a row are side by side in memory, so that comes to
    // three runs of proxies besides the cell's own: the cell to its right, this column and the next one
    // row up, the next column one row down. A cell's proxies are tested four at a time against each of
    // those (in lanes, see Lanes.h), so that the loops go once per cell rather than once per proxy, and
    // the overlapping pairs are gathered without a branch (about a third overlap, as good as random),
    // then reported.
    struct Hit {
        uint32_t a;
        uint32_t b;
    };
    constexpr uint32_t kHits = 256;
    Hit hits[kHits];
    uint32_t found = 0;
    auto flush = [&] {
        for (uint32_t h = 0; h < found; ++h) {
            const uint32_t a = denseItems_[hits[h].a];
            const uint32_t b = denseItems_[hits[h].b];
            if (meets(proxies_[a], proxies_[b])) f(a, b);
        }
        found = 0;
    };
    const uint32_t width = static_cast<uint32_t>(denseW_);
    for (int32_t cy = 0; cy < denseH_; ++cy) {
        const uint32_t row = static_cast<uint32_t>(cy) * width;
        for (int32_t cx = 0; cx < denseW_; ++cx) {
            const uint32_t own = row + static_cast<uint32_t>(cx);
            const uint32_t begin = denseStart_[own];
            const uint32_t end = denseStart_[own + 1];
            if (begin == end) continue;
            const uint32_t right = cx + 1 < denseW_ ? 1u : 0u;  // the cell to the right, if any
            const bool up = cy + 1 < denseH_;
            const bool down = cy > 0 && right != 0u;
            const uint32_t runs[3][2] = {
                {end, denseStart_[own + right + 1]},
                {up ? denseStart_[own + width] : 0u, up ? denseStart_[own + width + right + 1] : 0u},
                {down ? denseStart_[own - width + 1] : 0u, down ? denseStart_[own - width + 2] : 0u}};
            for (uint32_t k = begin; k < end; ++k) {
                for (uint32_t m = k + 1; m < end; ++m) {
                    if (found == kHits) flush();  // room first: a lane may have filled it to the end
                    HORDE_ASSERT(found < kHits);
                    hits[found] = {k, m};
                    found += denseBoxes_[k].overlaps(denseBoxes_[m]) ? 1u : 0u;
                }
            }
            for (uint32_t group = begin; group < end; group += kLaneCount) {
                // Lanes past the cell's end hold a box that overlaps nothing.
                Lanes minX = splat(kNowhere), minY = splat(kNowhere), maxX = splat(-kNowhere),
                      maxY = splat(-kNowhere);
                for (uint32_t l = 0; l < kLaneCount && group + l < end; ++l) {
                    const Aabb& box = denseBoxes_[group + l];
                    minX[l] = box.min.x;
                    minY[l] = box.min.y;
                    maxX[l] = box.max.x;
                    maxY[l] = box.max.y;
                }
                for (const auto& run : runs) {
                    for (uint32_t m = run[0]; m < run[1]; ++m) {
                        if (found > kHits - kLaneCount) flush();
                        HORDE_ASSERT(found + kLaneCount <= kHits);  // every lane may write one
                        const Aabb& o = denseBoxes_[m];
                        const LaneMask overlap = (minX <= splat(o.max.x)) & (splat(o.min.x) <= maxX) &
                                                 (minY <= splat(o.max.y)) & (splat(o.min.y) <= maxY);
                        const unsigned bits = laneBits(overlap);
                        for (uint32_t l = 0; l < kLaneCount; ++l) {
                            hits[found] = {group + l, m};
                            found += bits >> l & 1u;
                        }
                    }
                }
            }
        }
    }
    flush();
}

template <typename F>
void BroadPhase::forEachPair(F&& f) const {
    if (dense_) forEachDensePair(f);
    if (dense_ && levelsUsed_ == 1u) return;  // nothing but the array
    const uint32_t n = static_cast<uint32_t>(proxies_.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[i];
        // Found by others, or by nothing (the query-only ones, which are in no level).
        if (p.pairsWith == 0) continue;
        const int firstLevel = p.level == 0 && dense_ ? 1 : p.level;
        // Nothing it meets at its level or coarser (a monster of the crowd among ground tiles it
        // passes over): found by others, if at all.
        if ((p.pairsWith & (p.fixed ? movingKindsFrom_[firstLevel] : kindsFrom_[firstLevel])) == 0) continue;
        for (uint32_t levels = levelsUsed_ >> firstLevel << firstLevel; levels != 0; levels &= levels - 1) {
            const int level = std::countr_zero(levels);
            const uint64_t there = p.fixed ? levelMovingKinds_[level] : levelKinds_[level];
            if ((there & p.pairsWith) == 0) continue;
            float inv = invCellSize_[level];
            const Range r = level == p.level ? ranges_[i] : rangeAt(p.box, level);
            for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
                for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
                    uint32_t slot = slotAt(level, cx, cy);
                    if (slot == kNone) continue;
                    const Cell& cell = cells_[slot];
                    if ((cell.kinds & p.pairsWith) == 0) continue;
                    for (uint32_t k = 0; k < cell.count; ++k) {
                        if ((itemKinds_[cell.start + k] & p.pairsWith) == 0) continue;
                        uint32_t j = items_[cell.start + k];
                        if (level == p.level && j <= i) continue;
                        if (!meets(p, proxies_[j])) continue;
                        const Aabb& other = proxies_[j].box;
                        if (!p.box.overlaps(other)) continue;
                        // Report the pair only in the cell that holds the corner of the two bounds'
                        // intersection: once, however many cells both cover.
                        if (cellCoord(std::max(p.box.min.x, other.min.x), inv) != cx ||
                            cellCoord(std::max(p.box.min.y, other.min.y), inv) != cy) {
                            continue;
                        }
                        f(i, j);
                    }
                }
            }
        }
    }
}

template <typename F>
void BroadPhase::query(const Aabb& box, F&& f, uint64_t kinds) {
    const uint32_t n = static_cast<uint32_t>(proxies_.size());
    if (visited_.size() < n) visited_.resize(n, 0);
    if (++queryStamp_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0u);
        queryStamp_ = 1;
    }
    if ((queryOnlyKinds_ & kinds) != 0) queryQueryOnly(box, f, kinds);
    for (int level = 0; level < kLevels; ++level) {
        if ((levelsUsed_ >> level & 1u) == 0 || (levelKinds_[level] & kinds) == 0) continue;
        if (level == 0 && dense_) {
            queryDense(box, f, kinds);
            continue;
        }
        Range r = rangeAt(box, level);
        double cellsInRange = (static_cast<double>(r.x1) - r.x0 + 1) * (static_cast<double>(r.y1) - r.y0 + 1);
        if (cellsInRange > static_cast<double>(n) + 16.0) {
            // A query far larger than the crowd: looking at every proxy is cheaper than every cell.
            for (uint32_t j = 0; j < n; ++j) {
                if (proxies_[j].level != level || (proxies_[j].kind & kinds) == 0 ||
                    visited_[j] == queryStamp_)
                    continue;
                if (!proxies_[j].box.overlaps(box)) continue;
                visited_[j] = queryStamp_;
                f(j);
            }
            continue;
        }
        for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
            for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
                uint32_t slot = slotAt(level, cx, cy);
                if (slot == kNone) continue;
                const Cell& cell = cells_[slot];
                if ((cell.kinds & kinds) == 0) continue;
                for (uint32_t k = 0; k < cell.count; ++k) {
                    if ((itemKinds_[cell.start + k] & kinds) == 0) continue;
                    uint32_t j = items_[cell.start + k];
                    if (visited_[j] == queryStamp_ || !proxies_[j].box.overlaps(box)) continue;
                    visited_[j] = queryStamp_;
                    f(j);
                }
            }
        }
    }
}

template <typename F>
void BroadPhase::queryQueryOnly(const Aabb& box, F&& f, uint64_t kinds) {
    // As in the finest level's array: a proxy touching the box has its corner at most a cell below and
    // left of it.
    const float inv = queryOnlyInv_;
    const int32_t x0 = std::max(cellCoord(box.min.x, inv) - 1 - queryOnlyX0_, 0);
    const int32_t y0 = std::max(cellCoord(box.min.y, inv) - 1 - queryOnlyY0_, 0);
    const int32_t x1 = std::min(cellCoord(box.max.x, inv) - queryOnlyX0_, queryOnlyW_ - 1);
    const int32_t y1 = std::min(cellCoord(box.max.y, inv) - queryOnlyY0_, queryOnlyH_ - 1);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const uint32_t cell = static_cast<uint32_t>(y * queryOnlyW_ + x);
            for (uint32_t k = queryOnlyStart_[cell]; k < queryOnlyStart_[cell + 1]; ++k) {
                const uint32_t j = queryOnlyItems_[k];
                if ((proxies_[j].kind & kinds) == 0 || !proxies_[j].box.overlaps(box)) continue;
                f(j);  // in no other cell: no need to mark it visited
            }
        }
    }
}

template <typename F>
void BroadPhase::queryDense(const Aabb& box, F&& f, uint64_t kinds) {
    // A proxy touching the box has its lower left corner at most one cell below and left of it.
    const float inv = denseInv_;
    const int32_t x0 = std::max(cellCoord(box.min.x, inv) - 1 - denseX0_, 0);
    const int32_t y0 = std::max(cellCoord(box.min.y, inv) - 1 - denseY0_, 0);
    const int32_t x1 = std::min(cellCoord(box.max.x, inv) - denseX0_, denseW_ - 1);
    const int32_t y1 = std::min(cellCoord(box.max.y, inv) - denseY0_, denseH_ - 1);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const uint32_t cell = static_cast<uint32_t>(y * denseW_ + x);
            for (uint32_t k = denseStart_[cell]; k < denseStart_[cell + 1]; ++k) {
                uint32_t j = denseItems_[k];
                if (visited_[j] == queryStamp_ || (proxies_[j].kind & kinds) == 0 ||
                    !proxies_[j].box.overlaps(box))
                    continue;
                visited_[j] = queryStamp_;
                f(j);
            }
        }
    }
}

}  // namespace engine::physics
