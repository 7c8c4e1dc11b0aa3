/*
 * Holds the application's settings and passes them between dialogs, the defaults groups and the
 * engine. The exchange methods share one convention: kFill copies the current settings into the
 * caller's record, and the other direction stores the record. The drawing settings also look for a
 * live view's workspace, reading from it when there is one and keeping the application's copy in
 * step on a store. At start-up the words, number formats and line type names are pushed to the
 * engine. The application's own workspace and engine view are made on first request and freed by
 * the destructor.
 */
#include "ui/app/cad_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "defaults/defaults_services.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/app_text_entries.h"
#include "frontend/drawing_defaults_vars.h"
#include "engine/images/image_registry.h"
#include "platform/strings.h"
#include "ui/app/picture_files.h"
#include "ui/app/startup_defaults_link.h"
#include "ui/app/ui_helpers.h"

namespace {

// Any direction other than kFill is a store, so a wrong value overwrites the application's
// settings.
template <typename T>
void exchange(T& record, T& own, int direction) {
  if (direction == kFill) record = own;
  else own = record;
}

// A raised minimum after a fill: values whose hundredfold is below 0.005.
void raiseTiny(float& value, float replacement) {
  // The comparison is on the hundredfold: 0.00004 gives 0.004 and is replaced, while 0.001 gives
  // 0.1 and stays. Zero and negative values are replaced too.
  if (value * 100 < kTinyHundredfold) value = replacement;
}

// The limit counts the terminating zero, so 51 lets at most 50 bytes through, or N - 1 when the
// field is smaller. It must be at least 1, because 0 - 1 would wrap round. The source must not lie
// in the target, which is cleared first.
template <size_t N>
void copyText(std::array<char, N>& to, const char* from, size_t limit) {
  to.fill('\0');
  std::strncpy(to.data(), from, std::min(N, limit) - 1);
}

}  // namespace

// ---- message handler ----

int CMfcMessageHandler::ShowMessage(const std::string& text, int severity, CWnd* owner) {
  const UINT icon = severity == 0 ? MB_ICONERROR : severity == 1 ? MB_ICONWARNING : MB_ICONINFORMATION;
  return AppMessageBox(text, MB_OK | icon, owner);
}

// ---- the base ----

namespace {
// The flag belongs to the process and not to an application object, so the constructor sets it
// back.
bool g_applicationClosing = false;
}  // namespace

void MarkApplicationClosing(bool closing) { g_applicationClosing = closing; }
bool ApplicationClosing() { return g_applicationClosing; }

CCadApp::CCadApp() {
  MarkApplicationClosing(false);
  handler1_ = new CMfcMessageHandler;
  // Both pointers name the same handler, which is why the destructor deletes only the first.
  handler2_ = handler1_;
  // The settings groups of the defaults read and set this object's records.
  InstallDefaultsLink(this);
  // Until the user's defaults are applied, the snap and close-up settings
  // are the groups' built-in ones (the groups built by the tools take them
  // from here).
  DefaultsLinkPause pause;
  ApplySnapDefaults(*this, defaults::CStartupSnapOptions());
  ApplyCloseUpDefaults(*this, defaults::CStartupCloseUpDefaults());
}

CCadApp::~CCadApp() {
  // The link goes first, so that the defaults groups no longer hold this object while its parts
  // are being freed.
  InstallDefaultsLink(nullptr);
  delete handler1_;
  // The view and the workspace are null unless GetPlotContext or GetWorkspace was called.
  if (view_ != nullptr) engine::freeEngineView(&view_);
  if (workspace_ != nullptr) {
    engine::releaseWorkspace(workspace_);
    engine::freeWorkspaceRecord(&workspace_);
  }
}

void CCadApp::ExchangeAuxSettings(std::array<int32_t, 14>& record, int direction) { exchange(record, aux_, direction); }

void CCadApp::ExchangeGeometryPair(int32_t& type, float& pointage, int direction) {
  exchange(type, geometryType_, direction);
  exchange(pointage, geometryPointage_, direction);
}

