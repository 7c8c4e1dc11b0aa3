#pragma once
// The front end's entries for the parts of a canvas (a workspace holding
// several designs as numbered parts): counting, selecting and describing
// parts for the canvas user interface, and the design's grain and side.
//
// The user interface counts parts by ordinal: the position among the parts
// that are not deleted, from 1 (entry_forms: partNumberOfOrdinal). An entry
// given a null workspace answers 0, false or an empty text.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;

// 2 with a canvas file name ("STDR.CANV$"), 1 with parts, else 0. Locked.
int32_t engineCanvasKind(EngineContext* workspace);
// The part number of the n-th undeleted part (the highest part number past
// the undeleted parts).
int32_t enginePartNumberOfOrdinal(EngineContext* workspace, int32_t ordinal);
// The undeleted parts among parts 1..n.
int32_t engineCountUndeletedParts(EngineContext* workspace, int32_t part);
// The undeleted parts; currentOrdinal gets the ordinal of the current part.
int32_t engineCountLiveParts(EngineContext* workspace, int32_t* currentOrdinal);
int32_t engineCurrentPartOrdinal(EngineContext* workspace);
// The selected part's ordinal, else the current part's; 0 without parts.
int32_t engineActivePartOrdinal(EngineContext* workspace);
// The selected part's ordinal; with none selected the stored value itself
// (-1, or 0); 0 without parts.
int32_t engineSelectedPartOrdinal(EngineContext* workspace);
// Stores the mode; mode 2 clears the selection (-1), any other mode selects
// the part with the ordinal.
void engineSetPartSelectionMode(EngineContext* workspace, int32_t mode, int32_t ordinal);
// Makes part n current with a mode (mode 2 clears the selection).
void engineSetCurrentPart(EngineContext* workspace, int32_t part, int32_t mode);
// The ordinal of the part a drafting command would work on; 0 when there is
// none or the command was refused or failed, -1 when its items lie on no
// single part.
int32_t enginePartOrdinalOfItemRef(EngineContext* workspace, EngineView* view, std::string_view command);
// True when part n is beyond "STDR.NPARTS" or deleted.
int32_t enginePartIsDeleted(EngineContext* workspace, int32_t part);
int32_t engineIsPartReadOnly(EngineContext* workspace, int32_t ordinal);
int32_t enginePartTypeOfOrdinal(EngineContext* workspace, int32_t ordinal);
// 250000000 for a part number 1..251 of type 4, 5 or 7, else 250.
int32_t enginePartLimitOf(EngineContext* workspace, int32_t part);
// "STDR.P%d.NCOPY"; 1 when undefined or for an ordinal outside 1..250.
int32_t engineGetPartCopyCount(EngineContext* workspace, int32_t ordinal);
// "STDR.P%d.NCOPY$" of part n (a part number); empty when undefined.
std::string engineGetPartCopyCountText(EngineContext* workspace, int32_t part);
// Sets the copy count of part n (a part number) from a typed text
// (setPartCopyCountText): 1 when stored; 0 with the code as the last error
// when the text does not evaluate ("UIDINV") or holds a quote, ";" or a line
// end ("UICCON"), and then nothing changes.
int32_t engineSetPartCopyCountText(EngineContext* workspace, EngineView* view, int32_t part,
                                   std::string_view expression);
// "STDR.P%d.HDESC$" and "STDR.P%d.HPROX$" with "STDR.P%d.HPDN" of the part
// with the ordinal; false when undefined.
bool engineGetPartDescription(EngineContext* workspace, int32_t ordinal, std::string& text);
// Stores "STDR.P%d.HDESC$" of part n (a part number); false for a part
// outside the table.
bool engineSetPartDescription(EngineContext* workspace, int32_t part, const std::string& text);
bool engineGetPartProxy(EngineContext* workspace, int32_t ordinal, std::string& text, int32_t& number);

// The design's grain, side and display side ("GRAIN", "SIDE", "DSIDE") as
// whole numbers (0 when undefined), and the display side as a code (-1 when
// negative, else 1).
int32_t engineGetGrainVariable(EngineContext* workspace);
int32_t engineGetSideVariable(EngineContext* workspace);
int32_t engineGetDisplaySide(EngineContext* workspace);
int32_t engineDesignDisplaySide(EngineContext* workspace);
void engineSetDesignGrain(EngineContext* workspace, float grain);

}  // namespace engine
