#pragma once

#include <cstddef>

namespace engine {

// Per-frame buffers sized to this frame's count: growing to exactly a new peak would allocate again at
// the next peak a little higher, so a buffer that must grow takes twice what it needs.
template <class Vector>
void reserveWithHeadroom(Vector& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n * 2);
}

template <class Vector>
void resizeWithHeadroom(Vector& v, std::size_t n) {
    reserveWithHeadroom(v, n);
    v.resize(n);
}

template <class Vector, class Value>
void assignWithHeadroom(Vector& v, std::size_t n, const Value& value) {
    reserveWithHeadroom(v, n);
    v.assign(n, value);
}

}  // namespace engine
