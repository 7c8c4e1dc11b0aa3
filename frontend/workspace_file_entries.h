#pragma once
// Front-end entries of workspaces, files and the engine's settings: copying
// a drawing defaults block, the workspace's nearly-full test, the file-kind
// tests, finding a file along the engine's search path, the plot symbol size
// of a view, and the values the application's defaults hand to the engine
// (EngineDefaults): the application-data value, the dimension-format flags,
// the units' number formats, value and switch, the PDF start-up options, the
// DXF option and the two output names.
#include <array>
#include <cstdint>
#include <string>

namespace pal {
class PrintDocument;
}

namespace engine {

struct BridgeSettings;
struct DrawingDefaultsBlock;
struct EngineContext;
struct EngineView;
struct HintRecord;

// Makes the target a copy of the source and returns it. What the target
// held is released first; the source's tree, variables and settings are
// copied, never shared, so either workspace can be released alone (its 3D
// scene, undo steps and chain are not copied: the copy starts without them).
// The same workspace, or a null one, is left as it is.
EngineContext* copyWorkspaceFields(EngineContext* target, EngineContext* source);

// The design settings table, out of and into the workspace (nothing without
// one).
using DesignSettingsTable = std::array<std::array<std::uint8_t, 16>, 7>;
void engineGetDesignSettingsTable(const EngineContext* workspace, DesignSettingsTable& table);
void engineSetDesignSettingsTable(EngineContext* workspace, const DesignSettingsTable& table);

// A plot hint's record to its start state: no boxes, no items (items it
// held are freed), every switch 0, mode 2.
void initPlotHintRecord(HintRecord* record);

// The print dialog's document and output file for the plots that follow
// (the document stays the caller's; null clears the job).
void engineSetPrintJob(pal::PrintDocument* document, const std::string& outputFile);
// Keeps the pointer the view's graphic manager gives and returns it.
void* engineSetGraphicPointer(void* pointer);
void* engineGraphicPointer();
// Does nothing.
void engineNoOperation();

// Values of the application's defaults the engine keeps for it, returned as
// they were stored.
std::uint8_t engineGetStartupSwitchA();
std::uint8_t engineGetStartupSwitchB();
void engineSetStartupSwitchB(std::uint8_t value);
void engineSetEngineSwitch(std::uint8_t value);
std::uint8_t engineGetEngineFlag();
void engineSetPartsOptions(const std::array<std::int32_t, 7>& options);
void engineSetUserDefaultsBlock(const std::array<float, 4>& values, std::uint8_t on);
void engineSetLayoutOption(std::int32_t option);
// Under the engine lock asks the running engine work to stop (the engine's
// first flag, its interrupt request).
void engineSetGlobalsFlag();
// The front end's switch that the engine has started; set once at start-up.
void engineSetEngineStarted();
bool engineStartedFlag();

// Copies the block member by member (its text member as a string); returns
// the target.
DrawingDefaultsBlock* copyDrawingDefaults(DrawingDefaultsBlock* target, const DrawingDefaultsBlock* source);

// Whether the workspace's variables are nearly full (more than 263,499
// member cells or 6,383 top-level cells used). False without a workspace.
bool engineWorkspaceNearlyFull(const EngineContext* workspace);

// With the workspace current: deletes its root sections "PASTE" and
// "REBUILD", frees its redo list and undo steps, and deletes its "CFN."
// variables. Nothing without a workspace.
void engineClearWorkspaceHistory(EngineContext* workspace);
// The workspace's "CNTP.TYPE" as a whole number; 0 without it.
int engineCounterType(EngineContext* workspace);
// The workspace's automatic-bridging settings ("BRIF." variables), under
// the lock with the workspace current: read (1 when all were read, else 0)
// and written.
int engineGetBridgingDefaults(EngineContext* workspace, BridgeSettings& record);
void engineSetBridgingDefaults(EngineContext* workspace, const BridgeSettings& record);

// The kind of a file from its first 1024 bytes (shorter buffers are padded
// with zeros; the bytes are not changed): 1 native, 0 unknown, 2..14 the
// older and foreign formats.
int engineFileKind(const std::uint8_t* bytes, std::size_t size, bool dwgReader = false);
// The foreign 3D kind of a path's extension (31 ".WRL" ... 79 ".gltf"), 0
// for anything else.
int engineForeign3DFileKind(const std::string& path);

// The name tried on each text entry (engineFindFileOnPath) or workspace
// entry (engineFindFileOnPathAlt) of the search path: 1 at the first that
// exists, else 0; out holds the last path tried.
int engineFindFileOnPath(const std::string& name, std::string& out);
int engineFindFileOnPathAlt(const std::string& name, std::string& out);

// Adds a folder entry of the kind to the end of the engine's search path
// (true also when an entry of that kind and folder is there already), and
// removes the first such entry, the folder compared without letter case
// (false when there is none).
[[nodiscard]] bool engineAddSearchPathEntry(const std::string& folder, std::int32_t kind);
bool engineRemoveSearchPathEntry(const std::string& folder, std::int32_t kind);

// 1.6 times the plot symbol size of the view's plot context; 0 without one.
float engineSymbolSizeOfView(const EngineView* view);

std::int16_t engineGetAppDataValue();
void engineSetAppDataValue(std::int16_t value);
std::int16_t engineGetDimensionFormatFlags();
void engineSetDimensionFormatFlags(std::int16_t flags);
// A number format (the format letter's code and the decimals) for inch units
// when factor is 1 (within the point tolerance), else for metric units.
void engineSetUnitFormat(float factor, std::int32_t code, std::int16_t decimals);
void engineSetUnitsValue(std::int32_t value);
void engineSetUnitsSwitch(std::int16_t value);
// Honour the page rotation of PDF files, outline characters a font lacks on
// export, export in RGB colour mode.
void engineSetPdfStartupOptions(bool honourRotation, bool outlineMissingChars, bool exportRgb);
void engineSetDxfOption(std::int32_t option);
// Copies the two names, each cut to 49 bytes.
void engineSetOutputNames(const std::string& first, const std::string& second);

}  // namespace engine
