#pragma once
// CDragTool: the base of every tool that takes points from the mouse in a
// view (zooming, panning, measuring, selecting, dimensioning). It turns a
// mouse position into a point through the engine's snap search: beside the
// coordinates the snap gives a reference text that names the point (an item
// end, a middle, an alignment with other points), which subclasses pass on
// in the command lines of their edits. While the mouse moves it draws the
// snap markers, the alignment lines and the subclass's rubber band in
// exclusive-or straight onto the view's window, so drawing the same thing
// twice removes it; nothing of it goes into the design.
//
// Order of the virtual operations: those of CTool first, then the tool's own
// in a fixed order (reserved places keep theirs). Subclasses draw their own
// feedback in DrawToolFeedback and prepare themselves in PrepareDrag.
//
// Ownership: the tool owns its two snap results (and the item copies in
// them); the views it is given are borrowed.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/snap_entries.h"
#include "frontend/constraint_entries.h"
#include "ui/app/coord_values.h"
#include "ui/viewcore/tool.h"

namespace engine {
struct Item;
struct ItemTreeNode;
struct SectionCursor;
struct SegmentGeom;
}  // namespace engine

using SnapResult = engine::SnapResult;

// The snap tolerance in pixels and the automatic-extension switch of a
// freshly built snap settings group, as the drag tools read them.
int SnapSettingsTolerancePixels();
bool SnapSettingsAutoExtend();

// The status text of a snap point on generated geometry that a rebuild may
// move (the snap result's warning kind): empty for kind 0, else the warning
// words, ": " and the words of the kind.
std::string RebuildWarningText(int kind);

// Snap kinds: what the last snap found (GetEntryMode).
enum SnapKind : int32_t {
  kSnapKindLine = 0,
  kSnapKindArc = 1,
  kSnapKindConLine = 2,
  kSnapKindConArc = 3,
  kSnapKindBezier = 4,
  kSnapKindEndPoint = 5,    // a "START" or "END" expression
  kSnapKindExpression = 6,  // another expression, or an alignment point
  kSnapKindNone = 7,        // nothing, or a "COORD" expression
  kSnapKindText = 8,
  kSnapKindDimension = 9,
  kSnapKindArrow = 10,
  kSnapKindImage = 11,
  kSnapKindFileWindow = 15,
};

// Key-state flags of mouse messages.
inline constexpr UINT kMouseShiftKey = 0x4;
inline constexpr UINT kMouseControlKey = 0x8;

// Colours of the feedback (low byte red).
inline constexpr COLORREF kFeedbackColour = 0xff80ff;
inline constexpr COLORREF kRebuildWarningColour = 0xffff00;
inline constexpr COLORREF kAlignmentColour = 0x7fff;
inline constexpr COLORREF kTrackedPointColour = 0xffff;

// The 24 bytes of item fields that precede a line's segment geometry.
struct SnappedItemAttributes {
  uint8_t bytes[24] = {};
};

class CDragTool : public CTool {
 public:
  CDragTool();
  ~CDragTool() override;

  // ---- CTool operations the drag tool overrides ----
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void EraseFeedback() override;
  void SetView(CCadView* view) override;
  void RedrawFeedback() override;
  void OnViewPaint(CGWnd* window, CDC* dc) override;
  void DetachView() override;
  void Suspend(int flag) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnViewClosing(CCadView* view) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void UpdateStatusText() override;
  void AddToEditHint(CQNPlotHint* hint) override;

  // ---- the tool's own operations, in order ----
  virtual void SetConstructionFilter(uint8_t flag, int skip);
  virtual uint8_t GetConstructionFilter();
  virtual CCoord GetCurrentPoint();
  virtual int GetEntryMode();
  virtual std::string GetReferenceText();
  virtual CCoord GetLastCursorPoint();
  virtual CCoord GetCursorPoint();
  virtual int CheckAddedLayoutItem();
  virtual SnapResult* GetSnapResult();
  virtual void GetSnapText(std::string& out);
  virtual void SetSnapText(const std::string& text);
  virtual void SetRequiredType(int type);
  virtual int BuildTypeExpression();
  virtual std::string BuildDivideExpression(std::string& out, CCoord& point, float* ratio);
  virtual void ClearSnapResult();
  virtual void ClearFeedbackSnap();
  virtual void FreeText(std::string* text);
  virtual void Reserved80() {}
  virtual engine::ItemTreeNode* GetSnapSection();
  virtual engine::SegmentGeom GetSnappedSegment();
  virtual SnappedItemAttributes GetSnappedItemAttributes();
  virtual engine::Item* GetSnappedItem();
  virtual engine::SectionCursor* GetSnapSectionCursor();
  virtual int IsControlClick();
  virtual void DrawToolFeedback(CDC* dc) = 0;
  virtual void BeforeMouseMove(CCadView* view, UINT flags, CPoint point);
  virtual int PrepareDrag() = 0;
  virtual void AfterFeedback() = 0;
  virtual int WantsSnapFeedback() = 0;
  virtual int CanDrawFeedback();
  virtual void AfterSnap();
  virtual int SnapPoint(CCadView* view, const CCoord& point, std::string& message);
  virtual int SnapWithEngine(CCadView* view, const CCoord& point, int options, int mode, std::string& message);
  virtual int TakePointIn3DMode(CCadView* view, const CCoord& point, CCoord& out);
  virtual void ResetSnapKind();
  virtual void BuildCoordinateText(int noStatus);
  virtual void RefreshControls();
  virtual int GetSnapFlags();
  virtual void DrawSnapFeedback(CDC* dc);
  virtual int Wants3DPick();
  virtual int IsShiftDown();

