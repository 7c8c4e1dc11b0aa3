#include "engine/command_params/option_groups.h"

#include <array>
#include <cstdint>

#include "engine/parser/keywords.h"

namespace engine {

namespace {

// The members of groups 0..66, group after group; group n is
// kGroupMembers[kGroupStart[n] .. kGroupStart[n + 1]).
// clang-format off
constexpr int16_t kGroupMembers[] = {
    /*  0 */ 4, 6, 22, 25, 26, 28, 29, 30, 31, 36, 47, 48, 52, 55, 73, 104, 106, 111, 119, 143, 148, 150, 158,
             168, 174, 210, 215, 217, 219, 223, 252, 253, 260, 261, 265, 268, 269, 272, 273,
    /*  1 */ 15, 16, 18, 201, 239, 247, 251, 276, 278, 284, 290,
    /*  2 */ 43, 69, 96, 97, 113, 114, 133, 191, 222, 237, 238, 248, 280,
    /*  3 */ 15, 28, 29, 46, 53, 54, 70, 79, 95, 131, 157, 167, 187, 216, 226, 234, 245, 263, 275, 287,
    /*  4 */ 15, 43, 69, 70, 187, 245, 275,
    /*  5 */ 225, 241, 264,
    /*  6 */ 224,
    /*  7 */ 4, 5, 8, 14, 17, 19, 38, 41, 45, 51, 75, 110, 112, 116, 123, 127, 132, 135, 138, 140, 144, 146, 149,
             151, 152, 153, 154, 155, 156, 165, 173, 175, 190, 200, 209, 220, 226, 233, 235, 242, 244, 246, 249,
             250, 256, 257, 258, 277, 282, 283, 289, 291,
    /*  8 */ 12, 105, 120, 143, 158, 266, 272,
    /*  9 */ 6, 10, 11, 13, 15, 16, 18, 20, 22, 27, 28, 29, 37, 47, 48, 52, 68, 73, 76, 100, 101, 102, 103, 108,
             109, 114, 117, 118, 119, 129, 130, 136, 146, 148, 150, 171, 172, 173, 179, 180, 186, 192, 201, 205,
             206, 210, 211, 218, 219, 223, 224, 229, 232, 236, 244, 247, 250, 251, 259, 261, 265, 266, 267, 271,
             276, 278, 279, 280, 284, 290, 291, 293, 294,
    /* 10 */ 285,
    /* 11 */ 10, 52, 140, 261,
    /* 12 */ 50, 245,
    /* 13 */ 141, 222, 264,
    /* 14 */ 0, 1, 6, 22, 23, 24, 25, 26, 50, 119, 148, 170, 186, 197, 205, 219, 221, 224, 227, 268, 269, 272,
             273, 292,
    /* 15 */ 2, 94, 107, 183, 225,
    /* 16 */ 143, 145, 148, 219,
    /* 17 */ 7, 224,
    /* 18 */ 50,
    /* 19 */ 101, 159, 219,
    /* 20 */ 22,
    /* 21 */ 139, 140, 146,
    /* 22 */ 76, 101, 102, 103, 118, 129, 130, 192, 205, 206, 211, 250, 267, 279,
    /* 23 */ 100, 114, 115, 186, 229, 230, 232, 278, 293,
    /* 24 */ 13, 28, 29, 148, 219, 271,
    /* 25 */ 122, 131, 287,
    /* 26 */ 28, 29,
    /* 27 */ 27, 68, 108, 109, 205, 259,
    /* 28 */ 6,
    /* 29 */ 6, 22, 25, 26, 119, 129, 130, 150, 210, 229, 261, 265, 278,
    /* 30 */ 121, 169, 198, 207, 243, 271,
    /* 31 */ 150, 205, 278, 290,
    /* 32 */ 117, 259,
    /* 33 */ 22, 28, 29, 73, 119, 169, 210, 261, 265, 278,
    /* 34 */ 150, 278, 290,
    /* 35 */ 0, 35, 119, 121, 143, 148, 159, 181, 219, 236, 265,
    /* 36 */ 196, 245, 263, 270,
    /* 37 */ 124,
    /* 38 */ 3, 160, 189,
    /* 39 */ 217,
    /* 40 */ 178, 182,
    /* 41 */ 179, 180,
    /* 42 */ 185, 228, 231,
    /* 43 */ 21, 75, 99, 131, 137, 150, 160, 164, 177, 184, 226, 255, 281, 287, 290,
    /* 44 */ 190, 208,
    /* 45 */ 2, 5, 8, 33, 34, 44, 45, 46, 50, 75, 116, 119, 132, 143, 147, 152, 159, 161, 162, 163, 174, 175,
             190, 200, 202, 226, 234, 258, 274, 277, 288, 291, 294,
    /* 46 */ 2, 65, 151,
    /* 47 */ 32, 35, 43, 52, 63, 64, 70, 75, 90, 92, 93, 96, 97, 100, 124, 125, 134, 136, 143, 160, 181, 183,
             194, 195, 213, 243, 245, 248, 263, 265, 275, 280, 286,
    /* 48 */ 37, 40, 42, 49, 114, 121, 128, 176, 214, 244, 250,
    /* 49 */ 110,
    /* 50 */ 36, 58, 59, 60, 61, 62, 66, 67, 71, 72, 78, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 91, 131, 158,
             188, 203, 212, 287,
    /* 51 */ 99, 226,
    /* 52 */ 226,
    /* 53 */ 184,
    /* 54 */ 126,
    /* 55 */ 3, 204, 254, 280,
    /* 56 */ 208,
    /* 57 */ 50, 77, 95, 167, 240,
    /* 58 */ 0, 7, 169, 185, 224, 228, 229,
    /* 59 */ 54,
    /* 60 */ 9, 142, 166, 199, 262,
    /* 61 */ 193,
    /* 62 */ 121, 140, 264, 291,
    /* 63 */ 153, 154, 155, 156,
    /* 64 */ 39, 56, 57, 73, 74, 150,
    /* 65 */ 12, 103, 105, 158,
    /* 66 */ 150, 280, 290,
};
constexpr int16_t kGroupStart[] = {
    0, 39, 50, 63, 83, 90, 93, 94, 146, 153, 226, 227, 231, 233, 236, 260, 265, 269, 271, 272, 275, 276,
    279, 293, 302, 308, 311, 313, 319, 320, 333, 339, 343, 345, 355, 358, 369, 373, 374, 377, 378, 380, 382,
    385, 400, 402, 435, 438, 471, 482, 483, 511, 513, 514, 515, 516, 520, 521, 526, 533, 534, 539, 540, 544,
    548, 554, 558, 561};
// The accepted groups of each command that accepts any: the command code,
// its groups, then -1.
constexpr int16_t kCommandGroups[] = {
    0, 43, -1,  // ACTion
    1, 1, 14, 21, 64, -1,  // ADDHOLE
    2, 0, 22, 25, 45, 46, -1,  // ADJUST
    3, 0, -1,  // ADJUSTARC
    4, 0, -1,  // ADJUSTBEZ
    5, 7, 15, 30, 35, 45, 48, -1,  // ADJUSTTAN
    6, 10, 17, 18, -1,  // ALIgn
    7, 14, 57, -1,  // ALIGNHOR
    8, 14, 57, -1,  // ALIGNVER
    9, 21, 22, 23, 25, 32, 45, 59, -1,  // ANGle
    10, 0, 1, 19, 21, 29, -1,  // ANGLEOFF
    11, 0, 1, 19, 21, 29, -1,  // ANGLEOFFC
    12, 10, 21, 22, 23, 25, 32, 59, -1,  // ANGLEOFFD
    13, 3, 7, 10, 15, 35, 48, 49, 52, -1,  // AREa
    14, 21, 29, 48, -1,  // ARRow
    18, 6, 23, 24, 32, -1,  // BDEfault
    19, 7, 14, 15, 35, -1,  // BEGINCONG
    20, 3, 29, 45, -1,  // BEGINIMP
    22, 11, -1,  // BETween
    23, 0, 1, 21, 29, -1,  // BEZier
    24, 3, 13, 14, 19, 21, 41, 43, -1,  // BLEED
    27, 10, -1,  // BLOCKPIN
    28, 1, 3, 9, 15, 16, -1,  // BRIADD
    29, 3, 14, 15, 46, -1,  // BRIDEL
    30, 9, 10, 14, 16, 19, 31, 46, -1,  // BRIdge
    31, 1, 3, 14, 15, 16, -1,  // BRIMOVE
    33, 34, -1,  // CDEfault
    34, 7, 16, 20, 28, -1,  // CHAMFER
    35, 1, 3, 7, 8, 15, 42, 48, -1,  // CHAnge (1: the line attributes it changes)
    36, 9, -1,  // CHANGETEXt
    39, 48, -1,  // CHFILL
    40, 0, 5, 7, 9, 15, 28, 30, 41, 48, -1,  // CHOP
    41, 48, -1,  // CHSTROKE
    42, 45, -1,  // CLEar
    43, 21, -1,  // CLIPIMAGE
    44, 15, 37, 38, -1,  // CLOse
    45, 10, -1,  // CMYK
    46, 10, 43, -1,  // CMYKCOMP
    47, 10, 14, 15, 38, 46, 48, 49, -1,  // COLOR
    48, 10, -1,  // COLORSEQ
    49, 10, 48, -1,  // COLORSWAP
    50, 10, -1,  // COLORTABle
    51, 7, 14, 15, 30, 41, 45, 48, -1,  // COMPPLOT
    52, 13, 21, 34, -1,  // CONANGle
    53, 13, 21, 34, -1,  // CONDIVide
    54, 9, 21, -1,  // CONG
    55, 14, 16, -1,  // CONGDEF
    57, 7, 10, 14, 15, 30, -1,  // CONGSEC
    58, 0, 10, 21, 28, 33, 41, 59, -1,  // CONstruct
    59, 21, 33, -1,  // CONTOUCH
    60, 3, 7, 13, 14, 15, 19, 30, 39, 41, 42, -1,  // COPy
    61, 21, 45, -1,  // COPYC
    62, 21, 45, 59, -1,  // COPYD
    63, 20, -1,  // COPYPART
    65, 7, 15, -1,  // COUNTERC
    66, 7, 15, -1,  // COUNTERH
    67, 7, 15, 35, -1,  // COUNTERP
    69, 7, 15, 25, 30, 35, 45, 48, -1,  // CREASEout
    71, 7, 15, -1,  // CUT
    72, 10, -1,  // DEFAULT
    75, 7, 12, 15, 42, 45, 47, 48, -1,  // DELete
    76, 7, 12, 15, 42, 45, 47, 48, -1,  // DELETEH
    78, 7, 21, 48, -1,  // DESCOLOR
    79, 7, 14, 21, 23, 27, 45, 53, -1,  // DETAIL
    80, 21, 22, 23, 26, 28, 32, 45, 59, -1,  // DIAmeter
    83, 7, 15, 22, 23, -1,  // DIMension
    85, 3, 21, 22, 23, 28, 32, 39, 45, 59, -1,  // DIStance
    86, 7, 15, 42, -1,  // DL
    89, 0, 7, 15, 25, 30, 35, 45, 48, -1,  // DOUBLEln
    90, 0, 3, 7, 14, 15, 28, 36, 50, 58, -1,  // DRAG
    91, 50, -1,  // DRAGPROMPt
    92, 15, 48, -1,  // DS
    95, 22, -1,  // DSIZE
    96, 21, -1,  // DUPDESIGN
    97, 21, -1,  // DUPITEM
    98, 3, 7, 13, 14, 15, 16, 19, 21, 30, 39, 41, 42, 48, -1,  // DUPlicate
    100, 0, 1, 5, 21, 41, -1,  // ELLipse
    102, 0, 45, -1,  // EMPTYPART
    105, 40, -1,  // ENDCONG
    107, 3, 41, -1,  // ENDIMP
    114, 3, -1,  // ENDUNDO
    115, 1, 9, 36, 61, -1,  // ENVELOPE
    116, 14, 15, 54, -1,  // EXEcute
    119, 10, 28, 33, 41, -1,  // EXTEND
    120, 0, 1, 16, 21, 28, 33, 59, -1,  // EXTGEOM
    121, 0, 14, 25, 57, -1,  // EXTLINE
    122, 51, 54, 56, -1,  // FASTKEY
    123, 3, 14, 21, 24, 27, 41, 45, 46, 48, 50, 62, 65, 66, -1,  // FILEWIN
    124, 7, 21, 48, -1,  // FILLPANEL
    125, 24, 62, -1,  // FITDESIGN
    126, 0, 14, 21, 48, 59, -1,  // FITIMAGE
    127, 0, 1, 5, 7, 15, 25, 30, 35, 45, 48, -1,  // FIXGaps
    130, 7, 19, 21, 28, 35, 41, -1,  // FOLlow
    131, 1, 14, 21, 35, -1,  // FOLLOWARC
    133, 3, 14, 15, 21, 46, 48, 56, -1,  // ZUVAzedi
    134, 3, 15, -1,  // GET
    135, 10, 50, -1,  // GETPROMPT
    136, 21, 27, 48, -1,  // GFILL
    137, 15, 48, -1,  // GOLAYER
    140, 14, -1,  // GRAIN
    141, 9, 15, 21, 39, 46, -1,  // GROUP
    142, 21, 27, 48, -1,  // GSTROKE
    144, 21, 48, -1,  // HIDELAYER
    145, 7, 15, 19, 24, 35, 39, 48, 49, 50, 52, 57, -1,  // HOLEs
    146, 10, 48, -1,  // HOOK
    147, 7, 15, 25, 30, 35, 45, 48, -1,  // HORIZVert
    149, 10, 14, 21, -1,  // IZUVAzedi
    150, 5, 14, -1,  // INClude
    152, 16, 19, -1,  // INTersect
    153, 7, 15, 25, 30, 35, 45, 48, -1,  // INTSPlit
    155, 3, 43, -1,  // ITEm
    158, 19, 20, 39, -1,  // KERf
    159, 40, 55, -1,  // KEYPAD
    160, 7, 10, 15, 16, -1,  // KNIfe
    162, 3, -1,  // LASt
    163, 7, 10, 14, 43, 44, 46, 47, -1,  // LAYOUT
    164, 38, -1,  // LAYOUTSAR
    165, 13, 14, -1,  // LCOPY
    166, 1, -1,  // LDEfault
    167, 14, -1,  // LDELETE
    168, 3, 7, 10, 15, 30, 42, -1,  // LENgth
    169, 7, 35, -1,  // LGAPTYPE
    170, 1, 14, 62, -1,  // LINCLUDE
    171, 7, 12, 14, 15, 32, 38, 42, -1,  // LISt
    172, 14, -1,  // LMOVE
    173, 37, 38, -1,  // LOG
    178, 7, 10, 28, 30, 35, -1,  // LOOK
    179, 10, 28, 35, 41, -1,  // LOOKSRULE
    180, 7, 15, 35, -1,  // LOOPADD
    181, 0, 9, 15, 21, 28, 31, 35, 40, 41, 47, 48, 65, -1,  // LOOPHATCH
    182, 19, 35, -1,  // LOOPKERF
    183, 7, 10, 15, 16, -1,  // LOOPONEUP
    184, 7, 15, 35, -1,  // LOOPSUB
    185, 7, 15, 35, 41, -1,  // LOOPWIN
    186, 7, 14, 15, -1,  // QNS
    189, 43, -1,  // QNVARSET
    190, 1, 15, 22, 48, -1,  // LREPLACE
    191, 19, 21, 23, 24, 27, 29, 48, 65, -1,  // LTLABEL
    192, 15, 32, 38, -1,  // LV
    195, 21, 28, 31, -1,  // MASk
    196, 10, 15, -1,  // MATCHSEC
    197, 0, 3, 9, 14, 21, 41, 45, 53, 61, -1,  // MATE
    199, 43, -1,  // MBUTton
    200, 10, 43, -1,  // MCHEckbox
    203, 18, -1,  // MENu
    204, 0, 21, -1,  // MERGEARC
    205, 0, 21, -1,  // MERGEBEZ
    206, 7, 15, 30, 35, 48, -1,  // MERGEINTs
    207, 0, 21, -1,  // MERGELINE
    208, 7, 15, 25, 30, 35, 45, 48, -1,  // MERGEpts
    209, 0, 21, -1,  // MERGESECT
    211, 1, 9, 19, 21, 41, 46, 48, 63, -1,  // MFOLLOW
    213, 7, 14, 19, 57, -1,  // MOVEEXT
    214, 7, 14, 16, 57, -1,  // MOVELASSO
    215, 1, 21, 31, 38, 47, -1,  // MOVELAYER
    216, 1, 31, 46, 47, -1,  // MOVEOVER
    217, 3, 13, 21, 27, 48, -1,  // MOVEPART
    218, 7, 14, -1,  // MOVEPOINT
    219, 2, 3, 7, 14, 15, 30, 40, 42, -1,  // MPLOt
    222, 10, 38, 43, 46, -1,  // MPROmpt
    223, 40, 51, 54, -1,  // MPULLDOWN
    224, 10, 43, -1,  // MRADio
    227, 16, 40, 43, -1,  // MSEEd
    230, 43, 44, -1,  // MSTEp
    231, 43, -1,  // MSUBmenu
    233, 43, 44, -1,  // MTITle
    234, 3, 7, 43, -1,  // MTRY
    236, 45, -1,  // MUPDATE
    239, 14, 21, 23, 24, 27, -1,  // NAMEADD
    240, 48, 59, -1,  // NEW
    242, 9, -1,  // NEWLTYPE
    243, 0, 14, 41, -1,  // NICK
    244, 1, 3, 5, 9, 11, 13, 15, 41, 59, -1,  // NICKADD
    245, 14, 15, 46, -1,  // NICKDEL
    246, 0, 15, -1,  // NICKGAP
    247, 1, 14, 15, -1,  // NICKMOVE
    249, 3, 19, 21, 41, -1,  // OFFLINES
    250, 2, 3, 7, 10, 15, 16, 19, 21, 30, 36, 46, 47, 48, 52, -1,  // OKNIFE
    251, 59, -1,  // OLD
    252, 46, -1,  // OLDITEMS
    254, 15, 37, 38, 45, 47, -1,  // OPEn
    256, 14, -1,  // ORIgin
    257, 53, -1,  // OUTCMDEXE
    258, 53, -1,  // OUTCMDFIL
    259, 53, -1,  // OUTCMDTXT
    260, 3, 21, -1,  // OUTLNTEXT
    262, 7, 15, 25, 30, 35, 45, 48, -1,  // OVERUNder
    263, 13, 14, 19, 21, 23, 29, 41, 43, 48, 52, -1,  // PANEL
    264, 0, 21, 50, 59, 62, -1,  // PANELMOVE
    265, 27, -1,  // PANELSEQ
    266, 21, 23, 27, 29, 41, 43, 45, 48, 59, -1,  // PANELUPD
    267, 1, 5, 10, 23, 24, 27, 43, 48, -1,  // PARAGraph
    268, 0, 1, 21, 41, -1,  // PARALLEL
    270, 0, 3, 14, 21, 24, 48, 59, -1,  // PASTE
    271, 14, 15, 21, -1,  // PASTED
    272, 0, 3, 14, 15, 21, 24, 48, 59, -1,  // PASTEH
    273, 3, -1,  // PASTEINIT
    276, 51, 54, -1,  // PDBUTTON
    277, 51, 54, -1,  // PDCASCADE
    279, 51, 54, -1,  // PDSUBMENU
    280, 52, -1,  // PDUPDATE
    281, 14, -1,  // PICKUP
    282, 3, 14, 21, 23, 27, 31, 41, 48, 50, 57, 60, 65, -1,  // PLACEHOLD
    283, 3, 21, 23, 27, 31, 45, 48, 60, 65, -1,  // PLACEUPD
    284, 2, 3, 7, 10, 14, 15, 21, 30, 38, 40, 42, 45, 53, 60, -1,  // PLOt
    285, 41, 50, 57, -1,  // POINTSEL
    288, 10, 45, 48, 49, -1,  // PROmpt
    289, 16, 40, 43, -1,  // PULldown
    290, 4, 7, 14, 15, 30, 38, 42, -1,  // PUNch
    291, 15, -1,  // PUT
    292, 21, 22, 23, 26, 28, 32, 45, 59, -1,  // RADius
    294, 10, -1,  // READTABLE
    295, 7, 16, -1,  // REBLEND
    296, 7, 15, -1,  // REBRIdge
    297, 45, 48, -1,  // RECOLOR
    300, 0, 1, 11, 21, 41, -1,  // RECTangle
    302, 15, 46, 48, -1,  // REGROUP
    303, 21, 45, -1,  // REOrder
    304, 21, -1,  // REPIMAGE
    305, 7, 15, -1,  // REPLACE
    306, 3, 7, 15, 40, 42, -1,  // REPlot
    308, 15, 30, 34, 61, -1,  // RESINSIDE
    310, 45, 47, 48, -1,  // REStore
    313, 0, 15, 28, -1,  // REVLINEIN
    314, 0, 15, 28, -1,  // REVLNOUT
    315, 3, 6, -1,  // REZoom
    316, 10, 40, 43, -1,  // RGBCOMP
    317, 7, 10, 15, 38, -1,  // RULELENgth
    318, 10, -1,  // RULESTRIP
    319, 7, 10, -1,  // RULETABLE
    320, 61, -1,  // SAMPLEACT
    321, 7, 10, 14, 15, 21, 39, 45, 47, -1,  // SAVe
    322, 10, 45, -1,  // SCANCFF2
    324, 10, -1,  // SCANDDES
    325, 10, -1,  // SCANGET
    327, 0, 14, 29, 35, 45, -1,  // SCANPAGE
    328, 10, -1,  // SCANSET
    331, 21, 48, 59, -1,  // SECtion
    332, 3, 7, 10, 15, 27, 40, 42, 45, 48, 49, -1,  // SELection
    333, 21, -1,  // SENDBACK
    334, 0, 21, -1,  // SEQUENCE
    339, 40, -1,  // SETPREACT
    340, 15, 40, -1,  // SETUNDO
    341, 3, 33, 35, -1,  // SHARPEN
    342, 0, 5, 7, 15, 21, 35, -1,  // SHORTCRE
    343, 7, 15, 25, 30, 35, 45, 48, -1,  // SHORTLns
    344, 21, 48, -1,  // SHOWLAYER
    345, 3, 14, -1,  // SIDE
    346, 7, 10, 14, 15, 30, 42, -1,  // SIZe
    347, 15, 35, -1,  // SMOOTH
    348, 1, 27, -1,  // SNAPPOINT
    349, 35, -1,  // SPLINEARC
    350, 14, 21, -1,  // SPLIT
    351, 10, 43, -1,  // SPOTCOLOR
    353, 21, -1,  // STRAPADD
    354, 10, -1,  // STRIP
    355, 10, 46, 48, 49, -1,  // STROKE
    356, 2, 7, 36, 42, -1,  // STYle
    357, 1, 5, 15, 16, -1,  // TACK
    358, 9, -1,  // TACKADD
    359, 9, 35, -1,  // TACKDEL
    360, 21, 23, 24, 27, 48, -1,  // TEXt
    361, 0, 15, -1,  // TICK
    362, 21, -1,  // TIFFREAD
    363, 5, 10, 38, 40, 47, -1,  // TRACe
    364, 3, 7, 14, 15, 19, 30, 39, 41, 42, 48, -1,  // TRAnsform
    365, 3, 14, -1,  // TRANSPART
    366, 14, -1,  // TRANSPT
    367, 0, 1, 2, 5, 11, 21, 41, -1,  // TRIM
    368, 14, -1,  // TRIMCON
    369, 0, 2, 3, 4, 21, -1,  // TRIMP
    373, 3, -1,  // UNDO
    374, 1, 15, 46, -1,  // UNGROUP
    378, 32, 47, -1,  // UNSave
    379, 21, 41, -1,  // VARNISH
    380, 10, 40, 55, -1,  // VARPAD
    381, 10, 15, -1,  // VDIST
    382, 7, 15, 30, 35, 45, 48, -1,  // VECTARCS
    383, 0, 21, 29, 35, 46, 48, -1,  // VECTORise
    385, 6, 14, 40, 45, -1,  // WINdow
    386, 7, -1,  // WINTITLE
    388, 10, 15, 27, 35, 47, -1,  // WSLIST
    389, 45, -1,  // XPENDINIT
    390, 3, 6, -1,  // ZOOm
    391, 0, 1, 21, 33, 59, -1,  // implied drawing command (33: NEAr)
};
// clang-format on

struct OptionGroupTables {
  std::array<OptionGroupSet, kNoOption + 1> options;
  std::array<OptionGroupSet, kNoCommand + 1> commands;
};

OptionGroupTables makeTables() {
  OptionGroupTables t;
  for (int group = 0; group < kOptionGroupCount; ++group) {
    for (int i = kGroupStart[group]; i < kGroupStart[group + 1]; ++i) {
      t.options[static_cast<size_t>(kGroupMembers[i])].set(static_cast<size_t>(group));
    }
  }
  CommandCode command = -1;
  for (int16_t value : kCommandGroups) {
    if (command < 0) {
      command = value;
    } else if (value < 0) {
      command = -1;
    } else {
      t.commands[static_cast<size_t>(command)].set(static_cast<size_t>(value));
    }
  }
  return t;
}

OptionGroupTables& tables() {
  static OptionGroupTables t = makeTables();
  return t;
}

const OptionGroupSet kEmptySet;

}  // namespace

void buildOptionGroupSets() {
  tables() = makeTables();
}

const OptionGroupSet& optionGroupSet(int option) {
  if (option < 0 || option > kNoOption) return kEmptySet;
  return tables().options[static_cast<size_t>(option)];
}

const OptionGroupSet& commandGroupSet(CommandCode command) {
  if (command < 0 || command > kNoCommand) return kEmptySet;
  return tables().commands[static_cast<size_t>(command)];
}

bool optionAccepted(const OptionGroupSet& working, int option) {
  return (optionGroupSet(option) & working).any();
}

int acceptOptionWord(const OptionGroupSet& working, std::string_view word, int found) {
  const std::span<const KeywordSlot> table = optionKeywords();
  for (int e = found; e >= 0 && e < kNoOption; ++e) {
    if (e != found && !keywordAccepts(table[static_cast<size_t>(e)], word)) break;
    if (optionAccepted(working, e)) return e;
  }
  return kNoOption;
}

void noteAcceptedOption(OptionGroupSet& working, int option) {
  if (option != kSecondToOption) return;
  working.reset(7);
  working.reset(42);
  working.set(9);
}

}  // namespace engine
