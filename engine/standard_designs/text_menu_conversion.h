#pragma once
// Older standard designs carry, beside their structural parameters, a
// parameter menu whose program gets the values (kind 5) and whose variables
// are texts filled by TEXT commands of the history, and FITDESIGN commands
// that fit another design into a window. After the stored commands of such a
// design are read, convertTextParameterMenu rewrites those commands into the
// present forms (texts that take their text from file number 1, and file
// windows) and deletes the menu; first it drops the menu variables nothing
// uses.
//
// A text refers to a variable when the variable's name stands in it as a
// whole name outside quoted texts (names are compared in upper case).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineContext;

// One text found referring to a variable.
struct StdVariableUse {
  std::string name;       // the variable referred to
  int menu = 0;           // where the referring text is
  int entry = 0;
  std::string entryName;  // the entry's own variable
  int which = 0;          // 1 FORM$ (or a restriction's DEF$), 2 CHECK$, 4 ECHK$, 3 ROUND$
  std::string text;
};

// Generated command forms.
inline constexpr const char* kTextFromFileForm = "TEXT %s FILENUM 1 DESC %s CALCEXP %s%s";
inline constexpr const char* kFileWindowForm = "FILEWIN %s OFFSET %s %s LAYER 0 FILETYPE 2 FILENUM 1 ITEMREF %s";

// True when a menu was converted (the workspace's history was rewritten).
bool convertTextParameterMenu(EngineContext* workspace);
// The texts of the later entries of the menu and of the later menus that
// refer to variable b of menu a; history gets whether a recorded command
// uses it. The number of referring texts.
int countStdVariableUses(EngineContext* workspace, int menu, int variable, std::vector<StdVariableUse>* uses,
                         bool* history);
// The texts of one entry that refer to the name.
int findStdVariableUses(EngineContext* workspace, std::string_view name, int menu, int entry,
                        std::vector<StdVariableUse>* uses);
// 1 when some recorded command refers to the name.
int historyUsesVariable(EngineContext* workspace, std::string_view name);
// The variable names set by recorded TEXT commands, at most n.
int collectTextCommandVariables(EngineContext* workspace, int n, std::vector<std::string>* names);
// The position (from 0) of the target word of a TEXT command, 0 when the
// text is no such command; name gets a text variable target ("T$").
int parseTextCommandTarget(std::string_view text, std::string* name);
// Whether a whole name stands in the text outside quoted texts.
bool textRefersToName(std::string_view text, std::string_view name);

}  // namespace engine
