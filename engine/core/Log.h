#pragma once

#include <fmt/format.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// One line per message: embedded line breaks are folded so that a log can be read and grepped line by line.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view text);
    static void setMinLevel(LogLevel level);
    static LogLevel minLevel();
    // Replaces the sink (stderr by default); returns the previous one so that it can be restored.
    static Sink setSink(Sink sink);

    template <typename... Args>
    static void debug(fmt::format_string<Args...> f, Args&&... args) {
        emit(LogLevel::Debug, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void info(fmt::format_string<Args...> f, Args&&... args) {
        emit(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void warn(fmt::format_string<Args...> f, Args&&... args) {
        emit(LogLevel::Warning, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void error(fmt::format_string<Args...> f, Args&&... args) {
        emit(LogLevel::Error, f, std::forward<Args>(args)...);
    }

private:
    // A line below the level is not even formatted: battle code logs on hot paths.
    template <typename... Args>
    static void emit(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        if (level < minLevel()) return;
        write(level, fmt::format(f, std::forward<Args>(args)...));
    }
};

// Collects every line written while it lives; tests read what a piece of code logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    // Index of the first line holding the fragment, or -1.
    int find(std::string_view fragment) const;
    // Each fragment on a line after the one holding the fragment before it; false when any is
    // missing, so a check of order is also a check of presence.
    bool inOrder(std::initializer_list<std::string_view> fragments) const;
    std::string joined() const;

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

}  // namespace engine
