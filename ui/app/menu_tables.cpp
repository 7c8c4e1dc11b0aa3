/*
 * Reads a table's text file into a tree of menus, finds entries in it and lists the problems met
 * while reading. Load opens the file and takes the header, then repeats ReadMenuHeader, TakeMenu
 * and ReadEntries until the file ends. A "^" line creates its sub-menu at once; the sub-menu waits
 * in a pending list until its own block is read, and the table ends up owning it while the
 * reference keeps a plain pointer. Reads go through readTableLine, whose shared line count the
 * warnings quote, so one load must finish before the next begins.
 */
#include "ui/app/menu_tables.h"

#include <cerrno>

#include "pal/native_path.h"
#include "ui/app/ui_helpers.h"

IMPLEMENT_DYNCREATE(CTable, CObject)
IMPLEMENT_DYNAMIC(CTableWarn, CDialog)

namespace {

constexpr UINT kFirstFileErrorText = 22299;  // cause 1
constexpr unsigned kLastFileErrorCause = 14;
constexpr UINT kTableCaption = 21644;
constexpr UINT kOpenErrorText = 21643;
constexpr UINT kSecondVersionText = 21645;
constexpr UINT kUndefinedMenusText = 21646;
constexpr UINT kWarningsHeading = 21647;
constexpr UINT kMenuNotPendingText = 21648;
constexpr UINT kMenuEndsInDataText = 21649;
constexpr UINT kMissingNameText = 21650;
// The longest piece of a line one read takes.
constexpr int kLineBuffer = 266;
// The count of a table whose second line names none.
constexpr int kDefaultCount = 50;
// The file error causes of an open that failed.
constexpr unsigned kGenericError = 1;
constexpr unsigned kFileNotFound = 2;
constexpr unsigned kBadPath = 3;
constexpr unsigned kTooManyOpenFiles = 4;
constexpr unsigned kAccessDenied = 5;
constexpr unsigned kHardwareError = 10;

const char* const kMenuEnd = "----------";

// The loads' shared state: the warnings of the last load and its line count.
std::vector<std::string>& warnings() {
  static std::vector<std::string> list;
  return list;
}
// Reset by Load and raised by readTableLine, so a warning quotes the line read last.
int g_lineNumber = 0;

void warn(const std::string& text) { warnings().push_back(text); }
void warnAtLine(const char* gap, UINT textId, const std::string& tail = {}) {
  std::string line = std::to_string(g_lineNumber) + gap + LoadResourceString(textId);
  if (!tail.empty()) line += " " + tail;
  warn(line);
}

// One read of at most 265 characters; the line feed (and a carriage return
// before it) is taken off. False at the end of the file.
bool readTableLine(std::FILE* file, std::string& line) {
  // fgets needs one place for the ending null: a line of 300 characters arrives as 265 and then
  // 35, and each piece raises the line count.
  char buffer[kLineBuffer];
  if (std::fgets(buffer, kLineBuffer, file) == nullptr) return false;
  line = buffer;
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  ++g_lineNumber;
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first word: after leading blanks, up to the next blank.
std::string firstWord(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !isBlank(line[end])) ++end;
  return line.substr(start, end - start);
}

std::string underscoresToBlanks(std::string text) {
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

void skipBlanksAndCommas(std::string& line) {
  size_t n = 0;
  while (n < line.size() && (isBlank(line[n]) || line[n] == ',')) ++n;
  line.erase(0, n);
}

unsigned causeOfOpenError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return kBadPath;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    case EIO:
      return kHardwareError;
    default:
      return kGenericError;
  }
}

// The table's file, found along the engine's search path when it is there;
// null with the cause when it cannot be opened.
std::FILE* openTableFile(const std::string& name, unsigned& cause) {
  std::string path;
  (void)FindEngineFile(name, path);
  // The search's own answer is not looked at; whatever it left in path is tried, and a failure
  // shows up in the open.
  const std::string native = pal::resolveNativePath(path);
  std::FILE* file = std::fopen(native.c_str(), "r");
  // errno is read straight after fopen, before another call can change it.
  cause = file == nullptr ? causeOfOpenError(errno) : 0;
  return file;
}

}  // namespace

std::string TableFileErrorText(unsigned cause) {
  // Cause 2 gives string 22299 + 2 - 1 = 22300. Cause 0, which means no error, falls outside the
  // range and has no text.
  if (cause < 1 || cause > kLastFileErrorCause) return {};
  return LoadResourceString(kFirstFileErrorText + cause - 1);
}

