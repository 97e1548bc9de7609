/*
 * Converts between a part's index and its child name; the name tables are built on first use and
 * handed out by reference, so repeated lookups build no strings.
 */
#include "game/skills/SkillParts.h"

#include <array>
#include <charconv>

#include "game/skills/Skill.h"

namespace game {

namespace {

template <size_t N>
std::array<std::string, N> numbered(const char* stem) {
    std::array<std::string, N> names;
    for (size_t i = 0; i < N; ++i)
        names[i] = stem + std::to_string(i);
    return names;
}

}  // namespace

const std::string& catName(int index) {
    static const auto names = numbered<Skill::kCats>("yan");
    // An index outside the table throws std::out_of_range, and so does a negative one, which the
    // cast turns into a huge value.
    return names.at(static_cast<size_t>(index));
}

const std::string& fireName(int index) {
    static const auto names = numbered<Skill::kCats>("fire");
    return names.at(static_cast<size_t>(index));
}

const std::string& ballName(int index) {
    static const auto names = numbered<Skill::kBalls>("ball");
    return names.at(static_cast<size_t>(index));
}

std::optional<int> partNumber(std::string_view name) {
    // Only three-letter stems work: "fire3" leaves "e3", which is no number.
    if (name.size() <= 3) return std::nullopt;
    int value = 0;
    const char* begin = name.data() + 3;
    const char* end = name.data() + name.size();
    auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace game
