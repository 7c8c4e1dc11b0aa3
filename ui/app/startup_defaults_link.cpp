/*
 * Carries settings between the groups of the defaults tree and the application, in both
 * directions. AppDefaultsLink receives a group, finds its type by dynamic_cast and calls the
 * matching function: the Load functions write the application's values into the group, the Apply
 * functions send the group's values out. Most of them go through a plain settings record, which
 * the application's exchange call fills with kFill and takes over with kStore. Rows are found by
 * position, in the snap group by key, and writes to a row that is absent or of another type are
 * dropped. InstallDefaultsLink registers the link and must be called with null before the
 * application object goes away.
 */
#include "ui/app/startup_defaults_link.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"

namespace {

using defaults::BoolAt;
using defaults::CDefaultContainer;
using defaults::FloatAt;
using defaults::IntAt;
using defaults::TextAt;

// The row's text in 8-bit form, cut to the field (terminator included).
template <size_t N>
void textInto(std::array<char, N>& field, const CDefaultContainer& group, size_t row, size_t limit = N) {
  // The limit counts UTF-8 bytes, not characters. With a limit of 51 in a field at least that
  // long, up to 50 bytes are copied; the field is zeroed first, so a terminator always follows and
  // nothing of an earlier, longer text remains.
  const std::string text = platform::wstringToUtf8(TextAt(group, row));
  field.fill('\0');
  std::memcpy(field.data(), text.data(), std::min(text.size(), std::min(N, limit) - 1));
}

// The field's text up to its first zero, never beyond the field.
template <size_t N>
defaults::WText textOf(const std::array<char, N>& field) {
  // A field without any zero gives its full length, since find() then returns the end.
  const size_t length = std::find(field.begin(), field.end(), '\0') - field.begin();
  return platform::utf8ToWide(std::string(field.data(), length).c_str());
}

// Null for a row past the end and for a row that is not a number. The setters below rely on this
// and then do nothing, so a group with fewer rows can be loaded without a check at each call.
defaults::CNumDefault* numberRow(CDefaultContainer& group, size_t row) {
  return row < group.children.size() ? dynamic_cast<defaults::CNumDefault*>(group.children[row].get()) : nullptr;
}
// The word keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and reads back as -1 when taken as
// a signed value.
void setInt(CDefaultContainer& group, size_t row, int32_t value) {
  if (auto* n = numberRow(group, row)) n->valueWord = static_cast<uint32_t>(value);
}
void setBool(CDefaultContainer& group, size_t row, bool on) { setInt(group, row, on ? 1 : 0); }
void setFloat(CDefaultContainer& group, size_t row, float value) {
  if (auto* n = numberRow(group, row)) n->SetFloat(value);
}
// Like the number setters, leaves the group alone when the row is absent or is not a text.
void setText(CDefaultContainer& group, size_t row, const defaults::WText& text) {
  if (row >= group.children.size()) return;
  if (auto* t = dynamic_cast<defaults::CTextDefault*>(group.children[row].get())) t->valueText = text;
}

// A 16-bit field takes the setting's low 16 bits.
int16_t low16(const CDefaultContainer& group, size_t row) { return static_cast<int16_t>(IntAt(group, row)); }

// The group held in a row, or null when the row is absent or is not a container. Hatch defaults
// keep their layer and offset placement this way.
defaults::CDefaultContainer* nested(CDefaultContainer& group, size_t row) {
  return row < group.children.size() ? dynamic_cast<CDefaultContainer*>(group.children[row].get()) : nullptr;
}

// Routes each linked group to its exchange with the application.
class AppDefaultsLink : public defaults::ApplicationLink {
 public:
  // Keeps a reference only, so the application object must outlive the link.
  explicit AppDefaultsLink(CCadApp& app) : app_(app) {}

  // The first cast that succeeds decides, so a type derived from another one in the chain has to
  // stand before its base. A group that matches no branch is left unchanged.
  void LoadGroup(CDefaultContainer& group) override {
    using namespace defaults;
    if (auto* g = dynamic_cast<CTextDefaults*>(&group)) LoadTextDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CGeometryDefaults*>(&group)) LoadGeometryDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CDimensionDefaults*>(&group)) LoadDimensionDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CArrowDefaults*>(&group)) LoadArrowDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CDetailDefaults*>(&group)) LoadDetailDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CHatchDefaults*>(&group)) LoadHatchDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CGraphicsDefaults*>(&group)) LoadGraphicsDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CJPEGSaveDefaults*>(&group)) LoadJpegDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CLineTypeLabelDefaults*>(&group)) LoadLineTypeLabelDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CMateDefaults*>(&group)) LoadMateDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CUnitsFormatDefaults*>(&group)) LoadUnitsDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CStartupOurunOptions*>(&group)) LoadOverrunDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CNudgeOpt*>(&group)) LoadNudgeDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CToolLayerOptions*>(&group)) LoadToolLayerDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CStartupCloseUpDefaults*>(&group)) LoadCloseUpDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CStartupSnapOptions*>(&group)) LoadSnapDefaults(app_, *g);
    // The 3D dimension and document-name groups have no load.
  }

  // Handles more kinds than LoadGroup: the 3D dimension, document-name, PDF, DXF/DWG, parts
  // management and canvas layout groups are sent out but not read back. The functions called
  // without app_ pass their values to the engine instead of the application. A new group type
  // needs a branch here, and one in LoadGroup if it is to be read back.
  void ApplyGroup(CDefaultContainer& group) override {
    using namespace defaults;
    if (auto* g = dynamic_cast<CTextDefaults*>(&group)) ApplyTextDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CGeometryDefaults*>(&group)) ApplyGeometryDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CDimensionDefaults*>(&group)) ApplyDimensionDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CDimensionDefaults3D*>(&group)) ApplyDimension3DDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CArrowDefaults*>(&group)) ApplyArrowDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CDetailDefaults*>(&group)) ApplyDetailDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CHatchDefaults*>(&group)) ApplyHatchDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CGraphicsDefaults*>(&group)) ApplyGraphicsDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CJPEGSaveDefaults*>(&group)) ApplyJpegDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CLineTypeLabelDefaults*>(&group)) ApplyLineTypeLabelDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CMateDefaults*>(&group)) ApplyMateDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CUnitsFormatDefaults*>(&group)) ApplyUnitsDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CStartupCloseUpDefaults*>(&group)) ApplyCloseUpDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CStartupSnapOptions*>(&group)) ApplySnapDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CDocNameCaseOpt*>(&group)) ApplyDocNameCaseDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CStartupOurunOptions*>(&group)) ApplyOverrunDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CNudgeOpt*>(&group)) ApplyNudgeDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CToolLayerOptions*>(&group)) ApplyToolLayerDefaults(app_, *g);
    else if (auto* g = dynamic_cast<CPDFStartupOptions*>(&group)) ApplyPdfDefaults(*g);
    else if (auto* g = dynamic_cast<CDxfDwgOptionsDef*>(&group)) ApplyDxfDwgDefaults(*g);
    else if (auto* g = dynamic_cast<CPartsMgmtOptions*>(&group)) ApplyPartsManagementDefaults(*g);
    else if (auto* g = dynamic_cast<CCanvasLayoutOptions*>(&group)) ApplyCanvasLayoutDefaults(*g);
  }

 private:
  CCadApp& app_;
};

