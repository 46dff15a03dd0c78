#pragma once
// The online game-services account (sign-in and achievements). The desktop
// game has no such service and uses the offline client; tests script one.
// Every callback arrives on the main thread at a later frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SignInStatus { Success, InternalError, Canceled };

struct OnlineAchievement {
    std::string id;
    bool completed = false;
};

using OnlineAchievements = std::optional<std::vector<OnlineAchievement>>;

class IGameServicesClient {
public:
    virtual ~IGameServicesClient() = default;
    virtual bool IsAuthenticated() = 0;
    virtual void SignInSilently(std::function<void(SignInStatus)> callback) = 0;
    virtual void SignInInteractively(std::function<void(SignInStatus)> callback) = 0;
    // None on failure.
    virtual void LoadAchievements(std::function<void(OnlineAchievements)> callback) = 0;
    // The callback may be empty; when given it hears true on success.
    virtual void UnlockAchievement(const std::string& id, std::function<void(bool)> callback) = 0;
    virtual void ShowAchievementsUI() = 0;
};

// Never authenticated: both sign-ins report cancelled, nothing is online.
class OfflineGameServicesClient : public IGameServicesClient {
public:
    // Logged each time an interactive sign-in is refused.
    static constexpr const char* kRefusedLine =
        "Game services: this platform has no online account, the sign-in is refused";

    bool IsAuthenticated() override { return false; }
    void SignInSilently(std::function<void(SignInStatus)> callback) override;
    void SignInInteractively(std::function<void(SignInStatus)> callback) override;
    void LoadAchievements(std::function<void(OnlineAchievements)> callback) override;
    void UnlockAchievement(const std::string& id, std::function<void(bool)> callback) override;
    void ShowAchievementsUI() override {}
};

// A client whose answers a test sets beforehand, and which records each call.
class ScriptedGameServicesClient : public IGameServicesClient {
public:
    bool authenticated = false;
    // Results of the sign-ins, in order; when one runs out, Canceled.
    std::vector<SignInStatus> silentResults;
    std::vector<SignInStatus> interactiveResults;
    // What loading the player's achievements delivers (none = failure).
    OnlineAchievements onlineAchievements;
    // Ids whose online unlock reports failure.
    std::vector<std::string> failingUnlocks;
    // Ids whose online unlock throws inside the call (a broken client).
    std::vector<std::string> throwingUnlocks;
    // Frames until a callback is delivered.
    int delayFrames = 1;
    // While true, achievement loads wait until ReleaseLoads.
    bool holdLoads = false;

    std::vector<std::string> calls;
    std::vector<std::string> unlocked;  // ids sent to the online unlock
    int showCount = 0;

    void ReleaseLoads();

    bool IsAuthenticated() override;
    void SignInSilently(std::function<void(SignInStatus)> callback) override;
    void SignInInteractively(std::function<void(SignInStatus)> callback) override;
    void LoadAchievements(std::function<void(OnlineAchievements)> callback) override;
    void UnlockAchievement(const std::string& id, std::function<void(bool)> callback) override;
    void ShowAchievementsUI() override;

private:
    std::vector<std::function<void(OnlineAchievements)>> heldLoads_;
};

class GameServices {
public:
    // The client in use; the offline one until another is set.
    static IGameServicesClient& Client();
    static void SetClient(std::shared_ptr<IGameServicesClient> client);
};

}  // namespace engine
