#pragma once
// Free functions the user-interface layers share: reaching the application,
// texts and message boxes, engine error reports, running engine command
// lines from dialogs, number formatting in the application's formats, small
// text, path and file-name operations and 2D point and angle operations.
// They hold no state of their own; what they use belongs to the application
// object (cad_app.h). Texts are UTF-8.
//
// Rules every helper here keeps:
//   - none changes the process's current folder: target files are resolved
//     to absolute native paths;
//   - a file is deleted only when the caller asks, only when it is a regular
//     file, and a symbolic link is never followed;
//   - engine command text built from a name goes through QuoteNameForCommand
//     (the one quoting helper), which refuses what cannot be quoted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"
#include "frontend/layer_table_entries.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"
#include "ui/app/ui_slacks.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

class CCadApp;
class CQNApp;

// ---- reaching the application ----

// The running application seen as CCadApp; null when there is none.
CCadApp* GetCadApp();
// The same object as the application class; null outside the application.
CQNApp* GetApplication();

// ---- texts and messages ----

// The text of a string-table entry from the resource chain; id 0 and a
// missing entry give an empty text.
std::string LoadResourceString(UINT id);
// A file-dialog filter resource ("Text files (*.TXT)|*.TXT|...||") as the
// file dialog takes it: each text ended by a NUL.
std::string LoadFileDialogFilter(UINT id);
// The cursor of that number from the resource chain (the resource library
// first); null when no module holds it.
HCURSOR LoadAppCursor(UINT id);
// Shows the cursor of that number over the window being asked for its
// cursor (the arrow when no module holds it); answers whether it was found.
bool ShowAppCursor(UINT id);
// Message box with the product title (string 112) as caption; the owner is
// the main window when none is given (no owner before it exists).
int AppMessageBox(const std::string& text, UINT flags, CWnd* owner = nullptr);
int AppMessageBoxId(UINT textId, UINT flags, CWnd* owner = nullptr);
int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags, CWnd* owner = nullptr);
int AppMessageBoxIds(UINT textId, UINT captionId, UINT flags, CWnd* owner = nullptr);
// Task-modal box with string 18777 and the caption "Trevalnix".
void ShowDesignProblemMessage();
// Reports a failed engine operation as an error: the text, two line feeds
// when it is not empty, and with the flag string 21668 and the engine's
// message for the last error code; shown as string 21670 + ":" + that text
// through the first message handler, severity 0, no owner.
void ShowEngineError(const std::string& text, bool withEngineMessage);
// Product title, version, [string 19453,] build label and build number.
std::string BuildRevisionTitle();
// The shortcut of the command in the accelerator table of that id as the
// user reads it ("Ctrl+Shift+D", "F6", "Alt+Enter"); empty when the table
// has none for it.
std::string GetShortcutText(UINT tableId, UINT commandId);

// ---- engine commands ----

// Runs one command line on the workspace and view (null: the application's
// own). With an error flag, failure sets it to 1 and success to 0 and no
// message shows; without one a failure shows string 21660 and the command
// text through ShowEngineError.
bool RunEngineCommandText(engine::EngineContext* workspace, engine::EngineView* view, const std::string& command,
                          int* errorFlag = nullptr);

// The engine-command error for a command line that failed: the line (a
// first word "loggeom" left out) and the engine's message of the failure.
void ShowEngineCommandError(const std::string& line);

// Evaluates a number expression, or a condition (true when its value is not
// 0), on the workspace and view (both null: the application's own). With an
// error flag, failure sets it to 1 and success to 0 and no message shows;
// without one a failure shows string 21669 followed by the text through
// ShowEngineError. A failure answers 0 (false).
float EvaluateExpression(engine::EngineContext* workspace, engine::EngineView* view, const std::string& text,
                         int* errorFlag = nullptr);
bool TestEngineCondition(engine::EngineContext* workspace, engine::EngineView* view, const std::string& text,
                         int* errorFlag = nullptr);
// EvaluateExpression on the application's own workspace and view.
float EvaluateAppExpression(const std::string& text, int* errorFlag = nullptr);
// Evaluates a text expression (such as the name of a text variable) by
// compiling and running it on the workspace and view (both null: the
// application's own) and answers the resulting text; an empty text on
// failure, reported as EvaluateExpression reports it.
std::string EvaluateTextExpression(engine::EngineContext* workspace, engine::EngineView* view,
                                   const std::string& text, int* errorFlag = nullptr);