// Owns the link; the defaults code is given only the bare pointer, so it must be unregistered or
// replaced when this changes.
std::unique_ptr<AppDefaultsLink> g_link;

}  // namespace

void InstallDefaultsLink(CCadApp* app) {
  if (app == nullptr) {
    // Unregisters only if the link in use is the one made here, so a link set by someone else
    // stays in place. This has to come before the reset, which destroys the object that the
    // registered pointer refers to.
    if (g_link != nullptr && defaults::GetApplicationLink() == g_link.get()) defaults::SetApplicationLink(nullptr);
    g_link.reset();
    return;
  }
  // The assignment destroys any earlier link, so the new one is registered at once to replace the
  // pointer to it.
  g_link = std::make_unique<AppDefaultsLink>(*app);
  defaults::SetApplicationLink(g_link.get());
}

// While the object lives, no link is registered, so changes to groups do not reach the application
// through it. Pauses can be nested: the inner one saves null and restores null, and the outer one
// brings the link back. The link must not be reinstalled or removed during a pause, since the
// destructor restores the pointer saved here.
DefaultsLinkPause::DefaultsLinkPause() : saved_(defaults::GetApplicationLink()) { defaults::SetApplicationLink(nullptr); }
DefaultsLinkPause::~DefaultsLinkPause() { defaults::SetApplicationLink(saved_); }

// ---- group to application ----

void ReadTextParameters(const defaults::CTextDefaults& group, TextSettings& text) {
  using R = defaults::CTextDefaults;
  // The limits are tighter than the usual one for a field: up to 50 bytes of the font name and 19
  // of the workspace font name are kept.
  textInto(text.fontName, group, R::kFontName, 51);
  textInto(text.systemFontName, group, R::kFontWorkspace, 20);
  text.kerning = FloatAt(group, R::kKerning);
  // The group holds the rotation as an integer, the record as a float; LoadTextDefaults converts
  // back by dropping the fraction.
  text.rotation = static_cast<float>(IntAt(group, R::kRotate));
  text.scale = FloatAt(group, R::kScale);
  text.alignment = IntAt(group, R::kAlign);
  text.size = FloatAt(group, R::kSize);
  // The colour parts lie in consecutive rows starting at kColor0, so the index is simply added.
  for (size_t i = 0; i < text.colour.size(); ++i) text.colour[i] = IntAt(group, R::kColor0 + i);
  text.defaultColour = BoolAt(group, R::kDefaultColor) ? 1 : 0;
}

void ApplyTextDefaults(CCadApp& app, const defaults::CTextDefaults& group) {
  TextSettings text;
  // The record is first filled with the current settings, so a field that ReadTextParameters does
  // not set goes back with the value it had.
  app.ExchangeTextDefaults(text, kFill, nullptr);
  ReadTextParameters(group, text);
  app.ExchangeTextDefaults(text, kStore, nullptr);
}

void ApplyGeometryDefaults(CCadApp& app, const defaults::CGeometryDefaults& group) {
  using R = defaults::CGeometryDefaults;
  // The two values are stored twice. The pair takes the pointage as a float, while the packed word
  // takes both as 16-bit integers: a pointage of 2.7 goes into the pair as 2.7 and into the word
  // as 2.
  int32_t type = IntAt(group, R::kType);
  float pointage = FloatAt(group, R::kPointage);
  app.ExchangeGeometryPair(type, pointage, kStore);
  uint32_t word = GeometryWord(engine::PdefGeometry{static_cast<int16_t>(type), static_cast<int16_t>(pointage)});
  app.ExchangeGeometryDefaults(word, kStore, nullptr);
}

namespace {
// The position in this list is the row number in the group: kFontName is 0, kSize 2,
// kSizeForLength 20 and kUseTextExt 24. Inserting or moving a name shifts the rows behind it for
// both reading and loading.
enum DimensionRow : size_t {
  kFontName, kFontWorkspace, kSize, kRotate, kFormat, kDecimals, kWidth, kHeadType, kHeadSize, kMMDecimals,
  kTrailZeros, kPositionType, kUnitType, kRounding, kRadiusStyle, kDiameterStyle, kMaxExtLength, kScaleUponRebuild,
  kForceHorText, kMinExtGap, kSizeForLength, kDrawClose, kSameTolPrefix, kDiffTolSeparator, kUseTextExt
};
}  // namespace

// Fills the record from the group and, when scale is set and the group asks for it, adapts the
// lengths to the board size. The group is not const because a board size that is too small is
// corrected in the group itself.
void ReadDimensionParameters(defaults::CDimensionDefaults& group, DimensionSettings& dimension, bool scale) {
  // A board size too small to divide by stands for 40 inches.
  if (FloatAt(group, kSizeForLength) < engine::kPointTolerance) setFloat(group, kSizeForLength, 1016.0f);
  // 1016 mm are the 40 inches at which the lengths hold unchanged. A board size of 508 gives the
  // factor 2, so a text size of 3 becomes 6; 2032 gives 0.5 and a size of 1.5. The correction
  // above keeps the divisor from being zero.
  const float factor = scale && BoolAt(group, kScaleUponRebuild) ? 1016.0f / FloatAt(group, kSizeForLength) : 1.0f;
  textInto(dimension.fontName, group, kFontName);
  textInto(dimension.systemFontName, group, kFontWorkspace);
  // The plain and the metric field get the same value, here and for the line width, extension
  // length and gap. These four are the only values multiplied by the factor; head size, rotation
  // and rounding are taken as they are.
  dimension.textSize = dimension.metricTextSize = FloatAt(group, kSize) * factor;
  dimension.rotation = FloatAt(group, kRotate);
  // The format is kept as the number of a character: 70 in the row becomes the letter 'F' in the
  // record.
  dimension.formatLetter = static_cast<char>(IntAt(group, kFormat));
  dimension.decimals = low16(group, kDecimals);
  dimension.lineWidth = dimension.metricLineWidth = FloatAt(group, kWidth) * factor;
  dimension.headType = low16(group, kHeadType);
  dimension.headSize = low16(group, kHeadSize);
  dimension.metricDecimals = low16(group, kMMDecimals);
  dimension.trailingZeros = BoolAt(group, kTrailZeros) ? 1 : 0;
  dimension.positionType = low16(group, kPositionType);
  dimension.unitType = low16(group, kUnitType);
  dimension.roundingValue = IntAt(group, kRounding);
  dimension.roundingSuffix = low16(group, kRadiusStyle);
  dimension.dimensionSuffix = low16(group, kDiameterStyle);
  dimension.extensionLength = dimension.metricExtensionLength = FloatAt(group, kMaxExtLength) * factor;
  // Records the group's switch itself, even when the caller passed scale as false and the lengths
  // above were left unscaled.
  dimension.scaledToBoard = BoolAt(group, kScaleUponRebuild) ? 1 : 0;
  dimension.textHorizontal = BoolAt(group, kForceHorText) ? 1 : 0;
  dimension.extensionGap = dimension.metricExtensionGap = FloatAt(group, kMinExtGap) * factor;
  dimension.drawCentreLine = BoolAt(group, kDrawClose) ? 1 : 0;
  textInto(dimension.plusMinusText, group, kSameTolPrefix);
  textInto(dimension.toleranceSeparatorText, group, kDiffTolSeparator);
  dimension.extensionTolerance = low16(group, kUseTextExt);
}

