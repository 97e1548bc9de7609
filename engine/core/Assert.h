#pragma once

// Checks of our own code's invariants: settings it was built with, indices into its own buffers,
// handles and pools used as documented. A failed check is a bug: in a build without NDEBUG (Debug,
// the sanitizer preset the tests run in) it prints the file, the line and the condition and aborts.
// A release build compiles the check out without evaluating it. Mistakes in content or in what the
// player or the server send are not asserted: they are logged and recovered from.
#ifdef NDEBUG
#define HORDE_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#define HORDE_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::engine::assertionFailed(#condition, __FILE__, __LINE__))
#endif

namespace engine {

[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

}  // namespace engine
