#pragma once
// The settings store: everything the game remembers between runs, as case-sensitive string keys holding 32-bit
// signed integers. A key never written reads 0; a write is visible to the next read at once; nothing is deleted.
#include <cstdint>
#include <string>

namespace bs {

class Store {
 public:
  virtual ~Store() = default;
  virtual int32_t readInt(const std::string& key) const = 0;
  virtual void writeInt(const std::string& key, int32_t value) = 0;
};

}  // namespace bs
