/*
 * Creates the variables of a design or part record in a workspace's store and reads document
 * information back from them. Names are built by joining a dotted prefix, found from the store's
 * current part, to the member names in the tables. Defining the design's own record therefore
 * hides the current part for the duration of the call. Filling the document information defines
 * the record first and then reads it member by member. Failures of single variables do not stop
 * either job, and both clear the engine status before they finish.
 */
#include "frontend/design_record.h"

#include <cstdio>
#include <ctime>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Members are appended directly to the group name, so the group passed in must end with its dot.
constexpr const char* kCompanyMembers[] = {"KEYID", "PUBKEY", "STATUS", "NAME$", "LOC$", "ADDR1$", "ADDR2$",
                                           "CITY$", "STATE$", "ZIP$", "CNTRY$", "PHONE$", "FAX$", "TYPE$"};
constexpr const char* kPersonMembers[] = {"KEYID", "PUBKEY", "STATUS", "LNAME$", "FNAME$", "SNAME$",
                                          "CNAME$", "LOC$", "ADDR1$", "ADDR2$", "CITY$", "STATE$",
                                          "ZIP$", "CNTRY$", "PHONE$", "FAX$", "TYPE$"};
// Members ending in $ that are read below are read as texts, while REV is read as a number.
constexpr const char* kRecordMembers[] = {"DBID$", "STATUS", "NAME$", "PATH$", "OPATH$", "RSCID",
                                          "REV", "LPRVC$", "DESC$", "SDSC1$", "SDSC2$", "SDSC3$",
                                          "AUTHR$", "RVSUM$", "RVDAT$", "SVDAT$"};
constexpr const char* kBoardGroupMembers[] = {"KEYID", "STATUS", "L1ID", "L2ID", "L3AID", "L3BID",
                                              "L4ID", "L5ID", "M1ID", "M2ID", "M3ID", "M4ID",
                                              "OCOLID", "OAMBID", "OSPEID", "ICOLID", "IAMBID", "ISPEID"};
constexpr const char* kBoardValues[] = {"OCOL", "OAMB", "OSPEC", "ICOL", "IAMB", "ISPEC",
                                        "TRANSP", "OIMG$", "OIMH", "ONP", "IIMG$", "IIMH",
                                        "INP", "EIMG$", "ENP", "WOPT", "ADCST", "ADWHT"};

VariableStore* storeOf(EngineContext* workspace) { return &workspace->variables.store; }
platform::StatusWord& status() { return engineStatus().statusCode; }

// The result is dropped on purpose: one member that cannot be defined does not stop the rest.
void define(EngineContext* workspace, const std::string& name) { (void)defineVariable(storeOf(workspace), status(), name); }

// The record prefix of the store's current part: "DB<n>." or "DBREC.".
std::string recordPrefix(EngineContext* workspace) {
  char buffer[40];
  // An empty result means that no prefix could be formed; defineDesignRecord treats it as failure.
  if (!dbRecordPrefix(storeOf(workspace), "", buffer, sizeof buffer)) return {};
  return buffer;
}

// Sets the store's current part aside (the design's own record) for a scope.
class DesignLevel {
 public:
  // With keep set, store_ stays null and the destructor changes nothing. Otherwise the old part
  // and count are saved before being overwritten, and every return path puts them back.
  DesignLevel(EngineContext* workspace, bool keep) : store_(keep ? nullptr : storeOf(workspace)) {
    if (!store_) return;
    part_ = store_->currentPart;
    count_ = workspace->partCount;
    workspace_ = workspace;
    store_->currentPart = -1;
    workspace->partCount = 0;
  }
  ~DesignLevel() {
    if (!store_) return;
    store_->currentPart = part_;
    workspace_->partCount = count_;
  }
  // A copy would restore the saved values a second time, possibly over newer ones.
  DesignLevel(const DesignLevel&) = delete;
  DesignLevel& operator=(const DesignLevel&) = delete;

 private:
  VariableStore* store_;
  EngineContext* workspace_ = nullptr;
  int32_t part_ = 0;
  int32_t count_ = 0;
};

// Uses the local time zone. tm_year counts from 1900 and tm_mon from 0, so 124, 0, 5 becomes
// "2024-01-05". A failed conversion gives an empty text.
std::string todayText() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  if (!localtime_r(&now, &when)) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
  return text;
}

}  // namespace

void defineContactVariables(EngineContext* workspace, std::string_view group, ContactForm form) {
  if (!workspace) return;
  const std::string prefix(group);
  define(workspace, prefix);
  if (form == ContactForm::Company)
    for (const char* member : kCompanyMembers) define(workspace, prefix + member);
  else
    for (const char* member : kPersonMembers) define(workspace, prefix + member);
}

