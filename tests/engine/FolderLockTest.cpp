/*
 * Takes locks on temporary folders and checks the status and reason each attempt reports, both
 * within one process and across forked children that die by SIGKILL. The fixture gives each test
 * its own path and collects the warnings and errors logged in the test process. A FolderLock holds
 * its folder for as long as the object lives, so the braces and temporaries in these tests decide
 * when a folder is free again. The tests that kill a child count bytes on a pipe to know how far
 * it got before its death.
 */
#include "engine/FileAccess.h"
#include "engine/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Debug;
using engine::FolderLock;
using engine::LogType;
using engine::PreferenceStore;

// Serves both as a string value inside a store and as the raw content of a prefs.json file; either
// way it is compared whole, so a single changed byte fails the test.
constexpr const char* kProgress =
    R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":false}})";
constexpr const char* kUnlocks = R"([{"id":"AUCH!","status":3},{"id":"Claustrophobia","status":3}])";

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for tests within one program. The folder is only named here, not created: tests that
        // need it beforehand make it themselves.
        dir_ = fs::temp_directory_path() /
               ("gloamwick-lock-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir_);
        echo_ = Debug::EchoToStderr();
        Debug::SetEchoToStderr(false);
        // The callback captures the fixture, so TearDown has to unsubscribe it before the fixture
        // goes away. A forked child appends to its own copy of the vector, so its complaints never
        // show up here.
        token_ = Debug::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error || type == LogType::Warning) complaints_.push_back(message);
        });
    }

    void TearDown() override {
        Debug::Unsubscribe(token_);
        Debug::SetEchoToStderr(echo_);
        // With an error code, a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs `body` in a child process that reports each step it completes
    // with one byte on a pipe; the child is killed once `steps` bytes have
    // arrived. Returns the child's wait status.
    int KillChildAfter(int steps, const std::function<void(int report)>& body) {
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        // The child leaves through _exit, so it never returns into the test framework or runs
        // TearDown, which would delete the folder the parent is about to examine. A body that
        // returns ends with status 0 instead of a signal, so bodies must keep running after their
        // last awaited report.
        if (child == 0) {
            ::close(pipeFds[0]);
            body(pipeFds[1]);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The parent's write end has to be closed by now: if the child dies early, read then
        // returns 0 and the loop ends, where an open write end would leave it waiting forever.
        char byte = 0;
        int seen = 0;
        while (seen < steps && ::read(pipeFds[0], &byte, 1) == 1) ++seen;
        // Not fatal, so that the child is still killed and reaped when it stopped early; its exit
        // code then reaches the caller in the wait status.
        EXPECT_EQ(seen, steps) << "the child stopped early";
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        return status;
    }

    fs::path dir_;
    std::vector<std::string> complaints_;
    int token_ = 0;
    bool echo_ = true;
};

// The value of the byte does not matter, since the parent only counts arrivals. The negation uses
// write's result, because some compilers warn about an ignored result even under a plain cast to
// void.
void Report(int fd) {
    const char byte = '.';
    (void)!::write(fd, &byte, 1);
}

TEST_F(FolderLockTest, OneHolderAtATimeAndTheNextOnceItLetsGo) {
    {
        const FolderLock first = FolderLock::Take(dir_ / "new" / "folder");
        ASSERT_EQ(first.status(), FolderLock::Status::Held) << first.why();
        EXPECT_TRUE(fs::exists(dir_ / "new" / "folder" / FolderLock::kFileName));

        // Asked for by the process that already holds it, so the lock has to exclude its own owner
        // too; plain POSIX record locks would let this second attempt through.
        const FolderLock second = FolderLock::Take(dir_ / "new" / "folder");
        EXPECT_EQ(second.status(), FolderLock::Status::InUse);
        EXPECT_EQ(second.why(), "process " + std::to_string(::getpid()));
        // Another folder is another lock.
        EXPECT_EQ(FolderLock::Take(dir_ / "other").status(), FolderLock::Status::Held);
    }
    // The block above has ended and destroyed the first holder, which is what frees the folder.
    EXPECT_EQ(FolderLock::Take(dir_ / "new" / "folder").status(), FolderLock::Status::Held);
}

TEST_F(FolderLockTest, AFolderThatCannotHoldTheLockFileIsAFailureNotInUse) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "a file where the folder should be";
    // The parent of this path is a regular file, so the folder cannot be created.
    const FolderLock lock = FolderLock::Take(dir_ / "file" / "data");
    EXPECT_EQ(lock.status(), FolderLock::Status::Failed);
    EXPECT_FALSE(lock.why().empty());
}

