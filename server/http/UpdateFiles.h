#pragma once

#include <filesystem>
#include <string_view>

#include "server/http/RequestRouter.h"

namespace server {

// The hot update's folder served as static files under kMount ("/dornel-hot-update/1.0.0/Android/
// VerFile" is DIR/1.0.0/Android/VerFile): GET only, regular files only (a folder is not listed),
// never a path that leaves the folder, also through a link. Every file goes out with an ETag of its
// size and modification time and "Cache-Control: no-cache": the names stay while their content
// changes from one update to the next, so a cache must ask again and gets 304 while it is current.
class UpdateFiles {
public:
    static constexpr std::string_view kMount = "/dornel-hot-update/";

    explicit UpdateFiles(std::filesystem::path root);

    // Whether a request's decoded path is one of ours.
    static bool claims(std::string_view path) { return path.starts_with(kMount); }
    // Reads the disk: call it off the I/O threads.
    HttpReply answer(std::string_view method, std::string_view path, std::string_view ifNoneMatch) const;

private:
    std::filesystem::path root_;  // canonical
};

}  // namespace server
