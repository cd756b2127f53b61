/*
 * Turns the arguments into one CommandLine or one line of error text. A table of options drives
 * both the parser and the help text, and each row carries a mask of the modes it may be used in.
 * ParseCommandLine answers help first, then lets the table parse the values, picks the single mode
 * from the switches given, and only then tests each given row's mask against that mode. Headless()
 * and Window() afterwards copy the values into the options of the runner concerned, so they expect
 * a line that parsed without error.
 */
#include "app/command_line.hpp"

#include <array>
#include <utility>

#include "engine/command_line.hpp"

namespace rb {
namespace {

namespace cli = engine::cli;

// Each enumerator is a single bit already, so the cast is the mask: HEADLESS gives 4, and kPlay
// below becomes 1 | 2 | 4 = 7.
constexpr unsigned Bit(RunMode i_mode) { return static_cast<unsigned>(i_mode); }

constexpr unsigned kWindow = Bit(RunMode::WINDOW);
constexpr unsigned kShot = Bit(RunMode::SCREENSHOT);
constexpr unsigned kHeadless = Bit(RunMode::HEADLESS);
constexpr unsigned kPlay = kWindow | kShot | kHeadless;
constexpr unsigned kPicture = kWindow | kShot;
// A mode switch goes with every mode: that it names one is checked apart from the table.
constexpr unsigned kSwitch = ~0u;

// Up to a day of game time before a screenshot: beyond that a typo would step for hours.
constexpr double kMaxAfter = 86400.0;
// A window taps through the pointer queue, which keeps up to 30 a second.
constexpr double kMaxWindowTaps = 30.0;

// WIDTHxHEIGHT, plain digits; large enough to read, small enough for one texture.
std::string TakeSize(CommandLine& o_line, std::string_view i_value) {
  // This text is what comes back for a refused value; an empty string means the size was stored.
  const std::string_view kTakes = "WIDTHxHEIGHT in pixels (90x160 to 8192x8192)";
  // The split is at the first x of either case: "540x960" gives "540" and "960". A second x would
  // stay in the height part and has to fail as a number there.
  const std::size_t x = i_value.find_first_of("xX");
  if (x == std::string_view::npos) return std::string(kTakes);
  const std::string_view w = i_value.substr(0, x);
  const std::string_view h = i_value.substr(x + 1);
  // Signs are refused here, before the numbers are parsed, so "+540x960" fails whatever
  // ParseInteger makes of a plus.
  if (w.starts_with('+') || w.starts_with('-') || h.starts_with('+') || h.starts_with('-'))
    return std::string(kTakes);
  const auto width = cli::ParseInteger(w);
  const auto height = cli::ParseInteger(h);
  // The empty results must be tested first, since the comparisons dereference them. The limits are
  // inclusive and belong to each side: 90x160 passes, but 160x90 fails because its height is below
  // 160.
  if (!width || !height || *width < 90 || *height < 160 || *width > 8192 || *height > 8192)
    return std::string(kTakes);
  // Both fields are written only after both numbers passed, so a refused size leaves the line as
  // it was.
  o_line.width = static_cast<int>(*width);
  o_line.height = static_cast<int>(*height);
  return {};
}

using Option = cli::Option<CommandLine>;

// One row per option, in the order --help lists them.
const std::array kOptions = {
    Option{"--headless", "", "play without a window as fast as it goes (needs --seconds)", kSwitch,
           cli::Flag(&CommandLine::headless)},
    Option{"--screenshot", "FILE", "no window: step the game, then write the frame as a PNG", kSwitch,
           cli::Text(&CommandLine::screenshot)},
    Option{"--sound-test", "", "play every sound in turn with its name", kSwitch,
           cli::Flag(&CommandLine::soundTest)},
    Option{"--write-sounds", "DIR", "write every sound as a WAV file into DIR", kSwitch,
           cli::Text(&CommandLine::writeSounds)},
    Option{"--has-window", "", "exit with 0 when this build can open a window, else 1", kSwitch,
           cli::Flag(&CommandLine::hasWindow)},
    Option{"--export-save", "FILE", "write the saved game of the data folder into FILE (.rbsave) and exit", kSwitch,
           cli::Text(&CommandLine::exportSave)},
    Option{"--import-save", "FILE", "check FILE (a .rbsave or a text code) and make it the saved game", kSwitch,
           cli::Text(&CommandLine::importSave)},
    Option{"--help", "", "this text (also -h)", kSwitch, cli::Flag(&CommandLine::help)},
    Option{"--seconds", "N", "game seconds to play, at most a year", kHeadless,
           cli::Decimal(&CommandLine::seconds, 0.0, HeadlessOptions::kMaxSeconds, true)},
    Option{"--bot", "greedy|none", "greedy also buys upgrades and moves on through the areas", kHeadless,
           cli::OneOf(&CommandLine::bot, {"greedy", "none"})},
    Option{"--taps", "R",
           "taps a second: headless 0 to 60 (default 5), window up to 30 (presses start first)", kPlay,
           cli::Decimal(&CommandLine::taps, 0.0, HeadlessOptions::kMaxTaps)},
    Option{"--seed", "S", "fix the random seed", kPlay, cli::Whole(&CommandLine::seed, 0, 4294967295)},
    Option{
        "--data-dir", "DIR",
        "where saves and logs go (else ROCKBREAKER_DATA, else the user folder; headless: ./rockbreaker-data)",
        kPlay | Bit(RunMode::EXPORT_SAVE) | Bit(RunMode::IMPORT_SAVE), cli::Text(&CommandLine::dataDir)},
    Option{"--trace", "FILE", "write a CSV row per game minute (area, gold, DPS, purchases ...) into FILE",
           kHeadless, cli::Text(&CommandLine::trace)},
    Option{"--lang", "ko|en", "language of the texts (else the system's)", kPlay,
           cli::OneOf(&CommandLine::language, {"ko", "en"})},
    Option{"--scene", "NAME", "first scene (Title, Intro, Game10 ...), default Title", kPicture,
           cli::Text(&CommandLine::scene)},
    Option{"--after", "SECONDS", "game seconds before the screenshot, default 0", kShot,
           cli::Decimal(&CommandLine::after, 0.0, kMaxAfter)},
    Option{"--size", "WxH", "window or picture size in pixels, e.g. 540x960", kPicture, &TakeSize},
    Option{"--fullscreen", "", "fill the screen", kPicture, cli::Flag(&CommandLine::fullscreen)},
    Option{"--software", "", "draw with the software renderer", kPicture, cli::Flag(&CommandLine::software)},
    Option{"--assets", "DIR", "folder of the shipped tables", kPicture, cli::Text(&CommandLine::assets)},
    Option{"--debris", "0..3", "the rock debris setting for this run", kPicture,
           cli::Whole(&CommandLine::debris, 0, 3)},
    Option{"--script", "FILE",
           "drive the window from FILE: lines \"SECONDS tap X Y|key NAME|shot F.png|ui F.json|quit\" in game time "
           "(no display: SDL's dummy driver)",
           kWindow, cli::Text(&CommandLine::script)},
    Option{"--stats", "", "print what the frames cost at the end (a screenshot draws every frame)", kPicture,
           cli::Flag(&CommandLine::stats)},
};

// For --help.
constexpr std::pair<unsigned, std::string_view> kModeNames[] = {
    {kWindow, "window"},
    {kShot, "screenshot"},
    {kHeadless, "headless"},
    {Bit(RunMode::SOUND_TEST), "sound test"},
    {Bit(RunMode::WRITE_SOUNDS), "write sounds"},
    {Bit(RunMode::HAS_WINDOW), "has window"},
    {Bit(RunMode::EXPORT_SAVE), "export save"},
    {Bit(RunMode::IMPORT_SAVE), "import save"},
};

// For "--bot only goes with --headless".
std::string_view ModeSwitch(RunMode i_mode) {
  // There is no default case, so a compiler can warn when a new RunMode has no text here. The
  // return after the switch serves values outside the enum.
  switch (i_mode) {
    case RunMode::WINDOW:
      return "a window";
    case RunMode::SCREENSHOT:
      return "--screenshot FILE";
    case RunMode::HEADLESS:
      return "--headless";
    case RunMode::SOUND_TEST:
      return "--sound-test";
    case RunMode::WRITE_SOUNDS:
      return "--write-sounds DIR";
    case RunMode::HAS_WINDOW:
      return "--has-window";
    case RunMode::EXPORT_SAVE:
      return "--export-save FILE";
    case RunMode::IMPORT_SAVE:
      return "--import-save FILE";
    case RunMode::HELP:
      return "--help";
  }
  return "";
}

// Lists the modes of a mask in the order of kModeNames. For kPicture the result is "a window or
// --screenshot FILE". A mode without a row in kModeNames, such as HELP, is left out of the text.
std::string OnlyWith(unsigned i_modes) {
  std::string text;
  for (const auto& [bit, name] : kModeNames) {
    if ((i_modes & bit) == 0) continue;
    // The cast back to RunMode works only for rows with a single bit, so kModeNames must not hold
    // a combined mask such as kPlay.
    text += (text.empty() ? "" : " or ") + std::string(ModeSwitch(static_cast<RunMode>(bit)));
  }
  return text;
}

}  // namespace

// The report interval is not set here and keeps the default of HeadlessOptions.
HeadlessOptions CommandLine::Headless() const {
  HeadlessOptions o;
  // ParseCommandLine refuses a headless line without --seconds, so the fallback of 0 matters only
  // for a CommandLine built some other way.
  o.seconds = seconds.value_or(0.0);
  // Copied only when given, so that the default of 5 taps stands; an explicit --taps 0 is a value
  // and turns the taps off.
  if (taps) o.taps = *taps;
  o.seed = seed;
  o.greedyBot = bot == "greedy";
  o.dataDir = dataDir;
  o.language = language;
  o.traceFile = trace;
  return o;
}

// The start time of the process is not known here: main sets it on the result. Options that were
// not given pass on their markers, such as 0 for width and height and -1 for debris.
sdl::WindowOptions CommandLine::Window() const {
  sdl::WindowOptions o;
  o.assetDir = assets;
  o.dataDir = dataDir;
  o.language = language;
  o.scene = scene;
  o.screenshotFile = screenshot;
  o.afterSeconds = static_cast<float>(after.value_or(0.0));
  o.width = width;
  o.height = height;
  o.fullscreen = fullscreen;
  o.softwareRenderer = software;
  o.seed = seed;
  // Unlike the headless run, a window without --taps gets 0 and does not tap by itself.
  o.taps = static_cast<float>(taps.value_or(0.0));
  o.debris = debris;
  o.stats = stats;
  o.scriptFile = script;
  return o;
}

CommandLineResult ParseCommandLine(std::span<const std::string_view> i_args) {
  CommandLineResult out;
  // Help wins over everything else on the line, as it always has.
  for (std::string_view arg : i_args) {
    // The raw arguments are scanned before any parsing, so an unknown option or a bad value
    // elsewhere on the line cannot hide the help. Even a --help standing where another option
    // expects its value counts.
    if (arg == "--help" || arg == "-h") {
      out.line.help = true;
      out.line.mode = RunMode::HELP;
      return out;
    }
  }
  const cli::Parsed<CommandLine> parsed = cli::Parse<CommandLine>(kOptions, i_args);
  // The values are taken over before the error check, so a failed result may hold a partly filled
  // line. Callers must look at ok() first.
  out.line = parsed.values;
  if (!parsed.ok()) {
    out.error = parsed.error;
    return out;
  }
  CommandLine& line = out.line;

  // The mode: at most one switch.
  std::string_view switchName;
  // Keeps the first switch that was given and turns a second one into an error; after an error the
  // later calls do nothing. With no switch at all the mode stays WINDOW.
  const auto choose = [&](bool i_given, RunMode i_mode, std::string_view i_name) {
    if (!i_given || !out.error.empty()) return;
    if (!switchName.empty()) {
      out.error = std::string(switchName) + " and " + std::string(i_name) + " do not go together";
      return;
    }
    switchName = i_name;
    line.mode = i_mode;
  };
  // The order of these calls, not the order typed, decides how a clash is worded: --sound-test
  // --headless still reports "--headless and --sound-test do not go together".
  choose(line.headless, RunMode::HEADLESS, "--headless");
  choose(!line.screenshot.empty(), RunMode::SCREENSHOT, "--screenshot");
  choose(line.soundTest, RunMode::SOUND_TEST, "--sound-test");
  choose(!line.writeSounds.empty(), RunMode::WRITE_SOUNDS, "--write-sounds");
  choose(line.hasWindow, RunMode::HAS_WINDOW, "--has-window");
  choose(!line.exportSave.empty(), RunMode::EXPORT_SAVE, "--export-save");
  choose(!line.importSave.empty(), RunMode::IMPORT_SAVE, "--import-save");
  if (!out.error.empty()) return out;

  // The given entries are row indexes into kOptions, and the first row that does not fit ends the
  // check. For --bot without a mode switch, the window's bit 1 & the row's 4 is 0, so the line is
  // refused. This has to follow the choice of mode, since a switch may come after the options that
  // need it.
  for (std::size_t row : parsed.given) {
    const Option& option = kOptions[row];
    if ((option.modes & Bit(line.mode)) == 0) {
      out.error = std::string(option.name) + " only goes with " + OnlyWith(option.modes);
      return out;
    }
  }
  // These rules depend on the mode, which a table row cannot express. For example --taps 45 is
  // within the table's limit of 60 and fine for a headless run, but a window or screenshot refuses
  // it.
  if (line.mode == RunMode::HEADLESS && !line.seconds) {
    out.error = "a headless run needs --seconds N (game seconds to play)";
  } else if ((line.mode == RunMode::WINDOW || line.mode == RunMode::SCREENSHOT) && line.taps &&
             *line.taps > kMaxWindowTaps) {
    out.error = "--taps takes a number from 0 to 30 in a window or a screenshot, not more";
  }
  return out;
}

// The option list is built from the same table the parser uses, so a new row appears here without
// further work; only the examples are written by hand.
std::string CommandLineHelp() {
  return "usage: rockbreaker [options]\n"
         "With no options the game opens in a window.\n"
         "  rockbreaker --headless --seconds 3600 --taps 5 --bot greedy --seed 1\n"
         "  rockbreaker --screenshot title.png --after 2 --scene Title\n\n" +
         cli::Help<CommandLine>(kOptions, kModeNames);
}

}  // namespace rb
