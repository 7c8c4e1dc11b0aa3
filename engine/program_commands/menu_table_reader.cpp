/*
 * Turns a menu file into variables line by line, storing each piece as soon as it is read.
 * readTableCommand checks workspace, group and channel, then a MenuTableReader walks the nodes in
 * number order while sub-menu entries add new ones at the end. The parsing methods share one line
 * buffer and its word offsets, so words must be used before the next line is read. The reading
 * loops stop once the status is no longer blank, and what was stored by then stays in the tree.
 */
#include "engine/base/engine_status.h"
#include "engine/program_commands/menu_table_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/program_commands/member_names.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_parse.h"
#include "engine/variables/variable_access.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kInputChannel = 1;
// Words past the fortieth are not split off, though they remain in the line and so in a stored
// data record.
constexpr size_t kMaxLineWords = 40;
constexpr float kNoMinimum = -9999999.0f;
constexpr float kNoMaximum = 9999999.0f;

// What a line is read for: what the end of the file means.
enum class Purpose { kHeader, kEntries, kData, kDefinitions };

// Holds references to the globals and to the open unit, and its node count starts at the top menu,
// so one object serves for one table within one command.
class MenuTableReader {
 public:
  MenuTableReader(EngineGlobals& g, VariableWorkspace* ws, const VariableName& table, platform::FileUnit& unit)
      : g_(g), ws_(ws), table_(table), unit_(unit) {}

  void run() {
    VariableName top;
    std::string title;
    VariableName titleName;
    if (!memberName(table_, "NAME$", titleName)) return;
    getStringVariablePathStd(ws_, engineStatus().statusCode, titleName, title);
    if (!ok() || !makeNode(1, 0, title, top)) return;
    int node = 1;
    while (ok()) {
      int entry = 1;
      // Takes node by reference and may move it forward, so the entries that follow belong to the
      // node whose title matched.
      findMenuHeader(node);
      while (ok()) {
        readMenuLine(Purpose::kEntries, node);
        if (!ok()) break;
        // Tested before the line is stored, when entry already stands at the next number: after
        // three entries it is 4 and NUMREC becomes 3.
        if (firstWordBegins("-----")) {
          exitMark_ = false;
          (void)writeMemberNumber(ws_, nodeName(node), "NUMREC", static_cast<float>(entry - 1));
          break;
        }
        storeMenuEntry(node, entry);
        ++entry;
        // Checked after each entry so that a large file stops with a status before the store is
        // full; the ok() test keeps an earlier status from being replaced.
        if (ok() && workspaceNearlyFull(ws_, 0, 0)) g_.statusCode.set(status::UIVNUM);
      }
      if (!ok()) break;
      // The limit grows while menus are read. Two "^" entries in the top menu raise nodeCount_
      // from 1 to 3, so the loop goes on to nodes 2 and 3.
      if (++node > nodeCount_) {
        (void)writeMemberNumber(ws_, table_, "NUMNOD", static_cast<float>(nodeCount_));
        break;
      }
    }
    if (exitMark_ && ok()) g_.statusCode.set(status::ZMEXIT);
  }

 private:
  bool ok() const { return g_.statusCode.isBlank(); }

  // A failure gives back an empty name, but it also leaves the status set, so the memberName call
  // that each user of this name makes next answers false and nothing is stored under it.
  VariableName nodeName(int node) const {
    VariableName name;
    (void)memberName(table_, numberedField("R", node, "."), name);
    return name;
  }

  // T.R<node>. with its title, its previous node and JMPFLG 0.
  bool makeNode(int node, int previous, const std::string& title, VariableName& name) {
    return makeMemberGroup(ws_, table_, numberedField("R", node, "."), name) &&
           writeMemberNumber(ws_, name, "JMPFLG", 0.0f) && writeMemberText(ws_, name, "TITLE$", title) &&
           writeMemberNumber(ws_, name, "PREV", static_cast<float>(previous));
  }

  // ---- lines and words ----

