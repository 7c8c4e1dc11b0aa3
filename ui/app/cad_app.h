#pragma once
// The application services base: what views, tools, dialogs and the settings
// groups of the defaults tree need from the application without knowing the
// application class. CCadApp keeps the application-wide drawing settings, the
// tools' snap, overrun and close-up settings, the pick targets and snap flags
// of the current tool, the units and their two number formats, the
// application's own engine workspace and engine view (for engine work that
// has no document), the message handler and the line-type name table. It
// offers them through MAppCls, MAppData and MAppPads.
//
// Exactly one object exists: the application object derives from the
// framework's application class and from CCadApp; GetCadApp (ui_helpers.h)
// finds it. Everything here runs on the user-interface thread; engine calls
// take the engine lock inside the front end.
//
// Settings exchange: an Exchange... operation takes a record and a direction
// (kFill = 1 fills the caller's record, kStore = 0 stores it) and, for the
// drawing settings, a view. The application class decides whether a view is
// live (LiveView); without a live view the application's copy is used.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/drawing_defaults.h"
#include "pal/qt_wnd/afx.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct StyleSet;
}  // namespace engine

class CCadView;  // a view of the view core; views implement it

inline constexpr int kFill = 1;   // direction: fill the caller's record
inline constexpr int kStore = 0;  // direction: store the caller's record

// ---- records ----

// The XOR pen last used to draw tool feedback. A requested style 7 is drawn as 2.
struct FeedbackPen {
  int style = 0;
  int width = 1;
  int dashCount = 0;
  std::array<int, 4> dashes{};
  COLORREF colour = 0;
};

// View tool and close-up options, in the order of their view-value numbers
// 21608, 21609, 21610, 27087, 27088, 27089, 27877, 22882, 27090, 27884, 27886.
struct CloseUpSettings {
  float height = 0, width = 0, scale = 0;
  float height2 = 0, width2 = 0, scale2 = 0;
  float scrollWheelZoomPercent = 0, rectScale = 0;
  int keepCloseUps = 0, moveCenter = 0;
  float viewStackSize = 0;
};

// Overrun and underrun defaults of drafting tools. type: 1 overrun, 2 underrun, 3 both.
struct OverrunSettings {
  float valueMM = 0, valueInch = 0;
  int enabled = 0, type = 0;
  std::string expression;
};

// Snap tolerance (pixels), angles, lengths and switches; draftAssist and
// autoHorizVert are the two snap switches.
struct SnapSettings {
  int snapTolerance = 0;
  float angleMain = 0, angleZoom = 0;
  float lengthMainMM = 0, lengthZoomMM = 0, lengthMainInch = 0, lengthZoomInch = 0;
  int angleRefAllAxes = 0, useSnap = 0, freeHandGeom = 0, freeHandAnno = 0, snapEndPoint = 0, snapIntersect = 0,
      snapFreeCoord = 0, snapMiddlePoint = 0, snapAnnPos = 0, snapToSolids = 0, snapToCartons = 0, autoExtend = 0,
      draftAssist = 0, autoHorizVert = 0;
};

// A number format: decimals and the engine formatter's character ("D" plain
// decimal, "F" fraction).
struct NumberFormat {
  int decimals = 0;
  int reserved = 0;
  char format = 'D';
};

// Units: factor 1.0 for millimetres, else millimetres per display unit.
struct UnitsFormat {
  float unitFactor = 1.0f;
  NumberFormat metric;
  NumberFormat inch;
  int twentieths = 0;
  char sixteenthChar = '`';
};

// Settings of the die-fixing checks, group by group.
struct DieFixSettings {
  std::array<int32_t, 13> values{};
  uint8_t lineGapSwitch1 = 0, lineGapSwitch2 = 0;
  std::array<int32_t, 3> smoothValues{};
};

struct NudgeSettings {
  int showNudgeOpts = 0, useNudgeWithStretch = 0, useNudgeWithFixed = 0, useNudgeAlongLine = 0;
  float fixedNudgeMM = 0, fixedNudgeIN = 0, fixedNudgeShiftMM = 0, fixedNudgeShiftIN = 0, fixedNudgeCtrlMM = 0,
        fixedNudgeCtrlIN = 0, fixedNudgeShiftCtrlMM = 0, fixedNudgeShiftCtrlIN = 0;
};