void CCadApp::ExchangeLineParameters(LineParameters& record, int read, CCadView* view) {
  (void)view;
  if (read) {
    record.lineType = static_cast<int16_t>(geometryType_);
    // The record's point size is a whole number, so 1.5 travels as the code 255 and is turned back
    // on a store. Other fractions are cut: 2.0 becomes 2, and 2.5 becomes 2 as well. The
    // comparison can be exact because 1.5 has an exact float form.
    record.pointSize = geometryPointage_ == 1.5f ? 255 : static_cast<int16_t>(geometryPointage_);
    return;
  }
  geometryType_ = record.lineType;
  geometryPointage_ = record.pointSize == 255 ? 1.5f : static_cast<float>(record.pointSize);
}

void CCadApp::ExchangeDieFixSettings(DieFixSettings& record, int direction) { exchange(record, dieFix_, direction); }

void CCadApp::ExchangeUnitsFormat(UnitsFormat& record, int direction) { exchange(record, units_, direction); }

void CCadApp::ExchangeOverrunSettings(OverrunSettings& record, int direction) {
  exchange(record, overrun_, direction);
}

void CCadApp::ExchangeSnapSettings(SnapSettings& record, int direction) { exchange(record, snap_, direction); }

void CCadApp::ExchangeCloseUpSettings(CloseUpSettings& record, int direction) {
  exchange(record, closeUp_, direction);
}

void CCadApp::ExchangeNudgeSettings(NudgeSettings& record, int direction) { exchange(record, nudge_, direction); }

void CCadApp::ExchangeToolLayerSettings(ToolLayerSettings& record, int direction) {
  exchange(record, toolLayer_, direction);
}

std::string CCadApp::BuildPickPrompt() {
  if (pickTargets_ == 0) return {};
  struct Kind {
    int bits;
    UINT text;
  };
  // The order of the table is the order of the names in the prompt, so the last two rows are meant
  // to follow the single low bits. The row 0x600 covers two bits and is named once when either is
  // set.
  static const Kind kKinds[] = {{0x8000, 22001}, {0x4000, 22002}, {0x2000, 22003}, {0x1000, 22004},
                                {0x800, 22005},  {0x80, 22008},   {0x40, 22009},   {0x20, 22010},
                                {0x10, 22011},   {0x8, 22012},    {0x4, 22013},    {0x2, 22014},
                                {0x600, 22006},  {0x100, 22007}};
  std::string prompt = LoadResourceString(22015);
  bool named = false;
  for (const Kind& k : kKinds) {
    if ((pickTargets_ & k.bits) == 0) continue;
    // This target is named only while bit 0 of the snap flags is set, even if it is among the pick
    // targets.
    if (k.bits == 0x100 && (snapFlags_ & 1) == 0) continue;
    prompt += LoadResourceString(k.text) + ", ";
    named = true;
  }
  // Takes off the ", " after the last name. Targets 0x8002 give string 22015, then 22001, ", " and
  // 22014; with no name at all the introduction stands alone and must not be shortened.
  if (named) prompt.resize(prompt.size() - 2);
  return prompt;
}

// Packs the two switches into separate bits: both on give 0x101, only the draft assist gives
// 0x100.
int CCadApp::GetSnapSwitches() { return (snap_.draftAssist ? 0x100 : 0) + (snap_.autoHorizVert ? 1 : 0); }

// The one value goes to both switches; the packed bits of GetSnapSwitches are not taken apart
// here.
void CCadApp::SetSnapSwitches(int value) {
  snap_.draftAssist = value;
  snap_.autoHorizVert = value;
}

bool CCadApp::SnapSwitchesBothOn() { return snap_.draftAssist != 0 && snap_.autoHorizVert != 0; }