  // One line into the buffer, split into words; false at the end of the file.
  bool readLine() {
    platform::LineField field;
    int16_t length = 0;
    platform::readFileUnitLine(unit_, field, length);
    // The end counts only when the read brought no text, so a last line that arrives together with
    // atEnd is still processed.
    const bool atEnd = unit_.atEnd && length == 0;
    unit_.status.clear();
    line_.assign(field.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
    splitWords();
    return !atEnd;
  }

  // Records start and end offsets into line_, so it must run again whenever line_ changes. Control
  // characters such as tabs separate words just as blanks do. The line "  Menu1 Main" gives (2,7)
  // and (8,12).
  void splitWords() {
    words_.clear();
    size_t p = 0;
    while (p < line_.size() && words_.size() < kMaxLineWords) {
      while (p < line_.size() && static_cast<unsigned char>(line_[p]) <= ' ') ++p;
      size_t end = p;
      while (end < line_.size() && static_cast<unsigned char>(line_[end]) > ' ') ++end;
      if (end > p) words_.emplace_back(p, end);
      p = end;
    }
  }

  // Headers and entries: the next line that holds a word.
  void readMenuLine(Purpose purpose, int node) {
    while (true) {
      // Blank lines are passed over here, while readMenuDataLine hands them on because a blank
      // line can be a data record.
      if (!readLine()) return endOfFile(purpose, node);
      if (!words_.empty()) return;
    }
  }

  // Data and definitions: exactly one line.
  void readMenuDataLine(Purpose purpose, int node) {
    if (!readLine()) endOfFile(purpose, node);
  }

  void endOfFile(Purpose purpose, int node) {
    // Set for all purposes first; only the data case takes it back, so that the entry is finished
    // normally and the next search for an entry line reports the end.
    g_.statusCode.set(status::ZMEXIT);
    switch (purpose) {
      case Purpose::kHeader: return setMenuReadError("Unexpected eof looking for menu header", node);
      case Purpose::kEntries: return setMenuReadError("Unexpected eof reading menu entries", node);
      case Purpose::kData:
        // The end of the file ends the entry's data as a "-" line would.
        line_ = "-";
        splitWords();
        g_.statusCode.clear();
        return;
      // ZMEXIT stays without a new message, and NDEFS keeps the 0 written before the first
      // definition was read.
      case Purpose::kDefinitions: return;
    }
  }

  // The exit message: the text and the node number.
  void setMenuReadError(std::string_view text, int node) {
    const std::string message = std::string(text.substr(0, text.find_last_not_of(' ') + 1)) + std::to_string(node);
    ExitMessage& exit = g_.exitMessage;
    exit.isCode = false;
    // A message longer than exit.text is cut. Bytes after length keep their former content, so a
    // reader must go by length.
    exit.length = static_cast<int16_t>(std::min(message.size(), exit.text.size()));
    std::copy_n(message.begin(), exit.length, exit.text.begin());
    exitMark_ = true;
  }

  // Counts words from 1 and answers an empty view for a missing one, so callers can ask for
  // optional columns without testing. The view points into line_ and is good only until the next
  // line is read.
  std::string_view word(size_t n) const {
    if (n < 1 || n > words_.size()) return {};
    const auto [first, end] = words_[n - 1];
    return std::string_view(line_).substr(first, end - first);
  }
  std::string wordWithBlanks(size_t n) const {
    std::string text(word(n));
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
  }
  bool firstWordBegins(std::string_view prefix) const { return word(1).substr(0, prefix.size()) == prefix; }
  // "Menu1" and "MenuA" pass; "Menu", "Menu12" and "MENU1" do not.
  bool isMenuHeader() const { return word(1).size() == 5 && word(1).substr(0, 4) == "Menu"; }

  // A missing word counts as 0 without being parsed. Callers test ok() before they store the
  // result.
  float numberWord(size_t n) {
    const std::string text(word(n));
    float value = 0.0f;
    if (text.empty()) return value;
    parseMixedNumberFrom(text, 1, static_cast<int>(text.size()), value);
    return value;
  }

  // ---- menus ----

  // The next header line, and the node from the current one on whose title
  // it carries: a blank of the title (or a place past its end) matches any
  // character.
  void findMenuHeader(int& node) {
    // Lines before the header are skipped whatever they hold, so text may stand between two menus.
    do {
      readMenuLine(Purpose::kHeader, node);
      if (!ok()) return;
    } while (!isMenuHeader());
    const std::string_view title = word(2);
    // The search only goes forward. Nodes passed over on the way to a match are not visited again
    // and get no NUMREC, so menus must follow in the order their nodes were made.
    for (int k = node; k <= nodeCount_ && ok(); ++k) {
      VariableName titleName;
      std::string known;
      if (!memberName(nodeName(k), "TITLE$", titleName)) return;
      getStringVariablePathStd(ws_, engineStatus().statusCode, titleName, known);
      if (!ok()) return;
      if (titleMatches(known, title)) {
        node = k;
        return;
      }
      exitMark_ = true;
    }
    g_.statusCode.set(status::ZMEXIT);
    setMenuReadError("End of file looking for menu", node);
  }

  // Compares only as many characters as the header word has, so "Fi" matches the title "File", and
  // a header without a title matches the first node tried. With the title "File Menu" the header
  // "File_Menu" matches, because its "_" falls on the title's blank.
  static bool titleMatches(const std::string& known, std::string_view header) {
    // For an empty or all-blank title the search finds nothing and the start becomes the title's
    // length, which puts each place past the end and lets any header match.
    const size_t start = std::min(known.find_first_not_of(' '), known.size());
    for (size_t i = 0; i < header.size(); ++i) {
      const size_t at = start + i;
      if (at >= known.size() || known[at] == ' ') continue;
      if (known[at] != header[i]) return false;
    }
    return true;
  }

  void storeMenuEntry(int node, int entry) {
    VariableName entryName;
    if (!makeMemberGroup(ws_, nodeName(node), numberedField("N", entry, "."), entryName)) return;
    if (!writeMemberText(ws_, entryName, "DES$", wordWithBlanks(2)) ||
        !writeMemberText(ws_, entryName, "HLP$", wordWithBlanks(3))) {
      return;
    }
    // A "^" entry has no data lines; its NXT names the node made for it. "^ Old_files" in the top
    // menu, as the first such entry, makes node 2 with the title "Old files" and PREV 1, and gets
    // NXT 2.
    if (firstWordBegins("^")) {
      const int made = ++nodeCount_;
      VariableName madeName;
      if (!writeMemberNumber(ws_, entryName, "NXT", static_cast<float>(made)) ||
          !writeMemberText(ws_, entryName, "TER$", "^")) {
        return;
      }
      (void)makeNode(made, node, wordWithBlanks(2), madeName);
      return;
    }
    // Both must be stored before readEntryData runs, since that call overwrites the line the
    // action word is taken from. NXT -1 marks an entry that leads to no menu.
    if (!writeMemberNumber(ws_, entryName, "NXT", -1.0f) || !writeMemberText(ws_, entryName, "TER$", wordWithBlanks(1)))
      return;
    readEntryData(entryName, node);
  }

  void readEntryData(const VariableName& entryName, int node) {
    VariableName data;
    if (!makeMemberGroup(ws_, entryName, "ZDATA.", data) || !writeMemberNumber(ws_, data, "NDAT", 0.0f)) return;
    int records = 0;
    while (ok()) {
      readMenuDataLine(Purpose::kData, node);
      if (!ok()) return;
      // "-----" begins with "-" too and would be used up here, so a menu whose last entry has data
      // needs one line to end the data and another to end the menu.
      if (firstWordBegins("-")) return finishData(data, records);
      // With definitions NDAT is the number of records read; the filling up to T.NXDATA happens
      // only in finishData.
      if (firstWordBegins("Def")) {
        if (!writeMemberNumber(ws_, data, "NDAT", static_cast<float>(records))) return;
        return readEntryDefinitions(entryName, node);
      }
      ++records;
      // The whole line is kept, with its leading blanks and its "_" characters unchanged.
      if (!writeMemberText(ws_, data, numberedField("REC", records, "$"), line_)) return;
    }
  }

  // Every entry gets at least T.NXDATA records, the missing ones empty.
  void finishData(const VariableName& data, int records) {
    VariableName least;
    float wanted = 0.0f;
    if (!memberName(table_, "NXDATA", least)) return;
    getNumberVariablePath(ws_, engineStatus().statusCode, least, wanted);
    if (!ok()) return;
    const int minimum = static_cast<int>(wanted);
    // With 2 records and a minimum of 5, REC3$ to REC5$ are written empty and NDAT becomes 5. With
    // 7 records the loop does not run and NDAT becomes 7.
    for (int n = records + 1; n <= minimum; ++n) {
      if (!writeMemberText(ws_, data, numberedField("REC", n, "$"), "")) return;
    }
    (void)writeMemberNumber(ws_, data, "NDAT", static_cast<float>(std::max(records, minimum)));
  }

  void readEntryDefinitions(const VariableName& entryName, int node) {
    VariableName definitions;
    if (!makeMemberGroup(ws_, entryName, "DEF.", definitions) ||
        !writeMemberNumber(ws_, definitions, "NDEFS", 0.0f)) {
      return;
    }
    int count = 0;
    while (ok()) {
      readMenuDataLine(Purpose::kDefinitions, node);
      if (!ok()) return;
      // Blank lines are not counted, so the D<m>. groups stay numbered without gaps.
      if (words_.empty()) continue;
      if (firstWordBegins("-")) {
        (void)writeMemberNumber(ws_, definitions, "NDEFS", static_cast<float>(count));
        return;
      }
      ++count;
      storeDefinition(definitions, count);
    }
  }

  void storeDefinition(const VariableName& definitions, int m) {
    VariableName d;
    if (!makeMemberGroup(ws_, definitions, numberedField("D", m, "."), d)) return;
    const std::string form(word(2));
    if (!writeMemberText(ws_, d, "NAME$", wordWithBlanks(1)) || !writeMemberText(ws_, d, "FORM$", form)) return;
    // A line without a form gets a blank kind, which leads to the last branch and an empty FILE$.
    const char kind = form.empty() ? ' ' : form[0];
    if (std::string_view("IMNWXYZ").find(kind) != std::string_view::npos && kind != ' ') {
      // A limit beginning with "-" means no limit: "Width X 0 - 12" gives MIN 0, MAX 9999999 and
      // VALUE 12.
      const float minimum = word(3).substr(0, 1) == "-" ? kNoMinimum : numberWord(3);
      const float maximum = word(4).substr(0, 1) == "-" ? kNoMaximum : numberWord(4);
      const float value = numberWord(5);
      // The numbers are parsed before any is stored, so a status set by parsing leaves all three
      // unwritten.
      if (ok() && writeMemberNumber(ws_, d, "MIN", minimum) && writeMemberNumber(ws_, d, "MAX", maximum))
        (void)writeMemberNumber(ws_, d, "VALUE", value);
    } else if (kind == 'R' || kind == 'C') {
      const float value = numberWord(3);
      if (ok()) (void)writeMemberNumber(ws_, d, "VALUE", value);
    } else {
      (void)writeMemberText(ws_, d, "FILE$", word(3));
    }
  }

  EngineGlobals& g_;
  VariableWorkspace* ws_;
  VariableName table_;
  platform::FileUnit& unit_;
  std::string line_;
  std::vector<std::pair<size_t, size_t>> words_;
  // Also the number of the newest node; the top menu's node 1 is counted from the start.
  int nodeCount_ = 1;
  bool exitMark_ = false;
};

}  // namespace

void readTableCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (call.workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  if (g.interpreter.names.nameSlotCount < 1) return (void)g.statusCode.set(status::UIDMIS);
  const VariableName table = g.interpreter.names.nameSlots[0];
  VariableWorkspace* ws = &call.workspace->variables.store;
  VariableTable* members = nullptr;
  // Called for its status: a group that cannot be found ends the command before a line is taken
  // from the file.
  findVariableEntry(ws, engineStatus().statusCode, table, members);
  if (!g.statusCode.isBlank()) return;
  platform::FileUnit* unit = g.channels.units[kInputChannel];
  // The state is tested as well as the unit, because a channel can hold a unit without being open
  // for reading.
  if (unit == nullptr || g.channels.states[kInputChannel] != kChannelReading) {
    return (void)g.statusCode.set(status::UFROPN);
  }
  MenuTableReader(g, ws, table, *unit).run();
}

}  // namespace engine
