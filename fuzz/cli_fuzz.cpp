// The command line: the input is split at NUL bytes into arguments. Whatever it holds, the
// parser must answer with the options or with one error line, and what it accepts must be
// inside the ranges the runners rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "fuzz_env.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  std::string_view text = rbfuzz::AsText(i_data, i_size);
  std::vector<std::string_view> args;
  while (!text.empty() && args.size() < 64) {
    const size_t end = text.find('\0');
    args.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  const rb::CommandLineResult r = rb::ParseCommandLine(args);
  if (!r.ok()) {
    if (r.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const rb::CommandLine& line = r.line;
  switch (line.mode) {
    case rb::RunMode::HEADLESS: {
      const rb::HeadlessOptions h = line.Headless();
      if (!(h.seconds > 0.0 && h.seconds <= rb::HeadlessOptions::kMaxSeconds)) std::abort();
      if (!(h.taps >= 0.0 && h.taps <= rb::HeadlessOptions::kMaxTaps)) std::abort();
      break;
    }
    case rb::RunMode::WINDOW:
    case rb::RunMode::SCREENSHOT: {
      const rb::sdl::WindowOptions w = line.Window();
      if (w.screenshot() != (line.mode == rb::RunMode::SCREENSHOT)) std::abort();
      if (!(w.taps >= 0.f && w.taps <= 30.f) || w.debris < -1 || w.debris > 3) std::abort();
      if (w.width != 0 && (w.width < 90 || w.width > 8192 || w.height < 160 || w.height > 8192)) std::abort();
      if (w.scene.empty() || !(w.afterSeconds >= 0.f && w.afterSeconds <= 86400.f)) std::abort();
      break;
    }
    case rb::RunMode::WRITE_SOUNDS:
      if (line.writeSounds.empty()) std::abort();
      break;
    case rb::RunMode::EXPORT_SAVE:
      if (line.exportSave.empty()) std::abort();
      break;
    case rb::RunMode::IMPORT_SAVE:
      if (line.importSave.empty()) std::abort();
      break;
    case rb::RunMode::HELP:
    case rb::RunMode::HAS_WINDOW:
    case rb::RunMode::SOUND_TEST:
      break;
  }
  // A value is never taken from something that looks like the next option.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--data-dir" && args[i + 1].starts_with("--") && line.mode != rb::RunMode::HELP)
      std::abort();
  }
  return 0;
}