struct ToolLayerSettings {
  uint8_t switchOnToolStart = 0, switchOnToolExit = 0, promptWhenNotDefault = 0, alwaysPromptForBandV = 0,
          showOnlyInPrintItem = 0;
};

// Bridge (nick) defaults: fields 1 to 10 lengths, 11 the bridging-on value,
// 12 a copy of the bridging switch, 13 to 22 lengths.
struct BridgingSettings {
  std::array<float, 10> lengths{};
  int32_t bridgingOn = 0;
  uint8_t bridgingSwitch = 0;
  std::array<float, 10> moreLengths{};
};

// The text style of dimensions.
struct DimensionTextStyle {
  std::array<char, 31> fontName{};
  std::array<char, 20> fontWorkspace{};
  float textHeight = 0;
  uint8_t formatType = 0;
  int16_t decimals = 0;
  std::array<int16_t, 5> dimension3D{};
  int32_t trailing = 0;
};

// The drawing settings of the application, copied into new designs: one
// block of the same layout as a workspace's (engine/context/drawing_defaults.h).
// The detail settings are the block's unnamed part, carried whole; the JPEG
// quality word of the block stays 0 (the engine keeps the quality).
using TextSettings = engine::PdefText;
using HatchSettings = engine::PdefHatch;
using DimensionSettings = engine::PdefDimension;
using ArrowSettings = engine::PdefArrow;
using DetailSettings = std::array<uint8_t, engine::kUnnamedDefaultsSize>;
using GraphicsSettings = engine::PdefGraphic;
using LineTypeLabelSettings = engine::PdefLineLabel;
using MateSettings = engine::PdefMate;
using DrawingDefaultsBlock = engine::DrawingDefaultsBlock;

// The geometry word of the exchanges: the low 16 bits the type (the current
// line type), the high 16 bits the pointage.
inline uint32_t GeometryWord(const engine::PdefGeometry& geometry) {
  return static_cast<uint16_t>(geometry.type) | (static_cast<uint32_t>(static_cast<uint16_t>(geometry.pointage)) << 16);
}
inline engine::PdefGeometry GeometryFromWord(uint32_t word) {
  return engine::PdefGeometry{static_cast<int16_t>(word & 0xFFFF), static_cast<int16_t>(word >> 16)};
}

// Kinds of items the current tool picks, with the string that names each in
// the pick prompt, in prompt order.
namespace PickTargets {
inline constexpr int kLine = 0x8000, kArc = 0x4000, kConstructionLine = 0x2000, kConstructionArc = 0x1000,
                     kBezier = 0x800, kText = 0x80, kDimension = 0x40, kArrow = 0x20, kImage = 0x10,
                     kBrushStroke = 0x8, kFill = 0x4, kGroup = 0x2, kPoint = 0x400 | 0x200, kCoordinate = 0x100;
}  // namespace PickTargets

// ---- message handlers ----

class CMessageHandler {
 public:
  virtual ~CMessageHandler() = default;
  // Severity 0 error, 1 warning, any other information; answers the button.
  virtual int ShowMessage(const std::string& text, int severity, CWnd* owner) = 0;
};

// Shows messages as application message boxes (product title as caption,
// the main window as owner when none is given). Never logs.
class CMfcMessageHandler : public CMessageHandler {
 public:
  int ShowMessage(const std::string& text, int severity, CWnd* owner) override;
  // The text of the string id (empty when the id has none) shown with
  // ShowMessage; answers 0. (message_by_id.cpp)
  int ShowMessageById(UINT stringId, int severity, CWnd* owner);
};

// ---- live views ----

