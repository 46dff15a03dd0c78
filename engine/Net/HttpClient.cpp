/*
 * Runs HTTP GET transfers on one worker thread, so callers never block on the network unless they
 * choose to wait. A caller queues a shared transfer and wakes the worker, which drives it through
 * a libcurl multi handle, writes the outcome into that same transfer and then notifies the
 * waiters. While the worker runs, other threads touch the multi handle only to wake it. Separate
 * locks guard the incoming queue with the stop flag, the pending count that waiters sleep on, and
 * each transfer's outcome.
 */
#include "engine/Net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "engine/Application.h"

namespace engine::detail {

// The first outcome stays and later calls change nothing. All fields are written under the lock,
// so a reader that sees finished under the same lock sees the rest complete.
void HttpTransfer::Finish(WebRequest::Result r, long s, std::string b, std::string e) {
    std::lock_guard lock(mutex);
    if (finished) return;
    result = r;
    status = s;
    body = std::move(b);
    error = std::move(e);
    finished = true;
}

// Worker-side state of one transfer across all its redirects. It lives behind a unique_ptr because
// libcurl keeps pointers to it and to its error buffer, which must not move when the list grows.
struct HttpClient::Running {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::string currentUrl;
    std::string body;
    bool tooLarge = false;
    int redirects = 0;
    std::chrono::steady_clock::time_point began;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

using Clock = std::chrono::steady_clock;

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("HTTPS://", 0) == 0; }

}  // namespace

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last, since Run reads multi_ straight away.
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Without this the worker could sleep out its poll before seeing stop_. The join must come
    // before the cleanup, as the worker uses multi_ until it returns.
    Wake();
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

void HttpClient::Wake() {
    if (multi_) curl_multi_wakeup(multi_);
}

void HttpClient::Start(std::shared_ptr<HttpTransfer> transfer) {
    {
        // Counted before it is queued; otherwise the worker could finish it and lower the count
        // first, and WaitForAll could see zero too early.
        std::lock_guard lock(doneMutex_);
        ++pending_;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    Wake();
}

// Only sets the flag; the worker drops the transfer on its next pass, and no outcome is written
// for it here.
void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    transfer->cancelled = true;
    Wake();
}

// The empty locked block closes a gap: a waiter that has just found its condition false holds
// doneMutex_ until it sleeps, so the notification cannot slip in between and be lost.
void HttpClient::Ended() {
    { std::lock_guard lock(doneMutex_); }
    done_.notify_all();
}

namespace {
// Lock-free, as a signal handler needs.
std::atomic<bool> g_waitsInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void HttpClient::InterruptWaits() { g_waitsInterrupted = true; }

// True means finished or cancelled, so the caller still has to look at which. False means the time
// ran out or waits were interrupted.
bool HttpClient::WaitFor(const std::shared_ptr<HttpTransfer>& transfer, double seconds) {
    const auto ended = [&] {
        // Taken while doneMutex_ is held. The worker never takes the two in the opposite order,
        // and must not start to, or both threads could lock up.
        std::lock_guard inner(transfer->mutex);
        return transfer->finished || transfer->cancelled.load();
    };
    // A signal handler cannot wake the condition, so the flag is looked at
    // in short slices.
    constexpr auto kSlice = std::chrono::milliseconds(20);
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock lock(doneMutex_);
    while (!g_waitsInterrupted) {
        const auto now = Clock::now();
        // One last look at the deadline, so a wait of zero seconds works as a poll.
        if (now >= until) return ended();
        if (done_.wait_for(lock, std::min<Clock::duration>(kSlice, until - now), ended)) return true;
    }
    return false;
}

bool HttpClient::WaitForAll(double seconds) {
    std::unique_lock lock(doneMutex_);
    return done_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return pending_ == 0; });
}

// Sets up one hop, the first or a redirect, on the same easy handle. What belongs to a single
// answer is reset; the start time and redirect count carry over.
void HttpClient::Begin(Running& running) {
    CURL* easy = running.easy;
    const WebRequest::Limits& limits = running.transfer->limits;
    running.body.clear();
    running.tooLarge = false;
    running.errorBuffer[0] = '\0';
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - running.began).count();
    const long total = static_cast<long>(limits.timeoutSeconds * 1000.0);
    // All hops share one time budget: with a 10 second limit and 4 seconds spent, the next hop
    // gets 6000 ms. The floor of 1 matters because libcurl reads 0 as no timeout.
    const long left = std::max(1L, total - static_cast<long>(spent));

    curl_easy_setopt(easy, CURLOPT_URL, running.currentUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one by one, so that each new address is
    // held to the same rules as the first.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running.errorBuffer);
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* r = static_cast<Running*>(user);
            const size_t bytes = size * count;
            // Counted here as well because an answer need not announce its length. With a limit of
            // 1000 and 900 bytes held, a chunk of 200 is refused whole.
            if (r->body.size() + bytes > r->transfer->limits.maxBodyBytes) {
                r->tooLarge = true;
                return 0;  // ends the transfer with a write error
            }
            r->body.append(data, bytes);
            return bytes;
        });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &running);
    const std::string agent = "Gloamwick/" + Application::version();
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());  // copied by libcurl
    curl_multi_add_handle(multi_, easy);
}

