#pragma once
// Front-end entries of workspaces, files and the engine's settings: copying
// a drawing defaults block, the workspace's nearly-full test, the file-kind
// tests, finding a file along the engine's search path, the plot symbol size
// of a view, and the values the application's defaults hand to the engine
// (EngineDefaults): the application-data value, the dimension-format flags,
// the units' number formats, value and switch, the PDF start-up options, the
// DXF option and the two output names.
#include <cstdint>
#include <string>

namespace engine {

struct BridgeSettings;
struct DrawingDefaultsBlock;
struct EngineContext;
struct EngineView;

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