// What the settings exchanges need of a view that is live (a document view
// whose window still exists): its workspace, its unit factor and a command
// run as one undoable step. The views layer installs it; without it no view
// counts as live and every exchange works on the application's copy.
class LiveViewAccess {
 public:
  virtual ~LiveViewAccess() = default;
  virtual bool IsLive(CCadView* view) = 0;
  virtual engine::EngineContext* Workspace(CCadView* view) = 0;
  virtual float UnitFactor(CCadView* view) = 0;
  virtual int RunUndoable(CCadView* view, const std::string& line) = 0;
  // Every open view leaves the plotting-style record for the replacement
  // (or the first other listed style) and is redrawn.
  virtual void ReleasePlottingStyle(const engine::StyleSet* record, engine::StyleSet* replacement) = 0;
  // Every view of every open document is redrawn with its close-ups.
  virtual void RedrawAll() = 0;
};
void SetLiveViewAccess(LiveViewAccess* access);
LiveViewAccess* GetLiveViewAccess();

// The line parameters of new geometry: the line type and the point size
// (255 stands for 1.5 points).
struct LineParameters {
  int16_t lineType = 0;
  int16_t pointSize = 0;
};

// ---- interfaces ----

class MAppCls {
 public:
  virtual ~MAppCls() = default;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  virtual CWnd* GetMainFrame() { return nullptr; }
};

