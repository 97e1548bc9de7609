/*
 * Runs the update as one coroutine on the World's scheduler: fetch the remote version file, read
 * the local one, compare them into needUpdates, then download, check and record file by file. The
 * three tables are members shared by these steps, so only one run may go at a time, which
 * StartUpdate enforces. Each path through run ends in Done, which hands the result to the
 * completion.
 */
#include "game/update/ResourceUpdate.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/UrlPolicy.h"
#include "game/net/NetworkFunc.h"
#include "game/update/Md5.h"

namespace game::Resource {
namespace {

namespace fs = std::filesystem;

std::string lowerCase(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Writes `bytes` beside `target` under a temporary name, then renames it over `target`: a crash
// leaves either the old file or the new one, never a part of one.
bool replaceFile(const fs::path& target, std::string_view bytes, std::string_view tempSuffix) {
    fs::path temp = target;
    temp += std::string(tempSuffix);
    std::error_code ec;
    fs::remove(temp, ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may fail to be written only at the flush;
        // testing earlier could let a cut-off file be renamed over the good one.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

ResourceUpdate::ResourceUpdate() : remotePath(defaultRemotePath()), localPath(defaultLocalPath()) {}

std::string ResourceUpdate::defaultRemotePath() {
    return std::string(HORDE_UPDATE_URL) + "/dornel-hot-update/" + HORDE_APP_VERSION + "/Android";
}

std::string ResourceUpdate::defaultLocalPath() {
    return (engine::SettingsStore::userDataDir() / HORDE_APP_VERSION / "Android").string();
}

// Both parts count. Done clears inRun_ while the coroutine is still finishing, so a completion can
// start the next run; the scheduler's answer keeps a run that ended without reaching Done from
// blocking later ones.
bool ResourceUpdate::isUpdating() const {
    return inRun_ && engine::World::current().scheduler().isRunning(running_);
}

void ResourceUpdate::StartUpdate(CompleteFn complete) {
    if (isUpdating()) {
        engine::Log::error("更新进行中, 不再开始");
        // Only the refused caller hears of this; Complete still belongs to the run in progress.
        if (complete) complete(false);
        return;
    }
    Complete = std::move(complete);
    curDownloadCount = 0;
    inRun_ = true;
    running_ = engine::World::current().scheduler().start(run());
}

engine::Task<> ResourceUpdate::run() {
    // Awaited into locals: GCC 12 miscompiles a co_await inside a condition or an argument.
    const bool listed = co_await RemoteVerFile();
    if (!listed) {
        // Nothing may follow Done in this coroutine except its end: the completion may already
        // have started another run on the same members.
        Done(false);
        co_return;
    }
    LocalVerFile();
    CheckVerFile();
    if (needUpdates.empty()) {
        Done(true);
        co_return;
    }
    const bool allKept = co_await DownLoadFile();
    Done(allKept);
}

bool ResourceUpdate::ParserVerFile(std::string_view text, VerTable& table) {
    ParsedVerFile parsed = parseVerFile(text);
    for (const auto& refused : parsed.refused)
        engine::Log::error("VerFile 拒绝 {}: {}", refused.line, refused.reason);
    // On false, `table` is left as it was.
    if (parsed.entries.empty()) return false;
    table = std::move(parsed.entries);
    return true;
}

engine::Task<bool> ResourceUpdate::RemoteVerFile() {
    std::optional<std::string> text;
    co_await NetworkFunc::WebRequestText(remotePath + "/" + verFileName,
                                         [&text](bool ok, std::optional<std::string> body) {
                                             // `text` lives in the coroutine's frame across the
                                             // await, so the callback can fill it by reference; a
                                             // failed request leaves it empty.
                                             if (ok) text = std::move(body);
                                         });
    if (!text) co_return false;
    checkInfosRemote.clear();
    if (!ParserVerFile(*text, checkInfosRemote)) {
        engine::Log::error("远端 VerFile 没有可用的条目 == {}", remotePath);
        co_return false;
    }
    co_return true;
}

void ResourceUpdate::LocalVerFile() {
    checkInfosLocal.clear();
    const fs::path file = fs::path(localPath) / verFileName;
    std::error_code ec;
    // No local list means an empty table, so every remote entry will count as needed.
    if (!fs::exists(file, ec)) return;
    // A local list that cannot be read says nothing of what the folder holds: everything is fetched
    // again rather than trusted.
    auto text = engine::Resources::readFileText(file);
    if (!text || !ParserVerFile(*text, checkInfosLocal)) {
        engine::Log::warn("本地 VerFile 无法读取, 全部重新下载 == {}", file.string());
        checkInfosLocal.clear();
    }
}

// Compares the entries of the two lists by name and digest. Names that only the local list has are
// left alone; nothing is deleted.
void ResourceUpdate::CheckVerFile() {
    needUpdates.clear();
    for (const auto& [name, remote] : checkInfosRemote) {
        auto local = checkInfosLocal.find(name);
        if (local == checkInfosLocal.end() || local->second.md5 != remote.md5) needUpdates[name] = remote;
    }
}

bool ResourceUpdate::keepDownload(const std::string& name, const CheckInfo& listed,
                                  std::string_view bytes) const {
    // The length is compared first, as it costs nothing next to hashing the whole body.
    if (static_cast<int64_t>(bytes.size()) != listed.length) {
        engine::Log::error("下载文件长度不符 == {} ({} 字节, 应为 {})", name, bytes.size(), listed.length);
        return false;
    }
    // md5Hex gives lower-case digits while the list keeps the digest as the server wrote it, so
    // the listed one is lowered for the comparison.
    if (md5Hex(bytes) != lowerCase(listed.md5)) {
        engine::Log::error("下载文件 MD5 不符 == {}", name);
        return false;
    }
    // The name passed unsafeNameReason when the list was parsed, so it is relative and has no ".."
    // part. It may name subfolders, which are created here.
    const fs::path target = fs::path(localPath) / name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec || !replaceFile(target, bytes, kDownloadSuffix)) {
        engine::Log::error("下载文件无法写入 == {}", target.string());
        return false;
    }
    return true;
}

engine::Task<bool> ResourceUpdate::DownLoadFile() {
    std::error_code ec;
    fs::create_directories(localPath, ec);
    if (ec) {
        engine::Log::error("更新目录无法创建 == {}", localPath);
        co_return false;
    }
    bool allKept = true;
    // The loop holds its place in needUpdates across awaits, so the map must not change during a
    // run; only CheckVerFile changes it, before this step.
    for (const auto& [name, listed] : needUpdates) {
        std::optional<std::vector<uint8_t>> bytes;
        co_await NetworkFunc::WebRequestData(remotePath + "/" + engine::percentEncode(name, "/"),
                                             [&bytes](bool ok, std::optional<std::vector<uint8_t>> body) {
                                                 if (ok) bytes = std::move(body);
                                             });
        // The order matters: an entry is recorded only after its file was checked and written. A
        // failure does not stop the loop: if the second of three files fails, the first and third
        // are still recorded, the run reports false, and the next run against the same remote list
        // fetches only the second.
        const bool kept =
            bytes &&
            keepDownload(name, listed,
                         std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())) &&
            CompleteSingle(name);
        if (!kept) engine::Log::error("下载失败 == {}", name);
        allKept &= kept;
    }
    co_return allKept;
}

bool ResourceUpdate::CompleteSingle(const std::string& name) {
    auto remote = checkInfosRemote.find(name);
    if (remote != checkInfosRemote.end()) checkInfosLocal[name] = remote->second;
    ++curDownloadCount;
    // The whole list is rewritten after each file. If the run is cut off between the file and this
    // write, the list still has the old entry, and the file is simply fetched again.
    if (WriteVerFile()) return true;
    engine::Log::error("VerFile 无法写入 == {}", localPath);
    return false;
}

bool ResourceUpdate::WriteVerFile() const {
    return replaceFile(fs::path(localPath) / verFileName, formatVerFile(checkInfosLocal), kVerFileTempSuffix);
}

void ResourceUpdate::Done(bool result) {
    engine::Log::info("更新完成");
    // Cleared before the completion is called, or a StartUpdate made from inside it would be
    // refused.
    inRun_ = false;
    // Taken first: the completion may start the next run.
    CompleteFn complete = std::move(Complete);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    Complete = nullptr;
    if (complete) complete(result);
}

}  // namespace game::Resource
