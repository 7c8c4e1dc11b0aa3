#pragma once
// What one evaluation of a layout part finds: the parts placed on the layout
// parts added, how often each is placed, how many of each the job needs and
// the check codes raised.
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

struct EngineContext;

struct zjobinfodata {
  int32_t sheetCount = 0;     // the copy counts of the layout parts added
  int32_t layoutCount = 0;    // the layout parts added
  std::vector<int32_t> messages;  // check codes, each value once
  std::vector<int32_t> parts;     // the placed parts, each once, ascending
  std::map<int32_t, int32_t> placementCounts;
  std::map<int32_t, int32_t> requiredQuantities;
};

struct CLayoutJobInfo : zjobinfodata {
  CLayoutJobInfo() = default;
  virtual ~CLayoutJobInfo() = default;
  CLayoutJobInfo(const CLayoutJobInfo&) = default;
  CLayoutJobInfo& operator=(const CLayoutJobInfo&) = default;

  bool countSheetCopies = true;  // a placement counts its sheet's copy count, else 1
  int32_t layoutPart = -1;       // the layout part evaluated last
};

// The check code "code" of the part: part x 1000 + code (minus the code for
// a negative part), code 9 bare; stored unless already held.
void addJobMessage(CLayoutJobInfo& job, int code, int part);
// Counts the layout part's copies and its placements (each part once in
// job.parts, ascending). False without a part section or, after the layout
// was counted, without a "LAYOUT" section.
bool addLayoutToJob(CLayoutJobInfo& job, EngineContext* workspace, int layoutPart);
// requiredQuantities[p] = jobQuantity x "STDR.P<p>.NCOPY" (1 when undefined)
// for every listed part. False without a workspace.
bool setRequiredQuantities(CLayoutJobInfo& job, EngineContext* workspace, int jobQuantity);

}  // namespace engine
