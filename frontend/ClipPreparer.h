#pragma once
// The stand-in sounds made ahead, on threads of their own: a sound made in
// the frame that first plays it held the window still for as long as its
// synthesis took (seconds for the final trailer's music).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace frontend {

class ClipPreparer {
public:
    // Starts the threads, and has them make first what the game has made
    // clips for so far, then the videos' sound tracks found under `assets`
    // (which come late in the game); an empty `assets` guesses none.
    ClipPreparer(int rate, const std::filesystem::path& assets);
    // Waits for the sounds being made now; the others are dropped.
    ~ClipPreparer();
    ClipPreparer(const ClipPreparer&) = delete;
    ClipPreparer& operator=(const ClipPreparer&) = delete;

    // Queues a stand-in unless it is made or queued already.
    void Want(const std::string& clip, double seconds, bool loops);
    // Once a frame: queues the clips made since the last call (a scene
    // being built makes all of its own), and the sounds of the loaded
    // scenes' timelines and videos.
    void Gather();
    // The stand-in's samples, or null while they are not made yet. With
    // `wait`, made here (or waited for) when not ready: for a recording,
    // which must hold every sound where it plays.
    const std::vector<float>* Get(const std::string& clip, double seconds, bool loops, bool wait);
    // Until every sound wanted so far is made (benches and tests).
    void WaitAll();

private:
    enum class State { Queued, Making, Ready };
    struct Entry {
        std::string clip;
        double seconds;
        bool loops;
        State state = State::Queued;
        std::vector<float> samples;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;
    Entries::iterator Add(const std::string& clip, double seconds, bool loops, bool soon);
    void Make(Entry& entry, std::unique_lock<std::mutex>& lock);
    void Work();

    const int rate_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    Entries entries_;
    std::deque<Entry*> soon_;   // what the game has made clips for
    std::deque<Entry*> later_;  // guessed at start-up
    bool stop_ = false;
    std::size_t clipsSeen_ = 0;
    std::string scene_;
    std::vector<std::thread> threads_;
};

}  // namespace frontend