// Each group goes through its own exchange, so the block gets the live workspace's values when the
// view has one, with the same raised minimums as a single fill, and the application's copy
// otherwise.
void CCadApp::FillDrawingDefaultsFromView(DrawingDefaultsBlock& block, CCadView* view) {
  ExchangeArrowDefaults(block.arrow, kFill, view);
  ExchangeDetailDefaults(block.unnamed, kFill, view);
  ExchangeDimensionDefaults(block.dimension, kFill, view);
  uint32_t geometryWord = 0;
  ExchangeGeometryDefaults(geometryWord, kFill, view);
  block.geometry = GeometryFromWord(geometryWord);
  ExchangeHatchDefaults(block.hatch, kFill, view);
  ExchangeTextDefaults(block.text, kFill, view);
  ExchangeGraphicsDefaults(block.graphic, kFill, view);
  int quality = 0;
  ExchangeJpegQuality(quality, kFill);  // the block keeps no quality
  ExchangeLineTypeLabelDefaults(block.lineLabel, kFill, view);
  ExchangeMateDefaults(block.mate, kFill, view);
}

// The drawing-settings exchanges. With a live view the record is read from
// or written to the view's workspace; a store with a view also keeps the
// record as the application's copy. Without one the application's copy is
// used.

namespace {
// The pointer is borrowed: nothing here deletes it, so whoever sets it must keep the object alive
// until it is replaced or set to null. While it is null, the exchanges use the application's
// copies.
LiveViewAccess* g_liveViewAccess = nullptr;

// Bridging: the application's record has the engine record's first 22 words.
void bridgingFromEngine(const engine::BridgeSettings& from, BridgingSettings& to) {
  // The application's ten lengths hold the five widths, the unused word and the four thresholds,
  // so thresholds[2] is lengths[8]. The ten further ones hold five line counts and then five arc
  // counts. bridgingToEngine must keep the same order, or a fill followed by a store would shuffle
  // the values.
  for (size_t i = 0; i < 5; ++i) to.lengths[i] = from.widths[i];
  to.lengths[5] = from.unused;
  for (size_t i = 0; i < 4; ++i) to.lengths[6 + i] = from.thresholds[i];
  to.bridgingOn = from.autoMode;
  to.bridgingSwitch = from.autoOn[0];
  for (size_t i = 0; i < 5; ++i) {
    to.moreLengths[i] = from.lineCounts[i];
    to.moreLengths[5 + i] = from.arcCounts[i];
  }
}
void bridgingToEngine(const BridgingSettings& from, engine::BridgeSettings& to) {
  for (size_t i = 0; i < 5; ++i) to.widths[i] = from.lengths[i];
  to.unused = from.lengths[5];
  for (size_t i = 0; i < 4; ++i) to.thresholds[i] = from.lengths[6 + i];
  to.autoMode = from.bridgingOn;
  // Only the first of the automatic switches has a place in the application's record; the others
  // keep what the workspace holds.
  to.autoOn[0] = from.bridgingSwitch;
  for (size_t i = 0; i < 5; ++i) {
    to.lineCounts[i] = from.moreLengths[i];
    to.arcCounts[i] = from.moreLengths[5 + i];
  }
}
}  // namespace

void SetLiveViewAccess(LiveViewAccess* access) { g_liveViewAccess = access; }
LiveViewAccess* GetLiveViewAccess() { return g_liveViewAccess; }

// Null tells the exchanges to use the application's copy. It comes back both when LiveView finds
// no view and when no access object is set.
engine::EngineContext* CCadApp::liveWorkspace(CCadView* view) {
  CCadView* live = LiveView(view);
  return live != nullptr && g_liveViewAccess != nullptr ? g_liveViewAccess->Workspace(live) : nullptr;
}

void CCadApp::ExchangeTextDefaults(TextSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    if (ws != nullptr) engine::copyWorkspaceTextDefaults(ws, record);
    else record = drawing_.text;
    // The minimum is raised in the caller's record only; the workspace or the application's copy
    // keeps the small value until the record is stored.
    raiseTiny(record.scale, 1.0f);
    return;
  }
  if (ws != nullptr) {
    engine::storeWorkspaceTextDefaults(ws, record);
    // The text size variable follows as one undoable step when it differs.
    CCadView* live = LiveView(view);
    // TSIZE is brought to the record's unit before the comparison: a factor of 25.4 and a size of
    // 0.2 give 5.08, so a record size of 5.08 runs no command. Without this test each store would
    // add an undo step even when the size is the same.
    float size = 0;
    if (engine::engineGetNumberVariable(ws, "TSIZE", size) &&
        std::fabs(g_liveViewAccess->UnitFactor(live) * size - record.size) > engine::kPointTolerance) {
      // The longest float printed with %f has a sign, 39 digits, the point and 6 decimals; with
      // the command's words and the terminating zero that is 57 bytes.
      char line[64];
      std::snprintf(line, sizeof line, "TSIZE %f*#m", static_cast<double>(record.size));
      (void)g_liveViewAccess->RunUndoable(live, line);
    }
  }
  drawing_.text = record;
  // The engine's default fonts follow every store, with or without a live view.
  engine::engineSetDefaultFonts(record.fontName.data(), record.systemFontName.data());
}

