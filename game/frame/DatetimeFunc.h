#pragma once

#include <ctime>
#include <string>

namespace game {

struct DatetimeFunc {
    // Local date and time of a moment given in seconds after 1970-01-01 00:00 UTC.
    static std::tm UnixTimeStampToDateTime(double unixTimeStamp);
    // The same for milliseconds.
    static std::tm JavaTimeStampToDateTime(double javaTimeStamp);
    // "2026-12-23 04:16:48".
    static std::string Format(const std::tm& t);
    // The short date of a Chinese device, "2026/12/3", for mail rows.
    static std::string ShortDate(const std::tm& t);
};

}  // namespace game
