#pragma once
// FILEWIN: windows onto other files and assembly windows.
//   FILEWIN WINdow x1,y1,x2,y2 [FILETYPE t] [FILENUM n] [OFFset l] [TOX r]
//           [OFFSET2 t,b] [LN n] [DN n] [CMYK ..] [SWIDth w1,w2]
//           [TIMes c,r GAP gx[,gy]] [alignment] ...
//     file type 8: an assembly window, a section "ASM<n>" of class 910
//     holding "BORDER" (the outline), "GEOM<j>" (the contents, anchored by
//     the justification j) and "WSIZE<n>" (the outline shrunk by the margins,
//     with a placeholder label while GEOM is empty); TIMes splits it into a
//     grid of such windows. Other file types: one FILEWIN item.
//   FILEWIN windows UPDate [margins, box, LN, DN, alignment, FILENUM]
//     rebuilds assembly windows, fitting their contents to the new inner box
//   FILEWIN window SELection section
//     moves the section's contents into the window's GEOM, fitted
//   FILEWIN REPrint   repeats items into sibling windows (sibling_repeats)
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;
struct ItemTreeNode;

inline constexpr int16_t kAssemblyWindowClass = 910;

// A file window as FILEWIN reads it: the FILEWIN item's fields (lengths:
// left, right, top and bottom margins; values: orientation and side flag of
// file type 7; sideUp: the side of other types; layers, sizeValue: the two
// layers; name: the expression) and the line type.
struct FileWindowRecord {
  FileWinItem item;
  int16_t lineType = 20;
  bool offset2 = false;
};

void fileWindowCommand(const CommandCall& call);

// The options of FILEWIN into the record (also for CHAnge of a file window).
void readFileWindowOptions(FileWindowRecord* record);
// Stores a new FILEWIN item at the view's current item number.
bool storeFileWindowItem(FileWindowRecord* record);

// The settings of an assembly window.
struct AssemblyWindowSettings {
  BoundingBox box;  // the outline
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  // margins
  int16_t justification = 4;
  int16_t lineFlag = 1;  // LN: 0 hidden outline, 2 coloured
  int16_t fillFlag = 1;  // DN
  int16_t outlineColour = 0;
  float outlineWidth = 0.35277778f;
  int32_t windowNumber = 1;
};

// Builds (or rebuilds) the window section's BORDER, GEOM and WSIZE from the
// settings; existing GEOM contents are fitted to the new inner box.
void updateAssemblyWindow(EngineContext* workspace, ItemTreeNode* window, const AssemblyWindowSettings& settings);
// Splits the window into columns x rows cells gx, gy apart, each an assembly
// window of its own numbered on from the window's number.
void tileAssemblyWindow(EngineContext* workspace, ItemTreeNode* window, const AssemblyWindowSettings& settings,
                        int columns, int rows, float gapX, float gapY);
// The inner box: the outline shrunk by the margins.
BoundingBox assemblyInnerBox(const AssemblyWindowSettings& settings);

}  // namespace engine