void CCadApp::ExchangeGeometryDefaults(uint32_t& word, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    word = GeometryWord(ws != nullptr ? ws->drawingDefaults.geometry : drawing_.geometry);
    return;
  }
  // The word is unpacked once into the application's copy, and the workspace is given that copy,
  // so both hold the same settings.
  drawing_.geometry = GeometryFromWord(word);
  if (ws != nullptr) engine::storeWorkspaceGeometryDefaults(ws, drawing_.geometry);
}

void CCadApp::ExchangeHatchDefaults(HatchSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    record = ws != nullptr ? ws->drawingDefaults.hatch : drawing_.hatch;
    return;
  }
  if (ws != nullptr) engine::storeWorkspaceHatchDefaults(ws, record);
  drawing_.hatch = record;
}

void CCadApp::ExchangeDimensionDefaults(DimensionSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    if (ws != nullptr) engine::copyWorkspaceDimensionDefaults(ws, record);
    else record = drawing_.dimension;
    // A line width of practically nothing is shown as 0.508, again in the caller's record only.
    raiseTiny(record.lineWidth, 0.508f);
    return;
  }
  if (ws != nullptr) engine::storeWorkspaceDimensionDefaults(ws, record);
  drawing_.dimension = record;
}

void CCadApp::ExchangeGraphicsDefaults(GraphicsSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    record = ws != nullptr ? ws->drawingDefaults.graphic : drawing_.graphic;
    return;
  }
  if (ws != nullptr) engine::storeWorkspaceGraphicDefaults(ws, record);
  drawing_.graphic = record;
}

void CCadApp::ExchangeJpegQuality(int& quality, int direction) {
  // Engine-wide: the application keeps no copy.
  if (direction == kFill) quality = engine::storedJpegQuality();
  else engine::setStoredJpegQuality(quality);
}

void CCadApp::ExchangeArrowDefaults(ArrowSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    record = ws != nullptr ? ws->drawingDefaults.arrow : drawing_.arrow;
    return;
  }
  if (ws != nullptr) engine::storeWorkspaceArrowDefaults(ws, record);
  drawing_.arrow = record;
}

void CCadApp::ExchangeDetailDefaults(DetailSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    record = ws != nullptr ? ws->drawingDefaults.unnamed : drawing_.unnamed;
    return;
  }
  if (ws != nullptr) engine::storeWorkspaceUnnamedPart(ws, record);
  drawing_.unnamed = record;
}

void CCadApp::ExchangeBridgingSettings(BridgingSettings& record, uint8_t& bridgingSwitch, int direction,
                                       CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    if (ws != nullptr) {
      bridgingFromEngine(ws->bridgeSettings, record);
      // From a workspace the switch is derived from the automatic mode and not from the record's
      // own switch field, so it reads as on exactly when bridgingOn is not 0.
      bridgingSwitch = record.bridgingOn != 0 ? 1 : 0;
    } else {
      record = bridging_;
      bridgingSwitch = bridgingSwitch_;
    }
    return;
  }
  if (ws != nullptr) {
    // With a workspace the caller's record is changed before it is passed on: the separate switch
    // replaces the one in the record, and a switch of 0 also clears bridgingOn. A later fill looks
    // at bridgingOn, so without this a store with the switch off could read back as on. The
    // changed record is also what the application keeps.
    record.bridgingSwitch = bridgingSwitch;
    if (bridgingSwitch == 0) record.bridgingOn = 0;
    bridgingToEngine(record, ws->bridgeSettings);
  }
  bridging_ = record;
  bridgingSwitch_ = bridgingSwitch;
}