TEST_F(FolderLockTest, AKilledHolderNeverBlocksTheNextStart) {
    // The child reports only once it holds the lock, so one byte proves the kill hits a holder.
    // SIGKILL runs no destructor, so the lock has to lapse with the process itself.
    const int status = KillChildAfter(1, [this](int report) {
        const FolderLock lock = FolderLock::Take(dir_);
        if (lock.status() != FolderLock::Status::Held) ::_exit(3);
        Report(report);
        // Held until the kill: blocks on a read that never returns.
        char byte;
        // The child keeps the write end open as well, so the read finds neither data nor end of
        // file and blocks.
        int never[2];
        if (::pipe(never) == 0) (void)!::read(never[0], &byte, 1);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the lock";
    const FolderLock next = FolderLock::Take(dir_);
    EXPECT_EQ(next.status(), FolderLock::Status::Held) << next.why();
}

// A copy of the game killed while it saves over and over, at a few points:
// the next start finds the folder free and the store whole.
TEST_F(FolderLockTest, AKillDuringSavesLeavesTheLockFreeAndTheStoreWhole) {
    for (const int saves : {1, 2, 9, 40}) {
        SCOPED_TRACE(std::to_string(saves) + " saves before the kill");
        fs::remove_all(dir_);
        complaints_.clear();
        // The first byte comes before any save, hence the extra one: for 9 saves the parent waits
        // for 10 bytes, and the last of them follows the save with runs at 9.
        const int status = KillChildAfter(saves + 1, [this](int report) {
            const FolderLock lock = FolderLock::Take(dir_);
            if (lock.status() != FolderLock::Status::Held) ::_exit(3);
            PreferenceStore store(dir_);
            store.Load();
            store.SetString("SaveData", kProgress);
            store.SetString("Achievements", kUnlocks);
            Report(report);
            // Endless, so the child is still saving when the signal comes, and the kill may land
            // in the middle of a later save.
            for (int run = 1;; ++run) {
                store.SetInt("runs", run);
                if (!store.Save()) ::_exit(4);
                Report(report);
            }
        });
        ASSERT_TRUE(WIFSIGNALED(status));

        const FolderLock next = FolderLock::Take(dir_);
        ASSERT_EQ(next.status(), FolderLock::Status::Held) << next.why();
        PreferenceStore store(dir_);
        store.Load();
        EXPECT_EQ(store.GetString("SaveData"), kProgress);
        EXPECT_EQ(store.GetString("Achievements"), kUnlocks);
        // At least, not exactly: the child goes on saving between its last counted byte and the
        // kill.
        EXPECT_GE(store.GetInt("runs"), saves);
        EXPECT_FALSE(store.loadReport().recovered || store.loadReport().fromLastGoodCopy ||
                     store.loadReport().savesBlocked);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(complaints_.empty()) << complaints_.front();
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // An interrupted save may leave the .new file behind; any other leftover name fails
            // the test.
            EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.last-good" || name == FolderLock::kFileName ||
                        name == "prefs.json.last-good.new")
                << name;
        }
    }
}

