/*
 * Throws the module's missing-reference error and turns mangled type names into readable ones for
 * its messages.
 */
#include "platform/scene/error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace bs {

void throwMissing(const std::string& what) { throw MissingError(what); }

std::string demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && out) ? out.get() : mangled;
  if (name.rfind("bs::", 0) == 0) name.erase(0, 4);
  return name;
}

}  // namespace bs