// Takes one field off the front, so repeated calls walk along the line. From "'Round Hole',RH
// help" the first call returns "Round Hole" and leaves "RH help". Runs of commas count as one
// separator: "a,,b" gives "a" and then "b", so an empty field in the middle has to be written as
// ''.
std::string ParseTableField(std::string& line) {
  size_t n = 0;
  while (n < line.size() && isBlank(line[n])) ++n;
  line.erase(0, n);
  std::string field;
  if (!line.empty() && line[0] == '\'') {
    const size_t close = line.find('\'', 1);
    // The text starts after the opening quote, so its length is close - 1. Without a closing quote
    // the field takes the rest of the line.
    field = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    line.erase(0, close == std::string::npos ? line.size() : close + 1);
  } else {
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end]) && line[end] != ',') ++end;
    field = line.substr(0, end);
    line.erase(0, end);
  }
  skipBlanksAndCommas(line);
  return field;
}

bool IsBlankText(const std::string& text) { return firstWord(text).empty(); }

// ---- entries and menus ----

CEntry::CEntry(std::string action, const std::string& name, const std::string& help)
    : action_(std::move(action)), name_(underscoresToBlanks(name)), help_(underscoresToBlanks(help)) {}

// Collects lines up to and including the one that ends the entry, so the stored lists carry their
// terminator: "-", the ten dashes, or an empty line added at the end of the file.
bool CEntry::ReadExtras(std::FILE* file) {
  std::vector<std::string>* lines = &commandLines_;
  std::string line;
  while (readTableLine(file, line)) {
    const std::string word = firstWord(line);
    // Only the first "Defaults:" line switches lists and is dropped; a later one is kept as an
    // ordinary default line.
    if (word == "Defaults:" && lines == &commandLines_) {
      lines = &defaultLines_;
      continue;
    }
    lines->push_back(line);
    if (word == "-") return true;
    if (word == kMenuEnd) {
      // The menu ends inside the entry's lines: the entry ends here, the
      // menu reads on.
      warnAtLine("  ", kMenuEndsInDataText);
      return true;
    }
  }
  lines->push_back(std::string());
  return false;
}

std::string CSubMenu::GetName() const { return menu_ != nullptr ? menu_->Name() : std::string(); }

CAMenu::CAMenu(const std::string& name, CAMenu* owner) : name_(underscoresToBlanks(name)), owner_(owner) {}

CAMenu::~CAMenu() = default;

// Handles one menu's block, with the "Menu:" line already consumed. The fields are parsed from a
// copy of each line, and lines with a blank action are skipped.
bool CAMenu::ReadEntries(std::FILE* file, std::vector<std::unique_ptr<CAMenu>>& pending) {
  std::string line;
  while (readTableLine(file, line)) {
    if (firstWord(line) == kMenuEnd) return true;
    std::string rest = line;
    const std::string action = ParseTableField(rest);
    const std::string name = ParseTableField(rest);
    const std::string help = ParseTableField(rest);
    if (IsBlankText(action)) continue;
    const bool blankName = IsBlankText(name);
    if (action == "^" && !blankName) {
      // The new sub-menu belongs to pending and later to the table. Moving the unique_ptr does not
      // move the menu itself, so the pointer given to CSubMenu stays valid.
      pending.push_back(std::make_unique<CAMenu>(name, this));
      entries_.push_back(std::make_unique<CSubMenu>(pending.back().get()));
      continue;
    }
    // A "^" line without a name also comes here and is kept as a plain entry whose action is "^".
    if (blankName) warnAtLine("    ", kMissingNameText);
    auto entry = std::make_unique<CEntry>(action, name, help);
    (void)entry->ReadExtras(file);
    entries_.push_back(std::move(entry));
  }
  return false;
}

// ---- the table ----

CTable::~CTable() {
  menus_.clear();
  headers_.clear();
}

const std::vector<std::string>& CTable::Warnings() { return warnings(); }

// Fills the fields above the menus and leaves the file at the first line after the header texts.
// False is returned only for a second-version table. When the file stops early, the texts read so
// far are kept and the header still counts as valid.
bool CTable::ReadHeader(std::FILE* file) {
  if (!readTableLine(file, firstLine_)) return true;  // an empty file: a table without menus
  std::string version;
  if (readTableLine(file, version)) {
    if (!version.empty() && version[0] == '2') return false;
    // Turning points into blanks lets one word split serve the whole line: "1.5 49" becomes the
    // words 1, 5 and 49, which give version "1.5" and count 50.
    for (char& c : version)
      if (c == '.') c = ' ';
    std::vector<std::string> words;
    for (std::string rest = version;;) {
      const std::string word = firstWord(rest);
      if (word.empty()) break;
      words.push_back(word);
      // Only blanks can precede the word, so the first match is the word itself and the erase ends
      // just behind it.
      rest.erase(0, rest.find(word) + word.size());
    }
    version_ = (words.size() > 0 ? words[0] : std::string()) + "." + (words.size() > 1 ? words[1] : std::string());
    count_ = kDefaultCount;
    if (words.size() > 2) {
      int error = 0;
      const float value = EvaluateAppExpression(words[2], &error);
      // The fraction is cut off before 1 is added. If the expression cannot be evaluated, the
      // default count stays.
      if (error == 0) count_ = static_cast<int>(value) + 1;
    }
  }
  headers_.clear();
  for (int i = 0; i < 7; ++i) {
    std::string text;
    if (!readTableLine(file, text)) break;
    headers_.push_back(text);
  }
  return true;
}