void ApplyDimensionDefaults(CCadApp& app, defaults::CDimensionDefaults& group, bool scale) {
  DimensionSettings dimension;
  // Filled first for the same reason as the text settings: what ReadDimensionParameters does not
  // touch keeps the application's value.
  app.ExchangeDimensionDefaults(dimension, kFill, nullptr);
  ReadDimensionParameters(group, dimension, scale);
  app.ExchangeDimensionDefaults(dimension, kStore, nullptr);
}

// Sends a second set of rows, those whose names end in SD, as a text style of its own. It is
// separate from ApplyDimensionDefaults, which does not read these rows, and LoadDimensionDefaults
// does not write them. AppDefaultsLink does not call this function, so a caller has to do so
// explicitly.
void SendDimensionDefaults(CCadApp& app, const defaults::CDimensionDefaults& group) {
  using R = defaults::CDimensionDefaults;
  DimensionTextStyle style;
  textInto(style.fontName, group, R::kFontNameSD);
  textInto(style.fontWorkspace, group, R::kFontWorkspaceSD);
  style.textHeight = FloatAt(group, R::kSizeSD);
  style.formatType = static_cast<uint8_t>(IntAt(group, R::kFormatTypeSD));
  style.decimals = low16(group, R::kDecimalsSD);
  app.ExchangeDimensionTextStyle(style, kStore, nullptr);
}

void ApplyDimension3DDefaults(CCadApp& app, const defaults::CDimensionDefaults3D& group) {
  std::array<int16_t, 5> values{};
  // Rows 0 to 4 go to the places of the same number, so the order of the rows in the group is the
  // order the application receives.
  for (size_t i = 0; i < values.size(); ++i) values[i] = low16(group, i);
  app.ExchangeDimension3DStyle(values, kStore);
}

// Rows 0 to 3 are passed as floats and row 4 as an on/off switch, straight to the engine. The
// application link does not route this group, so it takes effect only when this function is called
// directly.
void SendDropoutCheck(const defaults::CDropoutCheckOpt& group) {
  engine::engineSetDropoutCheck(FloatAt(group, 0), FloatAt(group, 1), FloatAt(group, 2), FloatAt(group, 3),
                                IntAt(group, 4) != 0);
}

void ApplyArrowDefaults(CCadApp& app, const defaults::CArrowDefaults& group) {
  using R = defaults::CArrowDefaults;
  // No fill comes first here: the record is built from the group alone, so the application's
  // current arrow settings play no part in what is stored.
  ArrowSettings arrow;
  arrow.size = FloatAt(group, R::kSize);
  arrow.thickness = FloatAt(group, R::kThickness);
  arrow.head = IntAt(group, R::kHeadType);
  app.ExchangeArrowDefaults(arrow, kStore, nullptr);
}

namespace {
// The detail record: shape, edge type, use text and show edge as 32-bit
// words, then the text in 200 bytes.
constexpr size_t kDetailTextOffset = 16;
// The size includes the terminator, so at most 199 bytes of text fit. The text begins at byte 16,
// right behind the four words of 4 bytes.
constexpr size_t kDetailTextSize = 200;
// Copies bytes instead of casting the address, so the record needs no particular alignment. Word
// 3, for example, occupies bytes 12 to 15. The value is in the machine's own byte order, which
// getWord() reads back in the same way.
void putWord(DetailSettings& record, size_t word, int32_t value) { std::memcpy(&record[word * 4], &value, 4); }
int32_t getWord(const DetailSettings& record, size_t word) {
  int32_t value = 0;
  std::memcpy(&value, &record[word * 4], 4);
  return value;
}
}  // namespace

void ApplyDetailDefaults(CCadApp& app, const defaults::CDetailDefaults& group) {
  using R = defaults::CDetailDefaults;
  // Zeroing the record matters: the text is copied without a terminator, and the zeros behind it
  // end it.
  DetailSettings record{};
  putWord(record, 0, IntAt(group, R::kShape));
  putWord(record, 1, IntAt(group, R::kEdgeType));
  putWord(record, 2, BoolAt(group, R::kUseText) ? 1 : 0);
  putWord(record, 3, BoolAt(group, R::kShowEdge) ? 1 : 0);
  const std::string text = platform::wstringToUtf8(TextAt(group, R::kDetailText));
  // A text of 250 bytes is cut to 199, which leaves the last byte of the text area zero. An empty
  // text copies nothing.
  std::memcpy(&record[kDetailTextOffset], text.data(), std::min(text.size(), kDetailTextSize - 1));
  app.ExchangeDetailDefaults(record, kStore, nullptr);
}

void ApplyHatchDefaults(CCadApp& app, const defaults::CHatchDefaults& group) {
  using R = defaults::CHatchDefaults;
  HatchSettings hatch;
  // Gives the record its starting values before the rows are read. Fields set only from the nested
  // placement groups keep these values when such a group is absent.
  engine::constructHatchDefaults(&hatch);
  hatch.width = FloatAt(group, R::kWidth);
  hatch.angle = FloatAt(group, R::kAngleLine);
  hatch.crossAngle = FloatAt(group, R::kAngleCross);
  hatch.scale = FloatAt(group, R::kScale);
  hatch.crossHatch = BoolAt(group, R::kCrossHatch) ? 1 : 0;
  hatch.outline = BoolAt(group, R::kShowOutline) ? 1 : 0;
  hatch.hatchType = low16(group, R::kHatchType);
  // Up to 254 bytes of the line type name and, further down, 131 of the layer name are kept.
  textInto(hatch.lineTypeName, group, R::kLineType, 255);
  hatch.pointage = low16(group, R::kPointage);
  hatch.strokeType = low16(group, R::kSubType);
  for (size_t i = 0; i < 4; ++i) {
    // Each colour has four parts in consecutive rows, so part 2 of the line colour comes from row
    // kStrokeColor0 + 2.
    hatch.lineCmyk[i] = IntAt(group, R::kStrokeColor0 + i);
    hatch.fillCmyk[i] = IntAt(group, R::kFillColor0 + i);
  }
  hatch.join = IntAt(group, R::kStrokeJoin);
  hatch.endCap = IntAt(group, R::kStrokeCap);
  hatch.strokeWidth = FloatAt(group, R::kStrokeWidth);
  textInto(hatch.name, group, R::kName);
  hatch.noHatch = BoolAt(group, R::kNoHatch) ? 1 : 0;
  hatch.patternOption = IntAt(group, R::kPatternOption);
  // The pattern file is held in a string that grows as needed, so unlike the names it is not cut
  // to a field size.
  hatch.patternFile = platform::wstringToUtf8(TextAt(group, R::kPatternFile));
  hatch.backgroundOption = IntAt(group, R::kBkOption);
  hatch.custom = BoolAt(group, R::kCustom) ? 1 : 0;
  hatch.previewOption = IntAt(group, R::kPreviewOption);
  // The const is taken off only because nested() expects a group it may change; the rows are just
  // read here.
  auto& self = const_cast<defaults::CHatchDefaults&>(group);
  // Layer and offset placement are containers inside the hatch group with row numbers of their
  // own, counted from their own start. If the row holds no container, the block is skipped.
  if (const CDefaultContainer* layer = nested(self, R::kLayerPlacement)) {
    using L = defaults::CLayerPlacementOptions;
    hatch.useLayer = BoolAt(*layer, L::kUseOptions) ? 1 : 0;
    textInto(hatch.layerName, *layer, L::kLayerName, 132);
    hatch.layerColour = IntAt(*layer, L::kClass);
    hatch.layerBehind = BoolAt(*layer, L::kBackground) ? 1 : 0;
  }
  if (const CDefaultContainer* offset = nested(self, R::kOffsetPlacement)) {
    using O = defaults::COffsetPlacementOptions;
    hatch.useOffsets = BoolAt(*offset, O::kUseOptions) ? 1 : 0;
    hatch.offset1 = FloatAt(*offset, O::kFromCut);
    hatch.offset2 = FloatAt(*offset, O::kFromCrease);
  }
  app.ExchangeHatchDefaults(hatch, kStore, nullptr);
}

