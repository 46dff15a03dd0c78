#include "engine/Light.h"

namespace engine {

// Out of line so that the class has one home for its type information, which
// scene queries and GetComponent rely on across the libraries.
Light::~Light() = default;

}  // namespace engine
