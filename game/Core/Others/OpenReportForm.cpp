/*
 * Turns a press into a browser call, passing through three gates: the settings file must load, it
 * must hold a non-empty text under the key, and that text must start with https. A gate that fails
 * logs its own error and returns, so the browser call is reached only with a checked address.
 */
#include "Core/Others/OpenReportForm.h"

#include <cctype>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/Resources.h"

namespace {
constexpr const char* kLinks = "Settings/Links";
constexpr const char* kKey = "ReportForm";

bool IsHttps(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}
}  // namespace

void OpenReportForm::RegisterOperations() {
    engine::RegisterOperation<OpenReportForm>("OpenForm", &OpenReportForm::OpenForm);
}

void OpenReportForm::OpenForm() {
    const auto links = engine::Resources::LoadJson(kLinks);
    if (!links) {
        engine::Debug::LogError(std::string("OpenReportForm: no report form address: ") + kLinks +
                                " could not be read");
        return;
    }
    const auto entry = links->is_object() ? links->find(kKey) : links->end();
    // The order matters: the entry is read only once it is known to exist and to be a string.
    if (!links->is_object() || entry == links->end() || !entry->is_string() || entry->get<std::string>().empty()) {
        engine::Debug::LogError(std::string("OpenReportForm: no report form address: ") + kLinks + " has no text \"" +
                                kKey + "\"");
        return;
    }
    const std::string url = entry->get<std::string>();
    // What players type into the form is theirs; it never travels in clear.
    if (!IsHttps(url)) {
        engine::Debug::LogError("OpenReportForm: the report form address must be https: " + url);
        return;
    }
    engine::Application::OpenURL(url);
}
