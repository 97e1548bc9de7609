#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"
#include "game/frame/Singleton.h"
#include "game/update/VerFile.h"

namespace game::Resource {

// Brings the update folder on the device up to date with the one on the update server: compares
// the two version files, downloads every file whose digest differs or that the device lacks, checks
// its length and MD5 against the remote version file, keeps it only then (written under a temporary
// name and renamed, so an interrupted update leaves the last good file) and rewrites the local
// version file after every file, so that a run cut short resumes where it stopped. Every run ends
// with one call of its completion: true only when every needed file arrived and was recorded.
// Nothing in the game starts it; the content overlay reads what it leaves.
class ResourceUpdate : public Singleton<ResourceUpdate> {
public:
    using CompleteFn = std::function<void(bool ok)>;

    CompleteFn Complete;
    // The remote folder's address (base, "/dornel-hot-update/", the application's version,
    // "/Android") and the local folder (data folder / version / "Android"), from the build settings.
    std::string remotePath;
    std::string localPath;
    VerTable checkInfosLocal;
    VerTable checkInfosRemote;
    VerTable needUpdates;
    int curDownloadCount = 0;  // files downloaded and recorded in the current run
    std::string verFileName{kVerFileName};

    ResourceUpdate();

    // Starts a run in the current World's scheduler and returns at once. While a run is going, a
    // second call is refused: its `complete` is called with false at once.
    void StartUpdate(CompleteFn complete);
    bool isUpdating() const;

    // The version file's entries into `table`; false when it lists none. Refused lines are logged.
    static bool ParserVerFile(std::string_view text, VerTable& table);

    static std::string defaultRemotePath();
    static std::string defaultLocalPath();

private:
    engine::Task<> run();
    engine::Task<bool> RemoteVerFile();
    void LocalVerFile();
    void CheckVerFile();
    engine::Task<bool> DownLoadFile();
    bool keepDownload(const std::string& name, const CheckInfo& listed, std::string_view bytes) const;
    bool CompleteSingle(const std::string& name);
    bool WriteVerFile() const;
    void Done(bool result);

    engine::SequenceHandle running_;
    bool inRun_ = false;  // from StartUpdate until Done: a completion may start the next run
};

}  // namespace game::Resource
