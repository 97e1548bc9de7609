#include "engine/core/FramePool.h"

#include <array>
#include <new>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame goes to the heap, so a frame used after its end is reported.
void* FramePool::allocate(std::size_t size) { return ::operator new(size); }
void FramePool::release(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#else
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled; larger ones use the heap

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& freeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

}  // namespace

void* FramePool::allocate(std::size_t size) {
    std::size_t cls = classOf(size);
    if (cls >= kClasses) return ::operator new(size);
    FreeNode*& head = freeLists()[cls];
    if (head != nullptr) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    return ::operator new(cls * kClassBytes);
}

void FramePool::release(void* frame, std::size_t size) noexcept {
    std::size_t cls = classOf(size);
    if (cls >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* node = static_cast<FreeNode*>(frame);
    node->next = freeLists()[cls];
    freeLists()[cls] = node;
}
#endif

}  // namespace engine
