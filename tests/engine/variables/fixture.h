#pragma once
// Shared set-up of the variable tests: a fresh global block and store.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_table.h"

namespace vartest {

inline engine::VariableName parse(std::string_view text) {
  engine::VariableName name;
  engine::parseVariableName(engine::engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
  return name;
}

inline std::string status() { return engine::engineGlobals().statusCode.trimmed(); }

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::engineGlobals() = engine::EngineGlobals{}; }
  void TearDown() override {
    engine::releaseVariableStore(store);
    engine::engineGlobals() = engine::EngineGlobals{};
  }

  // Cell number of a name (0 when missing); the status is cleared.
  int32_t cellOf(std::string_view text) {
    engine::VariableTableBlock* block = nullptr;
    int position = 0;
    int32_t cell = 0;
    engine::lookupVariableCell(&store, engine::engineStatus().statusCode, parse(text), 0, block, position,
                               cell);
    engine::engineGlobals().statusCode.clear();
    return cell;
  }
  void create(std::string_view text) {
    engine::createVariablePath(&store, engine::engineStatus().statusCode, parse(text));
  }
  // A record group defined as a one-part workspace variable and made current record n.
  void makeRecord(std::string_view group, int n) {
    create(group);
    auto& frame = engine::engineGlobals().frames[0];
    frame.records[static_cast<size_t>(n)] = cellOf(group);
    frame.recordCount = static_cast<int16_t>(std::max<int>(frame.recordCount, n + 1));
  }

  engine::VariableStore store;
};

}  // namespace vartest