void ApplyGraphicsDefaults(CCadApp& app, const defaults::CGraphicsDefaults& group) {
  using R = defaults::CGraphicsDefaults;
  GraphicsSettings graphics;
  for (size_t i = 0; i < 4; ++i) {
    // The rows of a colour must stay together and in this order, because only the first one is
    // named and the others are reached by adding the index.
    graphics.strokeCmyk[i] = IntAt(group, R::kStrokeCyan + i);
    graphics.fillCmyk[i] = IntAt(group, R::kFillCyan + i);
  }
  graphics.join = IntAt(group, R::kStrokeJoin);
  graphics.cap = IntAt(group, R::kStrokeCap);
  graphics.width = FloatAt(group, R::kStrokeWidth);
  textInto(graphics.fillColourName, group, R::kFillColorName);
  textInto(graphics.strokeColourName, group, R::kStrokeColorName);
  app.ExchangeGraphicsDefaults(graphics, kStore, nullptr);
}

void ApplyJpegDefaults(CCadApp& app, const defaults::CJPEGSaveDefaults& group) {
  // The exchange works on the caller's variable in both directions, with kFill in
  // LoadJpegDefaults, so the value needs a local of its own.
  int quality = IntAt(group, 0);
  app.ExchangeJpegQuality(quality, kStore);
}

void ApplyLineTypeLabelDefaults(CCadApp& app, const defaults::CLineTypeLabelDefaults& group) {
  using R = defaults::CLineTypeLabelDefaults;
  LineTypeLabelSettings label;
  // An empty font name means that the label follows a shared text group, if PropertyTextGroup
  // finds one. Both font names then come from that group, even if this group has a workspace font
  // of its own. Without such a group the label's own rows are used, and the font name stays empty.
  const defaults::CTextDefaults* text = TextAt(group, R::kFontName).empty() ? defaults::PropertyTextGroup(group) : nullptr;
  if (text != nullptr) {
    textInto(label.fontName, *text, defaults::CTextDefaults::kFontName);
    textInto(label.systemFontName, *text, defaults::CTextDefaults::kFontWorkspace, 20);
  } else {
    textInto(label.fontName, group, R::kFontName);
    textInto(label.systemFontName, group, R::kFontWorkspace, 20);
  }
  // From here on the values come from the label's own rows in either case; only the fonts can be
  // taken from the text group.
  label.size = FloatAt(group, R::kSize);
  label.kerning = FloatAt(group, R::kKerning);
  label.rotation = static_cast<float>(IntAt(group, R::kRotate));
  label.scale = FloatAt(group, R::kScale);
  for (size_t i = 0; i < 4; ++i) {
    label.colour[i] = IntAt(group, R::kColor0 + i);
    label.fillColour[i] = IntAt(group, R::kFillColor1 + i);
  }
  label.defaultColour = BoolAt(group, R::kDefaultColor) ? 1 : 0;
  label.arrowType = IntAt(group, R::kArrowHeadType);
  label.arrowSize = IntAt(group, R::kArrowHeadSize);
  label.arrowThickness = FloatAt(group, R::kArrowThickness);
  label.withExtension = BoolAt(group, R::kWithExtensionFlag) ? 1 : 0;
  label.extensionLength = FloatAt(group, R::kExtensionLength);
  label.border = BoolAt(group, R::kUseBorder) ? 1 : 0;
  label.useFill = BoolAt(group, R::kUseFillColor) ? 1 : 0;
  app.ExchangeLineTypeLabelDefaults(label, kStore, nullptr);
}

void ApplyMateDefaults(CCadApp& app, const defaults::CMateDefaults& group) {
  using R = defaults::CMateDefaults;
  MateSettings mate;
  // The same rule as for line type labels: an empty font name falls back to the text group if
  // there is one, otherwise the group's own empty name is used. Only the font is borrowed, and the
  // size and the rest remain the group's own.
  const defaults::CTextDefaults* text = TextAt(group, R::kFontName).empty() ? defaults::PropertyTextGroup(group) : nullptr;
  if (text != nullptr) textInto(mate.fontName, *text, defaults::CTextDefaults::kFontName);
  else textInto(mate.fontName, group, R::kFontName);
  textInto(mate.mateName, group, R::kMateName);
  mate.size = FloatAt(group, R::kSize);
  mate.type = IntAt(group, R::kMateType);
  mate.side = IntAt(group, R::kMateSide);
  mate.showName = BoolAt(group, R::kShowName) ? 1 : 0;
  mate.showSide = BoolAt(group, R::kShowSide) ? 1 : 0;
  mate.beadWidth = FloatAt(group, R::kBeadWidth);
  mate.transparency = IntAt(group, R::kTransparency);
  mate.red = IntAt(group, R::kColorRed);
  mate.green = IntAt(group, R::kColorGreen);
  mate.blue = IntAt(group, R::kColorBlue);
  app.ExchangeMateDefaults(mate, kStore, nullptr);
}

