/*
 * Runs the main-thread side of a GET. Send checks the address, hands a shared HttpTransfer to the
 * HttpClient worker and queues Poll, which queues itself again frame by frame until the transfer
 * has finished, the time limit has passed or the owner has died. Poll then moves the outcome into
 * Core, which the accessors read without a lock, and makes the callback. Queued polls hold Core
 * weakly, so destroying the request ends the chain.
 */
#include "engine/Net/WebRequest.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Net/HttpClient.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace engine {

struct WebRequest::Core {
    std::string url;
    Limits limits;
    std::shared_ptr<detail::HttpTransfer> transfer;
    bool sent = false;
    bool done = false;
    Result result = Result::InProgress;
    long status = 0;
    std::string body;
    std::string error;
    double sentAt = 0.0;
    // Tells a request sent without an owner, whose control block is also null, from one whose
    // owner has gone.
    bool hasOwner = false;
    std::shared_ptr<ObjectControl> owner;
    std::function<void(WebRequest&)> onDone;
    // Back pointer for the callback; the request's destructor clears it, since a running Poll can
    // keep Core alive longer.
    WebRequest* handle = nullptr;

    void Finish(Result r, long s, std::string b, std::string e) {
        done = true;
        result = r;
        status = s;
        body = std::move(b);
        error = std::move(e);
        transfer.reset();
    }
    // Must come before Finish on an abort: Finish lets go of the transfer without cancelling it,
    // and the worker would carry on.
    void StopTransfer() {
        if (transfer) detail::HttpClient::Instance().Cancel(transfer);
        transfer.reset();
    }
};

namespace {

bool g_waitForAnswers = false;

void Poll(const std::weak_ptr<WebRequest::Core>& weak);

void PollNextFrame(const std::weak_ptr<WebRequest::Core>& weak) {
    if (Engine* engine = Engine::Current()) engine->Post([weak] { Poll(weak); }, 1);
}

void Poll(const std::weak_ptr<WebRequest::Core>& weak) {
    const std::shared_ptr<WebRequest::Core> core = weak.lock();
    if (!core || core->done) return;
    // Tested before the outcome is looked at, so an answer that arrives after the owner's death is
    // dropped, and no callback is made.
    if (core->hasOwner && !(core->owner && core->owner->alive)) {
        core->StopTransfer();
        core->Finish(WebRequest::Result::ConnectionError, 0, {}, "aborted: its owner was destroyed");
        return;
    }
    if (g_waitForAnswers) {
        // What is left of the game-clock limit becomes the longest real-time wait: with a limit of
        // 10, sent at 2.0 and polled at 2.5, it is 7.5 seconds.
        const double left = core->limits.timeoutSeconds - (Time::timeAsDouble() - core->sentAt);
        if (left > 0.0) detail::HttpClient::Instance().WaitFor(core->transfer, left);
    }
    // The outcome is taken out under the transfer's lock, and the transfer
    // let go only after the lock is released: once the worker has dropped its
    // share, Finish frees the transfer, its mutex with it.
    bool finished = false;
    WebRequest::Result result = WebRequest::Result::InProgress;
    long status = 0;
    std::string body;
    std::string error;
    {
        detail::HttpTransfer& t = *core->transfer;
        std::lock_guard lock(t.mutex);
        if (t.finished) {
            finished = true;
            result = t.result;
            status = t.status;
            body = std::move(t.body);
            error = std::move(t.error);
        }
    }
    if (finished) core->Finish(result, status, std::move(body), std::move(error));
    if (!finished) {
        // The finished flag was read first, so an answer found on the last frame beats the limit.
        // The small term absorbs rounding in the clock: 9.9999999995 seconds elapsed counts as 10
        // and times out.
        if (Time::timeAsDouble() - core->sentAt + 1e-9 < core->limits.timeoutSeconds) {
            PollNextFrame(weak);
            return;
        }
        core->StopTransfer();
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", core->limits.timeoutSeconds);
        core->Finish(WebRequest::Result::ConnectionError, 0, {}, std::string("no answer within ") + seconds + " s");
    }
    if (core->onDone && core->handle) {
        // Moved out before the call because the callback may destroy the request, whose destructor
        // clears onDone; the function would otherwise be destroyed while it runs.
        auto onDone = std::move(core->onDone);
        onDone(*core->handle);
    }
}

// Takes numeric addresses only, as inet_pton resolves no names: "localhost" gives false. An IPv6
// host comes from libcurl in brackets, which are stripped before parsing.
bool IsLoopbackHost(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        in6_addr six{};
        return inet_pton(AF_INET6, host.c_str(), &six) == 1 && std::memcmp(&six, &in6addr_loopback, sizeof six) == 0;
    }
    in_addr four{};
    // In host order the first octet is the top byte: 0x7F000001 >> 24 is 127.
    return inet_pton(AF_INET, host.c_str(), &four) == 1 && (ntohl(four.s_addr) >> 24) == 127;
}

}  // namespace

