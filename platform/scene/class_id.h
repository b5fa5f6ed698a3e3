#pragma once
// A number for every class of component, given the first time one is attached, so that "is this component a T?"
// is a look-up in a small table per T rather than a dynamic cast per component per query.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bs {

class Component;

// The class's number: the same for every component of that exact class, in every scene.
uint32_t classIdOf(const std::type_info& type);

// Whether `c` is a T (or derived from it). The answer per class is worked out once, with a dynamic cast of the
// first component of that class asked about, and kept.
template <class T>
bool isA(const Component& c, uint32_t classId) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    static std::vector<int8_t> verdicts;  // by class number: -1 not yet asked, 0 no, 1 yes
    if (classId >= verdicts.size()) verdicts.resize(classId + 1, -1);
    int8_t& v = verdicts[classId];
    if (v < 0) v = dynamic_cast<const T*>(&c) != nullptr;
    return v != 0;
  }
}

}  // namespace bs