// The one quoting helper for engine command text built from a name, path or
// any other outside text: the name as one command-language literal (in
// quotes, quotes inside doubled), so that it cannot end the statement, start
// a comment or open a computed part. A name holding a line end or another
// control character cannot be quoted: false, "UFANAM" in the last-error
// buffer (shown by ShowEngineError), and `quoted` untouched.
// With quote = '\'' the literal is written in apostrophes with every inner
// apostrophe doubled (the form of a logged command line); the command reader
// takes it back as the same text. With quote = '`' the same in backquotes
// (the form of the font names of a text change command).
[[nodiscard]] bool QuoteNameForCommand(std::string_view name, std::string& quoted, char quote = 0);

// ---- number formatting ----

// Formats with the decimals and format character of the unit system's
// number format (0 metric, 1 inch, -1 current); empty outside the application.
std::string FormatLength(double value, int system);
std::string FormatNumber(double value, char format, int decimals);
std::string FormatNumberPadded(double value, char format, int decimals, double limit);
std::string FormatNumberAuto(double magnitude, double value);
std::string FormatNumberSelf(double value);
std::string FormatNumberSix(double value);
std::string FormatLengthExpression(double length, double unitFactor);
// 10 to the power of minus the current decimals; 0.001 outside the application.
double SmallestStep();
// Trimmed text of an optional minus sign and digits; answers whether it is
// at least the minimum. A text of any other form gives false and leaves the
// value untouched; a lone "-" reads as 0.
bool ParseIntAtLeast(std::string_view text, long long minimum, long long& value);

// ---- texts ----

std::string StripLeadingBlanks(std::string_view text);
std::string FirstLine(std::string_view text);
// The n-th word (from 1), words separated by runs of blanks; with the flag
// every "_" of the word becomes a blank.
std::string GetWord(std::string_view text, int n, bool underscoresToBlanks);
std::string GetNthWord(std::string_view text, int n);
bool IsBlank(std::string_view text);
// The text between two quote characters, each quote character inside
// doubled; an empty text stays empty.
std::string QuoteText(std::string_view text, char quote);
int RemoveChar(std::string& text, char c);
std::string ReplaceChar(std::string_view text, char from, char to);
// Copies into a fixed buffer: nothing for a null buffer or a capacity below
// 1; at most capacity - 1 characters and a terminator.
void CopyToBuffer(std::string_view text, int capacity, char* buffer);
std::string AnchorText(int position);
std::string LayerClassName(int layerClass);
std::vector<int> LayerClassList();

// ---- paths and files ("\\", "/" and the drive colon separate) ----

std::string GetPathDirectory(std::string_view path, bool keepEmpty = false);
std::string GetFileNamePart(std::string_view path);
std::string GetFileBaseName(std::string_view path);
std::string GetFileExtension(std::string_view path);
std::string StripTrailingSeparators(std::string_view path);
// The file name of the path, in double quotes (quotes inside doubled) when it
// holds a blank, a double quote or ";". For display and for names that the
// caller has already checked; command text uses QuoteNameForCommand.
std::string QuoteFileName(std::string_view path);
// The base receives the path without its extension; answers whether the
// extension is one of the filter's (string id, followed by ";*.TXT").
bool SplitExtensionMatch(std::string_view path, std::string& base, UINT filterId);
bool Strip3DModelExtension(std::string_view path, std::string& base);
bool StripDesignExtension(std::string_view path, std::string& base);
bool IsWebAddress(std::string_view path);
// Prepares a file that a command is about to write. A web address is used
// unchanged. Otherwise the name is the path's absolute native form (the
// current folder is not changed); with the delete flag an existing regular
// file there is deleted (a symbolic link, a folder or anything else is left
// alone and refused with "UIFACC"). Answers false on a refusal or a failed
// delete, with the code in the last-error buffer.
[[nodiscard]] bool PrepareTargetFile(std::string_view path, std::string& name, bool deleteExisting);
// Whether the design file defines the variable reference: the path is
// prepared as PrepareTargetFile does (nothing is deleted), then the engine
// evaluates the reference against that file. False when the preparation fails.
bool QueryFileVariable(std::string_view path, std::string_view reference);

// The path is the name, or the full path found along the engine's general
// search path.
bool FindEngineFile(std::string_view name, std::string& path);
// The foreign 3D model kind of the path by its extension; true when it is one.
bool FileKindFromName(std::string_view path, int& kind);
// 3 for a PDF or AI file; else 1 for a path that is no foreign 3D model or a
// zipped COLLADA one (kind 60), else 0.
int PreviewRunsInline(std::string_view path);

