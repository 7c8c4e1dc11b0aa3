#pragma once
// Reading and writing workspace variables by name.
//
// Three families:
//  - dotted-name operations take the name as text ("STDR.P3.GRAIN"), parse it
//    with the undefined-variable message muted, answer success by their result
//    and leave the status blank (except defineVariable's answer 0);
//  - parsed-name operations take a VariableName and leave their status;
//  - command-line operations take the name as a span of the command line of
//    the parser record they are given and also set its error column to the
//    span's end when the name is refused.
// A name ending in "$" is a text, one ending in "." a group, any other a
// number; the dotted-name readers and writers refuse a name of the wrong kind.
//
// Every operation that can fail reports into the status word its caller
// passes after the workspace; a status already set on entry makes most of
// them do nothing, as when one word carries a sequence of operations.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

struct VariableGlobals;

// Longest text the name-level text operations move through their working buffer.
inline constexpr int kVariableTextBuffer = 4096;
// Capacity of a design-database record name.
inline constexpr int kDbRecordNameSize = 37;

// --- dotted-name operations ---------------------------------------------------

// 1 and the value when found; 0 and value 0 otherwise (also for a text or
// group name). A null workspace answers 0 without touching anything.
int getNumberVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                      float& value);
// The value times the workspace's unit scale; 0 when undefined.
float getScaledVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name);
// The value times the unit scale, or fallback unscaled when undefined.
float getScaledVariableDefault(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                               float fallback);
// 1 and the NUL-terminated text (cut to capacity - 1 characters), or 0 and an
// empty text; a name that is not a text name answers 0.
int getStringVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name, char* out,
                      int capacity);
int getStringVariableStd(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                         std::string& out);
// 1 written, 0 refused or failed. A text name is emptied; a group name is refused.
int setNumberVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                      float value);
int setIntVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name, int value);
// 1 written, 0 refused or failed; only a text name is written.
int setStringVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                      std::string_view text);
inline int setStringVariableStd(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                                const std::string& text) {
  return setStringVariable(ws, status, name, text);
}
// 1 created, 2 already defined (status cleared), 0 other failure (status kept).
int defineVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name);
// 1 deleted, 0 failed.
int deleteVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name);
// Whether the variable exists (tested by defining it and deleting it again).
bool isVariableDefined(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name);
// The variable's cell (for a group, the holder of its member table), or null.
// The name is parsed in the parser record's command line, so a failure leaves
// its message there.
const VariableCell* lookupVariableByText(VariableWorkspace* ws, platform::StatusWord& status,
                                         ParserState& parser, std::string_view name);

// --- parsed-name operations ---------------------------------------------------

void getNumberVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           float& value);
// Whether getNumberVariablePath takes the name's value from the built-in
// variables rather than from the tables.
bool numberReadRedirected(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name);
// Whether getStringVariablePath reads the name's text under another name
// (a built-in text variable).
bool textReadRedirected(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name);
// Without built-in redirections; any status is cleared.
void getNumberVariableDirect(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                             float& value);
// The text cut to capacity characters (no terminator) and its length, or length 0.
void getStringVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           char* out, int capacity, int16_t& length);
void getStringVariablePathStd(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                              std::string& out);
// Copies the text to positions start.. of out (1-based, bounded by capacity);
// end is the position of its last character (start - 1 for an empty text).
void getStringVariableInto(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           char* out, int capacity, int start, int& end);
void setNumberVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode, float value);
void setStringVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode, const char* text, int length);
// Writes characters first..last (1-based) of text; nothing when last < first.
void setStringVariablePart(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode, const char* text, int first, int last);
// The member table of the named group; null and the status when missing.
void findVariableTable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                       VariableTable*& table);
// As findVariableTable, but table is left unchanged when the group is missing.
void findVariableEntry(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                       VariableTable*& table);
// out = name with the field (7 characters, blank-padded) added as its last
// part, record flag cleared; the member is defined (an existing one is no error).
// The field is packed in the parser record's command line.
void appendNamePart(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser,
                    const VariableName& name, std::string_view field, VariableName& out);

// --- command-line operations (name at positions first..last) ------------------

void getNumberVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                         int last, float& value);
void getStringVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                         int last, char* out, int capacity, int16_t& length);
// "UIVRES" when the span spells an option keyword.
void setVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                   int last, int createMode, float value);
void setStringVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                         int last, int createMode, const char* text, int length);

// --- special accessors --------------------------------------------------------

// Value of a 7-character blank-padded name, read through the parser record's
// command line (which is put back); on failure 0 with the status "PV" and the
// name's first four characters, and error column 132.
void getFixedNameNumber(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser,
                        std::string_view name, float& value);
// Defines the plain one-part names of the current command's VARiable list
// (in the variable record).
void defineCommandVariables(VariableWorkspace* ws, platform::StatusWord& status,
                            const VariableGlobals& variables);
// Default assignment of the command language: an undefined name gets the
// default; a record field found in a later current record (of the variable
// record's current frame) is copied into the first. A number assignment goes
// to the record's assignment trace while it is on.
void assignDefaultNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableGlobals& variables,
                         const VariableName& name, float fallback);
void assignDefaultString(VariableWorkspace* ws, platform::StatusWord& status,
                         const VariableGlobals& variables, const VariableName& name, const char* text,
                         int length);
// 10 + the position (from 1) of the first current record of the variable
// record's current frame holding the field.
int findRecordIndex(VariableWorkspace* ws, platform::StatusWord& status, VariableGlobals& variables,
                    const VariableName& name);

// "DB<p>." for canvas part p > 0, else "DBREC.", followed by the group text;
// 1 and the name, or 0 when refused (group over 31 characters, part above 250,
// or a name longer than capacity).
int dbRecordPrefix(VariableWorkspace* ws, const char* group, char* out, int capacity);
int defineDbRecordVariable(VariableWorkspace* ws, platform::StatusWord& status, const char* member);
bool isDbRecordVariableDefined(VariableWorkspace* ws, platform::StatusWord& status, const char* member);
int setDbRecordString(VariableWorkspace* ws, platform::StatusWord& status, const char* member,
                      std::string_view text);
// Sets STDR.P<part>.GRAIN, or GRAIN for a part below 1.
void setPartGrain(VariableWorkspace* ws, platform::StatusWord& status, int part, int grain);
void setCurrentPartGrain(VariableWorkspace* ws, platform::StatusWord& status, int grain);

// --- built-in redirections ----------------------------------------------------

// Names answered before the tables are searched. The number resolver answers
// 1 when the name is a built-in one (found and value are then the answer);
// the text resolver answers 1 when it rewrote the name. The table is held in
// the engine's services (engine/context/engine_services.h) and reached from
// the store (VariableStore::resolvers); without one, or for a member left
// null, every name is looked up in the tables.
using BuiltinNumberResolver = int (*)(VariableWorkspace*, platform::StatusWord&, const VariableName&,
                                      int& found, float& value);
using BuiltinTextResolver = int (*)(VariableWorkspace*, platform::StatusWord&, const VariableName&,
                                    VariableName& out);
struct BuiltinVariableResolvers {
  BuiltinNumberResolver number = nullptr;
  BuiltinTextResolver text = nullptr;
};

}  // namespace engine
