#pragma once
// One HTTP GET, run off the main thread, whose outcome is taken on the main
// thread at a later frame: a routine waits on isDone(), or a callback hears
// it. Destroying the request (or the owner given to Send) aborts it, and no
// callback is made after that.
//
// Only https addresses are asked, and plain http to a loopback address
// (127.0.0.0/8, [::1]) for local servers. Each request has a time limit,
// counted on the game clock as well as in real time so that a server that
// never answers cannot hold anything for ever, a cap on the body, and a cap
// on redirects, which never lead from https to http. Certificates and host
// names are verified.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

struct WebRequestLimits {
    double timeoutSeconds = 10.0;
    std::size_t maxBodyBytes = 64 * 1024;
    int maxRedirects = 5;
};

class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,
        // No answer: refused address, unreachable host, time-out, TLS failure,
        // too many or unsafe redirects, aborted.
        ConnectionError,
        // An answer with a status outside 200 to 299.
        ProtocolError,
        // An answer that could not be taken: its body is over the cap.
        DataProcessingError,
    };

    using Limits = WebRequestLimits;

    static std::unique_ptr<WebRequest> Get(std::string url, Limits limits = Limits{});

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the transfer; a second call is ignored. Needs a running engine,
    // on whose frames the outcome arrives.
    void Send();
    // As Send; `onDone` is called on the main thread once the request is
    // done, unless the request or `owner` (when given) has been destroyed.
    void Send(const Object* owner, std::function<void(WebRequest&)> onDone);

    const std::string& url() const;
    bool isDone() const;
    Result result() const;
    // The final answer's HTTP status; 0 without one.
    long responseCode() const;
    // The body of the final answer (empty unless it was taken).
    const std::string& text() const;
    // Why the request failed, for the log; empty on success.
    const std::string& error() const;

    // Whether an address may be asked at all; `why` hears the reason when not.
    static bool IsAllowedAddress(const std::string& url, std::string* why = nullptr);

    // Headless runs have a virtual clock that outruns any network. With this
    // on, the first frame after Send waits (in real time, up to the limit)
    // for the answer, so that a scripted run sees the same outcome on any
    // machine. Off unless set.
    static void SetWaitForAnswers(bool wait);
    // Ends such a wait at once, and every later one: the run is being
    // stopped. Safe to call from a signal handler.
    static void InterruptWaits();
    // Blocks for at most `seconds` of real time until every transfer handed
    // in so far has ended; true when they have. For tests.
    static bool WaitForTransfers(double seconds = 10.0);

    struct Core;

private:
    WebRequest(std::string url, Limits limits);
    std::shared_ptr<Core> core_;
};

}  // namespace engine
