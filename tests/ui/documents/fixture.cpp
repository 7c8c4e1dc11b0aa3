/*
 * Prepares the state that the document tests share: string tables, recording command handlers, and
 * a registry kept in files of a scratch folder. Set-up order matters, because old handlers are
 * cleared before the recording ones go in, and the folder is chosen before the registry paths are
 * built from it. The recorded lines sit in one list for the whole process, so set-up empties it
 * for each test.
 */
#include "fixture.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"
#include "defaults/defaults_services.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace docs_test {

// Both tables take the text under the same id, so a lookup through either one finds it.
StringTable::Entry& StringTable::Entry::operator=(const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
  return *this;
}

std::vector<std::string>& seenCommands() {
  static std::vector<std::string> lines;
  return lines;
}

void recordCommand(const engine::CommandCall&) {
  const engine::ParserState& state = engine::parserState();
  // The first character of the line buffer is skipped; the text starts at index 1.
  std::string text(state.commandLine.data() + 1, static_cast<size_t>(state.lineLength));
  // On a line of blanks only, the search gives npos, and npos + 1 is 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  seenCommands().push_back(text);
}

namespace {

void setStrings() {
  StringTable strings;
  strings[112] = "Ovra Trevalnix";
  // The fields are separated by line breaks, and the leading break leaves the first field, the
  // window title, empty.
  strings[12680] = "\n3D\n3D\nTrevan 3D (*.X3Q)\n.X3Q\nTrevan.3d\nTrevan 3D document";
  strings[12678] = "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document";
  strings[152] = "\nCanvas\nCanvas\nTrevan canvas design (*.XCQ)\n.XCQ\nTrevalnix.Canvas\nTrevalnix canvas document";
  strings[21607] = "*.XRQ;*.XCQ;*.DXF";
  strings[24853] = "*.STL;*.WRL";
  strings[23671] = "A file of size zero cannot be opened.";
  strings[29803] = "The document %1 could not be opened.";
  strings[21660] = "Command:";
  strings[21670] = "Command error";
  strings[23675] = "Double lines were removed.";
}

}  // namespace

void DocumentsTest::SetUp() {
  pal_test::App::SetUp();
  setStrings();
  testkit::clearCommandHandlers();
  testkit::startStatementServices();
  testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &recordCommand);
  testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &recordCommand);
  // A status left by an earlier test must not show up in this one.
  engine::engineGlobals().statusCode.clear();
  seenCommands().clear();
  folder = testkit::testScratchFolder("zrz-docs-");
  // The test's own registry: profiles written here are the test's alone.
  pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                        (folder / "registry-overlay.json").string());
}

void DocumentsTest::TearDown() {
  testkit::clearCommandHandlers();
  std::filesystem::remove_all(folder);
  pal_test::App::TearDown();
}

void DocumentsTest::useUserDefaults(const std::string& path) {
  pal::HKEY key = nullptr;
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
  std::u16string value = platform::utf8ToWide(path.c_str());
  ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
  pal::RegCloseKey(key);
  defaults::resetResolvedDefaultsPaths();
}

std::string DocumentsTest::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = (folder / name).string();
  testkit::writeFileBytes(path, bytes);
  return path;
}

std::vector<std::uint8_t> designWithVariables(std::vector<testkit::StoredVariable> variables) {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50);
  return testkit::writeDesignWorkspace(d, {testkit::variablesSection(variables)});
}

}  // namespace docs_test
