#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/net/HttpForm.h"

namespace game {

// One end-of-battle report the server has not answered yet: the player it belongs to and the form
// exactly as it is posted.
struct PendingReport {
    int64_t id = 0;  // this store's own number for it
    std::string uid;
    HttpForm form;
};

// The end reports not delivered yet, in one owner-only file beside the settings, so that a battle's
// result outlives a lost connection, a stopped server or a quit. Every change rewrites the file
// atomically; a damaged file is set aside and reads as empty.
class PendingReportStore {
public:
    // Far more than a player collects between two logins; beyond it the oldest gives way.
    static constexpr size_t kMaxReports = 20;

    explicit PendingReportStore(std::filesystem::path file);
    // "pending_reports.json" in the settings store's folder, read afresh each time.
    static PendingReportStore shared();

    const std::vector<PendingReport>& reports() const { return reports_; }
    // Keeps the report and returns its number; 0, with the reason logged, when it could not be written.
    int64_t add(std::string uid, HttpForm form);
    // False when the file could not be written; an unknown number changes nothing.
    bool remove(int64_t id);
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    bool save() const;

    std::filesystem::path file_;
    int64_t nextId_ = 1;
    std::vector<PendingReport> reports_;
};

}  // namespace game