// Turns the end of one hop into either a final outcome or the next hop. When it follows a redirect
// the transfer stays unfinished, which is what keeps it in running_.
void HttpClient::Complete(Running& running, int curlCode) {
    using R = WebRequest::Result;
    HttpTransfer& t = *running.transfer;
    CURL* easy = running.easy;
    const auto code = static_cast<CURLcode>(curlCode);
    // The handle has to leave the multi before Begin can add it again for a redirect.
    curl_multi_remove_handle(multi_, easy);

    // Tested before the general error, since the callback's refusal reaches this point as a plain
    // write error that would hide the reason.
    if (running.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.Finish(R::DataProcessingError, 0, {},
                 "the answer is larger than " + std::to_string(t.limits.maxBodyBytes) + " bytes");
        return;
    }
    if (code != CURLE_OK) {
        std::string why = running.errorBuffer[0] ? running.errorBuffer : curl_easy_strerror(code);
        t.Finish(R::ConnectionError, 0, {}, why);
        return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    if (status >= 300 && status < 400 && location && *location) {
        // Copied because the string belongs to the easy handle, which Begin is about to reuse.
        const std::string next = location;
        std::string why;
        // With a limit of 3, counts 0, 1 and 2 are followed and the fourth redirect fails.
        if (running.redirects >= t.limits.maxRedirects) {
            t.Finish(R::ConnectionError, status, {},
                     "more than " + std::to_string(t.limits.maxRedirects) + " redirects");
        } else if (IsHttps(running.currentUrl) && !IsHttps(next)) {
            t.Finish(R::ConnectionError, status, {}, "redirect from https to " + next + " refused");
        } else if (!WebRequest::IsAllowedAddress(next, &why)) {
            t.Finish(R::ConnectionError, status, {}, "redirect refused: " + why);
        } else {
            ++running.redirects;
            running.currentUrl = next;
            Begin(running);
        }
        return;
    }
    // A 3xx without a location also lands here and becomes a ProtocolError. The body is kept in
    // both cases, so the caller can read an error page.
    if (status >= 200 && status < 300)
        t.Finish(R::Success, status, std::move(running.body), {});
    else
        t.Finish(R::ProtocolError, status, std::move(running.body), "HTTP status " + std::to_string(status));
}

void HttpClient::Run() {
    CURLM* multi = multi_;
    for (;;) {
        std::vector<std::shared_ptr<HttpTransfer>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            // Swapped out so that the lock is not held during setup and callers of Start are not
            // kept waiting.
            arrived.swap(incoming_);
        }
        for (auto& transfer : arrived) {
            auto running = std::make_unique<Running>();
            running->transfer = std::move(transfer);
            running->easy = curl_easy_init();
            running->currentUrl = running->transfer->url;
            running->began = Clock::now();
            if (!running->easy) {
                running->transfer->Finish(WebRequest::Result::ConnectionError, 0, {}, "no transfer handle");
                {
                    // This transfer never enters running_, so the sweep below cannot lower the
                    // count for it.
                    std::lock_guard lock(doneMutex_);
                    --pending_;
                }
                Ended();
                continue;
            }
            Begin(*running);
            running_.push_back(std::move(running));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            for (auto& running : running_)
                if (running->easy == message->easy_handle) {
                    // The result is passed by value because libcurl's message does not outlive the
                    // removal of its handle in Complete.
                    Complete(*running, message->data.result);
                    break;
                }
        }
        // Done ones and cancelled ones leave; a redirect is still in the multi.
        std::erase_if(running_, [this, multi](const std::unique_ptr<Running>& r) {
            bool finished;
            {
                std::lock_guard lock(r->transfer->mutex);
                finished = r->transfer->finished;
            }
            if (!finished && !r->transfer->cancelled) return false;
            // A cancelled transfer is still attached at this point and must be detached before its
            // easy handle is freed; for a completed one this repeats what Complete did, without
            // effect.
            curl_multi_remove_handle(multi, r->easy);
            curl_easy_cleanup(r->easy);
            {
                std::lock_guard lock(doneMutex_);
                --pending_;
            }
            return true;
        });
        // Called on every pass, after the sweep has lowered the count; waiters whose condition is
        // still false go back to sleep.
        Ended();
        // Sleeps until there is socket activity, a wake-up or at most a second. A wake-up sent
        // before this call still ends it at once, so a transfer queued since the swap is not left
        // waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& running : running_) {
        curl_multi_remove_handle(multi, running->easy);
        curl_easy_cleanup(running->easy);
    }
    running_.clear();
}

}  // namespace engine::detail
