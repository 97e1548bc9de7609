/*
 * Answers a GET for a file below the root with its bytes, or with 304 when the client's tag still
 * matches. The name is checked first as text and then as a resolved path on the disk, and the tag
 * is built from the file's metadata, so a current copy costs no read of the content. Unusable
 * names and missing files get the same 404.
 */
#include "server/http/UpdateFiles.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "game/update/VerFile.h"

namespace server {
namespace {

namespace fs = std::filesystem;

HttpReply refused(int status, std::string_view path) {
    HttpReply reply;
    reply.status = status;
    reply.body = RequestRouter::refusal(status);
    reply.path = std::string(path);
    return reply;
}

// Compares whole path components, not characters: /srv/up2/a is not inside /srv/up, though the
// text begins alike. The root itself does not count as inside.
bool isInside(const fs::path& file, const fs::path& root) {
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end() && fileAt != file.end();
}

// Whether an If-None-Match value (a list of tags, or "*") names `etag`.
bool matches(std::string_view ifNoneMatch, std::string_view etag) {
    // The tag is searched with its quotes, so part of a longer tag does not match, while a weak
    // form such as W/"..." does.
    return ifNoneMatch.find(etag) != std::string_view::npos ||
           ifNoneMatch.find('*') != std::string_view::npos;
}

std::string hex(uint64_t value) {
    // 64 bits take at most 16 hex digits; to_chars writes no terminator, hence the explicit end.
    char text[17];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return std::string(text, end);
}

}  // namespace

UpdateFiles::UpdateFiles(fs::path root) {
    std::error_code ec;
    root_ = fs::canonical(root, ec);
    if (ec) root_ = fs::absolute(root);
}

HttpReply UpdateFiles::answer(std::string_view method, std::string_view path,
                              std::string_view ifNoneMatch) const {
    if (method != "GET") {
        HttpReply reply = refused(405, path);
        reply.headers.emplace_back("Allow", "GET");
        return reply;
    }
    // Needs a path that claims() accepted; substr throws on one shorter than the mount.
    const std::string_view name = path.substr(kMount.size());
    if (!game::Resource::unsafeNameReason(name).empty()) return refused(404, path);
    std::error_code ec;
    // Resolves links and fails for a missing file, so isInside judges the place a link leads to.
    const fs::path file = fs::canonical(root_ / std::string(name), ec);
    if (ec || !isInside(file, root_) || !fs::is_regular_file(file, ec)) return refused(404, path);
    const auto size = fs::file_size(file, ec);
    const auto modified = fs::last_write_time(file, ec).time_since_epoch().count();
    if (ec) return refused(404, path);
    const std::string etag = "\"" + hex(size) + "-" + hex(static_cast<uint64_t>(modified)) + "\"";

    HttpReply reply;
    reply.path = std::string(path);
    reply.contentType = "application/octet-stream";
    reply.headers = {{"ETag", etag}, {"Cache-Control", "no-cache"}};
    if (!ifNoneMatch.empty() && matches(ifNoneMatch, etag)) {
        reply.status = 304;
        return reply;
    }
    std::ifstream in(file, std::ios::binary);
    reply.body.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return refused(404, path);
    return reply;
}

}  // namespace server
