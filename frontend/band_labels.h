#pragma once
// The labels and read-outs of the rubber band: the value of a field in user
// units with its direction code, the rule that blanks a field, its text, the
// label of the driven field placed beside the pointer, and the direction
// bitmaps of the read-out fields in the text window.
//
// Field kinds: 1 start point, 2 start angle, 3 end angle, 4 length, 5 rise,
// 6 run, 7 centre rise, 8 centre run, 9 centre, 10 end point, 11 through
// point, 16 swept angle (12 reads the start point, 13..15 as 9..11).
// Direction codes: 0 none, 1/2 length +/-, 3/4 rise, 5/6 run, 7..14 an angle
// by quadrant, 15 a point.
#include <string>

#include "frontend/engine_window_layer.h"

namespace engine {

// The value in user units (degrees for angles); points give x and y.
void fieldValueInUnits(EngineWindowLayer& layer, int kind, double& value, double& second);
int fieldDirectionCode(RubberBandState& band, int kind, double& value);
double angleFromAxis(double degrees, int code);
bool isFieldBlank(const RubberBandState& band, int kind);

struct FieldText {
  std::string text;
  int length = 0;
  int visible = 0;
  int code = 0;
};
FieldText formatFieldValue(EngineWindowLayer& layer, int kind, int width, int decimals, char letter);

// The format of a field's text: the last read-out field of its kind with its
// own letter, width and decimals, unless its letter is "Q" (the workspace's
// format with the field's width); the workspace's format, 15 wide, without
// one.
void readoutFormat(const RubberBandState& band, int kind, char& letter, int& decimals, int& width);
void drawBandLabel(EngineWindowLayer& layer, Point2D anchor, Point2D pointer, bool snapped);
Point2D placeBandLabel(const RubberBandState& band, Point2D pointer, Point2D anchor, float firstWidth,
                       float boxWidth, float boxHeight);
Point2D slideLabelX(const RubberBandState& band, Point2D centre, float radius, float boxHeight, float target);
Point2D slideLabelY(const RubberBandState& band, Point2D centre, float radius, float boxWidth, float target);

void redrawReadoutBitmaps(EngineWindowLayer& layer);
void drawDirectionBitmap(EngineWindowLayer& layer, int code, float column, float row);
// The entry of the small-image table of a direction code; -1 for none.
int directionBitmapEntry(int code);

}  // namespace engine
