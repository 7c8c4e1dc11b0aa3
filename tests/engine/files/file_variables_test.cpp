// Stored variables read from a workspace file on disk without opening it:
// into a table of their own, and a group read onto a group of a workspace.
#include "engine/base/engine_status.h"
#include "engine/files/file_variables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "testkit/design_writer.h"
#include "testkit/item_stream_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace file_variables_test {

using testkit::groupVariable;
using testkit::numberVariable;
using testkit::textVariable;

// Gives a case its own scratch folder and an empty store. The engine globals are reset before and
// after, because the status and the interpreter's file name are shared by the whole process and
// would leak into the next case.
class FileVariablesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::testScratchFolder("zoreza-file-variables-");
    engineGlobals() = EngineGlobals{};
  }
  void TearDown() override {
    releaseVariableStore(store);
    engineGlobals() = EngineGlobals{};
    std::filesystem::remove_all(folder);
  }
  // Writes a workspace whose design is a single line, with the given section beside it, and
  // returns its path. Crafted records come in through this form; the one below builds the section
  // from a list of variables.
  std::string write(const std::string& name, testkit::SectionSpec variables) {
    testkit::DesignWriter d("TOP");
    d.items().moveTo(0, 0).lineTo(1, 0);
    const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(d, {std::move(variables)});
    const std::filesystem::path path = folder / name;
    // Closed by its destructor on return, so the bytes are in the file before the caller reads it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::string write(const std::string& name, const std::vector<testkit::StoredVariable>& variables) {
    return write(name, testkit::variablesSection(variables));
  }
  // The names of a table's entries, in table order.
  std::vector<std::string> names(const VariableTable& table) {
    std::vector<std::string> out;
    for (const VariableTableBlock* b = table.first(); b; b = b->next.get())
      for (int i = 0; i < b->count; ++i) {
        VariableName name;
        // A name holds its part with the opposite sign of the table's key, so the key is negated
        // before it is turned into text.
        name.parts[0] = -b->keys[size_t(i)];
        name.count = 1;
        out.push_back(variableNameText(name));
      }
    return out;
  }
  // Gives -1 for a variable that is not found, so no case may store -1 as a real value.
  float number(const char* name) {
    float value = -1.0f;
    return getNumberVariable(&store, engine::engineStatus().statusCode, name, value) ? value : -1.0f;
  }
  std::string text(const char* name) {
    std::string out;
    getStringVariableStd(&store, engine::engineStatus().statusCode, name, out);
    return out;
  }
  std::string status() { return engineGlobals().statusCode.trimmed(); }

  std::filesystem::path folder;
  VariableStore store;
};

TEST_F(FileVariablesTest, TableOfAllRecordsHoldsTopLevelGroupMembersBesideTheGroup) {
  const std::string path = write("FONT.DS", {groupVariable("F.", {numberVariable("EM", 20.0f), numberVariable("FSIZE", 30.0f),
                                                                  groupVariable("SUB.", {numberVariable("Z", 4.0f)})})});
  VariableTable table;
  // A wanted key of 0 asks for all records.
  ASSERT_TRUE(readFileVariables(&store, 0, nullptr, path, table)) << status();
  EXPECT_EQ(names(table), (std::vector<std::string>{"EM", "F.", "FSIZE", "SUB."}));  // by packed key
  int32_t emCell = 0;
  int32_t subCell = 0;
  VariableTableBlock* block = nullptr;
  int position = 0;
  // The block and position are filled in as well, but just the cell is used here.
  lookupTableKey(testkit::packedNamePart("EM"), table, block, position, emCell);
  lookupTableKey(testkit::packedNamePart("SUB."), table, block, position, subCell);
  EXPECT_EQ(getCellNumber(store, emCell), 20.0f);
  // Deeper members stay in their group's table.
  EXPECT_EQ(names(cellAt(store, subCell)->members), (std::vector<std::string>{"Z"}));
  int32_t groupCell = 0;
  lookupTableKey(testkit::packedNamePart("F."), table, block, position, groupCell);
  // The members were moved up and not copied: F. keeps its entry, but its own table is empty.
  EXPECT_TRUE(cellAt(store, groupCell)->members.empty());
  // The table is a local variable while its cells belong to the store, so they are given back
  // before it goes out of scope.
  freeVariableTables(store, 0, table);
}

TEST_F(FileVariablesTest, WantedTopLevelRecordOnly) {
  const std::string path = write("W.DS", {numberVariable("A", 1.0f), groupVariable("G.", {numberVariable("X", 2.0f)}),
                                          numberVariable("B", 3.0f)});
  VariableTable table;
  // The wanted record is given with its sign turned, as in a name. A and B are left out, and X is
  // lifted up beside its group.
  ASSERT_TRUE(readFileVariables(&store, -testkit::packedNamePart("G."), nullptr, path, table)) << status();
  EXPECT_EQ(names(table), (std::vector<std::string>{"G.", "X"}));
  freeVariableTables(store, 0, table);

  // The table was emptied above, so the last check shows that a failed read adds nothing to it.
  EXPECT_FALSE(readFileVariables(&store, testkit::packedNamePart("NONE."), nullptr, path, table));
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_TRUE(table.empty());
}

