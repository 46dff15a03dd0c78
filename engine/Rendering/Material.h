#pragma once
// A material as the game touches it: shader keywords it switches on and off
// ("_EMISSION") and texture slots it reads ("_EmissionMap"). The shader's
// properties are given when the material is made; headless nothing is drawn,
// so the material is the state a front end would render with.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Material {
public:
    Material() = default;
    // `properties`: the property names the material's shader declares, e.g.
    // {"_MainTex", "_EmissionMap"}.
    explicit Material(std::string name, std::vector<std::string> properties = {});
    // A copy of `source`: same properties, keywords and textures.
    Material(const Material& source) = default;
    Material& operator=(const Material& source) = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    // Sorted.
    std::vector<std::string> shaderKeywords() const;

    bool HasProperty(const std::string& property) const;
    void AddProperty(const std::string& property);

    // A texture slot holds a texture's name, or nothing. Setting one the shader
    // does not declare is ignored with a warning, as the slot does not exist.
    void SetTexture(const std::string& property, std::optional<std::string> texture);
    // Nothing for an empty slot; nothing, with a warning, for a slot the shader
    // does not declare.
    std::optional<std::string> GetTexture(const std::string& property) const;

private:
    std::string name_;
    std::set<std::string> properties_;
    std::set<std::string> keywords_;
    std::map<std::string, std::string> textures_;
};

}  // namespace engine