class MAppData {
 public:
  virtual ~MAppData() = default;
  virtual FeedbackPen& GetFeedbackPen() = 0;
  virtual SnapSettings& GetSnapSettings() = 0;
  virtual OverrunSettings& GetOverrunSettings() = 0;
  virtual CloseUpSettings& GetCloseUpSettings() = 0;
  virtual void ExchangeAuxSettings(std::array<int32_t, 14>& record, int direction) = 0;
  virtual void ExchangeGeometryPair(int32_t& type, float& pointage, int direction) = 0;
  // Read (1): the current line type and point size of new geometry, the
  // application's pair from the geometry defaults (a workspace keeps no pair
  // of its own); 0 stores the record as that pair.
  virtual void ExchangeLineParameters(LineParameters& record, int read, CCadView* view) = 0;
  virtual void ExchangeDieFixSettings(DieFixSettings& record, int direction) = 0;
  virtual void ExchangeUnitsFormat(UnitsFormat& record, int direction) = 0;
  virtual void ExchangeOverrunSettings(OverrunSettings& record, int direction) = 0;
  virtual void ExchangeSnapSettings(SnapSettings& record, int direction) = 0;
  virtual void ExchangeCloseUpSettings(CloseUpSettings& record, int direction) = 0;
  virtual int GetSnapFlags() = 0;
  virtual int GetPickTargets() = 0;
  virtual void SetSnapFlags(int flags) = 0;
  virtual void SetPickTargets(int targets) = 0;
  virtual std::string BuildPickPrompt() = 0;
  virtual int GetSnapSwitches() = 0;
  virtual void SetSnapSwitches(int value) = 0;
  virtual bool SnapSwitchesBothOn() = 0;
  virtual std::string& GetSharedText() = 0;
  virtual void SetSharedText(const std::string& text) = 0;
  virtual void FillDrawingDefaultsFromView(DrawingDefaultsBlock& block, CCadView* view) = 0;
  virtual DrawingDefaultsBlock& GetDrawingDefaults() = 0;
  virtual void ExchangeTextDefaults(TextSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeGeometryDefaults(uint32_t& word, int direction, CCadView* view) = 0;
  virtual void ExchangeHatchDefaults(HatchSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeDimensionDefaults(DimensionSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeGraphicsDefaults(GraphicsSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeJpegQuality(int& quality, int direction) = 0;
  virtual void ExchangeArrowDefaults(ArrowSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeDetailDefaults(DetailSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeBridgingSettings(BridgingSettings& record, uint8_t& bridgingSwitch, int direction,
                                        CCadView* view) = 0;
  virtual void ExchangeDimensionTextStyle(DimensionTextStyle& record, int direction, CCadView* view) = 0;
  virtual void ExchangeDimension3DStyle(std::array<int16_t, 5>& values, int direction) = 0;
  virtual void ExchangeLineTypeLabelDefaults(LineTypeLabelSettings& record, int direction, CCadView* view) = 0;
  virtual void ExchangeMateDefaults(MateSettings& record, int direction, CCadView* view) = 0;
  virtual void LoadStartupDefaults() = 0;
  virtual void ApplyRuleLabelDefaults() = 0;
  virtual int ResetBridgingDefaults() = 0;
};

// Input pads: none in this edition (the first three answer 0, the others do nothing).
class MAppPads {
 public:
  virtual ~MAppPads() = default;
  virtual int PadCount() { return 0; }
  virtual int PadVisible(int) { return 0; }
  virtual int PadValue(int) { return 0; }
  virtual void ShowPad(int) {}
  virtual void HidePad(int) {}
  virtual void UpdatePads() {}
  virtual void ResetPads() {}
};

// ---- the base ----

class CCadApp : public MAppCls, public MAppData, public MAppPads {
 public:
  CCadApp();
  ~CCadApp() override;
  CCadApp(const CCadApp&) = delete;
  CCadApp& operator=(const CCadApp&) = delete;

  // MAppData: the records and flags.
  FeedbackPen& GetFeedbackPen() override { return feedbackPen_; }
  SnapSettings& GetSnapSettings() override { return snap_; }
  OverrunSettings& GetOverrunSettings() override { return overrun_; }
  CloseUpSettings& GetCloseUpSettings() override { return closeUp_; }
  void ExchangeAuxSettings(std::array<int32_t, 14>& record, int direction) override;
  void ExchangeGeometryPair(int32_t& type, float& pointage, int direction) override;
  void ExchangeLineParameters(LineParameters& record, int read, CCadView* view) override;
  void ExchangeDieFixSettings(DieFixSettings& record, int direction) override;
  void ExchangeUnitsFormat(UnitsFormat& record, int direction) override;
  void ExchangeOverrunSettings(OverrunSettings& record, int direction) override;
  void ExchangeSnapSettings(SnapSettings& record, int direction) override;
  void ExchangeCloseUpSettings(CloseUpSettings& record, int direction) override;
  int GetSnapFlags() override { return snapFlags_; }
  int GetPickTargets() override { return pickTargets_; }
  void SetSnapFlags(int flags) override { snapFlags_ = flags; }
  void SetPickTargets(int targets) override { pickTargets_ = targets; }
  std::string BuildPickPrompt() override;
  int GetSnapSwitches() override;
  void SetSnapSwitches(int value) override;
  bool SnapSwitchesBothOn() override;
  std::string& GetSharedText() override { return sharedText_; }
  void SetSharedText(const std::string& text) override { sharedText_ = text; }
  void FillDrawingDefaultsFromView(DrawingDefaultsBlock& block, CCadView* view) override;
  DrawingDefaultsBlock& GetDrawingDefaults() override { return drawing_; }
  // The drawing-settings exchanges: the application class passes a view on
  // only when it is live (LiveView), then the routine of the same name runs.
  void ExchangeTextDefaults(TextSettings& record, int direction, CCadView* view) override;
  void ExchangeGeometryDefaults(uint32_t& word, int direction, CCadView* view) override;
  void ExchangeHatchDefaults(HatchSettings& record, int direction, CCadView* view) override;
  void ExchangeDimensionDefaults(DimensionSettings& record, int direction, CCadView* view) override;
  void ExchangeGraphicsDefaults(GraphicsSettings& record, int direction, CCadView* view) override;
  void ExchangeJpegQuality(int& quality, int direction) override;
  void ExchangeArrowDefaults(ArrowSettings& record, int direction, CCadView* view) override;
  void ExchangeDetailDefaults(DetailSettings& record, int direction, CCadView* view) override;
  void ExchangeBridgingSettings(BridgingSettings& record, uint8_t& bridgingSwitch, int direction,
                                CCadView* view) override;
  void ExchangeDimensionTextStyle(DimensionTextStyle& record, int direction, CCadView* view) override;
  void ExchangeDimension3DStyle(std::array<int16_t, 5>& values, int direction) override;
  void ExchangeLineTypeLabelDefaults(LineTypeLabelSettings& record, int direction, CCadView* view) override;
  void ExchangeMateDefaults(MateSettings& record, int direction, CCadView* view) override;
  // Hands the application's texts and start values to the engine (the
  // localised words, the picture of slot 0, the bridging and rule-label
  // defaults, the units and number formats, the line-type names); the
  // application class runs this and then its own start-up work.
  void LoadStartupDefaults() override;
  void ApplyRuleLabelDefaults() override;
  int ResetBridgingDefaults() override;

  // Direct operations.
  // The application's own workspace, made on first use; null when it cannot be made.
  engine::EngineContext* GetWorkspace();
  // The application's own engine view, made and put into its start state on first use.
  engine::EngineView* GetPlotContext();
  // system 0 the metric format, any other the inch format; -1 chooses by the
  // unit factor (exactly 1.0 is metric).
  NumberFormat* GetNumberFormat(int system);
  bool IsInchUnits() const { return units_.unitFactor != 1.0f; }
  bool UsesTwentieths() const { return units_.twentieths == 1; }
  const UnitsFormat& GetUnitsFormat() const { return units_; }
  // true the first handler, false the second (the same object in this edition).
  CMfcMessageHandler* GetMessageHandler(bool first) { return first ? handler1_ : handler2_; }
  // Hands the units format to the engine: the inch and the metric number
  // formats, the twentieths setting and the sixteenth character.
  void PushNumberFormats();
  DimensionTextStyle* GetDimensionTextStyle() { return &dimTextStyle_; }
  // A new record filled like ExchangeDimensionTextStyle with kFill; the caller owns it.
  std::unique_ptr<DimensionTextStyle> NewDimensionTextStyle(CCadView* view);
  NudgeSettings* GetNudgeSettings() { return &nudge_; }
  void ExchangeNudgeSettings(NudgeSettings& record, int direction);
  void ExchangeToolLayerSettings(ToolLayerSettings& record, int direction);
  void SetUppercaseDocNames(int value) { uppercaseDocNames_ = value; }
  int GetUppercaseDocNames() const { return uppercaseDocNames_; }
  // Loads the line-type names (strings 32000 to 32299) once; answers 1.
  int LoadLineTypeNames();
  // Hands every loaded line-type name to the engine's table (the engine
  // keeps numbers 0 to 272).
  void PushLineTypeNames();
  // The display name of a line type: user types 40 to 80 from the
  // workspace (empty without one), 300 and 301 the offsets, the others from
  // the table (their number while the table is empty).
  std::string GetLineTypeName(engine::EngineContext* workspace, CCadView* view, int type);
  const std::vector<std::string>& LineTypeNameTexts() const { return lineTypeTexts_; }

 protected:
  // The view to work on: the view when it is live, else null. The
  // application class answers for its own view class.
  virtual CCadView* LiveView(CCadView* view) { (void)view; return nullptr; }

 private:
  // The workspace of the view when it is live, else null.
  engine::EngineContext* liveWorkspace(CCadView* view);

 private:
  std::vector<std::string> lineTypeTexts_;
  std::vector<int> lineTypeNumbers_;
  int pickTargets_ = 0;
  int snapFlags_ = 0;
  FeedbackPen feedbackPen_;
  CloseUpSettings closeUp_;
  OverrunSettings overrun_;
  SnapSettings snap_;
  UnitsFormat units_;
  DieFixSettings dieFix_;
  std::array<int32_t, 14> aux_{};
  int32_t geometryType_ = 0;
  float geometryPointage_ = 0;
  NudgeSettings nudge_;
  ToolLayerSettings toolLayer_;
  DrawingDefaultsBlock drawing_;
  std::string sharedText_;
  uint8_t bridgingSwitch_ = 0;
  BridgingSettings bridging_;
  DimensionTextStyle dimTextStyle_;
  CMfcMessageHandler* handler1_ = nullptr;
  CMfcMessageHandler* handler2_ = nullptr;
  engine::EngineContext* workspace_ = nullptr;
  engine::EngineView* view_ = nullptr;
  int uppercaseDocNames_ = 1;
  int jpegQuality_ = 75;
};

// Set when the application object's destruction begins (cleared when the
// next one is made): from then on GetCadApp and GetApplication answer null.
void MarkApplicationClosing(bool closing);
bool ApplicationClosing();

// The upper-case flag of the running application; 1 when there is none.
int UppercaseDocNames();
