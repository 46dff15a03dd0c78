#pragma once
// engine::testing: HTTP servers on the loopback interface, inside the test
// process: one that answers as told, one that takes connections and never
// answers, and a port where nothing listens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace engine::testing {

class LocalHttpServer {
public:
    // A plain http server, or the TLS one given (its scheme is then https).
    explicit LocalHttpServer(std::unique_ptr<httplib::Server> server = nullptr)
        : owned_(server ? std::move(server) : std::make_unique<httplib::Server>()),
          server_(*owned_),
          scheme_(dynamic_cast<httplib::SSLServer*>(owned_.get()) ? "https" : "http") {
        // One request per connection: an idle kept-alive connection would
        // hold the server's stop for its whole keep-alive time.
        server_.set_keep_alive_max_count(1);
        // Tests add their answers while the server's threads already run,
        // and httplib's own table of handlers is not guarded: one handler,
        // set before the threads start, reads a table of ours under a lock.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no loopback port for the test server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be missed and the join would hang.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    }
    ~LocalHttpServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers GET `path` with `status` and `body`.
    void Serve(const std::string& path, int status, std::string body, const std::string& type = "application/json") {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, std::move(body), type, {}};
    }
    // Answers GET `path` with a redirect to `to`.
    void Redirect(const std::string& path, const std::string& to, int status = 302) {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, {}, {}, to};
    }
    std::string Url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }

private:
    struct Canned {
        int status = 404;
        std::string body;
        std::string type;
        std::string location;
    };

    void Answer(const httplib::Request& req, httplib::Response& res) {
        Canned canned;
        {
            std::lock_guard lock(mutex_);
            const auto found = answers_.find(req.path);
            if (found != answers_.end()) canned = found->second;
        }
        res.status = canned.status;
        if (!canned.location.empty()) res.set_header("Location", canned.location);
        if (!canned.type.empty()) res.set_content(canned.body, canned.type.c_str());
    }

    std::mutex mutex_;
    std::map<std::string, Canned> answers_;
    std::unique_ptr<httplib::Server> owned_;
    httplib::Server& server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

// Listens, so connections are made, but never reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("no loopback port for the silent server");
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback address where nothing listens: the port was taken and let go.
inline std::string ClosedPortUrl(const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace engine::testing
