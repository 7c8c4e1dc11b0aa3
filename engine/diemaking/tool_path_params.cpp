// Parameters and state records of the tool-path stages: each stage reads its
// workspace variables when the scan starts it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/diemaking/tool_path_stages_internal.h"
#include "engine/geometry/item_list.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Degrees to radians: a WGAL of 30 becomes about 0.5236.
constexpr float kDegrees = 0.0174532905f;

float unitScale(const EngineContext* workspace) { return workspace ? workspace->unitFactor : 1.0f; }

// Variable names are looked up as seven characters, so "TW1" gains four blanks here. A longer name
// would be cut to seven, as resize shortens too.
std::string paddedName(const char* name) {
  std::string text(name);
  text.resize(7, ' ');
  return text;
}

// The variable's value; a missing one leaves its "PV" status and answers 0.
float readParameter(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  // Without a workspace the value is 0 and the status tells why; readOptional then clears that
  // status and gives its fallback instead.
  if (!workspace) {
    engineStatus().statusCode.set(status::UWSCUR);
    return value;
  }
  getFixedNameNumber(&workspace->variables.store, engineStatus().statusCode, parserState(), paddedName(name),
                     value);
  return value;
}

// An optional parameter: the fallback when the variable is missing (its
// status cleared again); found tells which.
float readOptional(EngineContext* workspace, const char* name, float fallback, bool* found = nullptr) {
  // Presence is judged from the shared status after the read, and clearing wipes it. A failure
  // still pending from a required read would be lost here, so callers test blank() before they
  // come this way.
  const float value = readParameter(workspace, name);
  const bool there = engineStatus().statusCode.isBlank();
  if (!there) engineStatus().statusCode.clear();
  if (found) *found = there;
  return there ? value : fallback;
}

// The starts chain their reads on this test: after the first failed one the later required reads
// are skipped, so the status still names the first missing variable.
bool blank() { return engineStatus().statusCode.isBlank(); }

// Halves round upwards: 2.5 gives 3 and -2.5 gives -2. There is no range check, so the value has
// to fit 16 bits.
int16_t roundedInt(float value) { return static_cast<int16_t>(std::floor(value + 0.5f)); }

// The scan link is an untyped pointer and the node's kind is the sole tag telling what it points
// to. Null comes back for a null node, another kind, or a node whose start kept nothing.
template <typename State>
State* stateOf(const ScanFilterNode* stage, int16_t kind) {
  return stage && stage->kind == kind ? static_cast<State*>(stage->scanLink) : nullptr;
}

// Ownership of the state passes to the node here; endToolPathStage releases it through the free
// function of the node's kind.
void keep(ScanFilterNode* stage, void* state) {
  stage->scanLink = state;
  stage->selector = 2;
}

// A FILl parameter: "&" + the four-character stem first, then the stem.
float fillParameter(EngineContext* workspace, const std::string& stem, float fallback, bool* found) {
  // The stems have at most four characters, so five hold the "&" form: "PKW" gives "&PKW " and
  // "PFA2" gives "&PFA2". The "&" variable wins when both exist, and the fallback applies when
  // neither does.
  std::string local = "&" + stem;
  local.resize(5, ' ');
  bool there = false;
  float value = readOptional(workspace, local.c_str(), 0.0f, &there);
  if (!there) value = readOptional(workspace, stem.c_str(), fallback, &there);
  if (found) *found = there;
  return value;
}

}  // namespace

// A plain range test, which holds as long as the stage kinds stay consecutive from kStageFill to
// kStageToolOutline.
bool isToolPathStage(int16_t kind) {
  return kind >= kStageFill && kind <= kStageToolOutline;
}

