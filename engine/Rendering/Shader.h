#pragma once
// Shader warm-up: compiling shader variants ahead of time so that the first
// frame that needs one does not stall. Headless nothing is compiled; the
// requests are counted, so tests see that the warm-ups happen.

#include <string>
#include <utility>

namespace engine {

class Shader {
public:
    static void WarmupAllShaders();
    static int WarmupAllShadersCount();
    static void Reset();
};

// A scene's list of shader variants, warmed up together.
class ShaderVariantCollection {
public:
    ShaderVariantCollection() = default;
    // A negative count becomes 0.
    explicit ShaderVariantCollection(std::string name, int variantCount = 0);

    const std::string& name() const { return name_; }
    int variantCount() const { return variantCount_; }

    // Every variant is compiled now; warming up again costs nothing more.
    void WarmUp();
    bool isWarmedUp() const { return warmedUp_; }
    int warmUpCount() const { return warmUpCount_; }

private:
    std::string name_;
    int variantCount_ = 0;
    bool warmedUp_ = false;
    int warmUpCount_ = 0;
};

}  // namespace engine
