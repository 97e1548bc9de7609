#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/DataError.h"

namespace tools {

struct TableCount {
    std::string file;  // asset path, "Json/heroDB.json"
    int records = 0;
};

struct ContentReport {
    std::vector<TableCount> counts;  // every file that parsed, in loading order
    std::vector<game::DataError> problems;
    bool ok() const { return problems.empty(); }
};

// Parses every table and every map's wave file under `contentDir` with the loader's own parsing and
// checks the cross-references and limits the game rules rely on. Cross-references are checked only
// once every file parses, so one broken file does not bury the report in follow-on errors.
ContentReport checkContent(const std::filesystem::path& contentDir);

// Prints one summary line with the record counts and returns 0, or prints every problem on a line of
// its own and returns 1.
int runContentCheck(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace tools
