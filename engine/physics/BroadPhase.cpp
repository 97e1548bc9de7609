#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/Headroom.h"

namespace engine::physics {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

uint64_t mix(uint64_t x) {  // splitmix64's finaliser
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

}  // namespace

void BroadPhase::setCellSize(float size) {
    HORDE_ASSERT(size > 0.f);
    float s = size;
    for (int i = 0; i < kLevels; ++i) {
        cellSize_[i] = s;
        invCellSize_[i] = 1.f / s;
        s *= 4.f;
    }
}

void BroadPhase::clear() {
    proxies_.clear();
    entrySlots_.clear();
    usedCells_.clear();
    levelsUsed_ = 0;
    std::fill(std::begin(levelKinds_), std::end(levelKinds_), uint64_t{0});
    std::fill(std::begin(levelMovingKinds_), std::end(levelMovingKinds_), uint64_t{0});
    std::fill(std::begin(levelBounds_), std::end(levelBounds_), Aabb{{kInf, kInf}, {-kInf, -kInf}});
    std::fill(std::begin(levelCount_), std::end(levelCount_), 0u);
    hashUsed_ = 0;
    pairedKinds_ = 0;
    queryOnly_.clear();
    queryOnlyKinds_ = 0;
    queryOnlyCorners_ = {{kInf, kInf}, {-kInf, -kInf}};
    queryOnlyExtent_ = 0.f;
    queryOnlyW_ = 0;
    queryOnlyH_ = 0;
    fineCount_ = 0;
    fineCorners_ = {{kInf, kInf}, {-kInf, -kInf}};
    fineExtent_ = 0.f;
    if (++buildStamp_ == 0) {  // wrapped: forget every stale stamp
        for (Cell& c : cells_)
            c.stamp = 0;
        buildStamp_ = 1;
    }
}

uint32_t BroadPhase::slotOf(uint64_t key) const {
    if (hashSize_ == 0) return kNone;
    const size_t mask = hashSize_ - 1;
    for (size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        const Cell& c = cells_[i];
        if (c.stamp != buildStamp_) return kNone;
        if (c.key == key) return static_cast<uint32_t>(i);
    }
}

uint32_t BroadPhase::insert(uint64_t key) {
    // The probe ends only at a free slot: finish() keeps the table at most half full.
    HORDE_ASSERT(hashSize_ != 0 && hashUsed_ < hashSize_);
    const size_t mask = hashSize_ - 1;
    for (size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        Cell& c = cells_[i];
        if (c.stamp != buildStamp_) {
            c = {key, buildStamp_, 0, 0, 0};
            usedCells_.push_back(static_cast<uint32_t>(i));
            ++hashUsed_;
            return static_cast<uint32_t>(i);
        }
        if (c.key == key) return static_cast<uint32_t>(i);
    }
}

uint32_t BroadPhase::insertAt(int level, int32_t cx, int32_t cy) {
    const Grid& g = grids_[level];
    if (g.width == 0) return insert(keyOf(level, cx, cy));
    HORDE_ASSERT(cx >= g.x0 && cx - g.x0 < g.width && cy >= g.y0 &&
                 cy - g.y0 < g.height);  // inside its bounds
    const uint32_t slot = g.base + static_cast<uint32_t>((cy - g.y0) * g.width + (cx - g.x0));
    Cell& c = cells_[slot];
    if (c.stamp != buildStamp_) {
        c = {keyOf(level, cx, cy), buildStamp_, 0, 0, 0};
        usedCells_.push_back(slot);
    }
    return slot;
}

void BroadPhase::grow(size_t minCells) {
    size_t size = std::max<size_t>(hashSize_, 1024);
    while (size < minCells)
        size *= 2;
    if (size == hashSize_) return;
    hashSize_ = size;
    cells_.assign(size, Cell{0, 0, 0, 0, 0});  // the grids behind the table are placed again by planGrids
    buildStamp_ = 1;
}

void BroadPhase::planGrids() {
    // A level earns a grid when the rectangle its proxies cover holds a few cells per proxy, or few
    // enough cells anyway that an array of them is small (a battle's gems and sparks far apart): not a
    // handful of proxies strewn over the whole plane.
    constexpr int64_t kCellsAnyway = 32768;
    size_t end = hashSize_;
    for (int level = 0; level < kLevels; ++level) {
        grids_[level] = {0, 0, 0, 0, 0};
        if ((levelsUsed_ >> level & 1u) == 0 || (level == 0 && dense_)) continue;
        const Range r = rangeAt(levelBounds_[level], level);
        const int64_t width = static_cast<int64_t>(r.x1) - r.x0 + 1;
        const int64_t height = static_cast<int64_t>(r.y1) - r.y0 + 1;
        if (width * height > 16 * static_cast<int64_t>(levelCount_[level]) + kCellsAnyway) continue;
        grids_[level] = {static_cast<uint32_t>(end), r.x0, r.y0, static_cast<int32_t>(width),
                         static_cast<int32_t>(height)};
        end += static_cast<size_t>(width * height);
    }
    resizeWithHeadroom(cells_, end);  // new cells come with stamp 0: not in use
}

bool BroadPhase::buildDense() {
    const uint32_t count = fineCount_;
    const Aabb corners = fineCorners_;
    const float extent = fineExtent_;
    if (count == 0) return false;
    // The array's cells need only be as large as its largest proxy (a hair more, as between levels):
    // smaller cells hold fewer proxies that are not neighbours. Too many of them for the crowd, and the
    // level's own cell size serves.
    const int64_t limit = 4 * static_cast<int64_t>(count) + 64;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t cells = 0;
    auto cellsAt = [&](float inv) {
        x0 = cellCoord(corners.min.x, inv);
        y0 = cellCoord(corners.min.y, inv);
        x1 = cellCoord(corners.max.x, inv);
        y1 = cellCoord(corners.max.y, inv);
        cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
        return cells;
    };
    const float fine = std::clamp(extent / 0.999f, 0.125f * cellSize_[0], cellSize_[0]);
    denseInv_ = 1.f / fine;
    if (cellsAt(denseInv_) > limit) {
        denseInv_ = invCellSize_[0];
        if (cellsAt(denseInv_) > limit) return false;
    }
    const float inv = denseInv_;
    denseX0_ = x0;
    denseY0_ = y0;
    denseW_ = x1 - x0 + 1;
    denseH_ = y1 - y0 + 1;
    assignWithHeadroom(denseStart_, static_cast<size_t>(cells) + 1, 0u);
    resizeWithHeadroom(denseCell_, proxies_.size());
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        if (p.level != 0) continue;
        int32_t cx = cellCoord(p.box.min.x, inv) - x0;
        int32_t cy = cellCoord(p.box.min.y, inv) - y0;
        HORDE_ASSERT(cx >= 0 && cx < denseW_ && cy >= 0 && cy < denseH_);  // inside the corners taken
        denseCell_[i] = static_cast<uint32_t>(cy * denseW_ + cx);
        ++denseStart_[denseCell_[i] + 1];
    }
    for (size_t c = 1; c < denseStart_.size(); ++c)
        denseStart_[c] += denseStart_[c - 1];
    HORDE_ASSERT(denseStart_.back() == count);  // every proxy of the finest level in one cell
    resizeWithHeadroom(denseItems_, count);
    resizeWithHeadroom(denseBoxes_, count);
    reserveWithHeadroom(entrySlots_, cells);
    entrySlots_.assign(denseStart_.begin(), denseStart_.end() - 1);  // a running cursor per cell
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        if (proxies_[i].level != 0) continue;
        uint32_t at = entrySlots_[denseCell_[i]]++;
        denseItems_[at] = i;
        denseBoxes_[at] = proxies_[i].box;
    }
    entrySlots_.clear();
    return true;
}