bool CTable::ReadMenuHeader(std::FILE* file, std::string& name) {
  std::string line;
  while (readTableLine(file, line)) {
    std::string rest = line;
    size_t n = 0;
    while (n < rest.size() && isBlank(rest[n])) ++n;
    rest.erase(0, n);
    // Other lines between menus are skipped without a warning. "Menu:" must stand as a word of its
    // own, with a blank or the line's end after it.
    if (firstWord(rest) != "Menu:") continue;
    rest.erase(0, std::string("Menu:").size());
    skipBlanksAndCommas(rest);
    name = underscoresToBlanks(rest);
    return true;
  }
  return false;
}

// Chooses the object that the coming block fills. It is taken out of pending first, because
// ReadEntries adds new sub-menus to that same list.
std::unique_ptr<CAMenu> CTable::TakeMenu(const std::string& name, std::vector<std::unique_ptr<CAMenu>>& pending) {
  // With nothing awaiting a definition, the block starts a new top-level menu, which has no owner.
  if (pending.empty()) return std::make_unique<CAMenu>(name, nullptr);
  for (auto it = pending.begin(); it != pending.end(); ++it)
    if ((*it)->Name() == name) {
      std::unique_ptr<CAMenu> menu = std::move(*it);
      pending.erase(it);
      return menu;
    }
  // The block's name matches no pending menu, so the one waiting longest gets its entries. That
  // menu keeps its own name; the unmatched name appears only in the warning.
  warnAtLine("  ", kMenuNotPendingText, name);
  std::unique_ptr<CAMenu> first = std::move(pending.front());
  pending.erase(pending.begin());
  return first;
}

int CTable::Load(const std::string& name, int report, unsigned* cause) {
  warnings().clear();
  g_lineNumber = 0;
  unsigned localCause = 0;
  // Gives the code below one variable to use, whether or not the caller asked for the cause.
  unsigned& openCause = cause != nullptr ? *cause : localCause;
  std::FILE* file = openTableFile(name, openCause);
  if (file == nullptr) {
    if (report)
      (void)ShowMessageBox(LoadResourceString(kOpenErrorText) + " - " + name + "\n" + TableFileErrorText(openCause),
                           LoadResourceString(kTableCaption), MB_OK);
    return 0;
  }
  const bool header = ReadHeader(file);
  if (!header && report)
    (void)ShowMessageBox(LoadResourceString(kSecondVersionText) + " - " + name, LoadResourceString(kTableCaption),
                         MB_OK);
  if (header) {
    std::vector<std::unique_ptr<CAMenu>> pending;
    std::string menuName;
    bool more = true;
    // ReadEntries answers false when the file ended inside a menu, which stops the loop; that menu
    // is still added.
    while (more && ReadMenuHeader(file, menuName)) {
      std::unique_ptr<CAMenu> menu = TakeMenu(menuName, pending);
      more = menu->ReadEntries(file, pending);
      menus_.push_back(std::move(menu));
    }
    if (!pending.empty()) {
      warn(LoadResourceString(kUndefinedMenusText));
      // Sub-menus that were never defined are kept without entries, because CSubMenu objects in
      // the tree still point to them.
      for (auto& menu : pending) menus_.push_back(std::move(menu));
    }
    if (!warnings().empty() && report) {
      CTableWarn dialog(LoadResourceString(kWarningsHeading) + " " + name);
      (void)dialog.DoModal();
    }
  }
  std::fclose(file);
  // Warnings do not change the result: a table with a valid header gives 1 even when problems were
  // listed.
  return header ? 1 : 0;
}

// References to sub-menus answer null from AsEntry and are passed over. Names had "_" turned into
// blanks on reading but actions did not, so the entry "Big_Font" is found by name as "Big Font".
CEntry* CTable::FindEntry(const std::string& text, int flag) const {
  if (flag == 0) return nullptr;
  for (const auto& menu : menus_)
    for (const auto& entry : menu->Entries())
      if (CEntry* plain = entry->AsEntry(); plain != nullptr && (plain->GetName() == text || plain->GetAction() == text))
        return plain;
  return nullptr;
}

// ---- the warnings dialog ----

CTableWarn::CTableWarn(std::string heading, CWnd* parent) : CDialog(IDD, parent), m_heading(std::move(heading)) {}

void CTableWarn::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kHeading, m_heading);
}

BOOL CTableWarn::OnInitDialog() {
  CDialog::OnInitDialog();
  // The lines come from the shared list, which the next load clears, so the dialog belongs to the
  // load that has just run.
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList)))
    for (const std::string& line : CTable::Warnings()) (void)list->AddString(line);
  return TRUE;
}
