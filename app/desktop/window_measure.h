#pragma once
// `--measure-window SECONDS`: the heaviest fight as played (app/moments/played_moment.h), held, in the real window at
// 1280×720, high quality, without vsync or sound, its frame rate printed each second and as the median of the
// seconds; what the offscreen benchmark of the same fight leaves out, the game's frame and the present, is in it.
#include <string>

#include "app/desktop/window.h"

namespace bs {

// Returns the exit status: 1 when the moment, the window or the fight does not hold up, having said why.
int measureWindow(const std::string& contentFolder, int seconds, WindowOptions::Multisample multisample);

}  // namespace bs
