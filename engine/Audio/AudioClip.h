#pragma once
// A named sound of known length. Headless there are no samples, only what the
// game and its tests ask of a clip: which one it is and how long it lasts.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioClip {
public:
    // A negative or non-finite length is taken as 0: such a clip ends as soon
    // as it starts instead of poisoning every time computed from it.
    AudioClip(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

    // Reads "<path>.clip.json" under the Resources folder, an object with
    // "length" in seconds (a number of 0 or more). The clip is named after the
    // last part of the path. A missing file logs a warning, a malformed one an
    // error; both return nullptr, which is what "no clip" is.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);

    // Every different clip made so far (by name and length), in the order
    // first made, from the `from`th on: a scene makes its clips as it is
    // built, and a front end prepares their sound before they are heard.
    static std::vector<std::pair<std::string, float>> MadeSince(std::size_t from);
    static std::size_t MadeCount();

private:
    std::string name_;
    float length_;
};

}  // namespace engine