int defineDesignRecord(EngineContext* workspace, bool boardValues, bool partLevel) {
  if (!workspace) return 1;
  CurrentContextScope scope(workspace, nullptr);
  DesignLevel level(workspace, partLevel);
  // Must come after DesignLevel, since the prefix depends on the current part. For part 3 it is
  // "DB3." and the board group is "DB3.BRD."; for the design's own record the board group is plain
  // "BRD.".
  const std::string prefix = recordPrefix(workspace);
  // Board values lie under "BRD.", behind the record prefix for a part.
  const std::string board = storeOf(workspace)->currentPart > 0 ? prefix + "BRD." : std::string("BRD.");
  if (prefix.empty()) return 1;
  // An existing board group is deleted first so that no old values survive the new definition.
  // Without boardValues it is left as it is.
  if (boardValues && isVariableDefined(storeOf(workspace), status(), board))
    (void)deleteVariable(storeOf(workspace), status(), board);
  // Only 0 is failure; a group that already exists is accepted. The status is cleared so that the
  // error does not linger into later calls.
  if (defineVariable(storeOf(workspace), status(), prefix) == 0) {
    status().clear();
    return 1;
  }
  // Asked before the member loop, which defines RVDAT$ itself; asked later, a new record would
  // look as if it already had its date.
  const bool hadDate = isVariableDefined(storeOf(workspace), status(), prefix + "RVDAT$");
  for (const char* member : kRecordMembers) define(workspace, prefix + member);
  if (!hadDate) (void)setStringVariable(storeOf(workspace), status(), prefix + "RVDAT$", todayText());
  // Contact groups are made only for the design's own record, not for a part.
  if (!partLevel) {
    defineContactVariables(workspace, prefix + "OWNER.", ContactForm::Company);
    defineContactVariables(workspace, prefix + "CUST.", ContactForm::Company);
    defineContactVariables(workspace, prefix + "DSGNR.", ContactForm::Person);
    defineContactVariables(workspace, prefix + "SLSPN.", ContactForm::Person);
  }
  if (workspace->mode == 3 || workspace->mode == 6) {
    // These names always start with "DBREC.", even when the record prefix is that of a part.
    define(workspace, "DBREC.LYRUN");
    for (const char* group : {"DBREC.DCTTR.", "DBREC.PPRSS.", "DBREC.STRPT."}) {
      define(workspace, group);
      define(workspace, std::string(group) + "KEYID");
    }
  }
  for (const char* group : {"USRFD.", "STYLS."}) {
    define(workspace, prefix + group);
    define(workspace, prefix + group + "NUM");
    define(workspace, prefix + group + "STATUS");
  }
  define(workspace, prefix + "BOARD.");
  for (const char* member : kBoardGroupMembers) define(workspace, prefix + "BOARD." + member);
  if (boardValues) {
    define(workspace, board);
    for (const char* member : kBoardValues) define(workspace, board + member);
  }
  // Errors of single members are discarded here, so 0 tells only that the record group itself
  // exists.
  status().clear();
  return 0;
}

void copyTrimmedWide(const char* text, int capacity, std::u16string* target) {
  if (!target) return;
  target->clear();
  // Capacity counts the terminator, so 1 or less leaves no room for text.
  if (!text || !*text || capacity <= 1) return;
  std::u16string wide = platform::utf8ToWide(text);
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; };
  size_t first = 0;
  while (first < wide.size() && blank(wide[first])) ++first;
  // The end never moves before first, so an all-blank text gives an empty result. Trimming
  // precedes the cut: "  abc " with capacity 3 gives "ab".
  size_t last = wide.size();
  while (last > first && blank(wide[last - 1])) --last;
  *target = wide.substr(first, std::min(last - first, static_cast<size_t>(capacity - 1)));
}

int fillDocumentInfo(EngineContext* workspace, DocumentInfoRecord* record) {
  if (!workspace || !record) return 1;
  const bool part = storeOf(workspace)->currentPart > 0;
  // When the part's record cannot be made, the design's own record is defined instead.
  if (defineDesignRecord(workspace, false, part) != 0 && part) (void)defineDesignRecord(workspace, false, false);
  CurrentContextScope scope(workspace, nullptr);
  const std::string prefix = recordPrefix(workspace);
  bool missing = false;
  // A missing variable only raises the flag and reading goes on, so the other fields are still
  // filled. The target is replaced either way, which removes text from an earlier use of the
  // record.
  const auto text = [&](const char* member, int capacity, std::u16string* out) {
    std::string value;
    if (!getStringVariableStd(storeOf(workspace), status(), prefix + member, value)) missing = true;
    copyTrimmedWide(value.c_str(), capacity, out);
  };
  text("NAME$", kDocumentPathCapacity, &record->name);
  text("PATH$", kDocumentPathCapacity, &record->path);
  text("OPATH$", kDocumentPathCapacity, &record->otherPath);
  float revision = 0.0f;
  if (!getNumberVariable(storeOf(workspace), status(), prefix + "REV", revision)) missing = true;
  record->revision = revision;
  std::u16string letter;
  // Capacity 2 keeps one character after trimming: " B2" gives B. An empty text gives a zero
  // letter.
  text("LPRVC$", 2, &letter);
  record->revisionLetter = letter.empty() ? u'\0' : letter[0];
  text("DESC$", kDocumentDescriptionCapacity, &record->description);
  text("AUTHR$", kDocumentAuthorCapacity, &record->author);
  text("RVDAT$", kDocumentDateCapacity, &record->revisionDate);
  text("SVDAT$", kDocumentDateCapacity, &record->saveDate);
  text("RVSUM$", kDocumentDescriptionCapacity, &record->revisionSummary);
  text("SDSC1$", kDocumentShortDescriptionCapacity, &record->shortDescriptions[0]);
  text("SDSC2$", kDocumentShortDescriptionCapacity, &record->shortDescriptions[1]);
  text("SDSC3$", kDocumentShortDescriptionCapacity, &record->shortDescriptions[2]);
  // Missing variables are reported by the return value alone, not through the engine status.
  status().clear();
  return missing ? 1 : 0;
}

void emptyPartText(EngineContext*, int, std::string* out) {
  if (out) out->clear();
}

}  // namespace engine
