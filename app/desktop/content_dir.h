#pragma once
#include <string>
#include <vector>

namespace bs::driver {

// The places the content shipped with the program may be, found from where the executable is rather than the
// working folder: "<exe folder>/content" (a build folder, an unpacked archive), then the installed prefix's
// "<exe folder>/../share/beamstrike/content". Empty when the program cannot tell where it is.
std::vector<std::string> shippedContentPlaces();

// The first of those places that holds a project.json, or "" when none does.
std::string shippedContentDir();

}  // namespace bs::driver
