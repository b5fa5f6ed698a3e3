#pragma once
#include <string>

namespace bs::driver {

// The content shipped with the program, found from where the executable is rather than the working folder:
// "<exe folder>/content", then "<exe folder>/../share/beamstrike/content", then the source tree's content folder
// the program was built from. The first that holds a project.json wins.
std::string shippedContentDir();

}  // namespace bs::driver
