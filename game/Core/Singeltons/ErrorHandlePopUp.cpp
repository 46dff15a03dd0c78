/*
 * Shows text in one pop-up window from three sources: exceptions reported by the log, direct
 * ShowError calls, and a notice about the stored progress. Initialize claims the shared slot and
 * subscribes to the log; OnDestroy ends the subscription. Each text is shortened by Cut before
 * Open, which replaces whatever the window was showing.
 */
#include "Core/Singeltons/ErrorHandlePopUp.h"

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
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
    // Steps back over UTF-8 continuation bytes. If a two-byte letter fills bytes 999 and 1000, end
    // moves from 1000 to 999 and the letter is left out whole. The early return above guarantees
    // that text[end] exists.
    std::size_t end = ErrorHandlePopUp::kMaxPartBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "\u2026";
}

}  // namespace

void ErrorHandlePopUp::RegisterOperations() {
    engine::RegisterOperation<ErrorHandlePopUp>("ClosePopUp", &ErrorHandlePopUp::ClosePopUp);
}

ErrorHandlePopUp::~ErrorHandlePopUp() { OnDestroy(); }

void ErrorHandlePopUp::Initialize() {
    if (instance_) return;
    instance_ = this;
    logToken_ = engine::Debug::Subscribe(
        [this](const std::string& message, const std::string& stack, engine::LogType type) {
            HandleLog(message, stack, type);
        });
}

void ErrorHandlePopUp::OnDestroy() {
    // The log outlives every object; it must not call into a dead one.
    if (logToken_) engine::Debug::Unsubscribe(logToken_);
    // Zero means not subscribed, so the destructor's call after an earlier OnDestroy does nothing,
    // as it does for a pop-up that never took the slot.
    logToken_ = 0;
}

void ErrorHandlePopUp::HandleLog(const std::string& logString, const std::string& stackTrace,
                                 engine::LogType type) {
    if (type != engine::LogType::Exception) return;
    const std::size_t firstBreak = stackTrace.find('\n');
    std::string text = Cut(logString);
    text += '\n';
    text += Cut(stackTrace.substr(0, firstBreak));
    if (firstBreak != std::string::npos) {
        const std::size_t secondBreak = stackTrace.find('\n', firstBreak + 1);
        // For the stack "a\nbb\nc" the breaks are at 1 and 4, so the length is 2 and the second
        // line is "bb". Without a second break, npos takes the rest.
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
    const auto saveData = SaveDataManager::Instance();
    const auto achievements = GPGSManager::Instance();
    // Either manager may be absent, which counts as nothing recovered.
    const bool recoveredRecord = (saveData && saveData->recoveredDamagedRecord()) ||
                                 (achievements && achievements->recoveredDamagedList());
    std::string text;
    const auto add = [&text](const char* key) {
        if (!text.empty()) text += "\n\n";
        text += engine::LocalizationSettings::GetLocalizedString(key);
    };
    if (report.recovered || recoveredRecord) add(kRecoveredKey);
    if (report.fromLastGoodCopy) add(kLastGoodCopyKey);
    if (report.savesBlocked) add(kSavesBlockedKey);
    if (text.empty()) return;
    // Set only once there is something to tell, so a call that finds nothing does not use up the
    // single notice.
    storeNoticeShown_ = true;
    ShowError(text);
}

void ErrorHandlePopUp::Open(const std::string& text) {
    PopUp_Window->SetActive(true);
    // Plain text: a message is never markup, whatever brackets it holds.
    txtError->SetSupportRichText(false);
    txtError->SetText("Error:\n" + text);
}

void ErrorHandlePopUp::ClosePopUp() {
    // A repeated close stops here, so the press sound is not played for a window already shut.
    if (!PopUp_Window->activeSelf()) return;
    PopUp_Window->SetActive(false);
    if (const auto sound = SingleSound2D::Instance()) sound->Play(pressSound, 1.0f);
}
