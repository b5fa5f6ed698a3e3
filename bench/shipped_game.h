#pragma once
// The shipped game as the program sets it up, on a store in memory, for the benchmarks that play it.
#include <memory>

#include "app/type_list.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"

namespace bs::bench {

struct ShippedGame {
  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
  ShippedGame() {
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }
};

}  // namespace bs::bench
