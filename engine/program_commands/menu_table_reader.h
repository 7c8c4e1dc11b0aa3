#pragma once
// READTABLE: a menu file, read from input channel 1 (opened with OPEn GET),
// stored as a tree of variables under the group T given with VARiable.
//
// The file holds menus: a header line (a first word of five characters that
// begins "Menu", the title second), entry lines (action, description, help;
// a first word beginning "^" makes a sub-menu entry, whose menu comes later
// in the file), each ordinary entry followed by its data records, optionally
// a "Def" line and definition lines (name, form, values by the form's
// letter), and a line beginning "-" that ends its data; a line beginning
// "-----" ends the menu. "_" stands for a blank in entry words and
// definition names. Menus are matched to the nodes made for them by their
// titles, in the order the sub-menu entries made them.
//
// The tree: T.NUMNOD; T.R<k>. per node with TITLE$, PREV, JMPFLG, NUMREC;
// T.R<k>.N<j>. per entry with DES$, HLP$, TER$, NXT and the data group
// ZDATA. (NDAT, REC<n>$) or, with definitions, DEF. (NDEFS, D<m>. with
// NAME$, FORM$, MIN, MAX, VALUE or FILE$). T.NAME$ (the top menu's title) and
// T.NXDATA (the least number of data records of an entry) are read.
//
// The end of the file where a menu or its header was expected ends the
// command with "ZMEXIT" and a message naming what was expected and the node.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void readTableCommand(const CommandCall& call);

}  // namespace engine
