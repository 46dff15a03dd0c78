#include "frontend/ClipPreparer.h"

#include <algorithm>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/ClipSynth.h"

namespace frontend {
namespace {

// As the mixer tells its stand-ins apart.
std::string KeyOf(const std::string& clip, double seconds, bool loops) {
    // The length is written with six decimals: ("Win", 2.5, true) becomes "Win", "2.500000" and
    // "loop" on three lines.
    return clip + '\n' + std::to_string(seconds) + (loops ? "\nloop" : "");
}

}  // namespace

ClipPreparer::ClipPreparer(int rate, const std::filesystem::path& assets) : rate_(rate) {
    Gather();
    // A video's player is given its clip only when it plays: the clips are
    // read from their files, and made both ways, for the player says
    // whether it loops.
    std::error_code ec;
    // An empty or missing folder sets `ec` and gives an iterator already at its end, so the loop
    // is skipped without throwing.
    const auto videos = assets.empty() ? assets : assets / "Resources" / "Videos";
    for (const auto& file : std::filesystem::directory_iterator(videos, ec)) {
        const std::string name = file.path().filename().string();
        constexpr std::string_view kEnd = ".video.json";
        // A name that is nothing but the ending is refused too, so the stem is never empty.
        if (name.size() <= kEnd.size() || !name.ends_with(kEnd)) continue;
        const std::string stem = name.substr(0, name.size() - kEnd.size());
        if (!VideoHasSound(stem)) continue;
        const auto clip = engine::VideoClip::Load("Videos/" + stem);
        if (!clip) continue;
        std::lock_guard lock(mutex_);
        for (const bool loops : {false, true}) Add(stem, clip->length(), loops, false);
    }
    // The main thread has a frame to draw: the sounds are made beside it.
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count may be 0 when unknown: 0, 1 or 2 cores give one thread, 3 or more give two.
    const unsigned threads = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

ClipPreparer::~ClipPreparer() {
    {
        // Set under the lock, so a worker between testing its condition and falling asleep cannot
        // miss the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

// The caller holds the mutex. The iterator stays good after the lock is let go, as a map's nodes
// do not move.
ClipPreparer::Entries::iterator ClipPreparer::Add(const std::string& clip, double seconds, bool loops, bool soon) {
    const std::string key = KeyOf(clip, seconds, loops);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Guessed at start-up and now made by the game: it is needed first.
        Entry* entry = &it->second;
        // An entry being made or ready needs no place in a queue, and one already in the urgent
        // queue is not found in `later_` and keeps its turn.
        if (soon && entry->state == State::Queued) {
            if (auto at = std::find(later_.begin(), later_.end(), entry); at != later_.end()) {
                later_.erase(at);
                soon_.push_back(entry);
            }
        }
        return it;
    }
    it = entries_.emplace(key, Entry{clip, seconds, loops, State::Queued, {}}).first;
    (soon ? soon_ : later_).push_back(&it->second);
    work_.notify_one();
    return it;
}

void ClipPreparer::Want(const std::string& clip, double seconds, bool loops) {
    std::lock_guard lock(mutex_);
    Add(clip, seconds, loops, true);
}

void ClipPreparer::Gather() {
    if (engine::AudioClip::MadeCount() != clipsSeen_) {
        const auto made = engine::AudioClip::MadeSince(clipsSeen_);
        clipsSeen_ += made.size();
        std::lock_guard lock(mutex_);
        // A clip's source says whether it loops: the ambience and music
        // loops are heard from a scene's first frame, the rest once.
        for (const auto& [name, length] : made) {
            const SoundRole role = RoleOf(name);
            Add(name, length, role == SoundRole::Ambience || role == SoundRole::Music, true);
        }
    }
    const std::string scene = engine::SceneManager::GetActiveSceneName();
    // The components are walked when the scene's name changes, not on each call.
    if (scene == scene_) return;
    scene_ = scene;
    std::lock_guard lock(mutex_);
    for (engine::Component* c : engine::SceneComponents()) {
        if (!c->IsAlive()) continue;
        // Looping is part of the key, so a source that disagrees with the role's guess above gets
        // a second entry.
        if (const auto* source = dynamic_cast<const engine::AudioSource*>(c); source && source->clip)
            Add(source->clip->name(), source->clip->length(), source->loop, true);
        if (const auto* director = dynamic_cast<const engine::PlayableDirector*>(c);
            director && director->playableAsset && TimelineHasSound(director->playableAsset->name()))
            Add(director->playableAsset->name(), director->duration(), false, true);
        if (const auto* video = dynamic_cast<const engine::VideoPlayer*>(c);
            video && video->clip && VideoHasSound(video->clip->name()))
            Add(video->clip->name(), video->length(), video->isLooping, true);
    }
}

// Called with the lock held, and returns with it held. Making is set before unlocking, so no other
// thread starts the same sound; the fields read meanwhile do not change after insertion.
void ClipPreparer::Make(Entry& entry, std::unique_lock<std::mutex>& lock) {
    entry.state = State::Making;
    lock.unlock();
    std::vector<float> samples = RenderStandIn(entry.clip, entry.seconds, entry.loops, rate_);
    lock.lock();
    entry.samples = std::move(samples);
    entry.state = State::Ready;
    done_.notify_all();
}

void ClipPreparer::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stop_ || !soon_.empty() || !later_.empty(); });
        if (stop_) return;
        auto& queue = soon_.empty() ? later_ : soon_;
        Entry* entry = queue.front();
        queue.pop_front();
        // Get and WaitAll render entries without taking them off their queue, so one found here
        // may be done already.
        if (entry->state == State::Queued) Make(*entry, lock);
    }
}

const std::vector<float>* ClipPreparer::Get(const std::string& clip, double seconds, bool loops, bool wait) {
    std::unique_lock lock(mutex_);
    Entry& entry = Add(clip, seconds, loops, true)->second;
    if (wait) {
        // Made here rather than behind the queue; one being made is waited for.
        if (entry.state == State::Queued) Make(entry, lock);
        done_.wait(lock, [&] { return entry.state == State::Ready; });
    }
    // The pointer outlives the lock: Ready samples are not written again and stay until the
    // preparer is destroyed.
    return entry.state == State::Ready ? &entry.samples : nullptr;
}

void ClipPreparer::WaitAll() {
    std::unique_lock lock(mutex_);
    // Other threads may insert while the lock is released; a map's iterators survive that, though
    // a key sorting before the current one is not visited.
    for (auto& [key, entry] : entries_) {
        if (entry.state == State::Queued) Make(entry, lock);
        done_.wait(lock, [&] { return entry.state == State::Ready; });
    }
}

}  // namespace frontend
