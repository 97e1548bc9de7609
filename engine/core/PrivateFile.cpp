#include "engine/core/PrivateFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string writePrivateFile(const std::filesystem::path& file, std::string_view data) {
    std::error_code ec;
    auto dir = file.parent_path();
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
        ::chmod(dir.c_str(), S_IRWXU);
    }
    auto temp = file;
    temp += ".tmp";
    // A fresh file, so that the mode below applies: a leftover of a crashed save (or a link planted
    // in its place) could carry other permissions.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return temp.string() + ": " + std::strerror(errno);
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
#ifdef __EMSCRIPTEN__
    // The browser keeps the folder in memory: the page writes it through to its storage.
    if (ok) EM_ASM({ Module['persistData'](); });
#endif
    if (ok) return {};
    std::string reason = file.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return reason;
}

std::filesystem::path setAside(const std::filesystem::path& file) {
    std::error_code ec;
    auto aside = file;
    aside += ".damaged";
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged." + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    return aside;
}

}  // namespace engine
