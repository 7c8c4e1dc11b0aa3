#pragma once
// The application link of the settings groups that mirror the application's
// current settings: each group's rows copied into the application's records
// (and through them into the engine), and the records copied back into a
// group. The link is installed while the application object exists; the
// groups reach it through their ReadFromApplication and ApplyToApplication.
//
// Texts go into their fixed fields cut to leave room for the terminator.
#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_closeup_defaults.h"
#include "defaults/startup_linked_groups.h"
#include "ui/app/cad_app.h"

class CCadApp;

// Installs (app) or removes (null) the link the settings groups use.
void InstallDefaultsLink(CCadApp* app);

// While one exists the settings groups do not read the application, so that
// groups built in its scope start from their catalogue values (the start-up
// builds its groups so: the application's records still hold their zero
// start values then, not settings of the user).
class DefaultsLinkPause {
 public:
  DefaultsLinkPause();
  ~DefaultsLinkPause();
  DefaultsLinkPause(const DefaultsLinkPause&) = delete;
  DefaultsLinkPause& operator=(const DefaultsLinkPause&) = delete;

 private:
  defaults::ApplicationLink* saved_;
};

// All rows of the text group into a text settings record (the integer
// angle becomes the float angle).
void ReadTextParameters(const defaults::CTextDefaults& group, TextSettings& text);
// All rows of the text group into the application's text settings; the font
// goes to the engine.
void ApplyTextDefaults(CCadApp& app, const defaults::CTextDefaults& group);
// The line type and pointage of new lines: the geometry pair as they stand,
// the geometry word with the pointage truncated to a whole number.
void ApplyGeometryDefaults(CCadApp& app, const defaults::CGeometryDefaults& group);
// The rows the dimension settings carry, into a record. With
// ScaleUponRebuild on (and scale true) the size, width, extension length and
// gap are scaled by 1016 / SizeForLength; a SizeForLength below 0.005 is
// first set to 1016 in the group itself.
void ReadDimensionParameters(defaults::CDimensionDefaults& group, DimensionSettings& dimension, bool scale = true);
// The same into the application's dimension settings.
void ApplyDimensionDefaults(CCadApp& app, defaults::CDimensionDefaults& group, bool scale = true);
// The dimension text style: font name (30 characters), font workspace (19),
// size, format letter and decimals.
void SendDimensionDefaults(CCadApp& app, const defaults::CDimensionDefaults& group);
// Rows 1 to 5 into the application's 3D dimension values; SetDirection is
// not part of them.
void ApplyDimension3DDefaults(CCadApp& app, const defaults::CDimensionDefaults3D& group);
// The four limits and the pointage switch into the engine's dropout check.
void SendDropoutCheck(const defaults::CDropoutCheckOpt& group);
void ApplyArrowDefaults(CCadApp& app, const defaults::CArrowDefaults& group);
void ApplyDetailDefaults(CCadApp& app, const defaults::CDetailDefaults& group);
void ApplyHatchDefaults(CCadApp& app, const defaults::CHatchDefaults& group);
void ApplyGraphicsDefaults(CCadApp& app, const defaults::CGraphicsDefaults& group);
void ApplyJpegDefaults(CCadApp& app, const defaults::CJPEGSaveDefaults& group);
// An empty font name takes the font of the text group of the property folder
// that holds the group; a group on its own hands the empty name on.
void ApplyLineTypeLabelDefaults(CCadApp& app, const defaults::CLineTypeLabelDefaults& group);
void ApplyMateDefaults(CCadApp& app, const defaults::CMateDefaults& group);
// The snap settings of the start-up folder.
void ApplySnapDefaults(CCadApp& app, const defaults::CStartupSnapOptions& group);
// The close-up settings; a wheel zoom step of magnitude below 0.5 becomes
// 10 and a view stack below 2 becomes 8. ScaleToFitBorder is not among them.
void ApplyCloseUpDefaults(CCadApp& app, const defaults::CDefaultContainer& group);
// The units record (its unexchanged words kept), the number formats to the
// engine, and Units as the unit factor of the application's workspace.
void ApplyUnitsDefaults(CCadApp& app, const defaults::CUnitsFormatDefaults& group);
void LoadUnitsDefaults(CCadApp& app, defaults::CUnitsFormatDefaults& group);
// Document names keep their case exactly when DocNamePreserveCase is on.
void ApplyDocNameCaseDefaults(CCadApp& app, const defaults::CDocNameCaseOpt& group);

// The application's current records into the groups (their values, not
// their defaults).
void LoadTextDefaults(CCadApp& app, defaults::CTextDefaults& group);
void LoadGeometryDefaults(CCadApp& app, defaults::CGeometryDefaults& group);
void LoadDimensionDefaults(CCadApp& app, defaults::CDimensionDefaults& group);
void LoadArrowDefaults(CCadApp& app, defaults::CArrowDefaults& group);
void LoadDetailDefaults(CCadApp& app, defaults::CDetailDefaults& group);
void LoadHatchDefaults(CCadApp& app, defaults::CHatchDefaults& group);
void LoadGraphicsDefaults(CCadApp& app, defaults::CGraphicsDefaults& group);
void LoadJpegDefaults(CCadApp& app, defaults::CJPEGSaveDefaults& group);
void LoadLineTypeLabelDefaults(CCadApp& app, defaults::CLineTypeLabelDefaults& group);
void LoadMateDefaults(CCadApp& app, defaults::CMateDefaults& group);

// The start-up groups with a link of their own: overrun and underrun, nudge
// steps and tool layers copied to and from the application's records; the
// PDF switches, the DXF import switch, the part-frame display (then every
// view redrawn) and the grain highlight of layouts handed to the engine.
void ApplyOverrunDefaults(CCadApp& app, const defaults::CStartupOurunOptions& group);
void LoadOverrunDefaults(CCadApp& app, defaults::CStartupOurunOptions& group);
void ApplyNudgeDefaults(CCadApp& app, const defaults::CNudgeOpt& group);
void LoadNudgeDefaults(CCadApp& app, defaults::CNudgeOpt& group);
void ApplyToolLayerDefaults(CCadApp& app, const defaults::CToolLayerOptions& group);
void LoadToolLayerDefaults(CCadApp& app, defaults::CToolLayerOptions& group);
void ApplyPdfDefaults(const defaults::CPDFStartupOptions& group);
void ApplyDxfDwgDefaults(const defaults::CDxfDwgOptionsDef& group);
void ApplyPartsManagementDefaults(const defaults::CPartsMgmtOptions& group);
void ApplyCanvasLayoutDefaults(const defaults::CCanvasLayoutOptions& group);
