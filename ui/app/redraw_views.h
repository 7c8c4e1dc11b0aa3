#pragma once
// Redraws every view of every open document: each CQNView's whole window is
// invalidated with erasing, and each of its close-up windows with it.
//
// The views lie above this layer: the function is declared here for the
// settings dialogs and defined in the views layer (ui/views/redraw_all_views.cpp).
void RedrawAllViews();