TEST_F(FileVariablesTest, CorruptRecordsAreRefusedAndNothingIsKept) {
  const auto word = [](const char* part) { return testkit::packedNamePart(part); };
  std::vector<std::vector<std::uint8_t>> nested;
  // Seven groups, one inside the other, with a number at the bottom: eight levels, which is deeper
  // than the reader accepts.
  for (int level = 1; level <= 7; ++level) nested.push_back(testkit::groupRecord(word(("N" + std::to_string(level) + ".").c_str()), 1));
  nested.push_back(testkit::numberRecord(word("X"), 1.0f));
  // TWICE.DS repeats X with Y in between, so a duplicate must be noticed even when it does not
  // directly follow the first. The 4096 characters of LONG.DS and the nesting of DEEP.DS are
  // treated as damage, with a status of their own.
  struct Case {
    const char* name;
    testkit::SectionSpec section;
    const char* status;
  } cases[] = {
      {"TWICE.DS", testkit::variableRecordsSection({testkit::numberRecord(word("X"), 1.0f),
                                                    testkit::numberRecord(word("Y"), 1.0f),
                                                    testkit::numberRecord(word("X"), 2.0f)}),
       "UIVDEF"},
      {"LONG.DS", testkit::variablesSection({textVariable("T$", std::string(4096, 't'))}), "NICODW"},
      {"DEEP.DS", testkit::variableRecordsSection(nested), "NICODW"},
  };
  // Not const, because the section is moved out of the case when its file is written.
  for (Case& c : cases) {
    // The status of the case before would otherwise still be there and could pass for this one's.
    engineGlobals().statusCode.clear();
    const std::string path = write(c.name, std::move(c.section));
    VariableTable table;
    EXPECT_FALSE(readFileVariables(&store, 0, nullptr, path, table)) << c.name;
    EXPECT_EQ(status(), c.status) << c.name;
    EXPECT_TRUE(table.empty());
  }
  // Every cell taken went back.
  EXPECT_EQ(int(store.freeCells.size()), store.memberCounter - kMemberCellStart);
  // The last refused file left its status behind. A file that does not exist gives a different one
  // from damaged records.
  engineGlobals().statusCode.clear();
  VariableTable table;
  EXPECT_FALSE(readFileVariables(&store, 0, nullptr, (folder / "MISSING.DS").string(), table));
  EXPECT_EQ(status(), "UFANEX");
}

TEST_F(FileVariablesTest, ImportReadsTheGroupOntoAnotherName) {
  const std::string long600(600, 'x');
  const std::string path =
      write("MENU.DS", {numberVariable("A", 1.0f),
                        groupVariable("STDV.", {textVariable("LONG$", long600), numberVariable("NMEN", 3.0f),
                                                groupVariable("M1.", {textVariable("T$", std::string(300, 'y')),
                                                                      numberVariable("N", 4.0f)})}),
                        numberVariable("Z", 9.0f)});
  // The destination exists beforehand and has a member that the file lacks. The import must
  // replace the group and not merge into it, so OLD has to be gone afterwards.
  defineVariable(&store, engine::engineStatus().statusCode, "STDVF.");
  defineVariable(&store, engine::engineStatus().statusCode, "STDVF.OLD");
  EXPECT_EQ(importVariableFromFile(&store, path, "STDV.", "STDVF."), 1);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(text("STDVF.LONG$"), long600);  // three pieces, joined
  EXPECT_EQ(number("STDVF.NMEN"), 3.0f);
  EXPECT_EQ(text("STDVF.M1.T$"), std::string(300, 'y'));
  EXPECT_EQ(number("STDVF.M1.N"), 4.0f);
  EXPECT_FALSE(isVariableDefined(&store, engine::engineStatus().statusCode, "STDVF.OLD"));  // replaced
  // Z stands beside STDV. in the file: it must come in neither at the top level nor inside the
  // group.
  EXPECT_FALSE(isVariableDefined(&store, engine::engineStatus().statusCode, "Z"));
  EXPECT_FALSE(isVariableDefined(&store, engine::engineStatus().statusCode, "STDVF.Z"));

  // The result tells the outcomes apart: 1 for a group read, 3 for a name the file does not hold,
  // 2 for a file that is not there and 0 for a name that cannot be parsed, such as 1X. The engine
  // status stays blank after the failures checked here, so a caller has to look at the result.
  EXPECT_EQ(importVariableFromFile(&store, path, "NONE.", "X."), 3);
  EXPECT_EQ(status(), "");
  // readFileVariable takes its file from this field, so the import must not leave its own path
  // there.
  EXPECT_EQ(engineGlobals().interpreter.fileContextName, "");
  EXPECT_EQ(importVariableFromFile(&store, path, "1X.", "X."), 0);
  EXPECT_EQ(importVariableFromFile(&store, (folder / "NO.DS").string(), "STDV.", "X."), 2);
  EXPECT_EQ(status(), "");
}

