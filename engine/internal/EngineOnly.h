#pragma once
// Included first by every header under engine/internal: the engine's own
// parts, which game code reaches only through the public classes.

#ifdef GLOAMWICK_GAME_CODE
#error "the engine's internals are not for game code"
#endif
