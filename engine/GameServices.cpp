/*
 * Answers sign-in and achievement requests through one replaceable client. Both clients post their
 * answers to the engine instead of calling back inside the request, so callers meet the same
 * delayed order with either. The offline client gives fixed refusals; the scripted one logs the
 * call, settles the answer from its public fields and delivers it delayFrames later.
 */
#include "engine/GameServices.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace engine {
namespace {

std::shared_ptr<IGameServicesClient>& CurrentClient() {
    // Starts as the offline client, and SetClient turns a null argument into a new offline one,
    // which is what lets Client() dereference the pointer unchecked.
    static std::shared_ptr<IGameServicesClient> client = std::make_shared<OfflineGameServicesClient>();
    return client;
}

template <class F>
void Later(F&& f, int frames = 1) {
    // Without a current engine the callback is dropped, so a caller waiting for its answer never
    // hears one.
    if (Engine* e = Engine::Current()) e->Post(std::forward<F>(f), frames);
}

SignInStatus Take(std::vector<SignInStatus>& results) {
    if (results.empty()) return SignInStatus::Canceled;
    const SignInStatus s = results.front();
    results.erase(results.begin());
    return s;
}

}  // namespace

// The reference lasts only while the client is installed or has another owner, so fetch it again
// after SetClient.
IGameServicesClient& GameServices::Client() { return *CurrentClient(); }

void GameServices::SetClient(std::shared_ptr<IGameServicesClient> client) {
    CurrentClient() = client ? std::move(client) : std::make_shared<OfflineGameServicesClient>();
}

void OfflineGameServicesClient::SignInSilently(std::function<void(SignInStatus)> callback) {
    Later([callback] { callback(SignInStatus::Canceled); });
}

void OfflineGameServicesClient::SignInInteractively(std::function<void(SignInStatus)> callback) {
    Later([callback] {
        // The one sign-in a player can ask for: say why it never works here.
        Debug::Log(OfflineGameServicesClient::kRefusedLine);
        callback(SignInStatus::Canceled);
    });
}

void OfflineGameServicesClient::LoadAchievements(std::function<void(OnlineAchievements)> callback) {
    Later([callback] { callback(std::nullopt); });
}

void OfflineGameServicesClient::UnlockAchievement(const std::string&, std::function<void(bool)> callback) {
    // Calling an empty std::function throws, so nothing is posted without a callback.
    if (callback) Later([callback] { callback(false); });
}

bool ScriptedGameServicesClient::IsAuthenticated() {
    calls.push_back("IsAuthenticated");
    return authenticated;
}

void ScriptedGameServicesClient::SignInSilently(std::function<void(SignInStatus)> callback) {
    calls.push_back("SignInSilently");
    const SignInStatus result = Take(silentResults);
    // The flag is set at the request, before the callback is delivered; a result other than
    // Success leaves it as it was.
    if (result == SignInStatus::Success) authenticated = true;
    Later([callback, result] { callback(result); }, delayFrames);
}

void ScriptedGameServicesClient::SignInInteractively(std::function<void(SignInStatus)> callback) {
    calls.push_back("SignInInteractively");
    const SignInStatus result = Take(interactiveResults);
    if (result == SignInStatus::Success) authenticated = true;
    Later([callback, result] { callback(result); }, delayFrames);
}

void ScriptedGameServicesClient::LoadAchievements(std::function<void(OnlineAchievements)> callback) {
    calls.push_back("LoadAchievements");
    if (holdLoads) {
        // No answer is chosen yet: ReleaseLoads reads onlineAchievements, so a test can still
        // change it while the load waits.
        heldLoads_.push_back(std::move(callback));
        return;
    }
    const OnlineAchievements result = onlineAchievements;
    Later([callback, result] { callback(result); }, delayFrames);
}

void ScriptedGameServicesClient::ReleaseLoads() {
    auto held = std::move(heldLoads_);
    heldLoads_.clear();
    for (auto& callback : held) {
        const OnlineAchievements result = onlineAchievements;
        Later([callback, result] { callback(result); }, delayFrames);
    }
}

void ScriptedGameServicesClient::UnlockAchievement(const std::string& id, std::function<void(bool)> callback) {
    calls.push_back("UnlockAchievement:" + id);
    // A throwing id is logged in calls but not added to unlocked, whereas a failing id goes into
    // both and its callback hears false.
    if (std::find(throwingUnlocks.begin(), throwingUnlocks.end(), id) != throwingUnlocks.end())
        throw std::runtime_error("game services client failed to unlock " + id);
    unlocked.push_back(id);
    const bool ok = std::find(failingUnlocks.begin(), failingUnlocks.end(), id) == failingUnlocks.end();
    if (callback) Later([callback, ok] { callback(ok); }, delayFrames);
}

void ScriptedGameServicesClient::ShowAchievementsUI() {
    calls.push_back("ShowAchievementsUI");
    ++showCount;
}

}  // namespace engine
