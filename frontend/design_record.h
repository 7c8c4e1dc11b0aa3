#pragma once
// The design-database record of a design (or of the current part of a
// canvas) as engine variables of its workspace, and the document
// information the document properties read from it.
//
// The record lies under "DBREC." ("DB<n>." for part n of a canvas): the
// record's own members (name, paths, revision, descriptions, dates), the
// contact groups "OWNER.", "CUST." (company form), "DSGNR.", "SLSPN." (person
// form), "USRFD.", "STYLS." and the board group "BOARD." with its key, status
// and paper ids. The board's appearance values lie under "BRD." (behind the
// record prefix for a part). Everything works on the workspace given, made
// current for the call.
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;

enum class ContactForm { Company, Person };

// Capacities of the document information texts, counting the terminator.
inline constexpr int kDocumentPathCapacity = 256;
inline constexpr int kDocumentDescriptionCapacity = 81;
inline constexpr int kDocumentAuthorCapacity = 41;
inline constexpr int kDocumentDateCapacity = 21;
inline constexpr int kDocumentShortDescriptionCapacity = 21;

struct DocumentInfoRecord {
  std::u16string name;             // NAME$
  std::u16string path;             // PATH$
  std::u16string otherPath;        // OPATH$
  float revision = 0.0f;         // REV
  char16_t revisionLetter = 0;    // first character of LPRVC$
  std::u16string description;      // DESC$
  std::u16string author;           // AUTHR$
  std::u16string revisionDate;     // RVDAT$
  std::u16string saveDate;         // SVDAT$
  std::u16string revisionSummary;  // RVSUM$
  std::u16string shortDescriptions[3];  // SDSC1$ .. SDSC3$
};

// Creates the record's variables in the workspace: with boardValues the
// "BRD." board values too (defined afresh when the group exists), with
// partLevel the record of the workspace's current part, else the design's
// own (the current part set aside for the call). "RVDAT$" takes today's local
// date "YYYY-MM-DD" only when it did not exist. 0 on success, 1 when the
// record group could not be made.
int defineDesignRecord(EngineContext* workspace, bool boardValues, bool partLevel);

// Creates the group (a dotted prefix such as "DBREC.OWNER.") and the members
// of its form.
void defineContactVariables(EngineContext* workspace, std::string_view group, ContactForm form);

// Makes sure the record exists, then fills the document information; 0 when
// every variable was found, 1 when one was missing or there is no record.
int fillDocumentInfo(EngineContext* workspace, DocumentInfoRecord* record);

// The UTF-8 text as wide characters, trimmed of white space at both ends and
// cut to capacity less one characters; null or empty gives an empty text; a
// null target is left alone.
void copyTrimmedWide(const char* text, int capacity, std::u16string* target);

// The text of a part for the document list: always empty in this edition.
void emptyPartText(EngineContext* workspace, int part, std::string* out);

}  // namespace engine
