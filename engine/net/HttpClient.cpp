/*
 * Runs HTTP requests through libcurl's multi interface and hands each result to the sequence
 * awaiting it. send() checks the URL, then returns an Await that owns the Transfer; the client's
 * list holds plain pointers to the ones still in flight. await_suspend records who is waiting,
 * poll() drives the transfers and wakes those sequences, and await_resume moves the result out.
 * Client and Transfer may go in either order: whichever goes first takes the easy handle off the
 * multi handle and cuts the link between them.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/net/UrlPolicy.h"

namespace engine {
namespace {

// Returned by reference so that the constructor and destructor can assign it.
HttpClient*& activeClient() {
    static HttpClient* client = nullptr;
    return client;
}

// A reply body larger than this ends the transfer with an error instead of exhausting memory.
constexpr size_t kMaxBodyBytes = 64u << 20;

// libcurl ends a transfer with a write error when the callback returns a count other than the one
// offered. With 10 bytes of room left, a chunk of 10 is appended, while one of 11 is refused
// whole.
size_t collectBody(char* data, size_t size, size_t count, void* target) {
    auto& body = *static_cast<std::string*>(target);
    const size_t bytes = size * count;
    if (body.size() + bytes > kMaxBodyBytes) return 0;
    body.append(data, bytes);
    return bytes;
}

}  // namespace

// One request in flight, or one that failed before it could be sent.
class Transfer {
public:
    // Done from the start, so the awaiting sequence does not suspend. client_ and easy_ stay null,
    // which makes the destructor skip both handles.
    explicit Transfer(std::string failure) : done_(true) { result_.error = std::move(failure); }
    Transfer(HttpClient& client, const HttpRequest& request) : client_(&client), easy_(curl_easy_init()) {
        curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR,
                         request.allowLocalFile ? "http,https,file" : "http,https");
        // A redirect's target would not have passed urlProblem, so it is not followed: a 302 comes
        // back as a result with that status and no error.
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT, request.timeoutSeconds);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, collectBody);
        // libcurl keeps this pointer and the two below, so a Transfer must stay at one address; it
        // is neither copied nor moved, and lives behind a unique_ptr.
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &result_.body);
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
        curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
        if (request.method == HttpRequest::Method::Post) {
            // Set before the copy below, which takes this many bytes; otherwise libcurl would
            // measure the body as a C string and cut it at a zero byte.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            // Copied because the request is gone once send() returns, before the transfer has run.
            curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        for (const auto& header : request.headers)
            headers_ = curl_slist_append(headers_, header.c_str());
        // curl would otherwise add "Expect: 100-continue" to larger posts and wait for it.
        headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }
    ~Transfer() {
        // Must come before the cleanup: an easy handle has to leave the multi handle before it is
        // freed.
        if (client_ != nullptr) client_->forget(this);
        if (easy_ != nullptr) curl_easy_cleanup(easy_);
        // libcurl uses the header list without copying it, so it is freed after the easy handle.
        curl_slist_free_all(headers_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_; }
    bool done() const { return done_; }
    HttpResult takeResult() { return std::move(result_); }
    void parkOn(Scheduler& scheduler) {
        scheduler_ = &scheduler;
        // The handle of the running sequence, so this must be called from inside it. Until then
        // scheduler_ is null and poll() has nobody to wake.
        waiter_ = scheduler.current();
    }
    void detach() { client_ = nullptr; }

    // Records the outcome; returns how to wake the waiting sequence.
    std::pair<Scheduler*, SequenceHandle> complete(CURLcode code) {
        done_ = true;
        if (code != CURLE_OK) {
            // libcurl does not fill the buffer for every failure; the general text for the code
            // stands in when it is empty.
            result_.error = errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code);
        } else {
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.status);
            // 200 leaves the error empty, 404 gives "HTTP 404"; the body received is kept in both
            // cases.
            if (result_.status >= 400) result_.error = "HTTP " + std::to_string(result_.status);
        }
        return {scheduler_, waiter_};
    }

private:
    HttpClient* client_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
    HttpResult result_;
    bool done_ = false;
    Scheduler* scheduler_ = nullptr;
    SequenceHandle waiter_;
};

HttpClient::HttpClient() {
    // A static local, so libcurl's global set-up runs once however many clients are made.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
    activeClient() = this;
}

HttpClient::~HttpClient() {
    // The Transfers belong to their Awaits and may outlive the client; detached, they no longer
    // call forget() on it.
    for (Transfer* t : transfers_) {
        curl_multi_remove_handle(multi_, t->easy());
        t->detach();
    }
    curl_multi_cleanup(multi_);
    if (activeClient() == this) activeClient() = nullptr;
}

HttpClient* HttpClient::active() {
    return activeClient();
}

HttpClient::Await HttpClient::send(HttpRequest request) {
    if (auto problem = urlProblem(request.url, request.allowLocalFile)) {
        // A refused request goes neither to libcurl nor into transfers_.
        return Await(std::make_unique<Transfer>(std::move(*problem)));
    }
    auto transfer = std::make_unique<Transfer>(*this, request);
    curl_multi_add_handle(multi_, transfer->easy());
    transfers_.push_back(transfer.get());
    return Await(std::move(transfer));
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    std::vector<std::pair<Scheduler*, SequenceHandle>> ended;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        // The pointer stored as CURLOPT_PRIVATE leads from libcurl's handle back to its Transfer.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        ended.push_back(transfer->complete(message->data.result));
    }
    // Done after all messages are read, since removing a handle invalidates its message, and
    // before any wake, since a woken sequence may destroy its Transfer or call send(), both of
    // which change this list.
    std::erase_if(transfers_, [this](Transfer* t) {
        if (!t->done()) return false;
        curl_multi_remove_handle(multi_, t->easy());
        t->detach();
        return true;
    });
    // Woken last, by handle: a callback may end other sequences, whose handles then read as gone.
    for (auto [scheduler, sequence] : ended) {
        // The scheduler is null when the transfer ended before its sequence began to wait;
        // await_ready then reports it as done.
        if (scheduler != nullptr) scheduler->wake(sequence);
    }
}

void HttpClient::waitForActivity(int milliseconds) {
    // With no transfers curl_multi_poll would still sleep for the whole time.
    if (transfers_.empty()) return;
    curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

// Called from the destructor of a Transfer still in flight; finished ones were detached in poll()
// and do not come here.
void HttpClient::forget(Transfer* transfer) {
    curl_multi_remove_handle(multi_, transfer->easy());
    std::erase(transfers_, transfer);
}

HttpClient::Await::Await(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpClient::Await::~Await() = default;
HttpClient::Await::Await(Await&&) noexcept = default;

// True for a refused request and for one that ended between send() and the co_await.
bool HttpClient::Await::await_ready() const noexcept {
    return transfer_->done();
}

void HttpClient::Await::await_suspend(std::coroutine_handle<> h) {
    auto& scheduler = Scheduler::active();
    transfer_->parkOn(scheduler);
    scheduler.suspendCurrent(h, {WaitCondition::Kind::External, 0.0, {}});
}

HttpResult HttpClient::Await::await_resume() {
    return transfer_->takeResult();
}

}  // namespace engine
