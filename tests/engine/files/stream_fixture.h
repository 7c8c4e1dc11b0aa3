/*
 * Opens workspace files held in memory and collects the items that their streams give.
 * readWorkspace turns section specs into file bytes, passes them to open and then lets readItems
 * start the stream and build the items; a test can also run these steps one at a time. The steps
 * share the file layer fl, whose status word carries a failure from one to the next, and the
 * stream state. The readers also keep globals outside the fixture, so both SetUp and TearDown
 * reset them.
 */
#pragma once
// Workspace files made by the testkit writers, opened from memory, and the
// items their streams give.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/icode_container.h"
#include "engine/files/item_records.h"
#include "engine/files/item_stream.h"
#include "engine/files/stored_images.h"
#include "engine/files/workspace_file.h"
#include "engine/session/engine_globals.h"
#include "platform/search_path.h"
#include "testkit/icode_writer.h"
#include "testkit/item_stream_writer.h"
#include "testkit/memory_stream.h"

namespace streamtest {

// Read-only: the readers under test must never write.
using MemoryStream = testkit::ReadOnlyPageStream;

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::engineGlobals().pendingStatusCode.clear();
    engine::initCodePageConverter(converter);
    converter.codePage = engine::kCodePageUtf8;
  }
  void TearDown() override {
    for (engine::Item*& item : items) engine::freeItem(&item);
    items.clear();
    // Replacing the state destroys the old one while the file it was reading is still open; the
    // close comes after.
    state = std::make_unique<engine::ItemStreamState>();
    if (wf) engine::closeWorkspaceFile(*fl, wf);
    engine::resetReaderGlobals();
  }
  // A fresh start inside one test (for tables of cases).
  void restart() {
    // TearDown goes first because it closes wf through the layer that opened it, which the next
    // line destroys.
    TearDown();
    fl = std::make_unique<engine::FileLayer>();
    SetUp();
  }

  // Opens the file from memory; true when it opened.
  bool open(std::vector<std::uint8_t> bytes, bool skipImages = false) {
    stream = std::make_unique<MemoryStream>(std::move(bytes));
    platform::SearchPathEntry found;
    engine::openWorkspaceFile2D(*fl, "stream-test", false, stream.get(), found, wf, skipImages);
    return wf != nullptr;
  }
  std::int32_t mainTable() {
    std::int32_t start = 0, end = 0;
    engine::lookupAddressTable(*fl, wf->fileCode, engine::kPage1TablePosition,
                               engine::kEntryDesignDirectory, start, end);
    return end;
  }
  // Opens a workspace of one design and reads every item of its stream.
  void readWorkspace(std::vector<testkit::SectionSpec> sections, std::int16_t kind = 1100,
                     std::int16_t version = testkit::kCurrentVersion) {
    ASSERT_TRUE(open(testkit::writeWorkspace(std::move(sections), kind, version))) << status();
    readItems();
  }
  void readItems() {
    ASSERT_TRUE(engine::startDesignItemStream(*fl, *wf, *state, mainTable())) << status();
    // The loop stops at the first failing status or when the position reaches the stream's end.
    // Items built before a failure stay in the list.
    while (fl->status.isBlank() && fl->workspace.position < state->streamEnd) {
      engine::readNextRecord(*fl, *state);
      if (!fl->status.isBlank()) break;
      engine::Item* item = nullptr;
      if (engine::buildItemFromRecord(&item, *fl, *state, converter)) items.push_back(item);
    }
  }
  std::string status() const { return fl->status.trimmed(); }
  template <typename T>
  T& item(size_t i) {
    EXPECT_LT(i, items.size());
    // The cast is unchecked, so T must match the item's real type.
    return *static_cast<T*>(items.at(i));
  }

  std::unique_ptr<engine::FileLayer> fl = std::make_unique<engine::FileLayer>();
  // The file is opened on a bare pointer to this stream. Declared before wf, it is destroyed after
  // it.
  std::unique_ptr<MemoryStream> stream;
  std::unique_ptr<engine::WorkspaceFile> wf;
  std::unique_ptr<engine::ItemStreamState> state = std::make_unique<engine::ItemStreamState>();
  engine::CodePageConverter converter;
  std::vector<engine::Item*> items;
};

}  // namespace streamtest
