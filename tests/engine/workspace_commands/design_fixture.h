/*
 * Gives command tests a design they can build by hand and inspect without going through the
 * commands under test. Sections and lines are put directly into the workspace tree, and variables
 * go directly into its store. The variable helpers share the engine's status code with the
 * commands and clear it after use, so a failed lookup does not leak into the next check.
 */
#pragma once
// The report fixture's design (an empty root section and a view) with the
// workspace commands installed; helpers make sections and lines and read
// variables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/restore_command.h"
#include "tests/engine/report_commands/report_fixture.h"
#include "testkit/command_services.h"

namespace engine {

class DesignFixture : public ReportFixture {
 protected:
  // The base set-up runs first and the workspace handlers are added to it; a derived fixture that
  // overrides this must call it before replacing handlers.
  void SetUp() override {
    ReportFixture::SetUp();
    testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
  }
  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int number, int sectionClass = 0) {
    ItemTreeNode* node = defineSection(newNamedSectionNode(name), name, static_cast<int16_t>(number), parent);
    node->record->sectionClass = static_cast<int16_t>(sectionClass);
    return node;
  }
  // The stored length is derived from the end points and has to agree with them: (0,0) to (200,0)
  // gives 200.
  void line(ItemTreeNode* section, int number, Point2D a, Point2D b, int type = 1) {
    LineItem* item = newItemOf<LineItem>();
    item->number = static_cast<int16_t>(number);
    item->typeCode = static_cast<int16_t>(type);
    item->geometry.start = a;
    item->geometry.end = b;
    item->geometry.length = std::hypot(b.x - a.x, b.y - a.y);
    insertItemInSection(&workspace, item, section, nullptr);
  }
  // The line must exist. The reference points into the item itself, so fetch it again after a
  // command that replaces the section's contents.
  const SegmentGeom& at(ItemTreeNode* section, int number) {
    const Item* item = findItem(section, static_cast<int16_t>(number));
    EXPECT_TRUE(item && item->kind == ItemKind::Line) << number;
    return static_cast<const LineItem*>(item)->geometry;
  }
  void set(const std::string& name, float value) {
    const size_t dot = name.rfind('.');
    // Defines the enclosing levels first: for STDR.P2.TYPE it defines "STDR." and then "STDR.P2.".
    // A name without a dot skips the loop.
    for (size_t p = name.find('.'); p != std::string::npos && p <= dot; p = name.find('.', p + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, p + 1));
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
    engineStatus().statusCode.clear();
  }
  // Returns 999 for a variable that cannot be read, which tests use to check absence; do not use
  // 999 as a real value.
  float get(const std::string& name) {
    float value = 0.0f;
    const int found =
        getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    engineStatus().statusCode.clear();
    return found ? value : 999.0f;
  }
};

}  // namespace engine
