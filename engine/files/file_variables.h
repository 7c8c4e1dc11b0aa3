#pragma once
// The stored variables of a native workspace file on disk read without
// opening the design: all of them (or one top-level record) into a table of
// their own, or one group read onto a group of a workspace.
//
// The file is outside input: every count is bounded by the records of the
// variables section, a text joined from its pieces longer than 4095
// characters and records nested below a name's sixth part are refused as
// corrupt ("NICODW"), and a destination name that would grow past six parts
// is refused ("UIVLNG"). On a status nothing partial is kept in a table
// being built; the file is closed on every path once opened.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/files/file_layer.h"
#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"

namespace engine {

// Reads the stored variables of the file (through the stream when one is
// given) into out, a new table whose cells belong to the workspace. A wanted
// key of 0 takes every record; another (sign ignored) only that top-level
// record and, for a group, its members. The members of a top-level group
// stand in out beside the group's own entry (which stays empty); deeper
// members stay in their group's table. "UIVDEF" for a key read twice into
// one table, "UIVUND" for a wanted key the file does not have, "UIVNUM"
// when cells run out, the file layer's statuses ("UFANEX", "ATABLE"). False
// and out empty on any status.
bool readFileVariables(VariableWorkspace* ws, std::int32_t wantedKey, PageStream* stream,
                       const std::string& fileName, VariableTable& out);

// Reads the group under the source name of the file named by the
// interpreter's file context (the copy statement's source file) onto the
// destination group, which is replaced: a missing destination is created
// when createMode is 1. The whole-table name ("#W.") as source reads every
// variable, as destination stands for the workspace's table, emptied first
// ("UWSCUR" when the workspace is not open). "UIVUND" when the file does not
// have the source; "UIVTYP" for a name that is no group.
void readFileVariable(VariableWorkspace* ws, const VariableName& source, int createMode,
                      const VariableName& target);

// readFileVariable with create mode 1 from the named file, both names as
// text. 1 read; 3 the file does not have the source; 2 any other failure;
// 0 a name that does not parse. The status is cleared and the file context
// is left as it was found.
int importVariableFromFile(VariableWorkspace* ws, std::string_view fileName, std::string_view source,
                           std::string_view target);

// One variable of a design file on disk, searched by its name.
struct StoredVariableRequest {
  VariableName name;
  bool found = false;
  float number = 0.0f;
  std::string text;  // converted through the file's code page
};

// Walks the stored variables of the file for the request's name, matching a
// group's members level by level; the first match ends the search. True when
// found; the file layer's status ("UFANEX", "ATABLE", "NICODW") otherwise
// stays set. The file is closed on every path.
bool matchStoredVariables(const std::string& fileName, StoredVariableRequest& request);

// The number a design file on disk holds under the name (a text variable is
// found with the value 0). False and 0 when the name does not parse, the file
// cannot be read or does not hold it; the status is left blank.
bool readDesignFileNumber(const char* filePath, const char* variableName, float& out);

// One top-level number or text of a design file's stored variables: its name
// part as text ("ZNOL", "O1N$"), the value, and for a text its pieces joined
// and converted through the file's code page.
struct StoredTopLevelRecord {
  std::string name;
  std::int32_t kind = kNumberVariable;
  float number = 0.0f;
  std::string text;
};
using StoredRecordVisit = bool (*)(const StoredTopLevelRecord& record, void* context);

// Visits the top-level numbers and texts of the file's stored variables in
// file order (groups are passed over with their members) until visit answers
// false. False with the file layer's status ("UFANEX", "ATABLE", "NICODW")
// when the file cannot be read; the file is closed on every path.
bool visitStoredTopLevelVariables(const std::string& fileName, StoredRecordVisit visit, void* context);

}  // namespace engine