namespace {

// The rows of the snap group by key and the fields of the snap record they
// go to: the float rows, then the switches (0 or 1 in the record).
struct SnapFloatRow {
  // Each row pairs a key with a pointer to a member of the record. The functions that apply and
  // load the settings run over the same tables, so a new setting needs one line here to work in
  // both directions.
  const char16_t* key;
  float SnapSettings::*field;
};
constexpr SnapFloatRow kSnapFloatRows[] = {
    {u"AngleMain", &SnapSettings::angleMain},           {u"AngleZoom", &SnapSettings::angleZoom},
    {u"LengthMainMM", &SnapSettings::lengthMainMM},     {u"LengthZoomMM", &SnapSettings::lengthZoomMM},
    {u"LengthMainInch", &SnapSettings::lengthMainInch}, {u"LengthZoomInch", &SnapSettings::lengthZoomInch},
};
struct SnapSwitchRow {
  // Kept apart from the float rows because these are read from the number's stored word and
  // written as 0 or 1 instead of as a float.
  const char16_t* key;
  int SnapSettings::*field;
};
constexpr SnapSwitchRow kSnapSwitchRows[] = {
    {u"AngleRefAllAxes", &SnapSettings::angleRefAllAxes}, {u"UseSnap", &SnapSettings::useSnap},
    {u"FreeHandGeom", &SnapSettings::freeHandGeom},       {u"FreeHandAnno", &SnapSettings::freeHandAnno},
    {u"SnapEndPoint", &SnapSettings::snapEndPoint},       {u"SnapIntersect", &SnapSettings::snapIntersect},
    {u"SnapFreeCoord", &SnapSettings::snapFreeCoord},     {u"SnapMiddlePoint", &SnapSettings::snapMiddlePoint},
    {u"SnapAnnPos", &SnapSettings::snapAnnPos},           {u"SnapToSolids", &SnapSettings::snapToSolids},
    {u"SnapToCartons", &SnapSettings::snapToCartons},     {u"AutoExtend", &SnapSettings::autoExtend},
    {u"DraftAssist", &SnapSettings::draftAssist},         {u"AutoHorizVert", &SnapSettings::autoHorizVert},
};

// Null if the key is not found or its value is not a number. The callers differ in what follows:
// applying takes zero for the setting, loading leaves the group as it is.
defaults::CNumDefault* snapRow(defaults::CStartupSnapOptions& group, const char16_t* key) {
  return dynamic_cast<defaults::CNumDefault*>(defaults::findValueByKey(group, key));
}

// The rows of the close-up group by position.
enum CloseUpRow : size_t {
  // The order gives the row numbers, from 0 for kCloseUpHeight to 11 for kCloseUpViewStack.
  // kCloseUpFitBorder is not exchanged with the application, but has to keep its place as row 9 so
  // that the two names behind it point to the right rows.
  kCloseUpHeight, kCloseUpWidth, kCloseUpScale, kCloseUpHeight2, kCloseUpWidth2, kCloseUpScale2, kCloseUpWheelZoom,
  kCloseUpKeep, kCloseUpRectScale, kCloseUpFitBorder, kCloseUpMoveCenter, kCloseUpViewStack
};

}  // namespace

void ApplySnapDefaults(CCadApp& app, const defaults::CStartupSnapOptions& group) {
  auto& self = const_cast<defaults::CStartupSnapOptions&>(group);
  SnapSettings snap;
  // Brings in the current settings, but the tolerance and the fields named in the two tables are
  // then overwritten in any case, so only other fields keep what the application had.
  app.ExchangeSnapSettings(snap, kFill);
  const defaults::CNumDefault* tolerance = snapRow(self, u"SnapTolerance");
  // A group without this row sets the tolerance to 0 rather than keeping the current one.
  snap.snapTolerance = tolerance != nullptr ? static_cast<int>(tolerance->valueWord) : 0;
  for (const SnapFloatRow& row : kSnapFloatRows) {
    const defaults::CNumDefault* n = snapRow(self, row.key);
    snap.*row.field = n != nullptr ? n->GetFloat() : 0.0f;
  }
  for (const SnapSwitchRow& row : kSnapSwitchRows) {
    const defaults::CNumDefault* n = snapRow(self, row.key);
    // Only the lowest byte decides: a word of 0x01 switches the setting on, while 0x100 counts as
    // off.
    snap.*row.field = n != nullptr && (n->valueWord & 0xFF) != 0 ? 1 : 0;
  }
  app.ExchangeSnapSettings(snap, kStore);
}

void LoadSnapDefaults(CCadApp& app, defaults::CStartupSnapOptions& group) {
  SnapSettings snap;
  app.ExchangeSnapSettings(snap, kFill);
  // Rows that the group lacks are passed over, so loading changes existing rows and never adds
  // one.
  if (defaults::CNumDefault* tolerance = snapRow(group, u"SnapTolerance"))
    tolerance->valueWord = static_cast<uint32_t>(snap.snapTolerance);
  for (const SnapFloatRow& row : kSnapFloatRows)
    if (defaults::CNumDefault* n = snapRow(group, row.key)) n->SetFloat(snap.*row.field);
  // The switches are reduced to exactly 0 or 1, whatever non-zero number the application holds.
  // Loading and applying again therefore gives the same setting.
  for (const SnapSwitchRow& row : kSnapSwitchRows)
    if (defaults::CNumDefault* n = snapRow(group, row.key)) n->valueWord = snap.*row.field != 0 ? 1u : 0u;
}

void ApplyCloseUpDefaults(CCadApp& app, const defaults::CDefaultContainer& group) {
  // Built without a fill, so the record goes to the application with the values from the group
  // and, for what is not set here, those it was constructed with.
  CloseUpSettings closeUp;
  closeUp.height = FloatAt(group, kCloseUpHeight);
  closeUp.width = FloatAt(group, kCloseUpWidth);
  closeUp.scale = FloatAt(group, kCloseUpScale);
  closeUp.height2 = FloatAt(group, kCloseUpHeight2);
  closeUp.width2 = FloatAt(group, kCloseUpWidth2);
  closeUp.scale2 = FloatAt(group, kCloseUpScale2);
  closeUp.scrollWheelZoomPercent = FloatAt(group, kCloseUpWheelZoom);
  // A zoom step close to zero is replaced by 10 percent: 0.3 becomes 10, while 0.5 stays. The test
  // uses the absolute value, so a step of -5 is kept with its sign.
  if (std::fabs(closeUp.scrollWheelZoomPercent) < 0.5f) closeUp.scrollWheelZoomPercent = 10.0f;
  closeUp.rectScale = FloatAt(group, kCloseUpRectScale);
  closeUp.keepCloseUps = BoolAt(group, kCloseUpKeep) ? 1 : 0;
  closeUp.moveCenter = BoolAt(group, kCloseUpMoveCenter) ? 1 : 0;
  closeUp.viewStackSize = FloatAt(group, kCloseUpViewStack);
  // Sizes below 2, negative ones included, become 8: a value of 1 is stored as 8, a value of 2
  // stays 2.
  if (closeUp.viewStackSize < 2.0f) closeUp.viewStackSize = 8.0f;
  app.ExchangeCloseUpSettings(closeUp, kStore);
}

void LoadCloseUpDefaults(CCadApp& app, defaults::CDefaultContainer& group) {
  CloseUpSettings closeUp;
  // The values come back as the application holds them, so a zoom step or stack size replaced on
  // applying shows up in the group as 10 or 8.
  app.ExchangeCloseUpSettings(closeUp, kFill);
  setFloat(group, kCloseUpHeight, closeUp.height);
  setFloat(group, kCloseUpWidth, closeUp.width);
  setFloat(group, kCloseUpScale, closeUp.scale);
  setFloat(group, kCloseUpHeight2, closeUp.height2);
  setFloat(group, kCloseUpWidth2, closeUp.width2);
  setFloat(group, kCloseUpScale2, closeUp.scale2);
  setFloat(group, kCloseUpWheelZoom, closeUp.scrollWheelZoomPercent);
  setBool(group, kCloseUpKeep, closeUp.keepCloseUps != 0);
  setFloat(group, kCloseUpRectScale, closeUp.rectScale);
  setBool(group, kCloseUpMoveCenter, closeUp.moveCenter != 0);
  setFloat(group, kCloseUpViewStack, closeUp.viewStackSize);
}