// The presence of WGAL decides the mode: with it the whole tool profile is required, without it
// TW1 alone is. The state is allocated before the reads, so a failure has to delete it, and it
// reaches the node after the last check.
void startChannelStage(EngineContext* workspace, ScanFilterNode* stage) {
  auto* s = new ChannelState;
  const float scale = unitScale(workspace);
  bool profile = false;
  s->withGrainLimit = readOptional(workspace, "WGAL", 30.0f, &profile) * kDegrees;
  s->profile = profile ? 1 : 0;
  float tw1 = 0.0f, tw2 = 0.0f;
  if (blank()) tw1 = readParameter(workspace, "TW1");
  if (blank()) tw2 = readOptional(workspace, "TW2", 0.0f);
  float bas1 = 0, tap1 = 0, dep1 = 0, col1 = 0, bas3 = 0, tap3 = 0, dep3 = 0, col2 = 0;
  if (s->profile && blank()) {
    const float grain = readParameter(workspace, "GRAIN");
    // A GRAIN of exactly 1 turns the grain by a quarter circle; other values leave it at angle 0.
    s->grainAngle = grain == 1.0f ? 1.5707961f : 0.0f;
    if (blank()) bas1 = readParameter(workspace, "BAS1") * scale;
    if (blank()) tap1 = readParameter(workspace, "TAP1") * kDegrees;
    if (blank()) dep1 = readParameter(workspace, "DEP1") * scale;
    if (blank()) col1 = readParameter(workspace, "COLAP") * scale;
    if (blank()) bas3 = readParameter(workspace, "BAS3") * scale;
    if (blank()) tap3 = readParameter(workspace, "TAP3") * kDegrees;
    if (blank()) dep3 = readParameter(workspace, "DEP3") * scale;
    // One variable gives the overlap of both tools, but c1 and c2 can still differ once each
    // tool's taper is added below.
    if (blank()) col2 = readParameter(workspace, "COLAP") * scale;
  }
  s->joinMode = 2;
  if (s->profile && blank()) s->joinMode = readParameter(workspace, "DPOPT") == 1.0f ? 1 : 2;
  // The fallback 1.5 is not below 1.5, so a missing PCOPT leaves the flag 0, while a value of 1
  // sets it.
  if (blank()) s->type4NoCut = readOptional(workspace, "PCOPT", 1.5f) < 1.5f ? 1 : 0;
  if (blank()) {
    bool found = false;
    float mode = readOptional(workspace, "HALLMP", 2.0f, &found);
    s->tableMode = found ? static_cast<int16_t>(mode + 0.5f) : 2;
  }
  if (!blank()) {
    delete s;
    return;
  }
  s->tw1 = tw1 * scale;
  s->tw2 = tw2 * scale;
  if (s->profile) {
    // The top width of a tapered tool: the base plus the slope on both sides. BAS1 0.5, DEP1 0.25
    // and TAP1 45 degrees give 0.5 + 2 * 0.25 * 1 = 1.0. The overlap grows by the same amount, so
    // w1 - c1 stays BAS1 - COLAP whatever the taper.
    s->w1 = static_cast<float>(bas1 + 2.0 * dep1 * std::tan(double(tap1)));
    s->c1 = static_cast<float>(col1 + 2.0 * dep1 * std::tan(double(tap1)));
    s->w2 = static_cast<float>(bas3 + 2.0 * dep3 * std::tan(double(tap3)));
    s->c2 = static_cast<float>(col2 + 2.0 * dep3 * std::tan(double(tap3)));
  } else {
    // With no profile the tool counts as wide as its channel, and the overlaps c1 and c2 keep
    // their 0.
    s->w1 = s->tw1;
    s->w2 = s->tw2;
  }
  keep(stage, s);
}