  // ---- constraints (drag_constraints.cpp) ----
  // Points are window pixels and angles radians counter-clockwise in
  // [0, 2 pi), except where noted. Each pulls the cursor onto a round value
  // when snapping is on and the constrained point lies within the snap
  // tolerance of the cursor (force accepts it regardless); otherwise it
  // answers the cursor (or the value) unchanged and clears snapped.
  virtual float RoundToLengthStep(float value, int32_t* snapped);
  virtual CCoord RoundDeltaX(const CCoord& start, const CCoord& cursor, float* distance, int32_t* snapped);
  virtual CCoord RoundDeltaXOf(CCoord start, CCoord cursor, float* distance, int32_t* snapped);
  virtual CCoord RoundDeltaY(const CCoord& start, const CCoord& cursor, float* distance, int32_t* snapped);
  virtual CCoord RoundDeltaYOf(CCoord start, CCoord cursor, float* distance, int32_t* snapped);
  virtual CCoord RoundDistance(const CCoord& start, const CCoord& cursor, float* distance, int32_t* snapped);
  // Segments, picks and cursor in the caller's units.
  virtual CCoord RoundTangentCircleRadius(const engine::SegmentGeom& a, const CCoord& pickA,
                                          const engine::SegmentGeom& b, const CCoord& pickB, const CCoord& cursor,
                                          CCoord* centre, float* radius, int16_t* answer, int32_t* snapped);
  // Items, picks and cursor in design coordinates.
  virtual CCoord RoundTangentArcRadius(const engine::Item* a, const engine::Item* b, const CCoord& pickA,
                                       const CCoord& pickB, const CCoord& cursor, engine::SegmentGeom* arc,
                                       int* choice, int32_t* found, int32_t* flag, int round, int32_t* snapped);
  virtual CCoord RoundPerpendicularOffset(const CCoord& linePoint, const CCoord& cursor, double angle, float* offset,
                                          int32_t* snapped);
  virtual CCoord RoundDistanceBeyond(const CCoord& start, const CCoord& cursor, float base, float* total,
                                     float* roundedPart, int32_t* snapped);
  virtual CCoord SnapAngleToStep(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped,
                                 int force);
  virtual CCoord SnapAngle(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped, double step,
                           int force, int ignoreLocks);
  virtual CCoord SnapToNearestAngle(const CCoord& start, const CCoord& cursor, const engine::AngleCandidate* entries,
                                    int count, int* index);
  virtual CCoord SnapRightAngle(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped, int force);
  // The start in design coordinates, the cursor in window pixels.
  virtual CCoord SnapToItemAngles(const CCoord& start, const CCoord& cursor, int* count,
                                  engine::AngleCandidate* entries, int capacity, double* angle, int32_t* snapped,
                                  int* index, const std::string& reference);
  virtual CCoord SnapHorizontal(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped,
                                int force);
  virtual CCoord SnapVertical(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped, int force);
  virtual CCoord SnapSlopeOffset(const CCoord& start, const CCoord& cursor, double angle, float distance,
                                 double* angleOut, int axis, int32_t* snapped, int kind);
  virtual CCoord RoundAngle(int spare, const CCoord& point, double* angle, int32_t* snapped);
  virtual CCoord SnapAngleFromToStep(const CCoord& start, const CCoord& cursor, double* angle, double base,
                                     int32_t* snapped, int force);
  virtual CCoord SnapRightAngleFrom(const CCoord& start, const CCoord& cursor, double* angle, double base,
                                    int32_t* snapped, int force);
  virtual CCoord SnapAngleFrom(const CCoord& start, const CCoord& cursor, double* angle, double base,
                               int32_t* snapped, double step, int force);
  virtual CCoord RoundFractionAlong(const CCoord& start, const CCoord& end, const CCoord& cursor, float* length);
  virtual CCoord RoundHalfDegreeOffset(const CCoord& basePoint, const CCoord& cursor, double a, double b);
  // Step values: the snap angle step in degrees, the snap length step and
  // the over/underrun length in pixels.
  virtual float GetAngleStep();
  virtual float GetLengthStep();

