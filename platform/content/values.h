#pragma once
// Plain values in content: numbers, flags, strings, vectors, rotations and colours, each read with an error that
// says what was expected. Vectors are [x, y(, z)] or {"x": .., "y": ..}; a rotation is Euler degrees [x, y, z]
// (or {"x", "y", "z"}) or a quaternion [x, y, z, w] (or {"x", "y", "z", "w"}); a colour is [r, g, b(, a)] or
// {"r", "g", "b"(, "a")} with alpha 1 when left out.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/content/document.h"
#include "platform/math/math.h"

namespace bs::content {

bool readBool(const Json& v, const Where& at);
int32_t readInt(const Json& v, const Where& at);
float readFloat(const Json& v, const Where& at);
std::string readString(const Json& v, const Where& at);
Vec2 readVec2(const Json& v, const Where& at);
Vec3 readVec3(const Json& v, const Where& at);
Quat readRotation(const Json& v, const Where& at);
Color readColor(const Json& v, const Where& at);

// "the number 1.5", "a string", "an object", ... for "expected X, got Y" messages.
std::string describe(const Json& v);

// An object whose members must all be among `allowed`; an unknown member (a typo, most often) is an error.
const Json& requireObject(const Json& v, const Where& at, std::string_view what);
void allowOnly(const Json& object, const Where& at, std::initializer_list<std::string_view> allowed);
// The closest of `candidates` to `name` when it is a likely typo, else "".
template <class Range>
std::string closest(std::string_view name, const Range& candidates);
std::size_t editDistance(std::string_view a, std::string_view b);
// " (did you mean "X"?)" or "".
std::string suggestion(const std::string& closestName);

// A float as JSON with the shortest digits that read back as the same float (0.1f prints 0.1).
Json number(float f);

template <class Range>
std::string closest(std::string_view name, const Range& candidates) {
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(1, name.size() / 3) + 1;  // a likely typo, not another word
  for (const auto& c : candidates) {
    std::string_view candidate(c);
    // Names differing in length by the distance to beat cannot beat it; a long word skips the whole table.
    std::size_t lengths = name.size() > candidate.size() ? name.size() - candidate.size() : candidate.size() - name.size();
    if (lengths >= bestDistance) continue;
    std::size_t d = editDistance(name, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = std::string(candidate);
    }
  }
  return best;
}

}  // namespace bs::content
