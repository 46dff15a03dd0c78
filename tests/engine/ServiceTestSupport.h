/*
 * Guard objects for state that the whole process shares: the log's echo to stderr, environment
 * variables and the assets override. LogCapture and TempAssets act as soon as they are built,
 * while ScopedEnv only records and leaves the changes to Apply. Hold one TempAssets at a time,
 * because its destructor clears the override and does not bring back an earlier one.
 */
#pragma once
// Shared scaffolding for the engine service tests: a log capture, scoped
// environment variables and a throwaway assets folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Debug.h"

namespace service_test {

struct LogEntry {
    engine::LogType type;
    std::string message;
};

// Collects what is logged while alive and keeps it off stderr.
class LogCapture {
public:
    LogCapture() : echo_(engine::Debug::EchoToStderr()) {
        engine::Debug::SetEchoToStderr(false);
        // The callback keeps a pointer to this object, so the object must stay at its address
        // until it unsubscribes. Deleting the copy operations rules out moves as well.
        token_ = engine::Debug::Subscribe([this](const std::string& message, const std::string&, engine::LogType type) {
            entries_.push_back({type, message});
        });
    }
    ~LogCapture() {
        engine::Debug::Unsubscribe(token_);
        engine::Debug::SetEchoToStderr(echo_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogType type) const {
        int n = 0;
        for (const LogEntry& e : entries_) n += e.type == type ? 1 : 0;
        return n;
    }
    // Matches the fragment anywhere in the message, with case taken into account.
    int Count(engine::LogType type, const std::string& fragment) const {
        int n = 0;
        for (const LogEntry& e : entries_)
            n += (e.type == type && e.message.find(fragment) != std::string::npos) ? 1 : 0;
        return n;
    }
    int Total() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }
    // Iterators and references into the list do not survive Clear or, once it has to grow, a new
    // log line.
    const std::vector<LogEntry>& entries() const { return entries_; }

private:
    bool echo_;
    int token_ = 0;
    std::vector<LogEntry> entries_;
};

// Remembers the variables named at construction and puts them back as they
// were, set or unset, when destroyed.
class ScopedEnv {
public:
    explicit ScopedEnv(std::vector<std::string> names) {
        for (std::string& name : names) {
            // Read before the name is moved away, and copied right after, since a later setenv may
            // overwrite the buffer. The optional keeps an unset variable apart from an empty one.
            const char* value = ::getenv(name.c_str());
            saved_.emplace_back(std::move(name), value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) Apply(name, value ? value->c_str() : nullptr);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // nullptr unsets.
    static void Apply(const std::string& name, const char* value) {
        // An empty string is set as such and does not unset. The 1 passed to setenv lets it
        // replace an existing value.
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A fresh folder that AssetsDir() points to while alive.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gloamwick-assets-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs the
        // string's own writable buffer.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        root_ = pattern;
        engine::SetAssetsDirForTesting(root_);
    }
    ~TempAssets() {
        engine::SetAssetsDirForTesting({});
        // With an error_code, remove_all reports a file system error without throwing, which
        // inside a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes `content` to root()/relative, making folders as needed.
    std::filesystem::path Write(const std::filesystem::path& relative, const std::string& content) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // Replaces an existing file. The temporary stream is closed at the end of this statement,
        // so the content is on hand for a reader as soon as Write returns.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    void MakeDir(const std::filesystem::path& relative) const { std::filesystem::create_directories(root_ / relative); }

private:
    std::filesystem::path root_;
};

}  // namespace service_test