// Reads the knife passes, then the hatch values, and works out from both how many contour passes
// are laid and which of them bounds the hatch. Widths keep their sign until the offset side has
// been taken from it.
void startFillStage(EngineContext* workspace, ScanFilterNode* stage, int16_t lineType, int16_t layer) {
  auto* s = new FillState;
  const float scale = unitScale(workspace);
  s->lineType = lineType;
  // Kept unscaled because the PKOL fallback made from it is multiplied by the scale afterwards; a
  // scaled width would be scaled twice.
  float rawFirst = 0.0f;  // the first knife width as given
  for (int j = 0; j < 9; ++j) {
    // "PKW"/"PNTK" first, then the pass digit in the fourth character.
    std::string width = j == 0 ? "PKW" : "PKW" + std::to_string(j + 1);
    std::string layerName = j == 0 ? "PNTK" : "PNT" + std::to_string(j + 1);
    bool layerFound = false;
    bool widthFound = false;
    const float l = fillParameter(workspace, layerName, float(layer), &layerFound);
    const float w = fillParameter(workspace, width, 0.0f, &widthFound);
    // The first missing or zero width ends the list, so the knives are consecutive: PKW and PKW3
    // without PKW2 give one knife. The layer just read for that pass is dropped.
    if (!widthFound || w == 0.0f) break;
    s->knifeLayers[size_t(j)] = layerFound ? roundedInt(l) : layer;
    if (j == 0) rawFirst = w;
    s->knifeWidths[size_t(j)] = w * scale;
    s->knifeCount = static_cast<int16_t>(j + 1);
  }
  const float firstWidth = s->knifeCount > 0 ? s->knifeWidths[0] : 0.0f;
  s->knifeOverlap = fillParameter(workspace, "PKOL", std::fabs(rawFirst) / 2.0f, nullptr) * scale;
  s->hatchOverlap = fillParameter(workspace, "PFOL", 0.0f, nullptr) * scale;
  const float hatch = fillParameter(workspace, "PFW", 0.0f, nullptr) * scale;
  s->hatchWidth = std::fabs(hatch);
  s->hatchLayer = roundedInt(fillParameter(workspace, "PNTF", float(layer), nullptr));
  s->hatchAngle = fillParameter(workspace, "PFA", 0.0f, nullptr) * kDegrees;
  bool second = false;
  const float a2 = fillParameter(workspace, "PFA2", 0.0f, &second);
  // The fallback is the first hatch angle, which is already in radians and must not be converted
  // again.
  s->secondHatchAngle = second ? a2 * kDegrees : s->hatchAngle;
  // A positive first knife width, or a positive hatch width when there are no knives, selects side
  // 1; zero or negative selects side 0. The signs are dropped on the next line, so this has to
  // come first.
  s->offsetSide = (s->knifeCount > 0 ? firstWidth : hatch) > 0.0f ? 1 : 0;
  for (int j = 0; j < s->knifeCount; ++j) s->knifeWidths[size_t(j)] = std::fabs(s->knifeWidths[size_t(j)]);
  const int n = s->knifeCount;
  const float o = s->knifeOverlap;
  const float f = s->hatchWidth;
  // Passes count from 1. A pass beyond the last knife reuses the last width and pass 0 uses the
  // first; n must be at least 1, which the n == 0 branch below ensures.
  auto w = [&](int j) { return s->knifeWidths[size_t(std::min(std::max(j, 1), n) - 1)]; };
  if (n == 0) {
    if (f == 0.0f) {
      // Neither a knife nor a hatch width leaves nothing to fill with, and the hatch width is
      // reported as the missing one.
      engineStatus().statusCode.set("PVPFW ");
      delete s;
      return;
    }
    s->contourPasses = 0;
    s->hatchPass = 0;
  } else if (f == 0.0f) {
    // 32767 cannot come out of the loop below, which stops at 32766, so it marks a fill without a
    // hatch.
    s->contourPasses = 32767;
    s->hatchPass = 32767;
  } else {
    // Passes laid side by side until they cover the hatch width, then the
    // pass whose centre line bounds the hatch.
    float g = o;
    // g is the width covered by m passes; starting at o lets the first pass count in full. Knife
    // 0.5, overlap 0.25, hatch 1 and no hatch overlap: three passes cover 1.0, but stepping back
    // ends at centre 0.25, short of half the hatch width. A fourth pass gives g 1.25, the centre
    // steps 1.0, 0.75, 0.5, and the result is m = 4, k = 2.
    int m = 0;
    int k = 0;
    while (true) {
      do {
        // At least one pass is added on each round, so a retry of the outer loop makes progress.
        // The cap ends the loop when the overlap is as wide as the knife and g stops growing.
        ++m;
        g = g + w(m) - o;
      } while (!(g > f - kPointTolerance && m >= n) && m < 32766);
      k = m;
      float centre = g - w(m) / 2.0f;
      const float top = g - f / 2.0f + s->hatchOverlap - kPointTolerance;
      while (centre > top && k > 0) {
        // One pass back: neighbouring centre lines lie half of both widths apart, less the
        // overlap.
        centre = centre + o - (w(k) + w(k - 1)) / 2.0f;
        --k;
      }
      if (centre < f / 2.0f - kPointTolerance && m < 32766) continue;
      break;
    }
    s->contourPasses = static_cast<int16_t>(m);
    s->hatchPass = static_cast<int16_t>(k);
  }
  keep(stage, s);
}

