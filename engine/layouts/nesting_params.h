#pragma once
// The nesting options of a layout job: once for the whole canvas (the
// variables "STDR.VLOT" and "STDR.VLOTO.*") and once per job, in the group
// "STDR.P<m>." of the job's master part m.
#include <cstdint>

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

}  // namespace engine
