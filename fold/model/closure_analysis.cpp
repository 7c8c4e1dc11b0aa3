// The closure analysis record: making and freeing it.
#include "fold/model/closure_analysis.h"

#include "fold/model/scene_design.h"

namespace fold {

namespace {

template <size_t N>
bool holds(const std::array<Face*, N>& faces, const Face* face) {
  // Unfilled slots of the groups are null, so without the null test a null face would count as a
  // member.
  return face && std::find(faces.begin(), faces.end(), face) != faces.end();
}

}  // namespace

ClosureAnalysis* newClosureAnalysis() { return new ClosureAnalysis(); }

void freeClosureAnalysis(ClosureAnalysis** slot) {
  if (!slot || !*slot) return;
  delete *slot;
  *slot = nullptr;
}

bool isClosureSideFace(const ClosureAnalysis* analysis, const Face* face) {
  return analysis && (holds(analysis->mainFaces, face) || holds(analysis->partnerFaces, face));
}

bool isClosureFace(const ClosureAnalysis* analysis, const Face* face) {
  return isClosureSideFace(analysis, face) || (analysis && holds(analysis->thirdFaces, face));
}

const ClosureServices& closureServicesOf(const SceneDesign* design) {
  const ClosureTables* own = design ? design->closureTables : nullptr;
  // A design's own table replaces the library's as a whole: an entry left null in it is not looked
  // up in the library's table.
  return own && own->services ? *own->services : closureServices();
}

int32_t servicePlaceKind1Closure(engine::EngineContext* workspace, SceneDesign* design) {
  auto* entry = closureServicesOf(design).placeKind1Closure;
  // The missing status is -1, so a caller testing for a result above 0 treats it as not placed.
  return entry ? entry(workspace, design) : kClosureServiceMissing;
}

}  // namespace fold
