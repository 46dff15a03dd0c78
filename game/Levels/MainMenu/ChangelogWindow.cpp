/*
 * Turns the changelog's JSON text into a column of ChangelogItem rows and decides when the window
 * opens by itself. Each time the component is enabled, the text is parsed into records, the old
 * rows are destroyed and new ones are made in the current language. LateUpdate then stacks the
 * rows every frame, because their heights change as entries open and close. Bad data is logged and
 * skipped, so one faulty entry does not cost the others.
 */
#include "Levels/MainMenu/ChangelogWindow.h"

#include <nlohmann/json.hpp>

#include "Core/Managers/SettingsManager.h"
#include "Levels/MainMenu/ChangelogItem.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/PlayerPrefs.h"
#include "engine/UI/RectTransform.h"

namespace Gloamwick::OtherLevels {
namespace {

// Names an entry for the log, counting from 1: index 0 with the title "Beta" gives: la entrada 1
// ("Beta").
std::string EntryName(std::size_t index, const std::string& title) {
    return "la entrada " + std::to_string(index + 1) + (title.empty() ? "" : " (\"" + title + "\")");
}

// The strings of a line list; anything else in it is logged and skipped.
std::vector<std::string> Lines(const nlohmann::json& list, const std::string& where) {
    std::vector<std::string> lines;
    if (!list.is_array()) {
        engine::Debug::LogError("Changelog: " + where + " no es una lista de lineas");
        return lines;
    }
    for (const auto& line : list) {
        if (line.is_string())
            lines.push_back(line.get<std::string>());
        else
            engine::Debug::LogError("Changelog: " + where + " tiene una linea que no es texto: " + line.dump());
    }
    return lines;
}

}  // namespace

void ChangelogWindow::RegisterOperations() {
    engine::RegisterOperation<ChangelogWindow>("ForceShow", &ChangelogWindow::ForceShow);
    engine::RegisterOperation<ChangelogWindow>("Show", &ChangelogWindow::Show);
    engine::RegisterOperation<ChangelogWindow>("Hide", &ChangelogWindow::Hide);
    engine::RegisterOperation<ChangelogWindow>("UpdateChangelogList", &ChangelogWindow::UpdateChangelogList);
}

void ChangelogWindow::OnEnable() { UpdateChangelogList(); }

// Throws nothing for malformed JSON: text that cannot be parsed, or whose root is no array, gives
// an empty list.
std::vector<ChangelogWindow::ChangelogData> ChangelogWindow::Parse(const std::string& text) {
    std::vector<ChangelogData> records;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        engine::Debug::LogError(std::string("Changelog: el archivo no se puede leer: ") + e.what());
        return records;
    }
    if (!root.is_array()) {
        engine::Debug::LogError("Changelog: el archivo no es una lista de entradas");
        return records;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        const nlohmann::json& entry = root[i];
        if (!entry.is_object()) {
            engine::Debug::LogError("Changelog: " + EntryName(i, "") + " no es un objeto");
            continue;
        }
        ChangelogData record;
        // Types are checked before get, which throws on a mismatch. A missing or mistyped field
        // keeps the record's default, so "primary": "yes" counts as not given.
        if (const auto t = entry.find("title"); t != entry.end() && t->is_string())
            record.title = t->get<std::string>();
        if (const auto p = entry.find("primary"); p != entry.end() && p->is_boolean()) record.primary = p->get<bool>();
        if (const auto d = entry.find("dots"); d != entry.end() && d->is_boolean()) record.dots = d->get<bool>();
        const std::string where = EntryName(i, record.title);
        const auto content = entry.find("content");
        if (content == entry.end() || !content->is_object()) {
            engine::Debug::LogError("Changelog: " + where + " no tiene \"content\"");
        } else {
            if (const auto en = content->find("english"); en != content->end())
                record.content.english = Lines(*en, where + " en ingles");
            if (const auto es = content->find("spanish"); es != content->end())
                record.content.spanish = Lines(*es, where + " en espanol");
        }
        // An entry without usable content is still kept, and its row shows the title over an empty
        // text.
        records.push_back(std::move(record));
    }
    return records;
}

std::string ChangelogWindow::BuildContent(const std::vector<std::string>& lines, bool dots) {
    std::string text;
    for (const std::string& line : lines) {
        // Empty lines get no bullet and stay as gaps: "a", "", "b" with dots becomes a bulleted a,
        // a blank line and a bulleted b.
        if (dots && !line.empty()) text += "\u2022 ";
        text += line;
        text += "\n";
    }
    return text;
}

void ChangelogWindow::UpdateChangelogList() {
    std::vector<ChangelogData> records;
    if (changelogFile)
        records = Parse(*changelogFile);
    else
        engine::Debug::LogError("Changelog: no hay archivo de cambios");

    // The loop walks its own copy, so it does not depend on what Destroy does to the parent's list
    // of children.
    const std::vector<engine::GameObject*> old = changelogList->children();
    for (engine::GameObject* child : old) engine::Object::Destroy(child);

    const auto settings = SettingsManager::Instance();
    // Without a SettingsManager, or with any language other than Spanish, the English lines are
    // used.
    const bool spanish = settings && settings->settings().language == SettingsManager::Settings::Language::Spanish;
    for (const ChangelogData& record : records) {
        const ItemTemplate& make = record.primary ? templatePrimray : templateSecondary;
        // Both an unset template and one that returns null end in the error below, and only that
        // entry is left out.
        ChangelogItem* item = make ? make(changelogList.get()) : nullptr;
        if (!item) {
            engine::Debug::LogError("Changelog: falta la plantilla de \"" + record.title + "\"");
            continue;
        }
        item->SetTitle(record.title);
        item->SetContent(BuildContent(spanish ? record.content.spanish : record.content.english, record.dots));
    }
}

// Runs after the items' Update has set their heights, so opening an entry moves those below it in
// the same frame. Heights of 40, 100 and 40 put the rows at 0, -40 and -140.
void ChangelogWindow::LateUpdate() {
    if (!changelogList) return;
    float top = 0.0f;
    for (engine::GameObject* child : changelogList->children()) {
        // Destroyed and hidden rows must not take up height, or they would leave gaps in the
        // column.
        if (!child->IsAlive() || !child->activeSelf()) continue;
        auto* rect = engine::RectTransform::Of(child);
        // With the pivot at the top centre, the anchored position is the row's upper edge and the
        // row grows downwards only.
        rect->SetPivot({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, -top});
        top += rect->size().y;
    }
}

// Opens the window only if the running version differs from the one stored under "oldVersion".
void ChangelogWindow::ForceShow() {
    active = true;
    const std::string version = engine::Application::version();
    if (engine::PlayerPrefs::GetString("oldVersion", "") != version) {
        // Stored before the window opens, so the notice appears once per version even if the
        // player never closes it.
        engine::PlayerPrefs::SetString("oldVersion", version);
        engine::PlayerPrefs::Save();
        changelogWindow->SetActive(true);
    } else {
        // Nothing was opened, so active must not stay set.
        active = false;
    }
}

// Opens the window whatever the stored version is, and leaves that value as it was.
void ChangelogWindow::Show() {
    active = true;
    changelogWindow->SetActive(true);
}

void ChangelogWindow::Hide() {
    changelogWindow->SetActive(false);
    active = false;
}

}  // namespace Gloamwick::OtherLevels
