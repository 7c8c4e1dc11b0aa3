// Variable access: packed one-part names, names of several parts, frame
// slots, names given as texts, copies, and text constants.
#include "machine_fixture.h"

#include <fstream>

#include "engine/base/engine_status.h"
#include "engine/context/workspace_services.h"
#include "engine/variables/variable_globals.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace engine::testing {
namespace {
namespace icode_variables_test {

// Opcodes 157 and 158 take the value off its stack and store it under the packed name; 155 and 156
// push it back.
TEST_F(MachineTest, OnePartVariablesAreStoredAndRead) {
  number(4.5f);
  op32(157, packedPart("X"));
  text("hello");
  op32(158, packedPart("T$"));
  op32(155, packedPart("X"));
  op32(156, packedPart("T$"));
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("X"), 4.5f);
  EXPECT_EQ(textVariable("T$"), "hello");
  // One entry proves that the store popped 4.5: had it left the value there, the read would have
  // made two.
  EXPECT_EQ(numberTop(), 1);
  EXPECT_EQ(numberEntry(1), 4.5f);
  EXPECT_EQ(textEntry(1), "hello");
}

// Three separate runs, each ended by a different refusal. The kind comes from the name itself: a
// trailing "$" marks a text, so a number cannot be stored in T$ even though T$ does not exist yet.
TEST_F(MachineTest, ReadingAMissingVariableFailsAndAWrongKindIsRefused) {
  op32(155, packedPart("NOPE"));
  runSnippet();
  EXPECT_EQ(status(), "UIVUND");

  reset();
  number(1);
  op32(157, packedPart("T$"));
  runSnippet();
  EXPECT_EQ(status(), "UIVTYP");

  reset();  // SET (define flag off) does not create
  number(1);
  name(176, {"NEW"});
  runSnippet();
  EXPECT_EQ(status(), "UIVUND");
}

// G.S$ is defined beforehand because opcode 176 writes only to a variable that exists, while 177
// creates G.N on the way.
TEST_F(MachineTest, NamesOfSeveralPartsStoreDefineAndRead) {
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "G."), 1);
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "G.S$"), 1);
  number(3);
  name(177, {"G.", "N"});  // DSET
  text("abc");
  name(176, {"G.", "S$"});
  name(175, {"G.", "N"});
  name(175, {"G.", "S$"});
  // 178 reads no value. It leaves the name in a name slot for a later opcode, here with two parts,
  // "G." and "N".
  name(178, {"G.", "N"});
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("G.N"), 3.0f);
  EXPECT_EQ(textVariable("G.S$"), "abc");
  EXPECT_EQ(numberEntry(1), 3.0f);
  EXPECT_EQ(textEntry(1), "abc");
  ASSERT_EQ(g.interpreter.names.nameSlotCount, 1);
  EXPECT_EQ(g.interpreter.names.nameSlots[0].count, 2);
}

TEST_F(MachineTest, AScopedStoreWritesOnlyAnExistingVariable) {
  number(1);
  name(179, {"GONE"});
  runSnippet();
  EXPECT_EQ(status(), "UIVUND");

  reset();
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "HERE", 1.0f), 1);
  number(9);
  name(179, {"HERE"});
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("HERE"), 9.0f);
}

// The low seven bits of the length byte count the bytes of the parts, four to a part; the top bit
// is the leading "." flag. So 0 and 128 hold no part, 3 and 131 hold a broken one, and 28 would be
// seven whole parts, which is refused too.
TEST_F(MachineTest, AnInvalidNameLengthIsCorruptCode) {
  for (uint8_t length : {0, 3, 28, 128, 131}) {
    reset();
    std::vector<uint8_t> field{175, length};
    // The field is made as long as its length byte says, flag left out: 131 gives 2 + 3 = 5 bytes.
    // This way the length value is at fault and not a field cut short.
    field.resize(2 + (length & 127), 0);
    raw(field);
    runSnippet();
    EXPECT_EQ(status(), "CICODE") << int(length);
  }
}