void BroadPhase::buildQueryOnly() {
    const size_t count = queryOnly_.size();
    if (count == 0) return;
    HORDE_ASSERT((queryOnlyKinds_ & pairedKinds_) == 0);  // some proxy meets a query-only one
    // Cells as large as the largest proxy, doubled until there are few enough for the crowd.
    const int64_t limit = 4 * static_cast<int64_t>(count) + 64;
    float size = std::max(queryOnlyExtent_ / 0.999f, cellSize_[0]);
    int64_t cells = 0;
    for (;;) {
        queryOnlyInv_ = 1.f / size;
        queryOnlyX0_ = cellCoord(queryOnlyCorners_.min.x, queryOnlyInv_);
        queryOnlyY0_ = cellCoord(queryOnlyCorners_.min.y, queryOnlyInv_);
        queryOnlyW_ = cellCoord(queryOnlyCorners_.max.x, queryOnlyInv_) - queryOnlyX0_ + 1;
        queryOnlyH_ = cellCoord(queryOnlyCorners_.max.y, queryOnlyInv_) - queryOnlyY0_ + 1;
        cells = static_cast<int64_t>(queryOnlyW_) * queryOnlyH_;
        if (cells <= limit) break;
        size *= 2.f;
    }
    assignWithHeadroom(queryOnlyStart_, static_cast<size_t>(cells) + 1, 0u);
    resizeWithHeadroom(queryOnlyItems_, count);
    auto cellOf = [this](const Aabb& box) {
        return static_cast<uint32_t>((cellCoord(box.min.y, queryOnlyInv_) - queryOnlyY0_) * queryOnlyW_ +
                                     cellCoord(box.min.x, queryOnlyInv_) - queryOnlyX0_);
    };
    resizeWithHeadroom(queryOnlyCell_, count);
    for (size_t k = 0; k < count; ++k) {
        queryOnlyCell_[k] = cellOf(proxies_[queryOnly_[k]].box);
        ++queryOnlyStart_[queryOnlyCell_[k] + 1];
    }
    for (size_t c = 1; c < queryOnlyStart_.size(); ++c)
        queryOnlyStart_[c] += queryOnlyStart_[c - 1];
    // Each start serves as its cell's running cursor, which ends where the next cell starts: shifted
    // back by one cell afterwards.
    for (size_t k = 0; k < count; ++k)
        queryOnlyItems_[queryOnlyStart_[queryOnlyCell_[k]]++] = queryOnly_[k];
    for (size_t c = queryOnlyStart_.size() - 1; c > 0; --c)
        queryOnlyStart_[c] = queryOnlyStart_[c - 1];
    queryOnlyStart_[0] = 0;
}