// A directory, a link (to a file, or to nothing) or a second name of the
// store at the lock's path turns no lock off: it is refused, so no copy runs
// on the folder, and nothing is written through it.
TEST_F(FolderLockTest, WhatIsNoLockFileAtItsPathIsRefusedAndNothingIsWrittenThroughIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> make;
        const char* why;
    };
    const Case cases[] = {
        {"directory", [](const fs::path& lock) { fs::create_directory(lock); }, "is a directory"},
        {"link to a file",
         [this](const fs::path& lock) {
             std::ofstream(dir_ / "other") << "other";
             fs::create_symlink(dir_ / "other", lock);
         },
         "is a symbolic link"},
        {"dangling link", [this](const fs::path& lock) { fs::create_symlink(dir_ / "gone", lock); },
         "is a symbolic link"},
        {"hard link to the store", [this](const fs::path& lock) { fs::create_hard_link(dir_ / "prefs.json", lock); },
         "is a second name (a hard link) of another file"},
        {"FIFO", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Written before the obstacle is made, because a hard link needs an existing file to point
        // to.
        std::ofstream(dir_ / "prefs.json") << kProgress;
        const fs::path lock = dir_ / FolderLock::kFileName;
        c.make(lock);
        const FolderLock first = FolderLock::Take(dir_);
        // A second attempt must be refused as well, which shows that the first did not replace the
        // obstacle with a usable lock file.
        const FolderLock second = FolderLock::Take(dir_);
        EXPECT_EQ(first.status(), FolderLock::Status::Refused) << first.why();
        EXPECT_EQ(second.status(), FolderLock::Status::Refused) << second.why();
        EXPECT_EQ(first.why(), lock.string() + " " + c.why + ", not a lock file");
        std::ifstream in(dir_ / "prefs.json");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kProgress);
        // Opening the dangling link for creation would have made its target appear.
        EXPECT_FALSE(fs::exists(dir_ / "gone"));
        // Only the case with a link to a file creates this one.
        if (fs::exists(dir_ / "other")) {
            std::ifstream other(dir_ / "other");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "other");
        }
    }
}

// Two data folders whose stores link to one file are one game's data: the
// lock covers the folder the store really lies in.
TEST_F(FolderLockTest, TwoFoldersLinkingToOneStoreShareItsLock) {
    const fs::path shared = dir_ / "shared";
    fs::create_directories(shared);
    std::ofstream(shared / "prefs.json") << kProgress;
    for (const char* name : {"a", "b"}) {
        fs::create_directories(dir_ / name);
        fs::create_symlink(shared / "prefs.json", dir_ / name / "prefs.json");
    }
    {
        const FolderLock a = FolderLock::Take(dir_ / "a", dir_ / "a" / "prefs.json");
        ASSERT_EQ(a.status(), FolderLock::Status::Held) << a.why();
        // Nobody holds folder b itself. The conflict comes from the shared folder, which the first
        // lock reached through the link in a.
        const FolderLock b = FolderLock::Take(dir_ / "b", dir_ / "b" / "prefs.json");
        EXPECT_EQ(b.status(), FolderLock::Status::InUse) << b.why();
        EXPECT_EQ(b.why(), "process " + std::to_string(::getpid()));
        // A store of its own in the folder: no other folder to lock.
        const FolderLock own = FolderLock::Take(shared / "own", shared / "own" / "prefs.json");
        // Holding the shared folder does not extend to folders inside it.
        EXPECT_EQ(own.status(), FolderLock::Status::Held) << own.why();
    }
    // The refused second copy let go of its own folder as well; now it is
    // the one that keeps the first out.
    const FolderLock b = FolderLock::Take(dir_ / "b", dir_ / "b" / "prefs.json");
    EXPECT_EQ(b.status(), FolderLock::Status::Held) << b.why();
    EXPECT_EQ(FolderLock::Take(dir_ / "a", dir_ / "a" / "prefs.json").status(), FolderLock::Status::InUse);
}

}  // namespace