  // drawing (points in window pixels)
  virtual void DrawFeedback(CDC* dc);
  virtual void DrawRecordText(CDC* dc, int spare, const CCoord& point, const std::string* record);
  virtual void DrawTextAbove(CDC* dc, int spare, const CCoord& point, const std::string& text);
  virtual void DrawTextBelow(CDC* dc, int spare, const CCoord& point, const std::string& text);
  virtual void DrawTextAboveInColour(CDC* dc, int spare, const CCoord& point, const std::string& text,
                                     COLORREF colour);
  virtual void DrawTextBelowInColour(CDC* dc, int spare, const CCoord& point, const std::string& text,
                                     COLORREF colour);
  virtual void DrawLine(CDC* dc, const CCoord& from, const CCoord& to, int style);
  virtual void DrawAngleArc(CDC* dc, float x, float y, float radius, float startAngle, float sweepAngle, int style);
  virtual void DrawCircle(CDC* dc, const CCoord& centre, float radius, float startAngle, float sweepAngle,
                          int style);
  virtual void DrawArcInBox(CDC* dc, const CCoord& corner1, const CCoord& corner2, const CCoord& start,
                            const CCoord& end, int style);
  virtual void DrawArcAroundCentre(CDC* dc, const CCoord& centre, const CCoord& start, const CCoord& end,
                                   float radius, int style);
  virtual void DrawShortenedLine(CDC* dc, const CCoord& from, const CCoord& to, int style);
  virtual void DrawExtensionLines(CDC* dc, const CCoord& p1, const CCoord& p2, double angle);
  virtual void DrawExtensionLinesBefore(CDC* dc, const CCoord& p1, const CCoord& p2, double angle);
  virtual void DrawExtensionLinesAfter(CDC* dc, const CCoord& p1, const CCoord& p2, double angle);
  virtual void DrawRecordExtensionLines(CDC* dc, const CCoord& p1, const CCoord& p2, const double* angleRecord,
                                        int flag);
  virtual void DrawHorizontalGuide(CDC* dc, const CCoord& point, const CCoord& reference);
  virtual void DrawVerticalGuide(CDC* dc, const CCoord& point, const CCoord& reference);
  virtual void DrawHorizontalOverrun(CDC* dc, const CCoord& p, const CCoord& q);
  virtual void DrawVerticalOverrun(CDC* dc, const CCoord& p, const CCoord& q);
  virtual void DrawOverrunAtEnd(CDC* dc, const CCoord& p, const CCoord& q);
  virtual void DrawOverrunAtAngle(CDC* dc, const CCoord& p, const CCoord& q, double angle);
  virtual void DrawItemOutline(CDC* dc, const engine::Item* item);
  virtual void DrawItemList(CDC* dc, const engine::Item* items);
  virtual void DrawOverrunMarks(CDC* dc, const CCoord& p, const CCoord& q, double angle);
  virtual void DrawTickAfter(CDC* dc, const CCoord& p, const CCoord& q, double angle, float length);
  virtual void DrawTickBefore(CDC* dc, const CCoord& p, const CCoord& q, double angle, float length);
  virtual void DrawRectangle(CDC* dc, const CCoord& corner1, const CCoord& corner2, int style);
  virtual void DrawQuad(CDC* dc, const CCoord& a, const CCoord& b, const CCoord& c, const CCoord& d, int style);
  virtual void DrawBezier(CDC* dc, const CCoord& start, const CCoord& end, const CCoord& control1,
                          const CCoord& control2, int style);
  virtual void DrawEllipse(CDC* dc, const CCoord& corner1, const CCoord& corner2, int style);
  virtual void RestoreScreenRect(CDC* dc, HBITMAP bitmap, int x, int y, int width, int height);
  virtual HBITMAP SaveScreenRect(CDC* dc, int x, int y, int width, int height);
  virtual void GetViewSize(int& width, int& height);
  virtual int IsInCloseUp();
  // The over/underrun length in pixels, for the overrun marks.
  virtual float GetOverrunLength();
  virtual int FormatPointExpression(SnapResult& result);
  virtual int Reserved167() { return 0; }
  virtual void SetAlignmentLocks(int lockX, int lockY);
  virtual void ResetAlignmentLocks();
  virtual int Reserved170() { return 0; }
  virtual void Reserved171() {}
  virtual void Reserved172() {}
  virtual int IsCoordinateAlignmentOn();
  virtual int ApplyAlignment();

