#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/net/UrlPolicy.h"

// The browser's side of the HTTP client: emscripten's fetch (an XMLHttpRequest underneath), whose
// completions arrive between frames from the browser's event loop; poll() wakes the sequences.
namespace engine {
namespace {

HttpClient*& activeClient() {
    static HttpClient* client = nullptr;
    return client;
}

// A reply body larger than this ends the transfer with an error, as on desktop.
constexpr size_t kMaxBodyBytes = 64u << 20;

}  // namespace

class Transfer {
public:
    explicit Transfer(std::string failure) : done_(true) { result_.error = std::move(failure); }
    Transfer(HttpClient& client, const HttpRequest& request) : client_(&client), body_(request.body) {
        // "Name: value" lines as the name, value pairs fetch wants, ended by a null.
        for (const auto& header : request.headers) {
            const size_t colon = header.find(':');
            if (colon == std::string::npos) continue;
            std::string value = header.substr(colon + 1);
            value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
            headerText_.push_back(header.substr(0, colon));
            headerText_.push_back(std::move(value));
        }
        for (const auto& text : headerText_)
            headers_.push_back(text.c_str());
        headers_.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, request.method == HttpRequest::Method::Post ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds) * 1000ul;
        attr.requestHeaders = headers_.data();
        if (request.method == HttpRequest::Method::Post) {
            attr.requestData = body_.data();
            attr.requestDataSize = body_.size();
        }
        attr.userData = this;
        attr.onsuccess = finished;
        attr.onerror = finished;
        fetch_ = emscripten_fetch(&attr, request.url.c_str());
        if (fetch_ == nullptr) {
            done_ = true;
            result_.error = "the browser refused the request";
        }
    }
    ~Transfer() {
        if (client_ != nullptr) client_->forget(this);
        if (fetch_ == nullptr) return;
        // Closing a fetch still in flight would free what its request writes into when it ends: it is
        // left to end (its time-out bounds that) and closed then.
        if (done_)
            emscripten_fetch_close(fetch_);
        else
            fetch_->userData = nullptr;
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool done() const { return done_; }
    HttpResult takeResult() { return std::move(result_); }
    void parkOn(Scheduler& scheduler) {
        scheduler_ = &scheduler;
        waiter_ = scheduler.current();
    }
    void detach() { client_ = nullptr; }
    std::pair<Scheduler*, SequenceHandle> waiter() const { return {scheduler_, waiter_}; }

private:
    static void finished(emscripten_fetch_t* fetch) {
        auto* self = static_cast<Transfer*>(fetch->userData);
        if (self == nullptr) {  // its owner went before it ended
            emscripten_fetch_close(fetch);
            return;
        }
        self->record(*fetch);
    }

    void record(const emscripten_fetch_t& fetch) {
        done_ = true;
        result_.status = fetch.status;
        if (fetch.status == 0) {
            result_.error =
                fetch.statusText[0] != '\0' ? fetch.statusText : "the request did not reach the server";
            return;
        }
        if (fetch.numBytes > kMaxBodyBytes) {
            result_.error = "the reply is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
            return;
        }
        if (fetch.data != nullptr) result_.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
        if (fetch.status >= 400) result_.error = "HTTP " + std::to_string(fetch.status);
    }

    HttpClient* client_ = nullptr;
    emscripten_fetch_t* fetch_ = nullptr;
    std::string body_;
    std::vector<std::string> headerText_;
    std::vector<const char*> headers_;
    HttpResult result_;
    bool done_ = false;
    Scheduler* scheduler_ = nullptr;
    SequenceHandle waiter_;
};

HttpClient::HttpClient() {
    activeClient() = this;
}

HttpClient::~HttpClient() {
    for (Transfer* t : transfers_)
        t->detach();
    if (activeClient() == this) activeClient() = nullptr;
}

HttpClient* HttpClient::active() {
    return activeClient();
}

HttpClient::Await HttpClient::send(HttpRequest request) {
    if (request.url.starts_with("file:"))
        return Await(
            std::make_unique<Transfer>("local files are not fetched in the browser: " + request.url));
    if (auto problem = urlProblem(request.url, false))
        return Await(std::make_unique<Transfer>(std::move(*problem)));
    auto transfer = std::make_unique<Transfer>(*this, request);
    if (!transfer->done()) transfers_.push_back(transfer.get());
    return Await(std::move(transfer));
}

void HttpClient::poll() {
    std::vector<std::pair<Scheduler*, SequenceHandle>> ended;
    std::erase_if(transfers_, [&ended](Transfer* t) {
        if (!t->done()) return false;
        ended.push_back(t->waiter());
        t->detach();
        return true;
    });
    // Woken last, by handle: a callback may end other sequences, whose handles then read as gone.
    for (auto [scheduler, sequence] : ended) {
        if (scheduler != nullptr) scheduler->wake(sequence);
    }
}

void HttpClient::waitForActivity(int) {
    // Nothing to wait on: replies arrive from the browser's event loop between frames.
}

void HttpClient::forget(Transfer* transfer) {
    std::erase(transfers_, transfer);
}

HttpClient::Await::Await(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpClient::Await::~Await() = default;
HttpClient::Await::Await(Await&&) noexcept = default;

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
