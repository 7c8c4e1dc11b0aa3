#pragma once
// The parts table of a canvas: a workspace that holds several designs side
// by side, each a numbered part 1..250 whose items live in the sections
// "P<n>" of the layers and whose properties live in the workspace variables
// "STDR.P<n>.*". The workspace caches the part count, the current part and
// each part's type and deleted flag (EngineContext's part fields); every
// write of those variables here goes through the cache.
//
// The user interface counts parts by live index: the position of a part
// among the parts that are not deleted, from 1 in part-number order.
//
// No operation reports an error: a null workspace or an out-of-range number
// gives the neutral value named with the operation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;

constexpr int kMaxPartNumber = 250;
constexpr int kLayerFlagCount = 251;  // layers 0..250

// Part types ("STDR.P<n>.TYPE").
constexpr int kPartTypeDesign3D = 0;
constexpr int kPartTypeOrdinary = 1;  // also an undefined type
constexpr int kPartTypeRemainder = 2;
constexpr int kPartTypeOutput = 3;
constexpr int kPartTypeLayout = 4;
constexpr int kPartTypeHardware = 5;
constexpr int kPartTypeDocPlot = 6;
constexpr int kPartTypeProduct = 7;

// --- workspace-level settings ---
// 1 when "GRAIN" is undefined or rounds to 1, else 2.
int designGrainCode(EngineContext* ctx);
// -1 when "SIDE" is defined and negative, else 1.
int designSide(EngineContext* ctx);
// -1 when "DSIDE" is defined and negative, else 1.
int designBoardSide(EngineContext* ctx);
// The value and whether the variable was found.
bool readDesignGrain(EngineContext* ctx, float& value);
bool readDesignSide(EngineContext* ctx, float& value);
bool readDesignBoardSide(EngineContext* ctx, float& value);
bool setDesignGrain(EngineContext* ctx, float value);
bool setDesignBoardSide(EngineContext* ctx, float value);
// 2 with a canvasFile and "STDR.CANV$" defined (its text copied out); else 1
// when "STDR.NPARTS" rounds above 0; else 0.
int getCanvasKind(EngineContext* ctx, std::string* canvasFile);

// The part named by a section path: after the first two characters (three
// when the path begins ":S") the next ":" is found; when "P" and a decimal
// number above 0 follow it, that number (":S1:P3:L1" gives 3), else 0.
int partNumberOfPath(std::string_view path);

// --- counting and numbering ---
// "STDR.IPART" rounded and cached in currentPartNumber for a canvas (mode 1);
// 0 in other workspaces.
int currentPartIndex(EngineContext* ctx);
// "STDR.NPARTS" rounded (0 when undefined); current gets currentPartIndex.
int readPartCount(EngineContext* ctx, int& current);
// Live parts; currentLive gets the live index of the current part.
int countLiveParts(EngineContext* ctx, int& currentLive);
// The part number of the k-th live part (the last part when fewer are live);
// 0 without parts; k itself for k of 0 or less.
int partNumberOfLiveIndex(EngineContext* ctx, int k);
// The live index of part n (counting the live parts up to it); n itself for n
// of 0 or less.
int liveIndexOfPart(EngineContext* ctx, int n);
// The same two under the names the front end's part ordinals use.
inline int countParts(EngineContext* ctx, int ordinal) { return partNumberOfLiveIndex(ctx, ordinal); }
inline int findLivePartNumber(EngineContext* ctx, int part) { return liveIndexOfPart(ctx, part); }

