/*
 * Fetches a JSON record over the net and compares the version in it with the running one. Show
 * raises `active` and starts GetLastVersion, so the start-up queue also waits while the request is
 * under way. A differing version opens the window and leaves the flag raised until Hide; the
 * routine's other endings lower it.
 */
#include "Levels/MainMenu/CheckOutdatedVersion.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Core/Managers/SettingsManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Net/WebRequest.h"
#include "engine/Operations.h"

#ifndef GLOAMWICK_VERSION_URL
// The empty default switches the check off unless the environment variable supplies an address.
#define GLOAMWICK_VERSION_URL ""
#endif

namespace Gloamwick::OtherLevels {
namespace {

// An absent key gives an empty string, which GetLastVersion treats as no version. A key that is
// present with another type, JSON null included, throws.
std::string StringField(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) return {};
    if (!found->is_string()) throw std::runtime_error(std::string("\"") + key + "\" no es un texto");
    return found->get<std::string>();
}

}  // namespace

void CheckOutdatedVersion::RegisterOperations() {
    engine::RegisterOperation<CheckOutdatedVersion>("Show", &CheckOutdatedVersion::Show);
    engine::RegisterOperation<CheckOutdatedVersion>("Hide", &CheckOutdatedVersion::Hide);
}

// Parser errors and the errors thrown here all derive from std::exception, so the single handler
// in GetLastVersion catches them.
CheckOutdatedVersion::GameVersion CheckOutdatedVersion::GameVersion::FromJson(const std::string& text) {
    const nlohmann::json record = nlohmann::json::parse(text);
    if (!record.is_object()) throw std::runtime_error("el registro no es un objeto JSON");
    return {StringField(record, "version"), StringField(record, "dev_version")};
}

std::string CheckOutdatedVersion::LatestVersionUrl() {
    // A variable set to an empty string counts as unset and falls through to the build's address.
    if (const char* set = std::getenv("GLOAMWICK_VERSION_URL"); set && *set) return set;
    return GLOAMWICK_VERSION_URL;
}

void CheckOutdatedVersion::Show() {
    active = true;
    StartCoroutine(GetLastVersion());
}

void CheckOutdatedVersion::Hide() {
    outdatedWindow->SetActive(false);
    active = false;
}

engine::Routine CheckOutdatedVersion::GetLastVersion() {
    const std::string url = LatestVersionUrl();
    if (url.empty()) {
        engine::Debug::Log("No hay direccion de la ultima version, no se comprueba");
        active = false;
        co_return;
    }
    // Owned by the routine: the routine ends with its object, and the
    // request is aborted with it.
    const std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->Send();
    co_await engine::WaitUntil([&request] { return request->isDone(); });

    using Result = engine::WebRequest::Result;
    // These failures end the check without a log entry, unlike those inside the try block.
    if (!request->isDone() || request->result() == Result::ConnectionError ||
        request->result() == Result::ProtocolError) {
        active = false;
        co_return;
    }
    try {
        // Thrown so that a remaining request failure takes the same way out as a bad record: one
        // log entry, then `active` lowered.
        if (request->result() != Result::Success) throw std::runtime_error(request->error());
        const GameVersion record = GameVersion::FromJson(request->text());
        const bool dev = SettingsManager::Instance() && SettingsManager::Instance()->isDevVersion();
        const std::string& published = dev ? record.dev_version : record.version;
        // A record that names no version (a captive portal's page, "{}") must
        // not tell the player to update.
        if (published.empty())
            throw std::runtime_error(std::string("el registro no trae \"") + (dev ? "dev_version" : "version") + "\"");
        // Any difference counts, not only a higher number: a build at 1.3 also opens the window
        // when 1.2 is published.
        if (published != engine::Application::version()) {
            outdatedWindow->SetActive(true);
            co_return;
        }
        active = false;
    } catch (const std::exception& e) {
        // The reason may quote the server's answer, which can hold anything.
        engine::Debug::LogError(std::string("Error al obtener la ultima version ") + engine::Printable(e.what()) + " " +
                                "Gloamwick.OtherLevels.CheckOutdatedVersion.GetLastVersion ()");
        active = false;
    }
}

}  // namespace Gloamwick::OtherLevels
