#pragma once
// Reference recording: while a command line is compiled for the user
// interface's reference expressions, the compiler notes where the values that
// carry positions and items stand in the line, so that the caller can rewrite
// them. Nothing is run and the code written is thrown away by the caller.
//
// The lists are the global block's (EngineGlobals::references, shared with
// the expression checker's notes) and used under the engine lock only; they
// are filled by the option values (noteOptionValueSpan), the WITh name=value
// pairs of the tool commands (noteNamedArgumentSpans), ITEMREF and ENDPT
// object references (noteOptionObjectReference) and the item numbers of item
// lists. Every list is bounded: a full list takes no further entry.
#include <string_view>

#include "engine/session/engine_globals.h"
#include "engine/session/reference_recording.h"

namespace engine {

// The global block's recording lists.
inline ReferenceRecording& referenceRecording() { return engineGlobals().references; }
inline bool referenceRecordingOn() { return referenceRecording().level >= 1 && referenceRecording().level <= 3; }

// Notes the value span start..end of an option of the current command
// (nothing for options that carry no position, for the CLOse command, and
// for values built by INTOFFSET, VECADD or OFFSET, and for values that stand
// inside a "[..]" bracket of the line or whose brackets do not balance).
// OFFset values are noted part by part, LENXORD, LENYORD, VECBYANG and
// MIDOFFSET values argument by argument, the X and Y variants of paired
// options as parts 1 and 2; TOLINEOFF notes its reference part (and the
// arguments of an "offset(" reference as OFFset parts). Each entry gets the
// option's direction (see ReferenceSpan).
void noteOptionValueSpan(int option, int start, int end);
// Sets the recording option flag of an option of the current command (295
// the leading argument), when it has one.
void noteRecordingFlag(int option);
// Each name=value word of start..end whose name has at most 6 characters, as
// code 292; at recording level 1 only the names that are parameters of the
// current tool (isCurrentToolParameter).
void noteNamedArgumentSpans(int start, int end);
// Whether the name is a standard parameter (a variable or a restriction of
// its parameter menus) of the current workspace, the tool being edited.
// Declared here for the recording above and defined with the workspace
// records (engine/context/tool_parameters.cpp), which this folder cannot
// include. False without a current workspace.
bool isCurrentToolParameter(std::string_view name);
// ITEMREF and ENDPT while item references are recorded: an object reference
// (":O12", "O12", "S:") before the value's first comma is remembered with its
// start and the value's end.
void noteOptionObjectReference(int option, int start, int end);
// An item number of an item list, in hundredths, limited to 30000.
void noteRecordedItemNumber(double value);

}  // namespace engine
