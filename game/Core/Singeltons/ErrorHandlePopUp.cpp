/*
 * Shows problems to the player in one pop-up window. Text arrives three ways: logged exceptions
 * through the log subscription, the notice about how the stored data loaded through
 * ShowStoreNotice, and the first failed save, which Update polls for. All of them end in Open,
 * after long parts are cut. Initialize must run first, since it claims the shared instance and
 * subscribes to the log; OnDestroy ends that subscription.
 */
#include "Core/Singeltons/ErrorHandlePopUp.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Operations.h"
#include "engine/PlayerPrefs.h"
#include "engine/UI/Text.h"

namespace {

// Cut on a character boundary, so a cut never leaves half a UTF-8 sequence.
std::string Cut(const std::string& text) {
    if (text.size() <= ErrorHandlePopUp::kMaxPartBytes) return text;
    // text[end] is the first byte left out; while it is a continuation byte the cut would split a
    // character, so it moves back. With a limit of 4, the five bytes of "abcñ" are cut to "abc"
    // plus the ellipsis, which comes on top of the limit.
    std::size_t end = ErrorHandlePopUp::kMaxPartBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "\u2026";
}

// A notice with its one blank filled in.
std::string Filled(const char* key, const std::string& value) {
    std::string text = engine::LocalizationSettings::GetLocalizedString(key);
    const std::size_t blank = text.find("{0}");
    // Replaced once and not searched again, so a "{0}" inside the value stays as it is. A notice
    // without a blank is returned unchanged.
    if (blank != std::string::npos) text.replace(blank, 3, value);
    return text;
}

// The store's entries in the player's words, each thing once, in one order.
std::string Items(const std::vector<std::string>& keys) {
    static constexpr std::pair<const char*, const char*> kKnown[] = {{"SaveData", "store_item_progress"},
                                                                     {"Achievements", "store_item_achievements"},
                                                                     {"Settings", "store_item_settings"}};
    std::vector<const char*> named;
    bool other = false;
    // Walking the known table rather than the keys fixes the order and drops duplicates: Settings,
    // SaveData, SaveData gives progress, then settings.
    for (const auto& [key, item] : kKnown)
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) named.push_back(item);
    for (const std::string& key : keys)
        other = other || std::none_of(std::begin(kKnown), std::end(kKnown),
                                      [&key](const auto& known) { return key == known.first; });
    // Unknown keys share one general item however many there are. An empty list gets it too, so
    // the notice's blank is never filled with nothing.
    if (other || named.empty()) named.push_back("store_item_other");
    std::string text;
    for (const char* item : named) {
        if (!text.empty()) text += ", ";
        text += engine::LocalizationSettings::GetLocalizedString(item);
    }
    return text;
}

}  // namespace

void ErrorHandlePopUp::RegisterOperations() {
    engine::RegisterOperation<ErrorHandlePopUp>("ClosePopUp", &ErrorHandlePopUp::ClosePopUp);
}

ErrorHandlePopUp::~ErrorHandlePopUp() { OnDestroy(); }

void ErrorHandlePopUp::Initialize() {
    // A second component leaves before subscribing, so a logged exception is not handled twice.
    if (instance_) return;
    instance_ = this;
    logToken_ = engine::Debug::Subscribe([this](const std::string& message, const std::string& stack,
                                                engine::LogType type) { HandleLog(message, stack, type); });
}

void ErrorHandlePopUp::OnDestroy() {
    // The log outlives every object; it must not call into a dead one.
    if (logToken_) engine::Debug::Unsubscribe(logToken_);
    // Cleared because the destructor calls OnDestroy again; the second run then finds no token and
    // does nothing.
    logToken_ = 0;
}

void ErrorHandlePopUp::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
    if (type != engine::LogType::Exception) return;
    // Shows the message and at most the first two stack lines, each cut on its own so that a long
    // message cannot crowd out the stack. For the stack "A\nB\nC" the breaks are at 1 and 3, so
    // the second line has length 3 - 1 - 1 = 1, "B". Without a break the whole stack is the first
    // line.
    const std::size_t firstBreak = stackTrace.find('\n');
    std::string text = Cut(logString);
    text += '\n';
    text += Cut(stackTrace.substr(0, firstBreak));
    if (firstBreak != std::string::npos) {
        const std::size_t secondBreak = stackTrace.find('\n', firstBreak + 1);
        const std::size_t length = secondBreak == std::string::npos ? std::string::npos : secondBreak - firstBreak - 1;
        text += '\n';
        text += Cut(stackTrace.substr(firstBreak + 1, length));
    }
    Open(text);
}

