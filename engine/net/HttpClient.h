#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Sequence.h"

namespace engine {

// One HTTP request as the transport builds it.
struct HttpRequest {
    enum class Method { Get, Post };
    std::string url;
    Method method = Method::Get;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    long timeoutSeconds = 20;
    bool allowLocalFile = false;  // file:// URLs (the text and byte fetches)
};

// A finished request: `error` is empty when it succeeded (an HTTP error status counts as an error).
struct HttpResult {
    std::string error;
    long status = 0;
    std::string body;
};

class Transfer;

// libcurl's multi interface as a frame system: poll() moves every transfer on without blocking and
// wakes the sequences whose transfer ended, on the main thread. There is at most one; requests fail
// at once without it.
class HttpClient : public FrameSystem {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient* active();

    // Awaited inside a sequence: sends the request and resumes once it ended in any way.
    class Await;
    Await send(HttpRequest request);

    void poll() override;
    // For headless loops: blocks up to `milliseconds` until a transfer has something to do.
    void waitForActivity(int milliseconds);
    size_t pendingCount() const { return transfers_.size(); }

private:
    friend class Transfer;
    void forget(Transfer* transfer);

    [[maybe_unused]] void* multi_ = nullptr;  // libcurl's multi handle; the browser's fetch needs none
    std::vector<Transfer*> transfers_;
};

// Owns one transfer for the life of the awaiting sequence: a sequence stopped early cancels it.
class HttpClient::Await {
public:
    explicit Await(std::unique_ptr<Transfer> transfer);
    ~Await();
    Await(Await&&) noexcept;
    Await(const Await&) = delete;
    Await& operator=(const Await&) = delete;
    Await& operator=(Await&&) = delete;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    HttpResult await_resume();

private:
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