TEST_F(MachineTest, AssignmentsAreTracedWhileTheTraceIsOn) {
  // Static, because the hook is a lambda without captures; it must be emptied by hand since it
  // outlives the test.
  static std::vector<int> types;
  types.clear();
  VariableGlobals& v = variableGlobals();
  v.assignmentTrace = [](VariableWorkspace*, const VariableName&, int type) { types.push_back(type); };
  number(1);
  op32(157, packedPart("A"));
  number(2);
  name(177, {"B"});
  op(1);
  runSnippet();
  // The hook sits in the shared variable globals, which reset() does not touch, so it is removed
  // before later tests assign anything.
  v.assignmentTrace = nullptr;
  // The one-part store (157) reports type 0 and the defining store (177) type 1, in the order they
  // ran.
  EXPECT_EQ(types, (std::vector<int>{0, 1}));
}

// The operand is an offset from cellTop of the running level: 100 + 5 puts the number in cell 105,
// and the text goes to cell 106. Reading the cell straight from the store checks the sum
// independently of opcode 135.
TEST_F(MachineTest, LocalSlotsCountFromTheLevelsCellTop) {
  g.interpreter.calls.levelRecords[0].cellTop = 100;
  number(6);
  op16(137, 5);
  text("loc");
  op16(138, 6);
  op16(135, 5);
  op16(136, 6);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(getCellNumber(ws->variables.store, 105), 6.0f);
  EXPECT_EQ(numberEntry(1), 6.0f);
  EXPECT_EQ(textEntry(1), "loc");
}

// The operand is signed, so a slot can point far below the level's cells; the store must answer
// with a status instead of writing there.
TEST_F(MachineTest, ASlotOutsideTheCellPagesIsRefused) {
  number(6);
  op16(137, -30000);
  runSnippet();
  EXPECT_EQ(status(), "UIVNUM");
}

TEST_F(MachineTest, AProgramVariableNeverCreatedIsUndefined) {
  op16(139, 3);
  runSnippet();
  EXPECT_EQ(status(), "UIVUND");
}

// The name is on top of the text stack and the value lies below it, or on the number stack. The
// opcodes pop the name, and its kind decides which stack is used: N goes through the numbers, W$
// through the texts.
TEST_F(MachineTest, NamesGivenAsTextsAreAssignedAndRead) {
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "W$"), 1);
  number(8);
  text("N");
  op(58);  // DSET creates
  text("word");
  text("W$");
  op(57);
  text("N");
  op(56);
  text("W$");
  op(56);
  // Opcode 59 only moves the name into a name slot. G.X is never defined, and the run still ends
  // without a status.
  text("G.X");
  op(59);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("N"), 8.0f);
  EXPECT_EQ(textVariable("W$"), "word");
  EXPECT_EQ(numberTop(), 1);
  EXPECT_EQ(numberEntry(1), 8.0f);
  // Each name text has been popped by its opcode, so only the value read from W$ is left.
  ASSERT_EQ(textTop(), 1);
  EXPECT_EQ(textEntry(1), "word");
  EXPECT_EQ(g.interpreter.names.nameSlotCount, 1);
}

TEST_F(MachineTest, AGroupIsCopiedWithEverythingBelowIt) {
  VariableStore* store = &ws->variables.store;
  for (const char* group : {"SRC.", "SRC.SUB."})
    ASSERT_EQ(defineVariable(store, engine::engineStatus().statusCode, group), 1);
  ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "SRC.A", 1.0f), 1);
  ASSERT_EQ(setStringVariable(store, engine::engineStatus().statusCode, "SRC.SUB.T$", "deep"), 1);
  // The destination is collected first and the source second. Opcode 8 may create the destination,
  // so DST. need not exist, and it empties both name slots.
  name(178, {"DST."});
  name(178, {"SRC."});
  op(8);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("DST.A"), 1.0f);
  EXPECT_EQ(textVariable("DST.SUB.T$"), "deep");
  EXPECT_EQ(g.interpreter.names.nameSlotCount, 0);
}

// The destination SRC.IN. lies inside the source. A copy that also followed the members it was
// just creating would go down through SRC.IN.IN. without end.
TEST_F(MachineTest, AGroupCopiedIntoItsOwnMemberEnds) {
  VariableStore* store = &ws->variables.store;
  ASSERT_EQ(defineVariable(store, engine::engineStatus().statusCode, "SRC."), 1);
  ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "SRC.A", 1.0f), 1);
  name(178, {"SRC.", "IN."});
  name(178, {"SRC."});
  op(8);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("SRC.IN.A"), 1.0f);
}