  // ---- plain operations ----
  // Whether the constraints snap: not while the point is locked or an
  // alignment expression is in use (unless told to ignore the locks), else
  // the "UseSnap" switch of a fresh snap settings group.
  int IsSnapOn(int ignoreLocks);
  // The snap tolerance of the constraints, in pixels.
  float ConstraintTolerance();
  bool IsOverrunTool();
  bool IsAlignmentAllowed();
  void SetEngineSnapFlags();
  std::string FormatSnapStatus() const;
  std::string FormatNoSnapStatus(const std::string& message) const;
  // The point where the view's alignment lines put the design point:
  // rewrites the point, its window position and the expression text.
  int BuildAlignmentCoordinate(CCadView* dragView, engine::EngineView* output, CCoord& point, CCoord& device,
                               std::string& text);
  void DrawAlignmentLines(CDC* dc);
  // The direction of a construction line: the second point minus the first
  // for a line given by two points, else the direction it holds.
  static CCoord GetConstructionDirection(int form, const CCoord& first, const CCoord& second,
                                         const CCoord& direction);

  // ---- state for subclasses and tests ----
  CCadView* GetDragView() const { return dragView_; }
  const CCoord& GetToolPoint() const { return point_; }
  void SetToolPoint(const CCoord& point) { point_ = point; }
  const std::vector<std::string>& GetSnapExpressions() const { return snapExpressions_; }
  bool IsFeedbackVisible() const { return feedbackVisible_ != 0; }
  bool IsMarkerDrawn() const { return markerDrawn_ != 0; }
  bool IsPointLocked() const { return pointLocked_ != 0; }
  bool IsAlignmentUsed() const { return alignmentUsed_ != 0; }
  int GetAlignmentLocks() const { return alignmentLocks_; }
  const CCoord& GetDeviceSnapPoint() const { return deviceSnapPoint_; }

 protected:
  // Selects an exclusive-or feedback pen of the style and colour (style 7 is
  // drawn dotted); the pen that was selected before is deleted.
  void SelectFeedbackPen(CDC* dc, int style, COLORREF colour, int remember);
  // Puts the stock black pen back (the feedback pen goes with it).
  void ReleaseFeedbackPen(CDC* dc);
  // Draws with the feedback pen selected, then puts the stock pen back.
  template <typename Draw>
  void WithFeedbackPen(CDC* dc, int style, COLORREF colour, Draw&& draw);
  void DrawSnapMarker(CDC* dc, const CCoord& device, COLORREF colour);
  void DrawPointMarker(CDC* dc, const CCoord& device, COLORREF colour);
  void DrawPolyline(CDC* dc, const std::vector<CCoord>& points, int style, COLORREF colour);
  void DrawItemMarkers(CDC* dc, int options, float tolerance);
  // The window's client device context of the drag view (null without one).
  CDC* FeedbackDc();
  engine::EngineContext* Workspace();
  engine::EngineView* OutputObject();
  bool Is3D(CCadView* view) const;
  // Marks the item one reference word of a snap expression names, and asks
  // the hint to redraw it.
  // Refuses the texts of a snap result that do not keep to the reference
  // grammar (they would go into command lines).
  static void DropUnsafeTexts(SnapResult& result);
  void MarkReferencedWord(engine::EngineContext* workspace, engine::EngineView* output, const std::string& word,
                          CQNPlotHint* hint);

  CCoord point_;                          // the tool's point
  std::string referenceText_;             // engine reference of the last point snap
  int32_t snapKind_ = kSnapKindNone;
  SnapResult snapResult_;                 // the last point snap
  SnapResult feedbackSnap_;               // the last feedback snap of a mouse move
  CCadView* dragView_ = nullptr;          // the view the feedback is drawn in
  int32_t feedbackVisible_ = 0;
  CCoord deviceSnapPoint_;                // window pixels
  int32_t mouseFlags_ = 0;
  CCoord cursorPoint_;                    // design coordinates
  int32_t shiftDown_ = 0;
  int32_t controlDown_ = 0;
  int32_t requiredType_ = -1;
  std::vector<std::string> snapExpressions_;  // texts of kinds 5 and 6 since the last edit
  int32_t markerDrawn_ = 0;
  int32_t subclassFeedback_ = 0;
  int32_t alignmentLocks_ = 0;
  float alignmentX_ = 0.0f;
  float alignmentY_ = 0.0f;
  std::string alignmentXText_;            // at most 559 characters
  std::string alignmentYText_;
  CCoord deviceCursor_;                   // raw mouse position, window pixels
  int32_t pointLocked_ = 0;
  int32_t alignmentExpressionActive_ = 0;
  int32_t alignmentUsed_ = 0;
};