bool WebRequest::IsAllowedAddress(const std::string& url, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    // With no flags set libcurl guesses no scheme, so an address without one fails here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return refuse("\"" + url + "\" is not an absolute address");
    char* scheme = nullptr;
    char* host = nullptr;
    std::string s;
    std::string h;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) s = scheme;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host) h = host;
    // The caller owns the strings curl_url_get returns; s and h already hold copies.
    curl_free(scheme);
    curl_free(host);
    if (h.empty()) return refuse("\"" + url + "\" names no host");
    if (s == "https") return true;
    if (s == "http" && IsLoopbackHost(h)) return true;
    if (s == "http") return refuse("\"" + url + "\" is plain http to a host that is not a loopback address");
    return refuse("\"" + url + "\" is neither https nor http");
}

WebRequest::WebRequest(std::string url, Limits limits) : core_(std::make_shared<Core>()) {
    core_->url = std::move(url);
    core_->limits = limits;
    core_->handle = this;
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Limits limits) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), limits));
}

WebRequest::~WebRequest() {
    core_->handle = nullptr;
    core_->onDone = nullptr;
    if (!core_->done) core_->StopTransfer();
}

void WebRequest::Send() { Send(nullptr, nullptr); }

void WebRequest::Send(const Object* owner, std::function<void(WebRequest&)> onDone) {
    // Never reset, so one request object makes at most one transfer.
    if (core_->sent) return;
    core_->sent = true;
    core_->sentAt = Time::timeAsDouble();
    core_->onDone = std::move(onDone);
    if (owner) {
        core_->hasOwner = true;
        // The control block outlives the object, so Poll can ask about the owner without touching
        // it.
        core_->owner = owner->Control();
    }
    core_->transfer = std::make_shared<detail::HttpTransfer>();
    core_->transfer->url = core_->url;
    core_->transfer->limits = core_->limits;
    std::string why;
    if (!IsAllowedAddress(core_->url, &why)) {
        Debug::LogWarning("WebRequest refused: " + why);
        // Reported like any other failure, on a later frame.
        core_->transfer->Finish(Result::ConnectionError, 0, {}, "refused: " + why);
    } else {
        detail::HttpClient::Instance().Start(core_->transfer);
    }
    PollNextFrame(core_);
}

void WebRequest::SetWaitForAnswers(bool wait) { g_waitForAnswers = wait; }

// Calls the static member and not Instance(), so a signal handler never ends up constructing the
// client.
void WebRequest::InterruptWaits() { detail::HttpClient::InterruptWaits(); }

bool WebRequest::WaitForTransfers(double seconds) { return detail::HttpClient::Instance().WaitForAll(seconds); }

const std::string& WebRequest::url() const { return core_->url; }
bool WebRequest::isDone() const { return core_->done; }
WebRequest::Result WebRequest::result() const { return core_->result; }
long WebRequest::responseCode() const { return core_->status; }
const std::string& WebRequest::text() const { return core_->body; }
const std::string& WebRequest::error() const { return core_->error; }

}  // namespace engine
