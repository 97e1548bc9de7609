/*
 * A message passes a level check, has its line breaks turned into spaces and goes to a single
 * replaceable sink. The sink and the minimum level are function-local statics, so they are ready
 * even when another static's constructor logs. LogCapture replaces both while it lives and puts
 * the old ones back, so nested captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

const char* levelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

void stderrSink(LogLevel level, std::string_view text) {
    // A string_view need not end in a null character, so its size is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", levelTag(level), static_cast<int>(text.size()), text.data());
}

Log::Sink& sink() {
    static Log::Sink s = stderrSink;
    return s;
}

LogLevel& minLevelRef() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    if (level < minLevelRef()) return;
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    sink()(level, line);
}

void Log::setMinLevel(LogLevel level) {
    minLevelRef() = level;
}
LogLevel Log::minLevel() {
    return minLevelRef();
}

Log::Sink Log::setSink(Sink s) {
    Sink previous = std::move(sink());
    // Calling an empty std::function throws, so an empty sink stands for the stderr one.
    sink() = s ? std::move(s) : Sink(stderrSink);
    return previous;
}

LogCapture::LogCapture() : previousLevel_(Log::minLevel()) {
    // The sink holds this object's address, so the object must stay in place until its destructor
    // restores the previous sink.
    previous_ = Log::setSink([this](LogLevel, std::string_view text) { lines_.emplace_back(text); });
    Log::setMinLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
    Log::setMinLevel(previousLevel_);
}

bool LogCapture::contains(std::string_view fragment) const {
    return find(fragment) >= 0;
}

int LogCapture::find(std::string_view fragment) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find(fragment) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

bool LogCapture::inOrder(std::initializer_list<std::string_view> fragments) const {
    size_t line = 0;
    for (std::string_view fragment : fragments) {
        while (line < lines_.size() && lines_[line].find(fragment) == std::string::npos)
            ++line;
        if (line == lines_.size()) return false;
        ++line;
    }
    return true;
}

std::string LogCapture::joined() const {
    std::string all;
    for (const auto& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace engine
