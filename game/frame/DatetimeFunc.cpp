/*
 * Converts epoch timestamps to local calendar time and prints them. Milliseconds are divided down
 * and handed to the seconds version.
 */
#include "game/frame/DatetimeFunc.h"

#include <cmath>
#include <cstdio>

namespace game {

std::tm DatetimeFunc::UnixTimeStampToDateTime(double unixTimeStamp) {
    // floor goes toward the past for negative times: -0.5 becomes -1, where a plain cast would
    // give 0.
    auto seconds = static_cast<std::time_t>(std::floor(unixTimeStamp));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::tm DatetimeFunc::JavaTimeStampToDateTime(double javaTimeStamp) {
    return UnixTimeStampToDateTime(javaTimeStamp / 1000.0);
}

std::string DatetimeFunc::Format(const std::tm& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

std::string DatetimeFunc::ShortDate(const std::tm& t) {
    // tm_year 124, tm_mon 0 and tm_mday 5 give "2024/1/5", without zero padding.
    return std::to_string(t.tm_year + 1900) + "/" + std::to_string(t.tm_mon + 1) + "/" +
           std::to_string(t.tm_mday);
}

}  // namespace game
