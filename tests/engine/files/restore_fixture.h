/*
 * Gives each test a clean engine state and an empty workspace, and turns a restored tree into
 * lines that can be compared as text. A test calls restore with a byte image, checks the returned
 * status, and then calls tree, which walks the root that the restore left. The reader and item
 * stream globals outlive a single test, so they are reset before the workspace is built.
 */
#pragma once
// Designs written by the testkit writers, restored from memory into a
// workspace, and the walk of the restored section tree as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/files/stored_images.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "testkit/design_writer.h"
#include "testkit/memory_stream.h"

namespace restoretest {

// Read-only: the readers under test must never write.
using MemoryStream = testkit::ReadOnlyPageStream;

// One line per entry of the tree: depth, then what the entry is.
inline std::vector<std::string> describeTree(const engine::ItemTreeNode* root) {
  std::vector<std::string> out;
  engine::walkSectionTree(root, [&](const engine::SectionEntry& entry, int depth) {
    char text[200];
    if (entry.section) {
      std::string name(entry.section->record->name.begin(), entry.section->record->name.end());
      // Cuts the trailing blanks. For a name of blanks only, find_last_not_of gives npos, and npos
      // + 1 is 0, so the whole name goes.
      name.erase(name.find_last_not_of(' ') + 1);
      std::snprintf(text, sizeof text, "%d S %s %d", depth, name.c_str(), entry.number());
    } else if (const auto* line = engine::asLine(entry.item)) {
      const auto& g = line->geometry;
      // A negative radius marks a straight line, printed as start>end; otherwise the entry is an
      // arc, printed with start, centre and radius, as in "1 A 200 10,0 c5,5 r7.07107".
      if (g.radius < 0) {
        std::snprintf(text, sizeof text, "%d L %d %g,%g>%g,%g", depth, line->number, g.start.x, g.start.y,
                      g.end.x, g.end.y);
      } else {
        std::snprintf(text, sizeof text, "%d A %d %g,%g c%g,%g r%g", depth, line->number, g.start.x,
                      g.start.y, g.centre.x, g.centre.y, g.radius);
      }
    } else if (const auto* t = engine::asText(entry.item)) {
      std::snprintf(text, sizeof text, "%d T %d %s", depth, t->number, engine::stringToStd(t->text).c_str());
    } else if (const auto* image = engine::asImage(entry.item)) {
      std::snprintf(text, sizeof text, "%d I %d", depth, image->number);
    } else {
      std::snprintf(text, sizeof text, "%d ? %d kind %d", depth, entry.item->number,
                    static_cast<int>(entry.item->kind));
    }
    out.emplace_back(text);
  });
  return out;
}

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::engineGlobals().pendingStatusCode.clear();
    fl.status.clear();
    engine::constructWorkspace(&workspace);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::resetReaderGlobals();
  }

  // Restores the bytes into the workspace; the layer's status.
  std::string restore(std::vector<std::uint8_t> bytes, engine::RestoreRequest request = {}) {
    MemoryStream stream(std::move(bytes));
    // The stream lives only for this call. The request is a copy, so the caller's own request
    // never keeps a pointer to it.
    request.stream = &stream;
    options.fileName = "restore-test";
    engine::restoreDesign(fl, &workspace, options, request);
    return fl.status.trimmed();
  }
  std::vector<std::string> tree() const { return describeTree(workspace.root); }

  engine::FileLayer fl;
  engine::EngineContext workspace{engine::engineServices()};
  // Kept across calls: a test sets designName here before a restore and reads the one-up list from
  // here afterwards.
  engine::RestoreOptions options;
};

}  // namespace restoretest
