/*
 * Counts warm-up requests without compiling anything: Shader has one process-wide total that Reset
 * clears, and each ShaderVariantCollection has its own flag and count.
 */
#include "engine/Rendering/Shader.h"

#include <algorithm>

namespace engine {
namespace {
int g_warmups = 0;
}

void Shader::WarmupAllShaders() { ++g_warmups; }
int Shader::WarmupAllShadersCount() { return g_warmups; }
void Shader::Reset() { g_warmups = 0; }

ShaderVariantCollection::ShaderVariantCollection(std::string name, int variantCount)
    : name_(std::move(name)), variantCount_(std::max(0, variantCount)) {}

void ShaderVariantCollection::WarmUp() {
    warmedUp_ = true;
    ++warmUpCount_;
}

}  // namespace engine
