// The fuzz targets: every reader of outside data fed arbitrary bytes. Each target is a plain
// function, so that the libFuzzer drivers and the unit tests (which replay every input that
// once crashed) run exactly the same code.
//
// A target works in the current directory, which must be a scratch directory: it writes the
// files it feeds to the program there. The shipped season (SPW_SHIPPED_DIR) and its sources
// (SPW_SEASON_SRC) supply the files a target does not fuzz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace spw::fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

struct NamedTarget {
  const char* name;
  Target run;
};

// Input layouts (a selector byte or a split point first; see targets.cpp):
void SeasonFiles(const uint8_t* data, size_t size);    // SCHED95P.DAT, SPW1994.DAT, TEAMS95P.DAT
void BetsAndPicks(const uint8_t* data, size_t size);   // BETS95P.DAT, PICKS95P.DAT
void HelpFiles(const uint8_t* data, size_t size);      // SPW.IDX with SPW.TXT, through the viewer
void OpeningScreen(const uint8_t* data, size_t size);  // SPW-OPN.DAT
void SeasonSources(const uint8_t* data, size_t size);  // the builder's CSV and text sources
void KeyBytes(const uint8_t* data, size_t size);       // terminal bytes through the key decoder
void MouseReports(const uint8_t* data, size_t size);   // mouse reports through the key decoder
void ConfigBytes(const uint8_t* data, size_t size);    // CONFIG.DAT at start-up and its screens
void ImportCsv(const uint8_t* data, size_t size);      // the importer's CSV of statistics or lines

std::span<const NamedTarget> Targets();
Target FindTarget(const std::string& name);

// The shipped season's files and sources in memory; call once before the first input.
void LoadShippedSeason();

}  // namespace spw::fuzz
