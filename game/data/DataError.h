#pragma once

#include <string>

namespace game {

// One wrong value inside a record: the JSON key and what is wrong with it.
struct FieldError {
    std::string key;
    std::string problem;
};

// A content mistake located in its table file, for logs and the content checker.
struct DataError {
    std::string file;   // asset path, "Json/talentDB.json"
    int row = 0;        // counted from 1; 0 when the file as a whole is wrong
    std::string label;  // the row's key when known, "id 3"
    std::string key;    // empty when the row or the file as a whole is wrong
    std::string problem;

    // "Json/talentDB.json 第3行 (id 3) 键 price: ..."
    std::string text() const;
};

}  // namespace game
