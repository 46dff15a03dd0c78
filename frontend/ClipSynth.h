#pragma once
// The sounds a clip has when no file is found for it: each one made in code
// for the part it plays in the game, to be heard at the loudness the sound
// table gives it at the volume the game plays it, so the office hum stays
// under the laugh at the door and the attack drowns both.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// What a sound is for: whether it is spread wide as a room or music is, and
// whether a timeline or a video carries it.
enum class SoundRole {
    Ambience,   // a room's loop under everything else
    Music,      // menus, loading, the studio's card and the trailer
    Warning,    // a character giving himself away: laughs, knocks, forcing
    Steps,      // footsteps to listen for
    Jumpscare,  // the attack: the loudest sound of a level
    Action,     // the player's own turns, light, chair, charges
    Click,      // buttons and switches
    Static,     // the game-over screen's noise
};

// A role by its name in the sound table ("ambience", "warning", ...).
std::optional<SoundRole> RoleNamed(std::string_view name);
// A recipe of that name makes a stand-in.
bool HasRecipe(std::string_view recipe);

// What a stand-in is made from: everything that decides its samples.
struct StandIn {
    std::string recipe;
    SoundRole role = SoundRole::Action;
    // How loud it is heard, in dB below full scale, over its loudest 50 ms
    // (over the whole loop for ambience and music), when played at `volume`.
    double heard = -22.0;
    float volume = 1.0f;
    std::string seed;  // the clip's name: two clips of one recipe differ
};

// The clip's stand-in by the sound table (engine::SoundTable); a clip it
// does not hold gets a soft cue of its own pitch, an Action: a new clip is
// never silent.
StandIn StandInFor(std::string_view clip);
SoundRole RoleOf(std::string_view clip);

// Timelines (attack sequences) that carry a sound, heard while they play.
bool TimelineHasSound(std::string_view timeline);
// Videos that carry a sound; a camera's feed has none.
bool VideoHasSound(std::string_view video);

// The loudness the clip's stand-in is heard at, at the volume the game plays it.
double TargetLevelDb(std::string_view clip);

// The stand-in's samples as they are heard at its `volume`: `seconds` long
// (at least one sample), interleaved stereo at `rate`, never reaching full
// scale. A player at another volume scales them by its volume over the
// stand-in's. A loop ends where it began, so it wraps without a click. A pure
// function of its arguments: the same arguments make the same samples.
std::vector<float> RenderStandIn(const StandIn& standIn, double seconds, bool loops, int rate);
// As above, for the clip's stand-in by the table.
std::vector<float> RenderStandIn(std::string_view clip, double seconds, bool loops, int rate);

// Level of interleaved stereo in dB below full scale: the root mean square
// over the whole, or the loudest window of `window` seconds (0: the whole).
double LevelDb(const std::vector<float>& stereo, int rate, double window = 0.0);

}  // namespace frontend
