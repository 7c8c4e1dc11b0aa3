// Variable names come from programs, menu and table files and the user
// interface: any text must be parsed, stored, read and deleted without a crash,
// and the store must stay consistent whatever names it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace {

// Keys ascend across the whole chain and every block holds 1..15 entries.
void checkTable(const engine::VariableTable& table) {
  int32_t previous = 0;
  for (const engine::VariableTableBlock* b = table.first(); b; b = b->next.get()) {
    if (b->count < 1 || b->count > engine::kTableBlockEntries) std::abort();
    for (int i = 0; i < b->count; ++i) {
      if (b->keys[static_cast<size_t>(i)] <= previous) std::abort();
      previous = b->keys[static_cast<size_t>(i)];
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::EngineGlobals& g = engine::engineGlobals();
  g = engine::EngineGlobals{};
  engine::VariableStore store;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  int line = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view name = input.substr(start, end - start);
    switch (line++ % 5) {
      case 0:
        engine::defineVariable(&store, engine::engineStatus().statusCode, name);
        break;
      case 1:
        engine::setNumberVariable(&store, engine::engineStatus().statusCode, name, 1.5f);
        break;
      case 2:
        engine::setStringVariable(&store, engine::engineStatus().statusCode, name, name);
        break;
      case 3: {
        char text[16];
        float value = 0.0f;
        engine::getStringVariable(&store, engine::engineStatus().statusCode, name, text, sizeof text);
        engine::getNumberVariable(&store, engine::engineStatus().statusCode, name, value);
        engine::setCommandLine(name);
        engine::setVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 1,
                              static_cast<int>(name.size()), 1, value);
        break;
      }
      default:
        engine::deleteVariable(&store, engine::engineStatus().statusCode, name);
        break;
    }
    g.statusCode.clear();
    checkTable(store.root);
    checkTable(g.frames[0].locals);
    start = end + 1;
  }
  engine::releaseVariableStore(store);
  return 0;
}
