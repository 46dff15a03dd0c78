#pragma once
// The sounds a clip has when no file is found for it: each one made in code
// for the part it plays in the game, at the loudness of that part, so the
// office hum stays under the laugh at the door and the attack drowns both.

#include <string_view>
#include <vector>

namespace frontend {

// What a sound is for, which sets how loud it is made.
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

// A clip's role, by its name. Names with no sound of their own made for
// them are Action cues: a new clip is never silent.
SoundRole RoleOf(std::string_view clip);

// Timelines (attack sequences) that carry a sound, heard while they play.
bool TimelineHasSound(std::string_view timeline);
// Videos that carry a sound; a camera's feed has none.
bool VideoHasSound(std::string_view video);

// The loudness a role's sound is made at, in dB below full scale, measured
// over its loudest 50 ms (over the whole loop for ambience and music). It
// takes into account the volume the game plays it at.
double TargetLevelDb(std::string_view clip);

// The clip's stand-in: `seconds` long (at least one sample), interleaved
// stereo at `rate`, never reaching full scale. A loop ends where it began,
// so it wraps without a click. The same arguments make the same samples.
std::vector<float> RenderStandIn(std::string_view clip, double seconds, bool loops, int rate);

// Level of interleaved stereo in dB below full scale: the root mean square
// over the whole, or the loudest window of `window` seconds (0: the whole).
double LevelDb(const std::vector<float>& stereo, int rate, double window = 0.0);

}  // namespace frontend
