/*
 * Turns JSON values into typed ones, and stops with an error placed at the value when the kind,
 * size or range is wrong. The vector, rotation and colour readers share one routine that accepts a
 * list or an object and returns plain floats, whose count then selects the meaning. Unknown object
 * keys are refused, with a suggestion drawn from an edit distance. In the other direction, floats
 * become JSON numbers with short digits.
 */
#include "platform/content/values.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace bs::content {

std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "the string " + v.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + v.dump();
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return fmt::format("a list of {}", v.size());
    default: return "a value of another kind";
  }
}

namespace {

[[noreturn]] void expected(const Json& v, const Where& at, std::string_view what) {
  fail(at, fmt::format("expected {}, got {}", what, describe(v)));
}

// The numbers of a list of exactly `n` (or between `n` and `m`) numbers, or of an object with those members.
std::vector<float> readNumbers(const Json& v, const Where& at, std::initializer_list<std::string_view> names,
                               std::size_t required, std::string_view what) {
  // The count of names is the upper limit and `required` the lower: a colour has four names and
  // requires three, so lists of 3 or 4 numbers pass and any other length fails.
  std::vector<float> out;
  if (v.is_array()) {
    if (v.size() < required || v.size() > names.size()) expected(v, at, what);
    int i = 0;
    for (const Json& e : v) out.push_back(readFloat(e, at.element(i++)));
    return out;
  }
  if (!v.is_object()) expected(v, at, what);
  std::size_t k = 0;
  for (std::string_view name : names) {
    auto it = v.find(std::string(name));
    if (it == v.end()) {
      if (k < required) fail(at, fmt::format("expected {}: the member \"{}\" is missing", what, name));
      // The first optional member left out ends the reading, so the result has no gaps and its
      // positions match the order of the names.
      break;
    }
    out.push_back(readFloat(*it, at.member(it.key())));
    ++k;
  }
  // Runs after the reading, so a missing required member is reported before an unknown key.
  allowOnly(v, at, names);
  return out;
}

}  // namespace

bool readBool(const Json& v, const Where& at) {
  if (!v.is_boolean()) expected(v, at, "true or false");
  return v.get<bool>();
}

int32_t readInt(const Json& v, const Where& at) {
  // True for signed and unsigned storage, which are compared separately so that a huge unsigned
  // value is not first squeezed into a signed one. 2147483647 passes and 2147483648 is out of
  // range, while 1.0 is stored as a float and gets the "an integer" error below.
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
    } else {
      auto i = v.get<int64_t>();
      if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(i);
    }
    fail(at, fmt::format("expected a 32-bit integer, got {} (out of range)", describe(v)));
  }
  expected(v, at, "an integer");
}

float readFloat(const Json& v, const Where& at) {
  if (!v.is_number()) expected(v, at, "a number");
  double d = v.get<double>();
  // Checked while still a double, because converting a value outside the float range is undefined.
  // 1e39 stops here.
  if (std::abs(d) > std::numeric_limits<float>::max()) fail(at, fmt::format("{} is too big for a float", v.dump()));
  return static_cast<float>(d);
}

std::string readString(const Json& v, const Where& at) {
  if (!v.is_string()) expected(v, at, "a string");
  return v.get<std::string>();
}

Vec2 readVec2(const Json& v, const Where& at) {
  auto n = readNumbers(v, at, {"x", "y"}, 2, "a vector [x, y]");
  return {n[0], n[1]};
}

Vec3 readVec3(const Json& v, const Where& at) {
  auto n = readNumbers(v, at, {"x", "y", "z"}, 3, "a vector [x, y, z]");
  return {n[0], n[1], n[2]};
}

Quat readRotation(const Json& v, const Where& at) {
  auto n = readNumbers(v, at, {"x", "y", "z", "w"}, 3,
                       "a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  // Three numbers are Euler degrees and four are a quaternion, in the object form too: adding "w"
  // changes how x, y and z are read.
  if (n.size() == 3) return Quat::euler(n[0], n[1], n[2]);
  Quat q{n[0], n[1], n[2], n[3]};
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Rejected before normalizing, which would divide by a length near zero. Other lengths are
  // accepted: [0, 0, 0, 2] becomes [0, 0, 0, 1].
  if (len < 1e-6f) fail(at, "a quaternion of length 0 is no rotation");
  return normalized(q);
}

Color readColor(const Json& v, const Where& at) {
  auto n = readNumbers(v, at, {"r", "g", "b", "a"}, 3, "a colour [r, g, b, a]");
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

const Json& requireObject(const Json& v, const Where& at, std::string_view what) {
  if (!v.is_object()) expected(v, at, what);
  return v;
}

void allowOnly(const Json& object, const Where& at, std::initializer_list<std::string_view> allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == it.key();
    if (known) continue;
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
    // The error is placed at the offending member, not at the object that holds it.
    fail(at.member(it.key()),
         fmt::format("unknown key \"{}\"{}; expected one of {}", it.key(), suggestion(closest(it.key(), allowed)), list));
  }
}

// Edits between two names, a swap of neighbours counting as one (the commonest typo).
std::size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the number of edits between the first i characters of `a` and the first j of `b`.
  // The first row and column are distances to an empty string, hence i and j themselves.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // For "Txet" and "Text", the swap is seen at i = 3, j = 3 and gives d[1][1] + 1 = 1, where
      // two replacements would give 2. The last letters match, so the result is 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string suggestion(const std::string& closestName) {
  return closestName.empty() ? std::string() : " (did you mean \"" + closestName + "\"?)";
}

Json number(float f) {
  // JSON has no infinity or NaN, so these become null.
  if (!std::isfinite(f)) return nullptr;
  if (f == 0.0f) return 0.0;  // no "-0.0" in answers
  // Goes through text because widening 0.1f directly gives a double that prints as
  // 0.10000000149011612. The shortest text "0.1" parsed as a double prints as 0.1 again.
  return std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

}  // namespace bs::content
