// Damaged or crafted design files: the restore gives the tree the file
// describes or refuses the file with a status, never a different tree
// reported as success.
#include "restore_fixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "testkit/scratch_folder.h"

namespace restoretest {
namespace {
namespace crafted_files_test {

using testkit::DesignWriter;
using Lines = std::vector<std::string>;

std::int32_t get32(const testkit::IcodeWriter& w, std::int32_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | w.get8(at + i);
  return static_cast<std::int32_t>(v);
}

// Rewrites the end of an entry of the main design's address table, which
// starts where the design directory (page-1 entry 15) ends.
std::function<void(testkit::IcodeWriter&)> mainEntryEnd(int entry, std::int32_t end) {
  return [entry, end](testkit::IcodeWriter& w) {
    const std::int32_t table = get32(w, testkit::kPageSize + 14 + 6);
    for (std::int32_t at = table; w.get8(at) != 0 || w.get8(at + 1) != 0; at += 10) {
      if (w.get8(at + 1) == entry) w.put32(at + 6, end);
    }
  };
}

TEST_F(RestoreTest, SectionsStartingOrEndingOnThePaddingOfAPageAreKept) {
  DesignWriter d("T");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.items().fillTo(1020);  // the next record does not fit: the page ends in zero bytes
  d.open("A", -1);         // starts where the padding starts
  d.items().lineTo(2, 0);
  d.items().fillTo(1020);
  d.close();               // ends where the padding starts
  d.items().lineTo(3, 0);
  ASSERT_EQ(restore(testkit::writeDesignWorkspace(d)), "");
  EXPECT_EQ(tree(), (Lines{"0 S T 0", "1 L 100 0,0>1,0", "1 S A 200", "2 L 200 1,0>2,0", "1 L 300 2,0>3,0"}));
}

// A section that no record of the stream starts would leave its items in
// its parent: such a file is refused.
TEST_F(RestoreTest, SectionsTheStreamNeverReachesAreRefused) {
  struct Case {
    const char* what;
    std::string sectionName;
    std::function<void(DesignWriter&)> spoil;
    std::string status;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"a start where no record starts", "", [](DesignWriter& d) { d.overrideRecord(2, 2, -1, 1); }, "NICODW",
       {}},
      {"a start past the stream", "", [](DesignWriter& d) { d.overrideRecord(4, 2, -1, 1 << 30); }, "NICODW", {}},
      {"inside a named section", ":A", [](DesignWriter& d) { d.overrideRecord(3, 3, -1, 1 << 30); }, "NICODW", {}},
      {"a named section followed by its sibling", ":A", [](DesignWriter&) {}, "",
       {"0 S A 0", "1 L 100 0,0>1,0", "1 S IN 200", "2 L 100 1,0>2,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignWriter d("T");
    d.open("A", 100).number(100);
    d.items().moveTo(0, 0).lineTo(1, 0);
    d.open("IN", 200).number(100);
    d.items().lineTo(2, 0);
    d.close().close();
    d.open("B", 300).number(100);
    d.items().lineTo(3, 0);
    d.close();
    c.spoil(d);
    engine::RestoreRequest request;
    request.sectionName = c.sectionName;
    EXPECT_EQ(restore(testkit::writeDesignWorkspace(d), request), c.status);
    if (c.status.empty()) {
      EXPECT_EQ(tree(), c.expected);
    }
  }
}

// Moves the end of an entry of the main design's address table by delta.
std::function<void(testkit::IcodeWriter&)> moveMainEntryEnd(int entry, std::int32_t delta) {
  return [entry, delta](testkit::IcodeWriter& w) {
    const std::int32_t table = get32(w, testkit::kPageSize + 14 + 6);
    for (std::int32_t at = table; w.get8(at) != 0 || w.get8(at + 1) != 0; at += 10) {
      if (w.get8(at + 1) == entry) w.put32(at + 6, get32(w, at + 6) + delta);
    }
  };
}

// A stream that ends before the sections that are open end has lost their
// last items: what came before stays, and the damage is noted, so that the
// design is reported as read in part rather than as a clean success.
TEST_F(RestoreTest, AStreamEndingInsideASectionIsReadInPart) {
  DesignWriter d("T");
  d.open("A", 100).number(100);
  d.items().moveTo(0, 0).lineTo(1, 0).lineTo(2, 0);
  d.close();
  testkit::ContainerSpec spec;
  spec.designs.push_back({"", d.sections(), {}});
  spec.designs[0].sections.push_back(testkit::variableRecordsSection({}));
  spec.patch = moveMainEntryEnd(11, -9);  // the last line record
  EXPECT_EQ(restore(testkit::writeContainer(spec)), "");
  EXPECT_EQ(tree(), (Lines{"0 S T 0", "1 S A 100", "2 L 100 0,0>1,0"}));
  EXPECT_EQ(engine::engineGlobals().pendingStatusCode, "NICODW");
  // The whole stream: no damage noted.
  engine::engineGlobals().pendingStatusCode.clear();
  engine::releaseWorkspace(&workspace);
  engine::constructWorkspace(&workspace);
  spec.patch = nullptr;
  EXPECT_EQ(restore(testkit::writeContainer(spec)), "");
  EXPECT_EQ(tree().size(), 4u);
  EXPECT_TRUE(engine::engineGlobals().pendingStatusCode.isBlank());
}

TEST_F(RestoreTest, AStreamEndingBeforeItStartsIsRefused) {
  DesignWriter d("T");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  testkit::ContainerSpec spec;
  spec.designs.push_back({"", d.sections(), {}});
  spec.patch = mainEntryEnd(11, -5);
  EXPECT_EQ(restore(testkit::writeContainer(spec)), "NICODW");
  EXPECT_EQ(workspace.root, nullptr);
}

// A section table that runs past the file's end is damaged, also when the
// bytes past the end could hold no whole record (the table's records are the
// same either way): the page of its last byte lies beyond the file, which
// reads as "UIFEOF", as for every other table.
TEST_F(RestoreTest, ASectionTableRunningPastTheFilesEndIsRefused) {
  DesignWriter d("T");
  d.open("A", 100).number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.close();
  // The table last in the file, less than a record before the end of the
  // last page, as a run of padding (section 13, unread) before it puts it.
  std::int32_t tableEnd = 0;
  const auto build = [&](int padding, bool pastTheEnd) {
    std::vector<testkit::SectionSpec> sections = d.sections();
    const testkit::SectionSpec table = sections.at(1);
    sections.erase(sections.begin() + 1);
    sections.push_back(testkit::variableRecordsSection({}));
    sections.push_back(testkit::byteSection(13, std::vector<std::uint8_t>(static_cast<size_t>(padding), 0)));
    sections.push_back(table);
    testkit::ContainerSpec spec;
    spec.designs.push_back({"", sections, {}});
    spec.patch = [&](testkit::IcodeWriter& w) {
      const std::int32_t design = get32(w, testkit::kPageSize + 14 + 6);
      for (std::int32_t at = design; w.get8(at) != 0 || w.get8(at + 1) != 0; at += 10) {
        if (w.get8(at + 1) != 12) continue;
        tableEnd = get32(w, at + 6);
        if (pastTheEnd) w.put32(at + 6, (tableEnd / testkit::kPageSize + 1) * testkit::kPageSize + 1);
      }
    };
    return testkit::writeContainer(spec);
  };
  int padding = 0;
  while (padding < 2 * testkit::kPageSize) {
    (void)build(padding, false);
    const std::int32_t left = testkit::kPageSize - tableEnd % testkit::kPageSize;
    if (left > 0 && left < 35) break;
    ++padding;
  }
  ASSERT_LT(padding, 2 * testkit::kPageSize);
  const std::vector<std::uint8_t> whole = build(padding, false);
  ASSERT_EQ(static_cast<std::int32_t>(whole.size()), (tableEnd / testkit::kPageSize) * testkit::kPageSize);
  EXPECT_EQ(restore(whole), "");
  EXPECT_EQ(tree(), (Lines{"0 S T 0", "1 S A 100", "2 L 100 0,0>1,0"}));

  engine::releaseWorkspace(&workspace);
  engine::constructWorkspace(&workspace);
  fl.status.clear();
  EXPECT_EQ(restore(build(padding, true)), "UIFEOF");
  EXPECT_EQ(workspace.root, nullptr);
}

// A FIFO (or a device) is no design file: the page reads would wait for a
// writer for ever. It is refused as a file that cannot be opened.
TEST_F(RestoreTest, AFileThatIsNotARegularFileIsRefused) {
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-fifo-");
  const std::string fifo = (dir / "design.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  options.fileName = fifo;
  engine::restoreDesign(fl, &workspace, options, engine::RestoreRequest{});
  EXPECT_EQ(fl.status.trimmed(), "UIFACC");
  EXPECT_EQ(workspace.root, nullptr);
  // A regular file is read.
  fl.status.clear();
  DesignWriter d("T");
  const std::string file = (dir / "design.wsp").string();
  ASSERT_TRUE(testkit::writeFileBytes(file, testkit::writeDesignWorkspace(d)));
  options.fileName = file;
  engine::restoreDesign(fl, &workspace, options, engine::RestoreRequest{});
  EXPECT_EQ(fl.status.trimmed(), "");
  std::filesystem::remove_all(dir);
}

}  // namespace crafted_files_test
}  // namespace
}  // namespace restoretest
