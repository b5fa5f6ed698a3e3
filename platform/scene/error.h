#pragma once
// The one engine error: a missing reference, a missing component or an index outside an array. Thrown where the
// game touches what is not there, caught by the engine around every callback, which logs it and carries on.
#include <stdexcept>
#include <string>

namespace bs {

class MissingError : public std::runtime_error {
 public:
  explicit MissingError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void throwMissing(const std::string& what);

// Readable name of a C++ type, for messages.
std::string demangle(const char* mangled);

}  // namespace bs
