#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// Named text fields of a form body, kept in the order they were added.
class HttpForm {
public:
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    void AddField(std::string name, long long value) { AddField(std::move(name), std::to_string(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    const std::string* find(const std::string& name) const {
        for (const auto& [key, value] : fields_) {
            if (key == name) return &value;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace game
