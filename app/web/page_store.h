#pragma once
// The settings store in the browser: the page's own database (IndexedDB), behind the same Store interface as the
// desktop's SQLite file. The page reads every key before the game starts (app/web/page/store.js) and hands them
// over here; reads never leave memory, a write of the value already held touches nothing, and any other write is
// handed to the database at once, in the transaction of its frame that the page commits as the frame ends. When the
// browser refuses storage (private mode, no quota) the game goes on with the values in memory and the page shows
// one notice; damaged records are set aside by the page as the desktop sets a damaged file aside. Either leaves
// one line in the game's log, as the desktop's store does.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/store/store.h"

namespace bs::web {

class PageStore final : public Store {
 public:
  // Takes the page's snapshot of the database (every key and value, already checked by the page) and what the
  // page's store said while opening it.
  PageStore();

  int32_t readInt(const std::string& key) const override;
  void writeInt(const std::string& key, int32_t value) override;

 private:
  std::unordered_map<std::string, int32_t> values_;
};

}  // namespace bs::web