void BroadPhase::finish() {
    buildQueryOnly();
    dense_ = buildDense();
    if (dense_ && levelsUsed_ == 1u) return;  // nothing for the table
    for (int level = kLevels; level-- > 0;) {
        const bool last = level == kLevels - 1;
        kindsFrom_[level] = levelKinds_[level] | (last ? 0 : kindsFrom_[level + 1]);
        movingKindsFrom_[level] = levelMovingKinds_[level] | (last ? 0 : movingKindsFrom_[level + 1]);
    }
    // At most 2 x 2 cells per proxy below the top level; keep the table at most half full.
    size_t worst = proxies_.size() * 4 + 16;
    if (hashSize_ < worst * 2) {
        grow(worst * 2);
        usedCells_.clear();
        hashUsed_ = 0;
    }
    planGrids();
    resizeWithHeadroom(ranges_, proxies_.size());
    // Pass 1: count the proxies of every cell.
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        if ((dense_ && p.level == 0) || p.level == kQueryOnlyLevel) continue;
        const Range r = rangeAt(p.box, p.level);
        ranges_[i] = r;
        for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
            for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
                if (hashUsed_ * 2 >= hashSize_) {
                    // Only a proxy at the top level can cover this many cells: rebuild larger.
                    grow(hashSize_ * 2);
                    usedCells_.clear();
                    entrySlots_.clear();
                    hashUsed_ = 0;
                    finish();
                    return;
                }
                uint32_t slot = insertAt(p.level, cx, cy);
                ++cells_[slot].count;
                cells_[slot].kinds |= p.kind;
                entrySlots_.push_back(slot);
            }
        }
    }
    // Each cell's run of items, in order of the cells' first use.
    uint32_t start = 0;
    for (uint32_t slot : usedCells_) {
        Cell& c = cells_[slot];
        c.start = start;
        start += c.count;
        c.count = 0;
    }
    resizeWithHeadroom(items_, start);
    resizeWithHeadroom(itemKinds_, start);
    // Pass 2: fill the runs in proxy order.
    size_t entry = 0;
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        if ((dense_ && proxies_[i].level == 0) || proxies_[i].level == kQueryOnlyLevel) continue;
        const Range& r = ranges_[i];
        size_t covered = static_cast<size_t>(r.x1 - r.x0 + 1) * static_cast<size_t>(r.y1 - r.y0 + 1);
        for (size_t k = 0; k < covered; ++k) {
            Cell& c = cells_[entrySlots_[entry++]];
            itemKinds_[c.start + c.count] = proxies_[i].kind;
            items_[c.start + c.count++] = i;
        }
    }
    HORDE_ASSERT(entry == entrySlots_.size());  // the second pass met the cells the first counted
}

}  // namespace engine::physics
