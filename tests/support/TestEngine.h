#pragma once
// engine::testing: a fresh engine on a temporary data folder, driven frame by
// frame on the virtual clock, with the log captured.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine::testing {

struct LogLine {
    std::string message;
    std::string stack;
    LogType type;
};

class LogCapture {
public:
    LogCapture() {
        token_ = Debug::Subscribe([this](const std::string& m, const std::string& s, LogType t) {
            lines.push_back({m, s, t});
        });
    }
    ~LogCapture() { Debug::Unsubscribe(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(const std::string& message, std::optional<LogType> type = std::nullopt) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.message == message && (!type || l.type == *type)) ++n;
        return n;
    }
    int CountType(LogType type) const {
        int n = 0;
        for (const auto& l : lines) n += l.type == type;
        return n;
    }
    bool Contains(const std::string& fragment) const {
        for (const auto& l : lines)
            if (l.message.find(fragment) != std::string::npos) return true;
        return false;
    }
    const LogLine* First(LogType type) const {
        for (const auto& l : lines)
            if (l.type == type) return &l;
        return nullptr;
    }
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;

private:
    int token_ = 0;
};

class TempDir {
public:
    // Made by mkdtemp: tests run side by side in processes of their own, and
    // a name from the clock alone was once handed to two of them at once.
    TempDir() {
        std::string name = (std::filesystem::temp_directory_path() / "gloamwick-test-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a folder for the test: " + name);
        path_ = name;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Owns the engine; destroy and make it again (Restart) to model a second run
// of the game on the same data folder.
class TestEngine {
public:
    explicit TestEngine(double fps = 31.0) : fps_(fps) {
        Debug::SetEchoToStderr(false);
        Start();
    }
    ~TestEngine() {
        engine_.reset();
        Debug::SetEchoToStderr(true);
    }

    Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }
    LogCapture& log() { return log_; }
    const LogCapture& log() const { return log_; }

    void SetFps(double fps) { fps_ = fps; }
    double fps() const { return fps_; }

    void Step() { engine_->Step(1.0 / fps_); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    void RunSeconds(double seconds) {
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() + 1e-9 < end) Step();
    }
    // Steps until the condition holds (checked after each frame); false on time-out.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 60.0) {
        const double end = Time::timeAsDouble() + maxSeconds;
        while (!condition()) {
            if (Time::timeAsDouble() >= end) return false;
            Step();
        }
        return true;
    }

    // Quits normally (store saved) and starts a new run on the same folder.
    void Restart(bool saveFirst = true) {
        if (saveFirst) engine_->Shutdown();
        engine_.reset();
        Start();
    }

private:
    void Start() {
        engine_ = std::make_unique<Engine>(Engine::Options{dir_.path()});
        // A test that clicks a link must never start a real browser.
        Application::SetOpenUrlMode(Application::OpenUrlMode::Log);
    }

    double fps_;
    TempDir dir_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
