/*
 * Plays short headless games with a fixed seed and reads back the CSV trace they write. Options
 * puts the save data and the trace in one temporary folder; Lines and Split then cut the file into
 * rows and cells.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "support/temp_dir.hpp"

namespace {

// An empty cell after a last comma is not returned: "a,b," gives two cells.
std::vector<std::string> Split(const std::string& i_line) {
  std::vector<std::string> cells;
  std::stringstream in(i_line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

// A file that cannot be opened gives no lines, which the caller's count check catches.
std::vector<std::string> Lines(const std::filesystem::path& i_file) {
  std::ifstream in(i_file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

rb::HeadlessOptions Options(const rbtest::TempDir& i_dir, double i_seconds) {
  rb::HeadlessOptions o;
  o.seconds = i_seconds;
  o.taps = 8.0;
  o.seed = 1;
  o.greedyBot = true;
  o.dataDir = i_dir.path() / "data";
  o.traceFile = i_dir.path() / "trace.csv";
  return o;
}

// One row per game minute, plus the odd end; every row as wide as the header.
TEST(HeadlessTrace, OneRowPerGameMinuteAndOneAtAnOddEnd) {
  const rbtest::TempDir dir("trace");
  // 150 seconds are two full minutes and 30 seconds over: rows at 60, 120 and 150, four lines with
  // the header.
  ASSERT_EQ(rb::RunHeadless(Options(dir, 150.0)), 0);
  const std::vector<std::string> lines = Lines(dir.path() / "trace.csv");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], rb::kTraceColumns);
  const std::vector<std::string> header = Split(lines[0]);
  EXPECT_EQ(header.front(), "seconds");
  const char* const seconds[] = {"60", "120", "150"};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> row = Split(lines[i]);
    ASSERT_EQ(row.size(), header.size()) << lines[i];
    EXPECT_EQ(row[0], seconds[i - 1]);
  }
  // The bot taps and buys within the first minutes: the columns carry the run, not zeros.
  const std::vector<std::string> last = Split(lines.back());
  // Cells 9 and 13 are positions counted from 0, so reordering the columns means changing them
  // here.
  EXPECT_GT(std::stod(last[9]), 0.0) << "tap DPS";
  EXPECT_GT(std::stoi(last[13]), 0) << "purchases";
}

TEST(HeadlessTrace, AnUnwritableTraceStopsTheRunBeforeItStarts) {
  const rbtest::TempDir dir("trace");
  rb::HeadlessOptions o = Options(dir, 60.0);
  // The parent folder does not exist, so the trace cannot be opened.
  o.traceFile = dir.path() / "no-such-folder" / "trace.csv";
  EXPECT_EQ(rb::RunHeadless(o), 1);
}

}  // namespace
