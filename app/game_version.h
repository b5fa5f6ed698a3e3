#pragma once
namespace bs {
// The game's version ("0.1.0"), set in one place: the project's version in CMakeLists.txt.
const char* gameVersion();
}  // namespace bs
