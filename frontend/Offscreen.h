#pragma once
// A picture in memory and the software renderer that draws into it: what a
// headless run, a screenshot without a window and the layout check draw on.

#include <SDL.h>

#include <string>

namespace frontend {

// False, with `error` saying why, when either could not be made; whatever was
// made is released again.
bool MakeOffscreen(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer, std::string& error);

}  // namespace frontend
