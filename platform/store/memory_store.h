#pragma once
// A settings store that lives in memory only: what tests and the headless driver use when nothing must survive the
// process.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/store/store.h"

namespace bs {

class MemoryStore final : public Store {
 public:
  int32_t readInt(const std::string& key) const override;
  void writeInt(const std::string& key, int32_t value) override;

  // Every key written so far, so a test can tell that nothing else was touched.
  const std::unordered_map<std::string, int32_t>& values() const { return values_; }

 private:
  std::unordered_map<std::string, int32_t> values_;
};

}  // namespace bs
