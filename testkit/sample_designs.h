#pragma once
// Whole native design files made with the design writer: the small carton
// bundled with the program as its sample, and large generated designs for
// benchmarks.
#include <cstdint>
#include <string>
#include <vector>

#include "testkit/icode_writer.h"

namespace testkit {

// A tuck-end carton blank in millimetres ("UNI$" "M", grain and side 1):
// its title text, then the standard layer "S" with its user section "U"
// holding the cut lines and an arc of the cut line type (1) in "CUT", and
// the crease lines of the crease line type (2) in "CREASE" and its nested
// section "PANEL" (with the text "Front").
std::vector<std::uint8_t> writeSampleCarton();
// The same carton with its sections ("CUT", "CREASE") straight in the top
// section, outside any layer section: a design without layers.
std::vector<std::uint8_t> writeCartonInTopSections();
// The same carton without the side and grain variables ("GRAIN", "SIDE"):
// opening it asks for the side and grain.
std::vector<std::uint8_t> writeCartonWithoutSideAndGrain();

// The sample carton folded in 3D, as a 3D workspace file: its four panels
// (x from 0 to 60, 60 to 100 with the bottom flap and the tuck notch, 100
// to 160 the front, 160 to 200) are faces 1 to 4 of design 1, each in
// "UNFOLDED:D1:FACE<k>:OUTSIDE"; the front (face 3) is the base face with the
// identity base frame, and the three folds (at x = 100 from face 3 to face
// 2, at x = 60 from face 2 to face 1, at x = 160 from face 3 to face 4)
// stand at a right angle (pi / 2). Board 0.5 thick; "UNI$" "M" unless the
// units are given. Further sections of the 3D part (a mate stream) follow
// the scene when given.
std::vector<std::uint8_t> writeSampleFoldedCarton(std::vector<SectionSpec> more = {}, const std::string& units = "M");
// The sample folded carton with an animation "OPEN" of three frames
// (section 27): frame 1 is the carton as it stands (folds at pi / 2), frame
// 2 lays all three folds flat (pi) and lasts 0.5 s, frame 3 folds them to
// pi / 4 and lasts 1.5 s (a frame's duration is the value of its snapshot,
// in seconds).
std::vector<std::uint8_t> writeAnimatedFoldedCarton();
// A display stand in a 3D workspace file with a shelf display ("SHELF.GUT"
// 5, "SHELF.VGUT" 10): five one-face designs of board 3 thick, each face a
// rectangle from (0, 0) placed by its design's base frame: the floor 600 x
// 200 (identity), the side walls 200 x 1000 at x = 0 and x = 600 (face x
// along y, face y up), the back wall 600 x 1000 at y = 200 (face x along x,
// face y up) and one shelf 600 x 200 at z = 500. The standard's variables
// that mark it a display: "STDR.NPARTS" 1, "NSH" 1, "LSH" 600, "WSH" 200.
std::vector<std::uint8_t> writeShelfDisplay();
// The shelf design the shelf modes load as "SHELFDESIGN.X3Q": one board 400
// x 100, 3 thick, level at the origin.
std::vector<std::uint8_t> writeShelfBoard();
// The sample folded carton as one damaged byte leaves it: the first item
// number of face 1's outline is 326.12 (0x7F64 in place of 0x0064), past the
// highest item number, so the reader drops the outline's lines and face 1
// has no outline: its display cannot be made (the fold fault "faceout").
std::vector<std::uint8_t> writeFoldedCartonWithoutFaceOutline();
// The sample folded carton with face 1's corner (0, 120) moved to
// (0, cornerY): a long thin face, such as a damaged corner makes.
std::vector<std::uint8_t> writeFoldedCartonWithFaceCornerAt(float cornerY);

// A flat 100 x 50 panel in millimetres (grain and side 1): its cut outline
// in ":S:U:CUT" and, in ":S:U:CREASE", one crease across it at x = 50 of the
// given line type (2 the ordinary crease, 8 and 9 reverse creases).
std::vector<std::uint8_t> writeCreasedPanel(int creaseType);
// The design templates the template commands read from the search path
// ("DUPDESIGN.XRQ", "FITDESIGN.XRQ"): a 100 x 50 box in millimetres whose
// top section "S" holds the section "CUT" with the four cut lines from
// (0, 0) and, straight in "S", the crease at x = 50 (line type 2).
std::vector<std::uint8_t> writeDesignTemplate();
// The item template ("DUPITEM.XRQ"): one crease line (line type 2) from
// (0, 0) to (25, 0) in its top section, then a cut line.
std::vector<std::uint8_t> writeItemTemplate();
// Two such panels folded in 3D, as a 3D workspace file: designs 1 and 2
// (the second 150 along y), each of two faces (x from 0 to 50, the base
// face, and 50 to 100) meeting at the crease at x = 50, of line type 2 in
// design 1 and the reverse type 8 in design 2. Both folds stand at a right
// angle, the reverse one held negated (-pi / 2).
std::vector<std::uint8_t> writeFoldedCreasedPanels();

// A canvas of two designs laid out on a sheet: the tuck-end carton as part 1
// and a tray blank as part 2, each in its own part section ("P1", "P2") of
// the main layer's user section (":S:U"), both on the board "WLC 450"; part
// 3 is the layout of one 450 x 200 sheet below them, its section "P3" in the
// parts container (layer 1, class 98) holding the sheet's edge ("EDGE") and
// the placements of parts 1 and 2 on it ("LAYOUT": "N1P1", "N1P2", each
// holding at 2.00 the reference that places its part 250 lower). With the parts table ("STDR.NPARTS", "STDR.IPART",
// "STDR.P<n>.NAME$", "TYPE", "FNAME$", "NCOPY", the layout's "NSHEET" and
// "LNAME$") and the canvas sheet settings ("STDR.SSIZEX"...).
std::vector<std::uint8_t> writeSampleCanvas();

// A canvas of the same two designs with two jobs below them: job A, the
// layout part 3 (one sheet at x 0, placing parts 1 and 2 once each), and job
// B, master 4 (three copies, placing part 1 twice, job quantity 2) with its
// sheet part 5 (placing part 2 once). Sheets are 450 x 200 at x 0, 500 and
// 1000; part 1 has ten copies.
std::vector<std::uint8_t> writeTwoJobCanvas();

// A design of `items` lines and arcs in sections of 250 items each below
// the top section (numbered 1.00 to 250.00: a section holds at most 300).
std::vector<std::uint8_t> writeGeneratedDesign(int items);

// A design of `items` lines and arcs in sections of 250 items, 100 sections
// to a group below the top section, so that every number stays below
// 300.00 however many items there are (at most 7,500,000).
std::vector<std::uint8_t> writeGroupedDesign(int items);

// A design of three layers: the main design's carton ("S" at 2.00), the
// layer "O1" "Dimensions" at 3.00 holding a frame of four lines around the
// carton (x -20..220, y -40..160) and "O2" "Notes" at 4.00 holding one
// line; its view state ("STATE.OVSON$" "2,4") hides "O1" and locks layer 2
// ("STATE.OVSLK$" "2").
std::vector<std::uint8_t> writeLayeredDesign();

// A sheet layout: a one-up "N1" of ":L1" placing the one-up design file
// (entry 18 names it), the die edge ":DIE:FIXED" with the sheet's four
// lines, the main design's two loose lines at :S:U 1.00 and 2.00 (10 long
// each), a sheet overlay "L1O1" "Varnish plate", and "LAY.N1UPS" 1 naming
// the file in "LAY.FIL1.NAME$".
std::vector<std::uint8_t> writeSheetLayout(const std::string& oneupFile);
// The one-up design of that layout: its carton and the stored name of
// layer 1, "Graphics", with the layer count 1.
std::vector<std::uint8_t> writeOneupDesign();

}  // namespace testkit
