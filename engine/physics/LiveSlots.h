#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Headroom.h"

namespace engine::physics {

// Which slots of a record array are in use, listed in ascending order. A pool that once held thousands
// of monsters leaves as many free slots behind; the step's passes walk this list, so that their cost
// follows what is live, not the array's high-water mark. The list is rebuilt from the bits when it is
// asked for after a change: adding and removing stay cheap when a pool returns thousands at once.
class LiveSlots {
public:
    void add(uint32_t slot) {
        const size_t word = slot / 64;
        if (word >= words_.size()) resizeWithHeadroom(words_, word + 1);
        const uint64_t bit = uint64_t{1} << (slot % 64);
        HORDE_ASSERT((words_[word] & bit) == 0);  // added twice
        words_[word] |= bit;
        ++count_;
        changed_ = true;
    }
    void remove(uint32_t slot) {
        const uint64_t bit = uint64_t{1} << (slot % 64);
        HORDE_ASSERT(slot / 64 < words_.size() && (words_[slot / 64] & bit) != 0);  // not added
        words_[slot / 64] &= ~bit;
        --count_;
        changed_ = true;
    }
    size_t size() const { return count_; }

    // The live slots, lowest first. Valid until the next add or remove.
    const std::vector<uint32_t>& slots() {
        if (!changed_) return list_;
        // Room for every slot, which grows only with the pools: the live ones set new peaks at any time.
        reserveWithHeadroom(list_, words_.size() * 64);
        list_.resize(count_);
        size_t at = 0;
        for (size_t w = 0; w < words_.size(); ++w) {
            for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                list_[at++] = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
        }
        changed_ = false;
        return list_;
    }

private:
    std::vector<uint64_t> words_;
    std::vector<uint32_t> list_;
    size_t count_ = 0;
    bool changed_ = false;
};

}  // namespace engine::physics