void ApplyUnitsDefaults(CCadApp& app, const defaults::CUnitsFormatDefaults& group) {
  using R = defaults::CUnitsFormatDefaults;
  UnitsFormat units;
  // The units are filled before the rows are read, so parts of the format that have no row here
  // survive the store.
  app.ExchangeUnitsFormat(units, kFill);
  units.unitFactor = FloatAt(group, R::kUnits);
  units.metric.decimals = IntAt(group, R::kDecimalPlacesMM);
  // The group splits a number format into a type and a trailing-zeros switch, while the
  // application keeps one letter for both. The two rows are joined here, and LoadUnitsDefaults
  // takes the letter apart again.
  units.metric.format = defaults::formatLetterFromType(IntAt(group, R::kFractionsMM), BoolAt(group, R::kUseTrailingZerosMM));
  units.inch.decimals = IntAt(group, R::kDecimalPlacesIn);
  units.inch.format = defaults::formatLetterFromType(IntAt(group, R::kFractionsIn), BoolAt(group, R::kUseTrailingZerosIn));
  units.twentieths = IntAt(group, R::kUseTwentieths);
  const defaults::WText separator = TextAt(group, R::kSixteenthChar);
  // Only the first character counts, and of that only its low byte: "-/" gives '-', and a
  // character such as U+2013 would give 0x13. An empty text is stored as a zero character, meaning
  // no separator.
  units.sixteenthChar = separator.empty() ? '\0' : static_cast<char>(separator[0] & 0xFF);
  app.ExchangeUnitsFormat(units, kStore);
  // This call takes no arguments and works from what the application holds, so it has to follow
  // the store.
  app.PushNumberFormats();
  // The workspace keeps its own copy of the factor, which is updated here too. There may be no
  // workspace, in which case only the application's setting changes.
  if (engine::EngineContext* workspace = app.GetWorkspace()) workspace->unitFactor = units.unitFactor;
}

void LoadUnitsDefaults(CCadApp& app, defaults::CUnitsFormatDefaults& group) {
  using R = defaults::CUnitsFormatDefaults;
  UnitsFormat units;
  app.ExchangeUnitsFormat(units, kFill);
  setFloat(group, R::kUnits, units.unitFactor);
  setInt(group, R::kDecimalPlacesMM, units.metric.decimals);
  setInt(group, R::kDecimalPlacesIn, units.inch.decimals);
  // One letter is split into the two rows for type and trailing zeros, the reverse of what
  // ApplyUnitsDefaults does.
  setInt(group, R::kFractionsMM, defaults::formatTypeFromLetter(units.metric.format));
  setBool(group, R::kUseTrailingZerosMM, defaults::letterShowsTrailingZeros(units.metric.format));
  setInt(group, R::kFractionsIn, defaults::formatTypeFromLetter(units.inch.format));
  setBool(group, R::kUseTrailingZerosIn, defaults::letterShowsTrailingZeros(units.inch.format));
  setInt(group, R::kUseTwentieths, units.twentieths);
  // A zero character becomes an empty text. The cast through an unsigned byte keeps codes above
  // 127 from being extended with the sign: 0xB7 becomes U+00B7 and not U+FFB7.
  setText(group, R::kSixteenthChar, units.sixteenthChar != '\0'
                                        ? defaults::WText(1, static_cast<char16_t>(static_cast<uint8_t>(units.sixteenthChar)))
                                        : defaults::WText());
}

void ApplyDocNameCaseDefaults(CCadApp& app, const defaults::CDocNameCaseOpt& group) {
  // The sense is reversed: the row switched on stores 0 for uppercase names, and switched off it
  // stores 1.
  app.SetUppercaseDocNames(BoolAt(group, 0) ? 0 : 1);
}

// ---- application to group ----

void LoadTextDefaults(CCadApp& app, defaults::CTextDefaults& group) {
  using R = defaults::CTextDefaults;
  TextSettings text;
  app.ExchangeTextDefaults(text, kFill, nullptr);
  setText(group, R::kFontName, textOf(text.fontName));
  setText(group, R::kFontWorkspace, textOf(text.systemFontName));
  setFloat(group, R::kKerning, text.kerning);
  // The fraction is dropped towards zero, as the row holds an integer: 45.9 becomes 45 and -0.5
  // becomes 0.
  setInt(group, R::kRotate, static_cast<int32_t>(text.rotation));
  setFloat(group, R::kScale, text.scale);
  setInt(group, R::kAlign, text.alignment);
  setFloat(group, R::kSize, text.size);
  for (size_t i = 0; i < text.colour.size(); ++i) setInt(group, R::kColor0 + i, text.colour[i]);
  setBool(group, R::kDefaultColor, text.defaultColour != 0);
}

void LoadGeometryDefaults(CCadApp& app, defaults::CGeometryDefaults& group) {
  uint32_t word = 0;
  app.ExchangeGeometryDefaults(word, kFill, nullptr);
  // Undoes the packing done in ApplyGeometryDefaults. The word holds whole numbers only, so a
  // fractional pointage that was applied comes back without its fraction.
  const engine::PdefGeometry geometry = GeometryFromWord(word);
  setInt(group, defaults::CGeometryDefaults::kType, geometry.type);
  setFloat(group, defaults::CGeometryDefaults::kPointage, static_cast<float>(geometry.pointage));
}

void LoadDimensionDefaults(CCadApp& app, defaults::CDimensionDefaults& group) {
  DimensionSettings d;
  app.ExchangeDimensionDefaults(d, kFill, nullptr);
  setText(group, kFontName, textOf(d.fontName));
  setText(group, kFontWorkspace, textOf(d.systemFontName));
  // The metric fields are read back for the four lengths. If they were stored with a scaling
  // factor, the group now receives the scaled values: a size of 3 applied with the factor 2 loads
  // as 6. The board size row is not written and keeps its value.
  setFloat(group, kSize, d.metricTextSize);
  setFloat(group, kRotate, d.rotation);
  // The cast to an unsigned byte keeps a character code above 127 positive in the row.
  setInt(group, kFormat, static_cast<uint8_t>(d.formatLetter));
  setInt(group, kDecimals, d.decimals);
  setFloat(group, kWidth, d.metricLineWidth);
  setInt(group, kHeadType, d.headType);
  setInt(group, kHeadSize, d.headSize);
  setInt(group, kMMDecimals, d.metricDecimals);
  setBool(group, kTrailZeros, d.trailingZeros != 0);
  setInt(group, kPositionType, d.positionType);
  setInt(group, kUnitType, d.unitType);
  setInt(group, kRounding, d.roundingValue);
  setInt(group, kRadiusStyle, d.roundingSuffix);
  setInt(group, kDiameterStyle, d.dimensionSuffix);
  setFloat(group, kMaxExtLength, d.metricExtensionLength);
  setBool(group, kScaleUponRebuild, d.scaledToBoard != 0);
  setBool(group, kForceHorText, d.textHorizontal != 0);
  setFloat(group, kMinExtGap, d.metricExtensionGap);
  setBool(group, kDrawClose, d.drawCentreLine != 0);
  setText(group, kSameTolPrefix, textOf(d.plusMinusText));
  setText(group, kDiffTolSeparator, textOf(d.toleranceSeparatorText));
  setInt(group, kUseTextExt, d.extensionTolerance);
}

void LoadArrowDefaults(CCadApp& app, defaults::CArrowDefaults& group) {
  using R = defaults::CArrowDefaults;
  ArrowSettings arrow;
  app.ExchangeArrowDefaults(arrow, kFill, nullptr);
  setFloat(group, R::kSize, arrow.size);
  setFloat(group, R::kThickness, arrow.thickness);
  setInt(group, R::kHeadType, arrow.head);
}

