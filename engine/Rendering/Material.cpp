/*
 * Keeps a material's state in sorted containers: declared property names, enabled keywords and the
 * textures of filled slots. Texture reads and writes first check the declared properties, and an
 * undeclared name logs a warning and changes nothing. Keywords have no such check, so any string
 * can be switched on.
 */
#include "engine/Rendering/Material.h"

#include <utility>

#include "engine/Debug.h"

namespace engine {

// The names go into a set, so one listed twice counts once.
Material::Material(std::string name, std::vector<std::string> properties) : name_(std::move(name)) {
    for (auto& p : properties) properties_.insert(std::move(p));
}

void Material::EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
void Material::DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
bool Material::IsKeywordEnabled(const std::string& keyword) const { return keywords_.contains(keyword); }

std::vector<std::string> Material::shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

bool Material::HasProperty(const std::string& property) const { return properties_.contains(property); }
void Material::AddProperty(const std::string& property) { properties_.insert(property); }

void Material::SetTexture(const std::string& property, std::optional<std::string> texture) {
    if (!HasProperty(property)) {
        Debug::LogWarning("Material '" + name_ + "' doesn't have a texture property '" + property + "'");
        return;
    }
    // Clearing erases the entry, so textures_ holds filled slots alone and GetTexture can read a
    // missing entry as an empty slot.
    if (texture)
        textures_[property] = std::move(*texture);
    else
        textures_.erase(property);
}

std::optional<std::string> Material::GetTexture(const std::string& property) const {
    if (!HasProperty(property)) {
        Debug::LogWarning("Material '" + name_ + "' doesn't have a texture property '" + property + "'");
        return std::nullopt;
    }
    const auto it = textures_.find(property);
    if (it == textures_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