TEST_F(FileVariablesTest, WholeTableSourceAndDestination) {
  const std::string path = write("ALL.DS", {numberVariable("A", 1.0f), groupVariable("G.", {numberVariable("X", 2.0f)})});
  // readFileVariable has no path argument: the file is the one named here, so this must be set
  // before the calls below.
  engineGlobals().interpreter.fileContextName = path;
  VariableName whole;
  // The whole table is written as a name of one part, this key, with the kind of a group. It can
  // stand as source or as destination.
  whole.parts[0] = kWholeTableKey;
  whole.count = 1;
  whole.kind = kGroupVariable;
  VariableName all;
  // The numbers are the first and last character of the name, counted from 1: "ALL." is 1 to 4.
  parseVariableName(engine::engineStatus().statusCode, "ALL.", 1, 4, all);
  // With 1 as the third argument the destination need not exist: ALL. is created here. The last
  // call of this case passes 0 and is refused.
  readFileVariable(&store, whole, 1, all);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(number("ALL.A"), 1.0f);
  EXPECT_EQ(number("ALL.G.X"), 2.0f);
  // Onto the whole table: what was there goes, the top-level cells start again.
  VariableName g;
  parseVariableName(engine::engineStatus().statusCode, "G.", 1, 2, g);
  readFileVariable(&store, g, 1, whole);
  EXPECT_EQ(status(), "");
  EXPECT_FALSE(isVariableDefined(&store, engine::engineStatus().statusCode, "ALL."));
  EXPECT_EQ(number("X"), 2.0f);
  // The members of G. went straight to the top level without the group itself, so X is the one
  // cell taken since the counter was set back.
  EXPECT_EQ(store.topLevelCounter, kTopLevelCellStart + 1);
  // The first form wants the destination to exist.
  VariableName missing;
  parseVariableName(engine::engineStatus().statusCode, "NEW.", 1, 4, missing);
  readFileVariable(&store, whole, 0, missing);
  EXPECT_EQ(status(), "UIVUND");
}

TEST_F(FileVariablesTest, OneVariableIsMatchedLevelByLevelAndTheFirstMatchWins) {
  // The number N appears at three levels with the values 7, 2 and 4, so a match at the wrong level
  // shows in the result. G. is there twice: G.K must be the 5 of the first and not the 6 of the
  // second.
  const std::string long600(600, 'q');
  const std::string path =
      write("ONE.DS", {numberVariable("N", 7.0f),
                       groupVariable("G.", {numberVariable("N", 2.0f),
                                            groupVariable("M1.", {textVariable("T$", long600), numberVariable("N", 4.0f)}),
                                            numberVariable("K", 5.0f)}),
                       groupVariable("G.", {numberVariable("K", 6.0f)})});
  // Parses the text into the request's name, from character 1 to its length, and lets the match
  // fill in the value. A new request is used for each lookup, so no value is carried over from the
  // one before.
  const auto find = [&](const char* text, StoredVariableRequest& request) {
    parseVariableName(engine::engineStatus().statusCode, text, 1, static_cast<int>(std::string_view(text).size()), request.name);
    return matchStoredVariables(path, request);
  };
  struct Case {
    const char* name;
    float number;
  } numbers[] = {{"N", 7.0f}, {"G.N", 2.0f}, {"G.M1.N", 4.0f}, {"G.K", 5.0f}};
  for (const Case& c : numbers) {
    StoredVariableRequest request;
    EXPECT_TRUE(find(c.name, request)) << c.name;
    EXPECT_EQ(request.number, c.number) << c.name;
  }
  StoredVariableRequest text;
  ASSERT_TRUE(find("G.M1.T$", text));
  EXPECT_EQ(text.text, long600);  // its pieces joined
  StoredVariableRequest missing;
  EXPECT_FALSE(find("M1.N", missing));  // a member is not found from the top level
  EXPECT_EQ(status(), "");

  float value = -1.0f;
  EXPECT_TRUE(readDesignFileNumber(path.c_str(), "G.M1.N", value));
  EXPECT_EQ(value, 4.0f);
  // The value still holds 4 from the call before, so the 0 checked next was really written for the
  // text.
  EXPECT_TRUE(readDesignFileNumber(path.c_str(), "G.M1.T$", value));
  EXPECT_EQ(value, 0.0f);  // a text is found; only numbers are answered
  // A missing member, a missing file and a name that cannot be parsed all give false and leave the
  // status blank, whereas readFileVariables reports UIVUND or UFANEX.
  EXPECT_FALSE(readDesignFileNumber(path.c_str(), "G.NONE", value));
  EXPECT_FALSE(readDesignFileNumber((folder / "NO.DS").string().c_str(), "N", value));
  EXPECT_FALSE(readDesignFileNumber(path.c_str(), "1X", value));
  EXPECT_EQ(status(), "");
}

}  // namespace file_variables_test
}  // namespace
}  // namespace engine
