#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Levels/MainMenu/SecuencialWindow.h"
#include "engine/Object.h"

namespace Gloamwick::OtherLevels {

class ChangelogItem;

// What changed in each version, one collapsible entry per change, in the
// player's language. Opens by itself once after each change of version.
class ChangelogWindow : public SecuencialWindow {
public:
    struct Content {
        std::vector<std::string> english;
        std::vector<std::string> spanish;
    };
    struct ChangelogData {
        std::string title;
        Content content;
        bool primary = false;
        bool dots = false;
    };
    // Makes one entry, with its ChangelogItem, as the last child of the list.
    using ItemTemplate = std::function<ChangelogItem*(engine::GameObject* list)>;

    // The changelog's JSON text.
    std::optional<std::string> changelogFile;
    engine::Ref<engine::GameObject> changelogList;
    engine::Ref<engine::GameObject> changelogWindow;
    ItemTemplate templatePrimray;
    ItemTemplate templateSecondary;

    static void RegisterOperations();
    void OnEnable() override;
    // Keeps the entries one under the other as they open and close.
    void LateUpdate() override;

    void ForceShow();
    void Show();
    void Hide();
    void UpdateChangelogList();

    // The entries of a changelog text. What cannot be read is logged and left
    // out (a whole entry, or the part of it that is broken); the rest is kept.
    static std::vector<ChangelogData> Parse(const std::string& text);
    // Every line followed by a line break; with `dots`, a bullet before each
    // line that is not empty.
    static std::string BuildContent(const std::vector<std::string>& lines, bool dots);
};

}  // namespace Gloamwick::OtherLevels