// The four variables are required and read before the state is allocated, so a failure has nothing
// to release.
void startScoreEndStage(EngineContext* workspace, ScanFilterNode* stage) {
  const float scale = unitScale(workspace);
  float tw4 = 0, tw1 = 0, tw2 = 0, gap = 0;
  tw4 = readParameter(workspace, "TW4");
  if (blank()) tw1 = readParameter(workspace, "TW1");
  if (blank()) tw2 = readParameter(workspace, "TW2");
  if (blank()) gap = readParameter(workspace, "CGAP");
  if (!blank()) return;
  auto* s = new ScoreEndState;
  // The channel counts as the mean of both crease tools when TW2 is positive: 2 and 4 give 3.
  // Otherwise TW1 stands alone.
  const float channel = tw2 > 0.0f ? (tw1 + tw2) / 2.0f : tw1;
  s->tw4 = tw4 * scale;
  s->reliefHalfWidth = s->tw4;
  s->channelWidth = channel * scale;
  s->gap = gap * scale;
  keep(stage, s);
}

void startClearanceStage(EngineContext* workspace, ScanFilterNode* stage) {
  float tw1 = readParameter(workspace, "TW1");
  float tw2 = 0, tw5 = 0, sb5 = 0;
  if (blank()) tw2 = readOptional(workspace, "TW2", 0.0f);
  if (blank()) tw5 = readParameter(workspace, "TW5");
  if (blank()) sb5 = readParameter(workspace, "SB5");
  if (!blank()) return;
  auto* s = new ClearanceState;
  const float w = tw2 != 0.0f ? (tw1 + tw2) / 2.0f : tw1;
  // Half the tool, half the channel and the margin SB5: TW5 2, TW1 3, no TW2 and SB5 0.5 give 2.5
  // + 0.5 = 3, before the unit scale.
  s->offset = ((tw5 + w) / 2.0f + sb5) * unitScale(workspace);
  keep(stage, s);
}

// One width out of TW1 to TW7 is enough to start. A tool without a variable gets half width 0, and
// the status is set when none of the seven was found.
void startToolOutlineStage(EngineContext* workspace, ScanFilterNode* stage) {
  std::array<float, 7> half{};
  bool any = false;
  for (int n = 7; n >= 1; --n) {
    const std::string name = "TW" + std::to_string(n);
    bool found = false;
    const float width = readOptional(workspace, name.c_str(), 0.0f, &found);
    any = any || found;
    half[size_t(n - 1)] = found ? width * 0.5f * unitScale(workspace) : 0.0f;
  }
  if (!any) {
    engineStatus().statusCode.set("PVTW1 ");
    return;
  }
  auto* s = new ToolOutlineState;
  s->halfWidths = half;
  keep(stage, s);
}

