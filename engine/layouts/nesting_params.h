#pragma once
// The nesting options of a layout job: once for the whole canvas (the
// variables "STDR.VLOT" and "STDR.VLOTO.*") and once per job, in the group
// "STDR.P<m>." of the job's master part m.
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

struct EngineContext;

struct CNestingParams {
  bool vlot = true;                  // "VLOT"
  int32_t rotationType = 0;          // "ROTYP"
  int32_t fillType = 2;              // "FITYP"; a stored 2 reads as 3
  int32_t searchTime = 100;          // "PRTYP"
  int32_t jobQuantity = 1;           // "JBQ", at least 1
  bool negativeJobQuantity = false;  // the stored "JBQ" is negative: unset
  int32_t strategy = 0;              // "STRAT"
};

// Each option whose variable exists is read into params (the others keep
// their values); true when the rotation type ("ROTYP") exists. The status is
// left blank.
bool readGlobalNestingParams(CNestingParams& params, EngineContext* workspace);
// The same for part n's own options; its search time is brought to 0 (below
// 10) or at most 100.
bool readPartNestingParams(CNestingParams& params, EngineContext* workspace, int part);
// Writes params as part n's options, in the order VLOT (1 or 0), ROTYP,
// FITYP, PRTYP, STRAT, JBQ (negated with negativeJobQuantity). True.
bool writePartNestingParams(const CNestingParams& params, EngineContext* workspace, int part);

// The options of the job of the part with that live index (those of its
// master's master), or the canvas-wide ones for a part in no job or a live
// index of 0 or less. Fields without their variable keep their defaults;
// the job quantity comes out negative when the stored one is. The result of
// the read.
struct NestingOptions {
  bool vlot = true;
  int32_t rotationType = 0;
  int32_t fillType = 2;
  int32_t searchTime = 100;
  int32_t jobQuantity = 1;
  int32_t strategy = 0;
};
bool getNestingParams(EngineContext* workspace, int liveIndex, NestingOptions& out);
// Normalises the options (magnitudes of rotation and fill, a fill of 2 is 3,
// the search time 0 below 10 and at most 100, the job quantity at least 1
// with its sign kept as a flag) and writes them for the job of the part with
// that live index, or as the canvas-wide options (the group "STDR.VLOTO."
// made first). The result of the write.
bool setNestingParams(EngineContext* workspace, int liveIndex, const NestingOptions& options);

// What one evaluation of layout parts finds: the parts placed, how often,
// how many the job needs, and the check codes raised.
struct CLayoutJobInfo {
  int32_t sheetCount = 0;   // sum of the copy counts of the layouts added
  int32_t layoutCount = 0;  // layouts added
  std::vector<int32_t> messages;  // check codes, each once
  std::vector<int32_t> parts;     // placed parts, each once, ascending
  std::map<int32_t, int32_t> placementCounts;
  std::map<int32_t, int32_t> requiredQuantities;
  bool countSheetCopies = true;  // a placement counts its layout's copy count, else 1
  int32_t layoutPart = -1;       // the layout part evaluated last
};

// The check code of code for part: part x 1000 + code for a part of 0 or
// more, minus the code for a negative part; code 9 stands bare. Stored
// unless already there.
void addJobMessage(CLayoutJobInfo& job, int32_t code, int32_t part);
// Counts layout part n's copies and its placements (sections N<i>P<j> of
// its "LAYOUT"). False without a part section (nothing counted) or without
// "LAYOUT" (the layout and its copies still counted).
bool addLayoutToJob(CLayoutJobInfo& job, EngineContext* workspace, int layoutPart);
// requiredQuantities[p] = jobQuantity x the stored copy count of p ("NCOPY"
// as stored, 1 when undefined) for every listed part. False without a
// workspace.
bool setRequiredQuantities(CLayoutJobInfo& job, EngineContext* workspace, int32_t jobQuantity);

}  // namespace engine
