#pragma once
// Where the mix is heard from, and where each source is heard from there.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class AudioSource;
}

namespace frontend {

// The ears of the mix: the main camera, turning with the player. Without a
// camera the listener stands at the origin looking along +z.
struct Listener {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    static Listener Current();
};

// A source's pan and distance factor as heard by `listener`: its direction
// in the listener's own axes sets the pan (sideways alone: a sound straight
// behind is heard in the middle, as one straight ahead), its distance the
// source's own rolloff; a spatial blend under 1 mixes in the centred,
// undimmed sound.
struct Placement {
    float pan = 0.0f;
    float gain = 1.0f;
};
Placement Place(const Listener& listener, const engine::AudioSource& source);

}  // namespace frontend
