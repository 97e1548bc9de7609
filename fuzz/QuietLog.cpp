// The targets that reach the engine's log run without it: a refusal logs its reason, and millions
// of runs would bury the fuzzer's own report.
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return 0;
}