// ---- bitmaps ----

// Replaces every pixel of one colour by another in a bitmap (the bitmaps of
// this platform hold 32-bit pixels; the colours compare on red, green and
// blue). False for a null bitmap.
bool ReplaceBitmapColour(const pal::HBITMAP& bitmap, COLORREF from, COLORREF to);

// ---- workspace variables of layers, bridges and tacks ----

// With an empty text reads the layer's name variable "O<n>N$" into it, else
// stores the text there; true on success.
bool LayerNameVariable(engine::EngineContext* workspace, int layer, std::string& text);
// Makes n the current layer ("CUROL") when it lies within the workspace's
// allowed layers (modes 3 and 6: up to min(123, count + 23); others: up to
// min(249, count + 1)); anything else changes nothing.
void SetCurrentLayer(engine::EngineContext* workspace, int n);
// Deletes "NICK.SIZE", "NICK.OFFSET", "NICK.SPACE", "NICK.NUM" and "NICK.PLACE".
void ClearNickVariables(engine::EngineContext* workspace);
// The tack bridge settings mirrored in the "TACK." variables.
struct TackBridgeSettings {
  float distance = 254.0f;
  float width = 1.190625f;
  int side = 0;
  int type = 3;
};
// kStore (0) writes the record into the variables; kFill (1) puts the start
// values into the record, then reads the four variables, stopping with false
// at the first missing one. False for a null workspace.
bool TackBridgeVariables(engine::EngineContext* workspace, TackBridgeSettings& settings, int direction);

// Finds a variable of the standard-design parameter menus by name (upper-
// cased, compared exactly): true with the menu and entry (from 1); both outs
// 0 when none has it.
bool FindStdMenuVariable(engine::EngineContext* workspace, std::string_view name, int& menu, int& entry);
// When the chosen layer's class is neither 11 (diagram) nor 13 (output
// layer), clears the check of every layer of class 11 or 13. The table holds
// a class and a check per layer, layers 0 to count.
struct LayerChecks {
  int count = 0;
  std::vector<int> classes;
  std::vector<uint8_t> checks;
};
void ClearSpecialLayerChecks(LayerChecks& table, int chosen);

// What a combo box of nick styles shows: its entries in order and the
// selected one (-1 for none).
struct ComboEntries {
  std::vector<std::string> items;
  int selection = -1;
};
// Fills the entries with the name of every nick style of the table "Nick
// Styles" (loaded from the shared and then the user's defaults; a failed load
// shows the defaults' error text and goes on with what was loaded), nested
// tables included, in tree order, skipping empty names. The last entry equal
// to the selected name (letter case counting) is selected, else the first.
void FillNickStylesCombo(ComboEntries& combo, std::string_view selected);

// Stores the item types as the workspace's "TYPES." variables and, for a
// current type of 0 or more, selects it. False while the engine holds a
// pending error, or when storing the list fails (nothing is selected then).
[[nodiscard]] bool SetWorkspaceItemTypes(engine::EngineContext* workspace,
                                         const std::vector<engine::ItemTypeEntry>& types, int current);
// With the workspace and view current, measures the workspace's distance,
// radius and diameter dimensions again in the current units; the box of each
// joins the areas (may be null). True when anything changed.
bool RefreshUnitDependentItems(engine::EngineContext* workspace, engine::EngineView* view,
                               std::vector<engine::BoundingBox>* areas);

// ---- geometry ----


double DirectionAngle(const CCoord& from, const CCoord& to);
double Distance(const CCoord& a, const CCoord& b);
double DistanceInt(const POINT& a, const POINT& b);
bool NearlyEqual(double a, double b);
bool AnglesEqual(double a, double b);
double MirrorAngle(double angle);
bool IsAngledLineType(int lineType);
bool IsEvenAngledLineType(int lineType);
// FormatLength of x, " x ", FormatLength of y, in the current units.
std::string FormatSize(const CCoord& size);
// Moves a rectangle (left, top, right, bottom) back into a work area; only
// one correction per call: a rectangle below the bottom moves up (false);
// one within the area answers true; else one above the top moves down, one
// beyond the right moves left, or it moves right (false).
bool KeepRectInWorkArea(const RECT& workArea, RECT& rect);
// KeepRectInWorkArea with the work area of the monitor nearest the window;
// true and no change when that monitor cannot be queried.
bool KeepRectOnMonitor(HWND window, RECT& rect);