// T$ does not exist either, but the mismatch of kinds is what gets reported, not the missing
// destination.
TEST_F(MachineTest, CopiesOfDifferentKindsAreRefused) {
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "A", 1.0f), 1);
  name(178, {"T$"});
  name(178, {"A"});
  op(7);
  runSnippet();
  EXPECT_EQ(status(), "UIVTYP");
}

TEST_F(MachineTest, GroupCopiedFromTheStoredVariablesOfAFileOnDisk) {
  const std::filesystem::path folder = testkit::testScratchFolder("zoreza-copy-from-file-");
  testkit::DesignWriter d("TOP");
  d.items().moveTo(0, 0).lineTo(1, 0);
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(
      d, {testkit::variablesSection({testkit::groupVariable("SRC.", {testkit::numberVariable("W", 7.0f)})})});
  const std::string path = (folder / "STORED.DS").string();
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the machine opens the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  // The path length has to fit the single length byte of the 172 field.
  ASSERT_LT(path.size(), 256u);
  std::vector<uint8_t> file{172, static_cast<uint8_t>(path.size())};
  for (char ch : path) file.push_back(static_cast<unsigned char>(ch));
  // The second form creates the destination.
  raw(file);
  name(178, {"DST."});
  name(178, {"SRC."});
  op(8);
  // Ends the file context, so names after it belong to the workspace again.
  op(256);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("DST.W"), 7.0f);
  // The first form wants it to exist; a missing file is reported.
  reset();
  raw(file);
  // NEW. was never defined, and opcode 7, unlike 8, does not create its destination.
  name(178, {"NEW."});
  name(178, {"SRC."});
  op(7);
  runSnippet();
  EXPECT_EQ(status(), "UIVUND");
  reset();
  raw({172, 5, 'o', '.', 'x', 'r', 'q'});
  name(178, {"DST."});
  name(178, {"SRC."});
  op(8);
  runSnippet();
  EXPECT_EQ(status(), "UFANEX");
  std::filesystem::remove_all(folder);
}

// W exists twice, as 7 in the file and 1 in the workspace, so the value read tells which store
// answered: 7 while the context is set, 1 after opcode 256 clears it.
TEST_F(MachineTest, VariablesOfADesignFileAreReadFromDiskWhileItsContextIsSet) {
  const std::filesystem::path folder = testkit::testScratchFolder("zoreza-read-from-file-");
  testkit::DesignWriter d("TOP");
  d.items().moveTo(0, 0).lineTo(1, 0);
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(
      d, {testkit::variablesSection({testkit::numberVariable("W", 7.0f),
                                     testkit::groupVariable("G.", {testkit::textVariable("T$", "stored")}),
                                     testkit::textVariable("BIG$", std::string(3000, 'b'))})});
  const std::string path = (folder / "OTHER.DS").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  std::vector<uint8_t> context{172, static_cast<uint8_t>(path.size())};
  for (char ch : path) context.push_back(static_cast<unsigned char>(ch));
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "W", 1.0f), 1);  // not read
  raw(context);
  op32(155, packedPart("W"));
  name(175, {"G.", "T$"});
  op(256);
  op32(155, packedPart("W"));
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  ASSERT_EQ(numberTop(), 2);
  EXPECT_EQ(numberEntry(1), 7.0f);
  EXPECT_EQ(numberEntry(2), 1.0f);
  EXPECT_EQ(textEntry(1), "stored");

  // Only whether the code is empty matters below: empty reads a name the file lacks, anything else
  // stores to W.
  struct Case {
    std::vector<uint8_t> code;
    const char* status;
  } cases[] = {
      {{}, "UIVUND"},          // a name the file does not hold
      {{157}, "UICSYS"},       // a file's variables are not written
  };
  for (const Case& c : cases) {
    reset();
    raw(context);
    if (c.code.empty()) {
      op32(155, packedPart("NONE"));
    } else {
      number(2);
      op32(157, packedPart("W"));
    }
    runSnippet();
    EXPECT_EQ(status(), c.status);
  }
  // Two texts that together overflow the pool: the second is refused, and
  // nothing is written past the pool.
  reset();
  raw(context);
  // Each text has 3000 characters, so two need 6000 and the pool holds 4096. The first fits, the
  // second does not.
  op32(156, packedPart("BIG$"));
  op32(156, packedPart("BIG$"));
  runSnippet();
  EXPECT_EQ(status(), "UITBUF");
  EXPECT_LE(textTop(), 1);
  std::filesystem::remove_all(folder);
}

