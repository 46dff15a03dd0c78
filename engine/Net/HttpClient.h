#pragma once
// The transfer side of WebRequest: one worker thread that runs every GET on
// libcurl's multi interface. The main thread hands transfers in and reads
// their outcome; it never waits for the network.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Net/WebRequest.h"

namespace engine::detail {

// Shared by the main thread and the worker.
struct HttpTransfer {
    // Set before the transfer is handed in; read-only afterwards.
    std::string url;
    WebRequest::Limits limits;

    std::atomic<bool> cancelled{false};

    // Written once by the worker, when the transfer ends.
    std::mutex mutex;
    bool finished = false;
    WebRequest::Result result = WebRequest::Result::InProgress;
    long status = 0;
    std::string body;
    std::string error;

    void Finish(WebRequest::Result r, long s, std::string b, std::string e);
};

class HttpClient {
public:
    static HttpClient& Instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Start(std::shared_ptr<HttpTransfer> transfer);
    // The transfer is dropped at the worker's next turn, unfinished.
    void Cancel(const std::shared_ptr<HttpTransfer>& transfer);
    // Block the calling thread for at most `seconds` of real time; true when
    // the transfer has finished (or every transfer has ended).
    bool WaitFor(const std::shared_ptr<HttpTransfer>& transfer, double seconds);
    bool WaitForAll(double seconds);
    // WaitFor returns false at once, now and from then on. Only sets a flag,
    // so a signal handler may call it.
    static void InterruptWaits();

private:
    HttpClient();
    void Run();
    void Wake();

    struct Running;
    void Begin(Running& running);
    void Complete(Running& running, int curlCode);

    void Ended();

    std::mutex doneMutex_;
    std::condition_variable done_;
    int pending_ = 0;  // handed in and not yet dropped by the worker

    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpTransfer>> incoming_;
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM* (curl names it void), used by the worker (and Wake)
    std::vector<std::unique_ptr<Running>> running_;
    std::thread worker_;
};

}  // namespace engine::detail