void LoadDetailDefaults(CCadApp& app, defaults::CDetailDefaults& group) {
  using R = defaults::CDetailDefaults;
  // Zeroed before the exchange, so the words and the text below have defined contents even where
  // the application writes nothing.
  DetailSettings record{};
  app.ExchangeDetailDefaults(record, kFill, nullptr);
  setInt(group, R::kShape, getWord(record, 0));
  setInt(group, R::kEdgeType, getWord(record, 1));
  setBool(group, R::kUseText, getWord(record, 2) != 0);
  setBool(group, R::kShowEdge, getWord(record, 3) != 0);
  const char* text = reinterpret_cast<const char*>(&record[kDetailTextOffset]);
  // The length is limited to the 200 bytes of the text area, so a text without a terminator is not
  // read beyond it.
  setText(group, R::kDetailText, platform::utf8ToWide(std::string(text, strnlen(text, kDetailTextSize)).c_str()));
}

void LoadHatchDefaults(CCadApp& app, defaults::CHatchDefaults& group) {
  using R = defaults::CHatchDefaults;
  HatchSettings hatch;
  // The same start as in ApplyHatchDefaults, so the record has its initial values before the
  // application fills in its own.
  engine::constructHatchDefaults(&hatch);
  app.ExchangeHatchDefaults(hatch, kFill, nullptr);
  setFloat(group, R::kWidth, hatch.width);
  setFloat(group, R::kAngleLine, hatch.angle);
  setFloat(group, R::kAngleCross, hatch.crossAngle);
  setFloat(group, R::kScale, hatch.scale);
  setBool(group, R::kCrossHatch, hatch.crossHatch != 0);
  setBool(group, R::kShowOutline, hatch.outline != 0);
  setInt(group, R::kHatchType, hatch.hatchType);
  setText(group, R::kLineType, textOf(hatch.lineTypeName));
  setInt(group, R::kPointage, hatch.pointage);
  setInt(group, R::kSubType, hatch.strokeType);
  for (size_t i = 0; i < 4; ++i) {
    setInt(group, R::kStrokeColor0 + i, hatch.lineCmyk[i]);
    setInt(group, R::kFillColor0 + i, hatch.fillCmyk[i]);
  }
  setInt(group, R::kStrokeJoin, hatch.join);
  setInt(group, R::kStrokeCap, hatch.endCap);
  setFloat(group, R::kStrokeWidth, hatch.strokeWidth);
  setText(group, R::kName, textOf(hatch.name));
  setBool(group, R::kNoHatch, hatch.noHatch != 0);
  setInt(group, R::kPatternOption, hatch.patternOption);
  setText(group, R::kPatternFile, platform::utf8ToWide(hatch.patternFile.c_str()));
  setInt(group, R::kBkOption, hatch.backgroundOption);
  setBool(group, R::kCustom, hatch.custom != 0);
  setInt(group, R::kPreviewOption, hatch.previewOption);
  // The placement values are written only into a container that already exists in the row; none is
  // created, and without one they are dropped.
  if (CDefaultContainer* layer = nested(group, R::kLayerPlacement)) {
    using L = defaults::CLayerPlacementOptions;
    setBool(*layer, L::kUseOptions, hatch.useLayer != 0);
    setText(*layer, L::kLayerName, textOf(hatch.layerName));
    setInt(*layer, L::kClass, hatch.layerColour);
    setBool(*layer, L::kBackground, hatch.layerBehind != 0);
  }
  if (CDefaultContainer* offset = nested(group, R::kOffsetPlacement)) {
    using O = defaults::COffsetPlacementOptions;
    setBool(*offset, O::kUseOptions, hatch.useOffsets != 0);
    setFloat(*offset, O::kFromCut, hatch.offset1);
    setFloat(*offset, O::kFromCrease, hatch.offset2);
  }
}

void LoadGraphicsDefaults(CCadApp& app, defaults::CGraphicsDefaults& group) {
  using R = defaults::CGraphicsDefaults;
  GraphicsSettings graphics;
  app.ExchangeGraphicsDefaults(graphics, kFill, nullptr);
  // The same consecutive rows that ApplyGraphicsDefaults reads, so a change to their order affects
  // both functions.
  for (size_t i = 0; i < 4; ++i) {
    setInt(group, R::kStrokeCyan + i, graphics.strokeCmyk[i]);
    setInt(group, R::kFillCyan + i, graphics.fillCmyk[i]);
  }
  setInt(group, R::kStrokeJoin, graphics.join);
  setInt(group, R::kStrokeCap, graphics.cap);
  setFloat(group, R::kStrokeWidth, graphics.width);
  setText(group, R::kFillColorName, textOf(graphics.fillColourName));
  setText(group, R::kStrokeColorName, textOf(graphics.strokeColourName));
}

void LoadJpegDefaults(CCadApp& app, defaults::CJPEGSaveDefaults& group) {
  int quality = 0;
  app.ExchangeJpegQuality(quality, kFill);
  setInt(group, 0, quality);
}

void LoadLineTypeLabelDefaults(CCadApp& app, defaults::CLineTypeLabelDefaults& group) {
  using R = defaults::CLineTypeLabelDefaults;
  LineTypeLabelSettings label;
  app.ExchangeLineTypeLabelDefaults(label, kFill, nullptr);
  // The fonts go into the label's own rows, even if they came from the shared text group when
  // applied. Once a font name stands there, ApplyLineTypeLabelDefaults no longer falls back to
  // that group.
  setText(group, R::kFontName, textOf(label.fontName));
  setText(group, R::kFontWorkspace, textOf(label.systemFontName));
  setFloat(group, R::kSize, label.size);
  setFloat(group, R::kKerning, label.kerning);
  // Converted to an integer by dropping the fraction, as for the text rotation.
  setInt(group, R::kRotate, static_cast<int32_t>(label.rotation));
  setFloat(group, R::kScale, label.scale);
  for (size_t i = 0; i < 4; ++i) {
    setInt(group, R::kColor0 + i, label.colour[i]);
    setInt(group, R::kFillColor1 + i, label.fillColour[i]);
  }
  setBool(group, R::kDefaultColor, label.defaultColour != 0);
  setInt(group, R::kArrowHeadType, label.arrowType);
  setInt(group, R::kArrowHeadSize, label.arrowSize);
  setFloat(group, R::kArrowThickness, label.arrowThickness);
  setBool(group, R::kWithExtensionFlag, label.withExtension != 0);
  setFloat(group, R::kExtensionLength, label.extensionLength);
  setBool(group, R::kUseBorder, label.border != 0);
  setBool(group, R::kUseFillColor, label.useFill != 0);
}

void LoadMateDefaults(CCadApp& app, defaults::CMateDefaults& group) {
  using R = defaults::CMateDefaults;
  MateSettings mate;
  app.ExchangeMateDefaults(mate, kFill, nullptr);
  // As with the labels, a name loaded here ends the fallback to the text group the next time the
  // mate defaults are applied.
  setText(group, R::kFontName, textOf(mate.fontName));
  setText(group, R::kMateName, textOf(mate.mateName));
  setFloat(group, R::kSize, mate.size);
  setInt(group, R::kMateType, mate.type);
  setInt(group, R::kMateSide, mate.side);
  setBool(group, R::kShowName, mate.showName != 0);
  setBool(group, R::kShowSide, mate.showSide != 0);
  setFloat(group, R::kBeadWidth, mate.beadWidth);
  setInt(group, R::kTransparency, mate.transparency);
  setInt(group, R::kColorRed, mate.red);
  setInt(group, R::kColorGreen, mate.green);
  setInt(group, R::kColorBlue, mate.blue);
}

