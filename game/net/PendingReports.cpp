/*
 * Keeps unanswered battle reports in a list and mirrors it to one JSON file. The constructor loads
 * the file entry by entry; add and remove change the list and then have save rewrite the whole
 * file together with the number counter. Nothing here locks, so calls on one store must not
 * overlap.
 */
#include "game/net/PendingReports.h"

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/PrivateFile.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"

namespace game {
namespace {

// These keys serve both save and load: renaming kReports would make load set existing files aside,
// renaming kId would make it skip their entries.
constexpr const char* kNextId = "nextId";
constexpr const char* kReports = "reports";
constexpr const char* kId = "id";
constexpr const char* kUid = "uid";
constexpr const char* kForm = "form";

// A form as an array of [name, value] pairs: the order of the fields is part of it.
nlohmann::json formJson(const HttpForm& form) {
    // An explicit array, so that an empty form is written as [] and not as null, which readForm
    // rejects; a=1, b=2 becomes [["a","1"],["b","2"]].
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& [name, value] : form.fields())
        fields.push_back({name, value});
    return fields;
}

bool readForm(const nlohmann::json& fields, HttpForm& form) {
    if (!fields.is_array()) return false;
    for (const auto& field : fields) {
        if (!field.is_array() || field.size() != 2 || !field[0].is_string() || !field[1].is_string())
            return false;
        form.AddField(field[0].get<std::string>(), field[1].get<std::string>());
    }
    return true;
}

bool readReport(const nlohmann::json& entry, PendingReport& report) {
    if (!entry.is_object()) return false;
    auto id = entry.find(kId);
    auto uid = entry.find(kUid);
    auto form = entry.find(kForm);
    if (id == entry.end() || !id->is_number_integer() || uid == entry.end() || !uid->is_string() ||
        form == entry.end()) {
        return false;
    }
    report.id = id->get<int64_t>();
    report.uid = uid->get<std::string>();
    // Zero is what add returns for a failure, so no stored report may carry it.
    return report.id > 0 && readForm(*form, report.form);
}

}  // namespace

PendingReportStore::PendingReportStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

PendingReportStore PendingReportStore::shared() {
    return PendingReportStore(engine::SettingsStore::userDataDir() / "pending_reports.json");
}

void PendingReportStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    ::chmod(file_.c_str(), S_IRUSR | S_IWUSR);
    auto doc = nlohmann::json::parse(engine::Resources::readFileText(file_).value_or(""), nullptr, false);
    // Text that does not parse gives a discarded value instead of an exception; it is no object,
    // so it takes the damaged-file path below.
    auto list = doc.is_object() ? doc.find(kReports) : doc.end();
    if (list == doc.end() || !list->is_array()) {
        engine::Log::warn("未送达的战斗结果文件损坏, 已移到 {}", engine::setAside(file_).string());
        return;
    }
    for (const auto& entry : *list) {
        PendingReport report;
        if (readReport(entry, report)) {
            nextId_ = std::max(nextId_, report.id + 1);
            reports_.push_back(std::move(report));
        } else {
            engine::Log::error("未送达的战斗结果格式错误, 已跳过");
        }
    }
    // The counter is stored too, because removed reports leave no trace in the list: with 3 and 7
    // kept and 10 stored, numbering goes on at 10, not 8, and a late remove cannot hit a newer
    // report.
    if (auto next = doc.find(kNextId); next != doc.end() && next->is_number_integer())
        nextId_ = std::max(nextId_, next->get<int64_t>());
}

bool PendingReportStore::save() const {
    // Stays [] with no reports; null would make load treat the file as damaged.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : reports_)
        list.push_back({{kId, r.id}, {kUid, r.uid}, {kForm, formJson(r.form)}});
    const std::string problem =
        engine::writePrivateFile(file_, nlohmann::json{{kNextId, nextId_}, {kReports, list}}.dump());
    if (!problem.empty()) engine::Log::error("无法保存未送达的战斗结果 {}", problem);
    return problem.empty();
}

int64_t PendingReportStore::add(std::string uid, HttpForm form) {
    if (reports_.size() >= kMaxReports) {
        engine::Log::error("未送达的战斗结果过多, 丢弃最早的一份 {}", reports_.front().id);
        reports_.erase(reports_.begin());
    }
    const int64_t id = nextId_++;
    reports_.push_back({id, std::move(uid), std::move(form)});
    if (save()) return id;
    reports_.pop_back();
    return 0;
}

bool PendingReportStore::remove(int64_t id) {
    auto it =
        std::find_if(reports_.begin(), reports_.end(), [id](const PendingReport& r) { return r.id == id; });
    // A report posted twice may be answered twice; the second removal finds nothing and counts as
    // done without a write.
    if (it == reports_.end()) return true;
    reports_.erase(it);
    return save();
}

}  // namespace game