void ErrorHandlePopUp::ShowError(const std::string& error) { Open(Cut(error)); }

void ErrorHandlePopUp::ShowStoreNotice() {
    if (storeNoticeShown_) return;
    const engine::PreferenceStore::LoadReport report = engine::PlayerPrefs::LoadReport();
    // Each manager may be absent; it then simply adds nothing to the notice.
    const auto saveData = SaveDataManager::Instance();
    const auto achievements = GPGSManager::Instance();
    const auto settings = SettingsManager::Instance();
    const bool recoveredRecord =
        (saveData && saveData->recoveredDamagedRecord()) || (achievements && achievements->recoveredDamagedList());
    // What the store and the records took from the last good copy.
    std::vector<std::string> fromCopy = report.takenFromCopy;
    if (saveData && saveData->recoveredFromLastGoodCopy()) fromCopy.emplace_back("SaveData");
    if (achievements && achievements->recoveredFromLastGoodCopy()) fromCopy.emplace_back("Achievements");
    if (settings && settings->recoveredFromLastGoodCopy()) fromCopy.emplace_back("Settings");

    std::string text;
    const auto add = [&text](const std::string& notice) {
        if (!text.empty()) text += "\n\n";
        text += notice;
    };
    if (report.reset) add(Filled(kResetKey, engine::Printable(report.damagedCopy.string())));
    if (report.fromLastGoodCopy) add(engine::LocalizationSettings::GetLocalizedString(kLastGoodCopyKey));
    if (report.missing) add(engine::LocalizationSettings::GetLocalizedString(kMissingKey));
    // A store loaded whole from its copy already says so.
    if (!report.fromLastGoodCopy && !report.missing) {
        // The notice naming the items wins over the general one. If the store took Settings from
        // the copy and the save data manager recovered its own record that way, the blank lists
        // progress and settings.
        if (!fromCopy.empty())
            add(Filled(kRecoveredFromCopyKey, Items(fromCopy)));
        else if (report.recovered || recoveredRecord)
            add(engine::LocalizationSettings::GetLocalizedString(kRecoveredKey));
    }
    if (settings && settings->lostDamagedRecord())
        add(engine::LocalizationSettings::GetLocalizedString(kSettingsLostKey));
    if (report.savesBlocked) add(engine::LocalizationSettings::GetLocalizedString(kSavesBlockedKey));
    // The flag is set only past this point, so a call with nothing to report leaves a later call
    // free to show the notice.
    if (text.empty()) return;
    storeNoticeShown_ = true;
    // The joined notices are cut as one text, so in a long one the last added are the first to be
    // lost.
    ShowError(text);
}

void ErrorHandlePopUp::Update() {
    // Only the component holding the shared instance reports, and only once. Without the flag, a
    // failure the store still holds would open the window again on the next frame after the player
    // closed it.
    if (saveFailureShown_ || instance_.get() != this) return;
    const engine::PreferenceStore* store = engine::PlayerPrefs::Current();
    if (!store || !store->firstSaveFailure()) return;
    saveFailureShown_ = true;
    ShowError(Filled(kSaveFailedKey, Items(store->firstSaveFailure()->unsaved)));
}

// There is one window and no queue: a new text replaces the one on screen.
void ErrorHandlePopUp::Open(const std::string& text) {
    PopUp_Window->SetActive(true);
    // Plain text: a message is never markup, whatever brackets it holds.
    txtError->SetSupportRichText(false);
    txtError->SetText("Error:\n" + text);
}

void ErrorHandlePopUp::ClosePopUp() {
    // Closing an already closed window does nothing, so the press sound is not played again.
    if (!PopUp_Window->activeSelf()) return;
    PopUp_Window->SetActive(false);
    if (const auto sound = SingleSound2D::Instance()) sound->Play(pressSound, 1.0f);
}