void startToolPathStage(EngineContext* workspace, ScanFilterNode* stage) {
  switch (stage->kind) {
    case kStageFill:
      // The line type and layer come from the workspace's text defaults; the layer also serves
      // passes that name none of their own.
      startFillStage(workspace, stage, workspace ? workspace->textDefaults.lineType : 0,
                     workspace ? workspace->textDefaults.pointage : 0);
      break;
    case kStageChannels:
      startChannelStage(workspace, stage);
      break;
    case kStageScoreEnds:
      startScoreEndStage(workspace, stage);
      break;
    case kStageClearance:
      startClearanceStage(workspace, stage);
      break;
    case kStageToolOutline:
      startToolOutlineStage(workspace, stage);
      break;
    default:
      break;
  }
}

void toolPathStageItem(ScanFilterNode* stage, const Item* item) {
  // A stage whose start failed holds no state, and its items are dropped here.
  if (!stage->scanLink) return;
  switch (stage->kind) {
    case kStageFill:
      // The fill alone is handed a null item, as its call for the next step; the other stages skip
      // nulls.
      fillStageItem(stage, item);
      break;
    case kStageChannels:
      if (item) channelStageItem(stage, item);
      break;
    case kStageToolOutline:
      if (item) toolOutlineStageItem(stage, item);
      break;
    case kStageClearance:
      if (item) clearanceStageItem(stage, item);
      break;
    case kStageScoreEnds:
      if (item) scoreEndStageItem(stage, item);
      break;
    default:
      break;
  }
}

// Frees the lists before the state that points to them, then clears the link, so a second call
// finds no state and returns. The other free functions here work the same way.
void freeFillStage(ScanFilterNode* stage) {
  auto* s = stateOf<FillState>(stage, kStageFill);
  if (!s) return;
  freeItemList(&s->input);
  freeItemList(&s->secondHatch);
  freeItemList(&s->contour);
  delete s;
  stage->scanLink = nullptr;
}

void freeChannelStage(ScanFilterNode* stage) {
  auto* s = stateOf<ChannelState>(stage, kStageChannels);
  if (!s) return;
  freeItemList(&s->class1);
  freeItemList(&s->class2);
  freeItemList(&s->cuts);
  delete s;
  stage->scanLink = nullptr;
}

void freeClearanceStage(ScanFilterNode* stage) {
  auto* s = stateOf<ClearanceState>(stage, kStageClearance);
  if (!s) return;
  freeItemList(&s->frames);
  freeItemList(&s->paths);
  delete s;
  stage->scanLink = nullptr;
}

void freeToolOutlineStage(ScanFilterNode* stage) {
  auto* s = stateOf<ToolOutlineState>(stage, kStageToolOutline);
  if (!s) return;
  freeItemList(&s->left);
  freeItemList(&s->right);
  delete s;
  stage->scanLink = nullptr;
}

void endToolPathStage(ScanFilterNode* stage) {
  if (!stage->scanLink) return;
  // The kind has to pick the function, because the untyped link does not tell which item lists its
  // state owns.
  switch (stage->kind) {
    case kStageFill:
      freeFillStage(stage);
      break;
    case kStageChannels:
      freeChannelStage(stage);
      break;
    case kStageScoreEnds:
      freeScoreEndStage(stage);
      break;
    case kStageClearance:
      freeClearanceStage(stage);
      break;
    case kStageToolOutline:
      freeToolOutlineStage(stage);
      break;
    default:
      break;
  }
}

// The accessors lend the node's own state; the pointer is dead once endToolPathStage has run.
const ChannelState* channelStateOf(const ScanFilterNode* stage) {
  return stateOf<ChannelState>(stage, kStageChannels);
}
const FillState* fillStateOf(const ScanFilterNode* stage) { return stateOf<FillState>(stage, kStageFill); }
const ToolOutlineState* toolOutlineStateOf(const ScanFilterNode* stage) {
  return stateOf<ToolOutlineState>(stage, kStageToolOutline);
}
const ScoreEndState* scoreEndStateOf(const ScanFilterNode* stage) {
  return stateOf<ScoreEndState>(stage, kStageScoreEnds);
}
const ClearanceState* clearanceStateOf(const ScanFilterNode* stage) {
  return stateOf<ClearanceState>(stage, kStageClearance);
}

}  // namespace engine
