/*
 * Checks that a folder lock admits one holder at a time, that a holder ended by SIGKILL leaves the
 * folder free, and that a preference store killed while saving loads whole afterwards. The crash
 * tests fork a child that takes the lock and reports its steps over a pipe; the parent kills it,
 * waits for it, then takes the same lock and loads what was left on disk. The fixture gives each
 * test its own temporary folder and collects the warnings and errors logged, so a noisy recovery
 * can fail a test too.
 */
#include "engine/FileAccess.h"

#include <gtest/gtest.h>
#include <signal.h>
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

// Compared character for character after the reload, so the store has to give back the exact
// string, not just equivalent JSON.
constexpr const char* kProgress =
    R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":false}})";
constexpr const char* kUnlocks = R"([{"id":"AUCH!","status":3},{"id":"Claustrophobia","status":3}])";

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test runs side by side apart and the counter keeps tests within one
        // run apart: the second test of process 4242 gets "gloamwick-lock-4242-2".
        dir_ = fs::temp_directory_path() /
               ("gloamwick-lock-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here, so a test that takes the lock on dir_ also relies on Take making it.
        fs::remove_all(dir_);
        echo_ = Debug::EchoToStderr();
        Debug::SetEchoToStderr(false);
        // The handler captures this, so TearDown must unsubscribe it before the fixture goes. A
        // forked child appends to its own copy of complaints_, so the parent sees just the
        // messages logged in its own process.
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
        if (child == 0) {
            ::close(pipeFds[0]);
            // If the body returns, the child leaves through _exit, so it neither runs the
            // fixture's teardown nor carries on with the remaining tests as a second runner.
            body(pipeFds[1]);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        char byte = 0;
        // The parent has closed its write end, so once the child dies read returns 0 and the loop
        // ends instead of hanging.
        int seen = 0;
        while (seen < steps && ::read(pipeFds[0], &byte, 1) == 1) ++seen;
        EXPECT_EQ(seen, steps) << "the child stopped early";
        ::kill(child, SIGKILL);
        // A child that exited early stays a zombie until waitpid, so the kill cannot hit a reused
        // process id, and the status then shows its exit code instead of a signal.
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

void Report(int fd) {
    // The "!" is there because GCC still warns about an ignored write result under a bare void
    // cast.
    const char byte = '.';
    (void)!::write(fd, &byte, 1);
}

TEST_F(FolderLockTest, OneHolderAtATimeAndTheNextOnceItLetsGo) {
    {
        const FolderLock first = FolderLock::Take(dir_ / "new" / "folder");
        ASSERT_EQ(first.status(), FolderLock::Status::Held) << first.why();
        EXPECT_TRUE(fs::exists(dir_ / "new" / "folder" / FolderLock::kFileName));

        // Both attempts come from one process, so the lock has to hold between two objects and not
        // just between two processes. For InUse, why() names the holder, here this very process.
        const FolderLock second = FolderLock::Take(dir_ / "new" / "folder");
        EXPECT_EQ(second.status(), FolderLock::Status::InUse);
        EXPECT_EQ(second.why(), "process " + std::to_string(::getpid()));
        // Another folder is another lock.
        EXPECT_EQ(FolderLock::Take(dir_ / "other").status(), FolderLock::Status::Held);
    }
    // The block has ended and destroyed the first lock, which is what frees the folder.
    EXPECT_EQ(FolderLock::Take(dir_ / "new" / "folder").status(), FolderLock::Status::Held);
}

TEST_F(FolderLockTest, AFolderThatCannotHoldTheLockFileIsAFailureNotInUse) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "a file where the folder should be";
    // A regular file stands where the parent folder should be, so "data" cannot be created beneath
    // it.
    const FolderLock lock = FolderLock::Take(dir_ / "file" / "data");
    EXPECT_EQ(lock.status(), FolderLock::Status::Failed);
    EXPECT_FALSE(lock.why().empty());
}

TEST_F(FolderLockTest, AKilledHolderNeverBlocksTheNextStart) {
    const int status = KillChildAfter(1, [this](int report) {
        const FolderLock lock = FolderLock::Take(dir_);
        // Leaving before the first report makes the parent count 0 steps and see a normal exit,
        // which fails its WIFSIGNALED check.
        if (lock.status() != FolderLock::Status::Held) ::_exit(3);
        Report(report);
        // Held until the kill: blocks on a read that never returns.
        char byte;
        int never[2];
        // The child keeps the write end never[1] open itself, so this read gets no end of file,
        // and the lock's destructor does not run before the kill.
        if (::pipe(never) == 0) (void)!::read(never[0], &byte, 1);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the lock";
    // KillChildAfter has already waited for the child, so the system has closed its files by now
    // and this needs no retry.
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
        // One report comes before the first save and one after each save: for 2 saves the parent
        // waits for 3 bytes, and the kill lands somewhere after the second save.
        const int status = KillChildAfter(saves + 1, [this](int report) {
            const FolderLock lock = FolderLock::Take(dir_);
            if (lock.status() != FolderLock::Status::Held) ::_exit(3);
            PreferenceStore store(dir_);
            store.Load();
            store.SetString("SaveData", kProgress);
            store.SetString("Achievements", kUnlocks);
            Report(report);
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
        // The child goes on saving until the signal arrives, so the count may be past the number
        // waited for, but a finished save may not be lost.
        EXPECT_GE(store.GetInt("runs"), saves);
        EXPECT_FALSE(store.loadReport().recovered || store.loadReport().fromLastGoodCopy ||
                     store.loadReport().savesBlocked);
        EXPECT_TRUE(complaints_.empty()) << complaints_.front();
        // A kill may leave prefs.json.last-good.new behind; any other stray file fails the test.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.last-good" || name == FolderLock::kFileName ||
                        name == "prefs.json.last-good.new")
                << name;
        }
    }
}

}  // namespace
