// Rockbreaker's entry point: picks the front end from the command line.
//   (no options)              the game in a window
//   --headless ...            the game without a window, stepped as fast as it goes
//   --screenshot FILE ...     one frame rendered to a PNG without a display
//   --sound-test              every sound in turn, with its name
//   --write-sounds DIR        every sound as a WAV file
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_runner.hpp"
#include "app/sound_tool.hpp"
#include "app/window_runner.hpp"

namespace {

void PrintUsage() {
  std::puts(
      "usage: rockbreaker [options]\n"
      "  (no options)                 play in a window\n"
      "  --headless --seconds N [--taps R] [--bot greedy] [--seed S] [--data-dir DIR]\n"
      "                               play N seconds of game time without a window\n"
      "  --screenshot FILE --after S [--scene NAME]\n"
      "                               render one frame after S seconds to a PNG\n"
      "  --sound-test                 play every sound in turn with its name\n"
      "  --write-sounds DIR           write every sound as a WAV file\n"
      "  --data-dir DIR               where saves live (else ROCKBREAKER_DATA or the user folder)\n"
      "  --lang ko|en                 language of the texts (else the system's)\n"
      "  --help                       this text");
}

bool Has(const std::vector<std::string_view>& i_args, std::string_view i_flag) {
  for (auto a : i_args)
    if (a == i_flag) return true;
  return false;
}

std::string ValueOf(const std::vector<std::string_view>& i_args, std::string_view i_flag) {
  for (std::size_t i = 0; i + 1 < i_args.size(); ++i)
    if (i_args[i] == i_flag) return std::string(i_args[i + 1]);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (Has(args, "--help") || Has(args, "-h")) {
    PrintUsage();
    return 0;
  }
  // tools/play.sh asks this before opening a window.
  if (Has(args, "--has-window")) return rb::HasWindow() ? 0 : 1;
  if (Has(args, "--headless")) {
    std::string error;
    auto options = rb::ParseHeadlessArgs(argc, argv, error);
    if (!options) {
      std::fprintf(stderr, "rockbreaker: %s\n%s\n", error.c_str(), rb::HeadlessUsage());
      return 2;
    }
    return rb::RunHeadless(*options);
  }
  if (Has(args, "--write-sounds")) {
    std::string dir = ValueOf(args, "--write-sounds");
    if (dir.empty()) {
      std::fputs("rockbreaker: --write-sounds needs a folder\n", stderr);
      return 2;
    }
    return rb::WriteSounds(dir);
  }
  if (Has(args, "--sound-test")) return rb::RunSoundTest(!rb::HasWindow());
  return rb::RunWindowMain(argc, argv);
}