void CCadApp::ExchangeDimensionTextStyle(DimensionTextStyle& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    if (ws != nullptr) {
      // The whole record: the workspace's dimension text, the rest as kept.
      const engine::PdefDimension& dimension = ws->drawingDefaults.dimension;
      // The whole copy comes first to supply the fields that the workspace's dimension settings do
      // not, such as the 3D values; the five lines after it then replace the text fields. In the
      // other order the kept copy would overwrite the workspace's values.
      record = dimTextStyle_;
      copyText(record.fontName, dimension.fontName.data(), record.fontName.size());
      copyText(record.fontWorkspace, dimension.systemFontName.data(), record.fontWorkspace.size());
      record.textHeight = dimension.textSize;
      record.formatType = static_cast<uint8_t>(dimension.formatLetter);
      record.decimals = dimension.decimals;
    } else {
      // Without a view only the five text fields come from the application's copy.
      record.fontName = dimTextStyle_.fontName;
      record.fontWorkspace = dimTextStyle_.fontWorkspace;
      record.textHeight = dimTextStyle_.textHeight;
      record.formatType = dimTextStyle_.formatType;
      record.decimals = dimTextStyle_.decimals;
    }
    // Heights below 0.05, zero included, are given out as 5.08. A load from the registry therefore
    // starts from a usable height even when nothing was stored.
    if (record.textHeight < 0.05f) record.textHeight = 5.08f;
    return;
  }
  if (ws != nullptr) {
    engine::PdefDimension& dimension = ws->drawingDefaults.dimension;
    copyText(dimension.fontName, record.fontName.data(), record.fontName.size());
    copyText(dimension.systemFontName, record.fontWorkspace.data(), record.fontWorkspace.size());
    dimension.textSize = record.textHeight;
    dimension.formatLetter = static_cast<char>(record.formatType);
    dimension.decimals = record.decimals;
    // With a workspace the whole record is kept, so the caller should have filled it with the same
    // view first; fields it left at their defaults would replace the kept ones.
    dimTextStyle_ = record;
    return;
  }
  // Without a workspace a fill supplies just these five fields, so only they are stored. Storing
  // the whole record here would overwrite the 3D values with whatever the caller's record was
  // built with.
  dimTextStyle_.fontName = record.fontName;
  dimTextStyle_.fontWorkspace = record.fontWorkspace;
  dimTextStyle_.textHeight = record.textHeight;
  dimTextStyle_.formatType = record.formatType;
  dimTextStyle_.decimals = record.decimals;
}

// These five values live inside the dimension text style, so a store of the whole style with a
// live view replaces them as well.
void CCadApp::ExchangeDimension3DStyle(std::array<int16_t, 5>& values, int direction) {
  exchange(values, dimTextStyle_.dimension3D, direction);
}

void CCadApp::ExchangeLineTypeLabelDefaults(LineTypeLabelSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    record = ws != nullptr ? ws->drawingDefaults.lineLabel : drawing_.lineLabel;
    raiseTiny(record.scale, 1.0f);
    return;
  }
  // A record without a font takes both font names from the application's text settings, not from
  // the workspace's. This fills in the caller's record, so the workspace and the application's
  // copy receive the same names.
  if (record.fontName[0] == '\0') {
    copyText(record.fontName, drawing_.text.fontName.data(), 51);
    copyText(record.systemFontName, drawing_.text.systemFontName.data(), 21);
  }
  if (ws != nullptr) engine::storeWorkspaceLineLabelDefaults(ws, record);
  drawing_.lineLabel = record;
}

void CCadApp::ExchangeMateDefaults(MateSettings& record, int direction, CCadView* view) {
  engine::EngineContext* ws = liveWorkspace(view);
  if (direction == kFill) {
    record = ws != nullptr ? ws->drawingDefaults.mate : drawing_.mate;
    return;
  }
  // Only the font name is filled in here; the rest of the record is stored as the caller left it.
  if (record.fontName[0] == '\0') copyText(record.fontName, drawing_.text.fontName.data(), 51);
  if (ws != nullptr) engine::storeWorkspaceMateDefaults(ws, record);
  drawing_.mate = record;
}

