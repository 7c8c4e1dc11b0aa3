#pragma once
// The documents' tests: the strings the documents show, a message handler
// that records what a document reports, recording handlers for the commands
// a load runs (restore and the import check), and design files on disk.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/dispatch/dispatcher.h"
#include "pal/qt_test/app_fixture.h"
#include "testkit/design_writer.h"
#include "ui/documents/qn_doc.h"

namespace docs_test {

class RecordingHandler : public CMessageHandler {
 public:
  int ShowMessage(const std::string& text, int severity, CWnd*) override {
    messages.emplace_back(text, severity);
    return IDOK;
  }
  std::vector<std::pair<std::string, int>> messages;
};

// Strings by id for the documents and the framework alike:
//   StringTable strings; strings[29803] = "...";
struct StringTable {
  struct Entry {
    UINT id;
    Entry& operator=(const std::string& text);
  };
  Entry operator[](UINT id) { return Entry{id}; }
};

// The command lines the recording handlers saw, in order.
std::vector<std::string>& seenCommands();
// A command handler that records the command line.
void recordCommand(const engine::CommandCall&);

struct DocumentsTest : pal_test::App {
  void SetUp() override;
  void TearDown() override;
  // Makes the file the user's defaults file (the machine's "USERDFLT"); the
  // defaults' paths are resolved again.
  void useUserDefaults(const std::string& path);
  // Writes the bytes as a file of that name in the test's folder.
  std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
  std::filesystem::path folder;
};

// A design holding the given top-level variables besides the sample's items.
std::vector<std::uint8_t> designWithVariables(std::vector<testkit::StoredVariable> variables);

}  // namespace docs_test