// --- per-part properties ---
// 0 for n below 1; the cached type, else "STDR.P<n>.TYPE" truncated (1 when
// undefined). A read does not fill the cache.
int getPartType(EngineContext* ctx, int n);
int getPartTypeByLiveIndex(EngineContext* ctx, int k);
// Type 0 also makes the copy count 1 and drops "STDR.P<n>.NCOPY$".
bool setPartType(EngineContext* ctx, int n, int type);
// Through the cache, filled from "STDR.P<n>.DEL" (rounded, 0 when undefined);
// false outside 1..250.
bool isPartDeleted(EngineContext* ctx, int n);
void setPartDeleted(EngineContext* ctx, int n, bool deleted);
// A part is live when its deleted flag is exactly 0.
bool isPartLive(EngineContext* ctx, int n);
// "STDR.P<n>.NCOPY" truncated; 1 when undefined or n is outside 1..250.
int32_t getPartCopyCount(EngineContext* ctx, int n);
// Stores the count brought into 1..maxPartCopyCount.
void setPartCopyCount(EngineContext* ctx, int n, int32_t count);
// 250000000 for layout, hardware and product parts; 250 otherwise.
int32_t maxPartCopyCount(EngineContext* ctx, int n);
bool isPartReadOnly(EngineContext* ctx, int n);
// Clearing read-only also drops the part's overlay locks.
bool setPartReadOnly(EngineContext* ctx, int n, bool readOnly);
// The layers locked for part n: all of them for a read-only part, else the
// layer numbers listed in "STDR.P<n>.OVSLK$". False for n below 1.
bool getPartOverlayLocks(EngineContext* ctx, int n, std::array<uint8_t, kLayerFlagCount>* flags);
// Writes the numbers of the set flags 0..last joined by single blanks;
// deletes the list when none is set.
void setPartOverlayLocks(EngineContext* ctx, int n, const uint8_t* flags, int last);
// "STDR.P<n>.NAME$" cut to 255 characters; empty and false when undefined.
bool getPartName(EngineContext* ctx, int n, std::string& out);
bool setPartName(EngineContext* ctx, int n, const std::string& text);
// "STDR.P<n>.V3D" truncated; 0 when undefined.
int getPartV3D(EngineContext* ctx, int n);
bool getPartHardwareDescription(EngineContext* ctx, int n, std::string& text);
bool setPartHardwareDescription(EngineContext* ctx, int n, const std::string& text);
bool getPartHardwareProxy(EngineContext* ctx, int n, std::string& text, int& number);
bool setPartHardwareProxy(EngineContext* ctx, int n, const std::string& text, int number);
// The live hardware or product part (types 5, 7) that came from the file
// (compared with or without its directory, case-insensitively), after
// passing over `skip` matches; parts whose name equals `name` are preferred.
// -1 when none; second gets the next match or -1.
int findPartByFileName(EngineContext* ctx, const std::string& file, const std::string& name, int skip, int* second);
// flags[n] = whether part n was deleted; deleted parts other than layout,
// hardware and product parts come back.
void undeleteOrdinaryParts(EngineContext* ctx, std::array<uint8_t, kLayerFlagCount>* flags);

// Raises part n's pending outline update to the level (0 none, 1 refresh
// now, 2 refresh later; a higher pending level stays) and counts the raise. Layout parts keep
// no outline of their own: nothing for them, nor outside 1..250.
void raisePartOutlineStale(EngineContext* ctx, int n, int level);

// --- current part ---
// 0 without parts; the user interface's selection when set, else the cached
// current part number.
int getCurrentPart(const EngineContext* ctx);
// Mode 2 clears the selection.
void setCurrentPart(EngineContext* ctx, int n, int mode);
void setCurrentPartByLiveIndex(EngineContext* ctx, int k, int mode);
// Writes "STDR.IPART" and the cache and clears the selection; whether the
// variable was written.
bool setCurrentPartNumber(EngineContext* ctx, int n);

// --- the active part set ---
// True when the workspace has no active part set, else whether n lies in one
// of its ranges.
bool partInActiveSet(const EngineContext* ctx, int n);

// --- layer identities ("STDR.O<k>ID") ---
// Gives the existing layers without an identity the next free ones; returns
// the largest identity in use (0 and nothing done without layers or current
// part).
int assignLayerIds(EngineContext* ctx, int current);
// map[0] = 0; map[i] = the first layer of the other workspace with layer i's
// identity, 0 when none, -1 when layer i has none.
void mapLayerIds(EngineContext* ctx, EngineContext* other, int* map);
// 0 for layer 0; -1 when layer i has no identity; else the first matching
// layer of the other workspace or 0. id gets layer i's identity.
int findLayerById(EngineContext* ctx, EngineContext* other, int i, int& id);
void swapLayerIds(EngineContext* ctx, int i, int j);

}  // namespace engine