std::unique_ptr<DimensionTextStyle> CCadApp::NewDimensionTextStyle(CCadView* view) {
  auto record = std::make_unique<DimensionTextStyle>();
  ExchangeDimensionTextStyle(*record, kFill, view);
  return record;
}

namespace {

// The string of each entry of the engine's localised words, in entry order:
// unit marks, document kinds, sides, views, layer classes and a few labels.
constexpr std::array<UINT, 84> kWordTextIds = {
    23593, 23594, 23595, 23596, 23597, 23733, 23285, 23734, 23735, 24080, 18159, 18160, 18161, 18162,
    18163, 18164, 18165, 22142, 18166, 22601, 24152, 29547, 18419, 18627, 23215, 23216, 22137, 19699,
    22136, 24540, 19921, 22130, 18596, 20231, 22170, 29583, 18501, 19775, 20304, 23018, 21593, 18786,
    18787, 23017, 29762, 29763, 20691, 20702, 20703, 20704, 20705, 20706, 22128, 22129, 22130, 22131,
    22132, 22133, 22134, 22135, 22136, 22137, 22138, 22222, 22924, 24248, 24448, 24449, 24470, 24540,
    24542, 24684, 24685, 24686, 18595, 18596, 28155, 28156, 23762, 18594, 18563, 22013, 18564, 24871};

// The 9 by 10 picture the engine keeps in its picture slot 0.
constexpr UINT kEnginePicture = 12910;

}  // namespace

void CCadApp::LoadStartupDefaults() {
  // The localised words and the picture of the engine; a string the
  // resource library lacks leaves the engine's own word.
  for (size_t i = 0; i < kWordTextIds.size(); ++i)
    engine::engineSetWordText(static_cast<int>(i), LoadResourceString(kWordTextIds[i]));
  // A picture that cannot be loaded leaves the engine's slot as it was.
  if (const pal::HBITMAP picture = LoadResourcePicture(kEnginePicture))
    (void)engine::engineSetBitmap(0, picture->width, picture->height, picture->pixels);
  ResetBridgingDefaults();
  ApplyRuleLabelDefaults();
  // The formats are put back to fixed start values before they are pushed, because
  // PushNumberFormats sends whatever units_ holds at that moment.
  units_ = UnitsFormat{};
  units_.metric = NumberFormat{2, 0, 'D'};
  units_.inch = NumberFormat{4, 0, 'F'};
  PushNumberFormats();
  PushLineTypeNames();
}

// The rule-label group, from the shared and then the user's defaults, to the
// engine's output defaults; a failed load is shown and its values still go.
void CCadApp::ApplyRuleLabelDefaults() {
  defaults::CRuleLabelsDef group;
  // Without a message handler a failed load passes without a message, and the group's values are
  // sent on all the same.
  if (group.Load(defaults::kOriginSharedThenUser, 1) != defaults::kLoadDone)
    if (CMfcMessageHandler* handler = GetMessageHandler(true))
      handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, nullptr);
  using R = defaults::CRuleLabelsDef;
  engine::engineSetRuleLabels(defaults::FloatAt(group, R::kRuleLabelSize), defaults::BoolAt(group, R::kRotateParallel),
                              defaults::FloatAt(group, R::kSpaceInbetweenLabel),
                              defaults::BoolAt(group, R::kPlaceAboveLine), defaults::BoolAt(group, R::kLabelGenericType));
}

// Resets only the application's copy; a workspace sees these values when they are stored through
// ExchangeBridgingSettings. In the order used by bridgingToEngine, 3.175, 12.7 and 19.05 are the
// first three thresholds, and 63.5 is the first arc count.
int CCadApp::ResetBridgingDefaults() {
  bridgingSwitch_ = 1;
  bridging_.lengths = {1.190625f, 1.5875f, 3.175f, 4.7625f, 0, 0, 3.175f, 12.7f, 19.05f, 0};
  bridging_.moreLengths = {19.05f, 82.55f, 304.8f, 0, 0, 63.5f, 0, 0, 0, 0};
  return 0;
}

