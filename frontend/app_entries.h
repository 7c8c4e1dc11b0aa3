#pragma once
// Front-end entries of the application object and the shared user-interface
// helpers: the version and build texts, the message of a failed call, the
// number formatter, and a refusal the user interface reports like an engine
// failure. Each takes the engine lock itself where it touches engine state.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status_codes.h"

namespace engine {

// Copies the version and build texts into the engine, at most 9 characters
// each; a null text leaves its field unchanged.
void engineSetVersionTexts(const char* versionText, const char* buildText);
const std::string& engineVersionTextField();
const std::string& engineBuildTextField();

// The English message of a six-letter code, then " ( ", the code and " )".
std::string engineLastErrorMessage(std::string_view code);

// The value in the engine's number formatter: the format character, the
// decimals, right-aligned in the field width; limit is the finest fraction
// step. Empty when the text does not fit.
std::string engineFormatNumber(double value, char format, int decimals, int width, double limit);

// The engine's default number format of a unit system: a factor within
// 0.005 of 1.0 the metric format, any other the inch format.
void engineSetNumberFormat(float unitFactor, int decimals, char format);
// The engine's default text font: face and font workspace, cut to 51 and 20
// characters including the terminator.
void engineSetDefaultFonts(std::string_view face, std::string_view fontWorkspace);

// The limits of the dropout check (first length and width, second length
// and width, millimetres) and whether it checks pointage.
struct DropoutCheck {
  float length1 = 0, width1 = 0, length2 = 0, width2 = 0;
  bool checkPointage = false;
};
void engineSetDropoutCheck(float length1, float width1, float length2, float width2, bool checkPointage);
DropoutCheck engineDropoutCheck();
// Whether the design database may be used (off when the user's defaults
// disable it); on until set.
void engineSetDatabaseEnabled(bool enabled);
bool engineDatabaseEnabled();

// The engine's PDF switches: honour the page rotation stored in PDF files,
// outline characters a font lacks on export, export in RGB colour mode.
// They start 0, 1 and 1.
struct PdfSwitches {
  int honourRotation = 0, outlineMissingChars = 1, exportRgb = 1;
};
void SetEnginePdfSwitches(int honourRotation, int outlineMissingChars, int exportRgb);
PdfSwitches enginePdfSwitches();
// Whether drawings of the foreign drawing format are imported through the
// alternative reader (on until set).
void SetDXFImportODAFlag(bool on);
bool engineDXFImportODAFlag();
// The display of canvas part frames: the colours of the active and inactive
// frames, of the frame texts and of inactive parts' fill, the border and
// fill options, and whether registration marks show while frames are off.
struct PartFrameDisplay {
  std::uint32_t activeFrameColour = 16750899, inactiveFrameColour = 8421504, frameTextColour = 0xFFFFFF,
                inactivePartFillColour = 16445680;
  std::int16_t frameBorderOption = 1, inactivePartFillOption = 1;
  std::uint8_t showRegmarksWhenFramesOff = 1;
};
void engineSetPartFrameDisplay(const PartFrameDisplay& display);
PartFrameDisplay enginePartFrameDisplay();
// Whether layouts highlight parts whose grain differs (off until set).
void engineSetHighlightDifferentGrain(bool on);
bool engineHighlightDifferentGrain();
// The rule-label settings of the output defaults: label size, rotate
// parallel to the line, spacing between labels, place above the line, draw
// the generic type. Nothing is stored while the engine is not started.
struct RuleLabelDefaults {
  float size = 0;
  bool rotateParallel = false;
  float spacing = 0;
  bool placeAboveLine = false, genericType = false;
};
void engineSetRuleLabels(float size, bool rotateParallel, float spacing, bool placeAboveLine, bool genericType);
RuleLabelDefaults engineRuleLabels();

struct EngineContext;

// Workspace variables by dotted name, under the engine lock; false for a null
// workspace or a name of the wrong kind.
[[nodiscard]] bool engineGetNumberVariable(EngineContext* workspace, std::string_view name, float& value);
[[nodiscard]] bool engineSetNumberVariable(EngineContext* workspace, std::string_view name, float value);
[[nodiscard]] bool engineGetStringVariable(EngineContext* workspace, std::string_view name, std::string& text);
[[nodiscard]] bool engineSetStringVariable(EngineContext* workspace, std::string_view name, std::string_view text);
[[nodiscard]] bool engineDefineVariable(EngineContext* workspace, std::string_view name);
// Whether the workspace defines the variable (false for a null workspace).
bool engineIsVariableDefined(EngineContext* workspace, std::string_view name);
// Defines the variable and every group of its dotted path that is missing
// ("A." and "A.B." for "A.B.C"); true when the variable exists afterwards.
[[nodiscard]] bool engineCreateVariable(EngineContext* workspace, std::string_view name);
bool engineDeleteVariable(EngineContext* workspace, std::string_view name);
// The workspace's layer count: "ZNOL2", else "ZNOL", at most 250.
int engineLayerCount(EngineContext* workspace);

// The standard-design parameter menus of a workspace (numbered from 1).
int engineStdMenuCount(EngineContext* workspace);
// The entries of menu (with the workspace current): the restrictions of a
// restriction menu, the variables of any other; 0 when the menu is not
// defined.
int engineStdMenuEntryCount(EngineContext* workspace, int menu);
int engineStdMenuVariableCount(EngineContext* workspace, int menu);
[[nodiscard]] bool engineGetStdMenuVariableName(EngineContext* workspace, int menu, int variable, std::string& name);

// A file along the engine's search path entries of one kind (0 general
// files, 2 pictures); true with the full path.
[[nodiscard]] bool engineFindFile(std::string_view name, int kind, std::string& path);
// The foreign 3D model kind of a file name by its extension (case ignored); 0 for none.
int engineForeign3DKind(std::string_view fileName);

// The engine's two database flags: whether a design database is available
// and whether it is connected. This edition has no design database, so both
// answer false.
bool engineDatabaseAvailable();
bool engineDatabaseConnected();

// Puts the code into the last-error buffer, as a failed call would, so that
// the user interface reports a refusal of its own the same way.
void engineSetLastError(platform::StatusCode code);

// Whether the interpreter traces commands (the trace option is on).
bool engineTraceFlag();

}  // namespace engine