TEST_F(MachineTest, TheFileContextIsSetAndCleared) {
  raw({172, 3, 'a', 'b', 'c'});
  // The name is only collected, not looked up, so no file called abc has to exist.
  op32(159, packedPart("A"));
  op(256);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.interpreter.fileContextName, "");
}

// 169 and 170 each push a new text, while 168 lengthens the one on top: "ab" and "cd" become one
// entry.
TEST_F(MachineTest, TextConstantsAppendAndPush) {
  text("ab");
  text("cd", 168);
  text("ef", 170);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  ASSERT_EQ(textTop(), 2);
  EXPECT_EQ(textEntry(1), "abcd");
  EXPECT_EQ(textEntry(2), "ef");
}

TEST_F(MachineTest, TextConstantsBeyondThePoolFail) {
  // 16 x 255 = 4080 characters fit the pool of 4096; the next 20 would make 4100. The sixteen
  // texts already pushed stay.
  for (int i = 0; i < 16; ++i) text(std::string(255, 'q'));
  text(std::string(20, 'r'));
  runSnippet();
  EXPECT_EQ(status(), "UITBUF");
  EXPECT_EQ(textTop(), 16);
}

TEST_F(MachineTest, TextsThatAreNotUtf8AreTakenFromTheSystemCodePage) {
  // 0xE9 opens a three-byte UTF-8 sequence that never follows, so the text is not valid UTF-8. The
  // expected result needs a system code page in which E9 is e acute, such as Windows-1252.
  raw({169, 2, 'a', 0xE9});
  op(1);
  runSnippet();
  EXPECT_EQ(textEntry(1), "a\xC3\xA9");
}

TEST_F(MachineTest, TextsRunAsCommandLinesStopOnTheirCommand) {
  // The fixture starts with empty services, so with nothing installed to compile the text the run
  // ends in UICSYS.
  text("PRINT");
  op(5);
  op(10);
  runSnippet();
  EXPECT_EQ(status(), "UICSYS");

  reset();
  static std::string ran;
  editIcode([](IcodeServices& s) {
    s.compileAndRunText = [](EngineGlobals& globals, std::string_view text, int kind) {
      ran = std::string(text) + "/" + std::to_string(kind);
      globals.commandCode = 287;
      // The stub answers through currentOpcode: "STOP" looks like a line that halted on a command,
      // any other text like one that ran to its end.
      globals.interpreter.currentOpcode = text == "STOP" ? 123 : kOpcodeEnded;
    };
  });
  text("STOP");
  op(5);
  op(10);
  runSnippet();
  EXPECT_EQ(ran, "STOP/316");
  EXPECT_EQ(g.interpreter.currentOpcode, kOpcodeNestedCommand);
  EXPECT_EQ(g.commandCode, 287);
  // The nested command ends the outer run as well, so the constant after opcode 5 is never pushed.
  EXPECT_EQ(numberTop(), 0);

  reset();
  // reset() leaves the services alone, so the stub still answers. This text ends normally: the
  // outer code runs on, pushes its constant, and the 287 set by the stub is dropped.
  text("GO");
  op(5);
  op(10);
  op(1);
  runSnippet();
  EXPECT_EQ(g.commandCode, kNoCommand);
  EXPECT_EQ(numberTop(), 1);

  reset();
  text("X$");
  op(3);
  op(1);
  runSnippet();
  EXPECT_EQ(ran, "X$/345");
  EXPECT_EQ(g.interpreter.currentOpcode, kOpcodeEnded);
}