// ---- the start-up groups with links of their own ----

void ApplyOverrunDefaults(CCadApp& app, const defaults::CStartupOurunOptions& group) {
  using R = defaults::CStartupOurunOptions;
  OverrunSettings overrun;
  overrun.valueMM = FloatAt(group, R::kValueMM);
  overrun.valueInch = FloatAt(group, R::kValueInch);
  overrun.enabled = BoolAt(group, R::kEnabled) ? 1 : 0;
  overrun.type = IntAt(group, R::kType);
  // The expression is kept as a string of any length and is passed on as text; nothing here
  // evaluates it or checks it against the type.
  overrun.expression = platform::wstringToUtf8(TextAt(group, R::kExpression));
  app.ExchangeOverrunSettings(overrun, kStore);
}

void LoadOverrunDefaults(CCadApp& app, defaults::CStartupOurunOptions& group) {
  using R = defaults::CStartupOurunOptions;
  OverrunSettings overrun;
  app.ExchangeOverrunSettings(overrun, kFill);
  setFloat(group, R::kValueMM, overrun.valueMM);
  setFloat(group, R::kValueInch, overrun.valueInch);
  setBool(group, R::kEnabled, overrun.enabled != 0);
  setInt(group, R::kType, overrun.type);
  setText(group, R::kExpression, platform::utf8ToWide(overrun.expression.c_str()));
}

namespace {
// The nudge record's switches and steps in the group's row order.
struct NudgeFields {
  // Pointers into a record owned by the caller, not copies: writing through them changes the
  // record, and they must not be used after it is gone.
  std::array<int*, 4> switches;
  std::array<float*, 8> steps;
};
// The order in these lists ties the fields to the rows: switch 2 is useNudgeWithFixed, and step 3
// is fixedNudgeShiftIN. The steps alternate between millimetres and inches. Applying and loading
// both use this list, so a change here keeps them in step with each other but must still match the
// group.
NudgeFields nudgeFields(NudgeSettings& n) {
  return {{&n.showNudgeOpts, &n.useNudgeWithStretch, &n.useNudgeWithFixed, &n.useNudgeAlongLine},
          {&n.fixedNudgeMM, &n.fixedNudgeIN, &n.fixedNudgeShiftMM, &n.fixedNudgeShiftIN, &n.fixedNudgeCtrlMM,
           &n.fixedNudgeCtrlIN, &n.fixedNudgeShiftCtrlMM, &n.fixedNudgeShiftCtrlIN}};
}
// The same scheme for the tool layer switches: the place in the list is the row number, 0 to 4.
// The pointers are valid only as long as the record passed in.
std::array<uint8_t*, 5> toolLayerFields(ToolLayerSettings& t) {
  return {&t.switchOnToolStart, &t.switchOnToolExit, &t.promptWhenNotDefault, &t.alwaysPromptForBandV,
          &t.showOnlyInPrintItem};
}
}  // namespace

void ApplyNudgeDefaults(CCadApp& app, const defaults::CNudgeOpt& group) {
  NudgeSettings nudge;
  // The pointers lead into the local record, so the loops below fill it without naming its fields,
  // and it is complete when it is stored.
  const NudgeFields fields = nudgeFields(nudge);
  for (size_t i = 0; i < fields.switches.size(); ++i) *fields.switches[i] = BoolAt(group, i) ? 1 : 0;
  // The switches occupy rows 0 to 3, while the eight steps are counted from the row kFixedNudgeMM.
  for (size_t i = 0; i < fields.steps.size(); ++i)
    *fields.steps[i] = FloatAt(group, defaults::CNudgeOpt::kFixedNudgeMM + i);
  app.ExchangeNudgeSettings(nudge, kStore);
}

void LoadNudgeDefaults(CCadApp& app, defaults::CNudgeOpt& group) {
  NudgeSettings nudge;
  app.ExchangeNudgeSettings(nudge, kFill);
  // Since these are pointers, the loops read what the exchange above has put into the record.
  const NudgeFields fields = nudgeFields(nudge);
  for (size_t i = 0; i < fields.switches.size(); ++i) setBool(group, i, *fields.switches[i] != 0);
  for (size_t i = 0; i < fields.steps.size(); ++i)
    setFloat(group, defaults::CNudgeOpt::kFixedNudgeMM + i, *fields.steps[i]);
}

void ApplyToolLayerDefaults(CCadApp& app, const defaults::CToolLayerOptions& group) {
  ToolLayerSettings toolLayer;
  const auto fields = toolLayerFields(toolLayer);
  // Each switch is written as 0 or 1 into a single byte of the record.
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = BoolAt(group, i) ? 1 : 0;
  app.ExchangeToolLayerSettings(toolLayer, kStore);
}

void LoadToolLayerDefaults(CCadApp& app, defaults::CToolLayerOptions& group) {
  ToolLayerSettings toolLayer;
  // The exchange has to come before the loop, which turns the bytes into row values; any byte
  // other than 0 counts as on.
  app.ExchangeToolLayerSettings(toolLayer, kFill);
  const auto fields = toolLayerFields(toolLayer);
  for (size_t i = 0; i < fields.size(); ++i) setBool(group, i, *fields[i] != 0);
}

void ApplyPdfDefaults(const defaults::CPDFStartupOptions& group) {
  // Rows 0, 1 and 2 become the three arguments in that order, each as 0 or 1. They go directly to
  // the engine, so no application object is involved.
  engine::SetEnginePdfSwitches(BoolAt(group, 0) ? 1 : 0, BoolAt(group, 1) ? 1 : 0, BoolAt(group, 2) ? 1 : 0);
}

// A single switch in row 0, handed to the engine as it is read.
void ApplyDxfDwgDefaults(const defaults::CDxfDwgOptionsDef& group) { engine::SetDXFImportODAFlag(BoolAt(group, 0)); }

void ApplyPartsManagementDefaults(const defaults::CPartsMgmtOptions& group) {
  defaults::PartFrameDisplayRecord record;
  // The group is first translated into a record of the defaults code and then copied into the
  // engine's own structure. That structure is initialised by position, so the values below must
  // follow the order of its members.
  defaults::FillPartFrameDisplay(group, record);
  engine::engineSetPartFrameDisplay(engine::PartFrameDisplay{
      record.activeFrameColour, record.inactiveFrameColour, record.frameTextColour, record.inactivePartFillColour,
      record.frameBorderOption, record.inactivePartFillOption, record.showRegmarksWhenFramesOff});
  // The redraw comes after the engine has the new values, so that open views are drawn with them.
  // There may be no access object, for instance before any views exist; the settings are then
  // stored without a redraw.
  if (LiveViewAccess* access = GetLiveViewAccess()) access->RedrawAll();
}

void ApplyCanvasLayoutDefaults(const defaults::CCanvasLayoutOptions& group) {
  // This edition opens no canvas documents, so no canvas view needs its
  // layout redrawn.
  engine::engineSetHighlightDifferentGrain(BoolAt(group, defaults::CCanvasLayoutOptions::kHighlightDiffGrainPartsinLayout));
}