engine::EngineContext* CCadApp::GetWorkspace() {
  // Made on first use and owned by the application, so callers must not free it. If the engine
  // returns null, the next call tries again.
  if (workspace_ == nullptr) workspace_ = engine::newWorkspace(engine::engineServices());
  return workspace_;
}

engine::EngineView* CCadApp::GetPlotContext() {
  if (view_ == nullptr) {
    view_ = engine::newEngineView();
    if (view_ != nullptr) engine::initEngineView(view_);
  }
  return view_;
}

NumberFormat* CCadApp::GetNumberFormat(int system) {
  // A system of -1 means the current one: a unit factor of exactly 1 selects metric and any other
  // factor inch. The pointer leads into units_, so a change made through it reaches the engine
  // only with the next PushNumberFormats.
  if (system == -1) system = units_.unitFactor == 1.0f ? 0 : 1;
  return system == 0 ? &units_.metric : &units_.inch;
}

void CCadApp::PushNumberFormats() {
  // The first argument tells the engine which unit the format is for: 25.4 for inches and 1 for
  // metric.
  engine::engineSetNumberFormat(25.4f, units_.inch.decimals, units_.inch.format);
  engine::engineSetNumberFormat(1.0f, units_.metric.decimals, units_.metric.format);
  engine::engineSetTwentieths(units_.twentieths);
  engine::engineSetSixteenthChar(units_.sixteenthChar);
}

int CCadApp::LoadLineTypeNames() {
  // The names are read once and kept. If the resources held none, both lists are still empty and
  // the next call searches again.
  if (!lineTypeTexts_.empty() && !lineTypeNumbers_.empty()) return 1;
  for (UINT id = 32000; id < 32300; ++id) {
    std::string text = LoadResourceString(id);
    // Numbers without a string are skipped, so a position in the list is not the line type. The
    // second list keeps the type beside each text: string 32005 is type 5, wherever it lands. The
    // two lists must grow together.
    if (text.empty()) continue;
    lineTypeTexts_.push_back(std::move(text));
    lineTypeNumbers_.push_back(static_cast<int>(id) - 32000);
  }
  return 1;
}

void CCadApp::PushLineTypeNames() {
  LoadLineTypeNames();
  for (size_t i = 0; i < lineTypeTexts_.size() && i < lineTypeNumbers_.size(); ++i)
    engine::engineSetLineTypeName(lineTypeNumbers_[i], lineTypeTexts_[i]);
}

std::string CCadApp::GetLineTypeName(engine::EngineContext* workspace, CCadView* view, int type) {
  LoadLineTypeNames();
  // User line types (40 to 80) are named by the workspace.
  if (type >= 40 && type <= 80) {
    // The names are variables of the workspace: no output object is needed.
    (void)view;
    // A user line type without a workspace has an empty name, as the resources are not consulted
    // for it.
    std::string name;
    if (workspace != nullptr) (void)engine::engineGetUserLineTypeName(workspace, nullptr, type, name);
    return name;
  }
  // With no names loaded the number itself serves as the name: type 7 gives "7". This test comes
  // before the two special types, so they show as numbers too in that case.
  if (lineTypeTexts_.empty()) return std::to_string(type);
  // Types 300 and 301 lie beyond the loaded range, which ends at 299, so their names are put
  // together from separate strings.
  if (type == 300) return LoadResourceString(21536) + " " + LoadResourceString(21955);
  if (type == 301) return LoadResourceString(21535) + " " + LoadResourceString(21955);
  for (size_t i = 0; i < lineTypeNumbers_.size() && i < lineTypeTexts_.size(); ++i)
    if (lineTypeNumbers_[i] == type) return lineTypeTexts_[i];
  // A type that has no string gets an empty name, unlike the case above where no names exist at
  // all.
  return {};
}

int UppercaseDocNames() {
  CCadApp* app = GetCadApp();
  // Before an application object exists the answer is 1.
  return app == nullptr ? 1 : app->GetUppercaseDocNames();
}