// A text variable holds up to 4095 characters; a text of 4096 is refused
// and the variable (or frame slot) keeps its value. Run as a command line,
// such a text is refused before anything runs.
TEST_F(MachineTest, TextsOfTheWholePoolAreTooLongForVariablesAndCommandLines) {
  // One field carries at most 255 characters, so the text is built by appending: 255 + 15 x 255 +
  // 15 = 4095, the longest a variable takes.
  text(std::string(255, 'a'));
  for (int i = 0; i < 15; ++i) text(std::string(255, 'a'), 168);
  text(std::string(15, 'a'), 168);
  op32(158, packedPart("T$"));
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(textVariable("T$").size(), 4095u);

  reset();
  ASSERT_EQ(setStringVariable(&ws->variables.store, engine::engineStatus().statusCode, "T$", "old"), 1);
  ASSERT_TRUE(pushText(g, std::string(4096, 'b')));
  op32(158, packedPart("T$"));
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "UITBUF");
  // The refusal is cleared so that the lookup starts from a blank status word.
  g.statusCode.clear();
  EXPECT_EQ(textVariable("T$"), "old");

  // A frame slot the same: its text stays.
  auto frame = [&] {
    // reset() replaces the interpreter state and cellTop with it, so the level is set up again for
    // each run. The cells live in the workspace's variable store and survive, which lets the last
    // run find "kept".
    reset();
    g.interpreter.calls.levelRecords[0].cellTop = 100;
  };
  frame();
  text("kept");
  op16(138, 6);
  op(1);
  runSnippet();
  ASSERT_EQ(status(), "");
  frame();
  ASSERT_TRUE(pushText(g, std::string(4096, 'b')));
  op16(138, 6);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "UITBUF");
  g.statusCode.clear();
  frame();
  op16(136, 6);
  op(1);
  runSnippet();
  EXPECT_EQ(textEntry(1), "kept");

  reset();
  static bool ran = false;
  editIcode([](IcodeServices& s) {
    s.compileAndRunText = [](EngineGlobals&, std::string_view, int) { ran = true; };
  });
  ASSERT_TRUE(pushText(g, std::string(4096, 'c')));
  op(5);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "UITBUF");
  EXPECT_FALSE(ran);
}

// No text service is installed here, so handing the empty text on would give UICSYS. A blank
// status shows it was dropped first, and the constant after it still runs.
TEST_F(MachineTest, AnEmptyCommandTextDoesNothing) {
  op(14);
  op(5);
  op(10);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(numberTop(), 1);
}

}  // namespace icode_variables_test
}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {
namespace icode_variables_test {

// The workspace is opened as OTHER.XRQ and the code names other.xrq, so the match ignores case. B
// is defined first because opcode 7 does not create it.
TEST_F(MachineTest, AFileContextCopyReadsAnOpenWorkspaceOfThatFile) {
  EngineContext* other = getWorkspaceForFile(ws.get(), "OTHER.XRQ");
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(setNumberVariable(&other->variables.store, engine::engineStatus().statusCode, "A", 5.0f), 1);
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "B"), 1);
  raw({172, 9, 'o', 't', 'h', 'e', 'r', '.', 'x', 'r', 'q'});
  name(178, {"B"});
  name(178, {"A"});
  op(7);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variable("B"), 5.0f);

  reset();  // reads take the open workspace's values, not the file's (there is none on disk)
  ASSERT_EQ(setStringVariable(&other->variables.store, engine::engineStatus().statusCode, "T$", "open"), 1);
  raw({172, 9, 'o', 't', 'h', 'e', 'r', '.', 'x', 'r', 'q'});
  op32(155, packedPart("A"));
  op32(156, packedPart("T$"));
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(numberEntry(1), 5.0f);
  EXPECT_EQ(textEntry(1), "open");

  reset();  // with the define flag the source is always the file on disk, which gives groups only
  raw({172, 9, 'o', 't', 'h', 'e', 'r', '.', 'x', 'r', 'q'});
  name(178, {"B"});
  name(178, {"A"});
  op(8);
  runSnippet();
  // A is a number, not a group, and is refused for that; the absence of the file on disk is not
  // what gets reported.
  EXPECT_EQ(status(), "UIVTYP");
}

}  // namespace icode_variables_test
}  // namespace
}  // namespace engine::testing
