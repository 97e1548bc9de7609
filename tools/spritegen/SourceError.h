#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace spritegen {

// A mistake in a source file; what() reads "file:line: message" so editors can jump to it.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::filesystem::path& file, int line, const std::string& message)
        : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + message) {}
};

}  // namespace spritegen
