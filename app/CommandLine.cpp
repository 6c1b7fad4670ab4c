/*
 * Turns the program's arguments into a CommandLine by way of a CLI11 parser. MakeParser ties each
 * option to a field, through a callback or a direct binding, and attaches the checks on values.
 * Parse runs that parser, turns its exceptions into a help request, a version request or a
 * one-line error, and then settles whether a scenario is headless. Usage builds the same parser
 * just to print its help, so the help text and the accepted options cannot drift apart.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

#include "ads/AdsProfile.h"

namespace rb {
namespace {

/// What --help says after the options: the content lookup (ContentLocator's order), the files
/// the game writes and the environment it reads.
constexpr const char* kFooter = R"(
CONTENT
  The first of: --content DIR; $RINGBOUND_CONTENT_DIR; content/ beside the executable; the
  installed content seen from the executable (BINDIR/../share/ringbound/content, so a moved
  install works); the content of the prefix the game was built for; the source tree's content/.

FILES
  $XDG_DATA_HOME/ringbound/       progress and settings (default ~/.local/share/ringbound)
  $XDG_STATE_HOME/ringbound/ringbound.log
                                  this run's log (default ~/.local/state); the three runs
                                  before it in ringbound.log.1 to .3. A scenario run without
                                  --data-dir writes none.
  $XDG_CACHE_HOME/ringbound/      data the game can make again (default ~/.cache/ringbound)

ENVIRONMENT
  RINGBOUND_CONTENT_DIR           the content folder, when --content is not given
  XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME
                                  where the files above go
  SDL_VIDEODRIVER                 the window system SDL uses (offscreen: a window no one sees)
)";

/// Accepts a whole number from `low` to `high`; the message names the option and the range.
CLI::Validator WholeNumber(int low, int high, const std::string& what) {
  // An empty string tells CLI11 that the value passed. Comparing `end` with the end of the text
  // refuses trailing characters: for "12x" from_chars reads 12 and stops at the x. Empty text and
  // numbers too large for an int fail through `ec`, and a leading plus sign is refused because
  // from_chars does not take one.
  return CLI::Validator(
      [low, high, what](std::string& text) -> std::string {
        int n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size() && n >= low && n <= high) {
          return {};
        }
        return "needs " + what + ", not '" + text + "'";
      },
      "");
}

// Joins the names with ", " for the help text; the separator goes before each name but the first,
// so none is left at the end.
std::string AdsProfileList() {
  std::string names;
  for (std::string_view name : AdsProfile::Names()) {
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

/// The parser, writing into `cl`; `explicitHeadless` records a --headless given outright.
std::unique_ptr<CLI::App> MakeParser(CommandLine& cl, bool& explicitHeadless) {
  // The option callbacks and bindings hold references to `cl` and `explicitHeadless`, so both must
  // outlive the returned parser. CLI11 copies the option defaults into an option when it is added,
  // so the repeat policy has to be set before the options below.
  auto app = std::make_unique<CLI::App>("Ringbound, a 3D fighting game.", "ringbound");
  // A repeated option keeps its last value, as the player most likely meant.
  app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->set_help_flag("-h,--help", "Print this help and exit");
  app->set_version_flag("-v,--version", CommandLine::VersionLine(), "Print the version and exit");
  app->footer(kFooter);
  // The second flag is needed because --scenario sets cl.headless as well. With --scenario and
  // --window, Parse turns headless off again; with --headless added, explicitHeadless stops it
  // from doing so.
  app->add_flag_callback(
      "--headless",
      [&] {
        cl.headless = true;
        explicitHeadless = true;
      },
      "Run without a window, as fast as the frames allow");
  app->add_option_function<std::string>(
         "--scenario",
         [&](const std::string& file) {
           cl.scenario = file;
           cl.headless = true;
         },
         "Play the scenario FILE (headless unless --window) and exit with its result")
      ->type_name("FILE");
  app->add_option_function<std::string>(
         "--replay", [&](const std::string& file) { cl.replay = file; },
         "Play the battle replay FILE again headless and say whether it matches: exit 0 on a "
         "match, 1 on a mismatch (with the first different frame), 2 on an unreadable file")
      ->type_name("FILE");
  app->add_option_function<std::string>(
         "--record-replay", [&](const std::string& file) { cl.recordReplay = file; },
         "Write the replay of every match (not training) to FILE when it ends")
      ->type_name("FILE");
  app->add_option_function<std::string>(
         "--frame-data", [&](const std::string& name) { cl.frameData = name; },
         "Print the frame-data table of the fighter NAME (kaede, brann ...) and exit")
      ->type_name("NAME");
  // Only notes the wish: headless is decided in Parse, once all the options are known, so --window
  // may stand before or after --scenario.
  app->add_flag("--window", cl.window, "Play a scenario in the window instead of headless");
  app->add_flag("--sound", cl.sound,
                "Headless, play the sound through the sound card SDL picks (SDL_AUDIODRIVER=disk "
                "writes it to a file) instead of only keeping its time");
  // Read as they come, so the last of the two given counts.
  app->add_flag_callback(
         "--fullscreen", [&] { cl.fullscreen = true; }, "Start in fullscreen at the desktop's size")
      ->trigger_on_parse();
  // Without trigger_on_parse CLI11 would run both callbacks after parsing, in the order the
  // options were added, and --windowed would win whatever the player typed last. As it is,
  // "--windowed --fullscreen" ends as true. With neither flag the field stays unset, which differs
  // from false.
  app->add_flag_callback(
         "--windowed", [&] { cl.fullscreen = false; },
         "Start in a window (the last of the two counts)")
      ->trigger_on_parse();
  app->add_option_function<std::string>(
         "--scene", [&](const std::string& scene) { cl.scene = scene; },
         "Start on the scene NAME (from the scene list) or the scene file FILE.json")
      ->type_name("NAME|FILE.json");
  app->add_option_function<std::string>(
         "--content", [&](const std::string& dir) { cl.contentDir = dir; },
         "Read the game's content from DIR instead of looking for it (see CONTENT below)")
      ->type_name("DIR");
  app->add_option_function<std::string>(
         "--data-dir", [&](const std::string& dir) { cl.dataDir = dir; },
         "Keep the player's saved data in DIR (a scenario uses a fresh folder of its own)")
      ->type_name("DIR");
  // The check reads into the same 32-bit unsigned type as the field: 4294967295 is the largest
  // seed accepted, 4294967296 overflows and is refused, and so is -1, since from_chars takes no
  // minus sign for an unsigned number.
  app->add_option("--seed", cl.seed, "Seed the game's random numbers with N (default 1)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            std::uint32_t n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size()) return {};
            return "needs a whole number, not '" + text + "'";
          },
          ""));
  // The names come from AdsProfile::Names(), so the help follows that list. The default named in
  // the text is written out by hand and must match the initial value of adsProfile.
  app->add_option("--ads", cl.adsProfile,
                  "Simulate the ads network with PROFILE (default fill): " + AdsProfileList())
      ->type_name("PROFILE");
  // Stores the path and leaves cl.frames alone: without --frames that field is still unset after
  // parsing, and the default of 1 named in the help is not filled in here.
  app->add_option_function<std::string>(
         "--screenshot", [&](const std::string& file) { cl.screenshot = file; },
         "Write frame N (--frames, default 1) of the window to FILE.png and exit")
      ->type_name("FILE.png");
  app->add_option_function<int>(
         "--frames", [&](const int& n) { cl.frames = n; }, "Stop after N frames")
      ->type_name("N")
      ->check(WholeNumber(1, std::numeric_limits<int>::max(), "a whole number of at least 1"));
  app->add_option_function<int>(
         "--quality", [&](const int& level) { cl.quality = level; },
         "Start at quality level 0 (lowest) to 5 (highest)")
      ->type_name("0..5")
      ->check(WholeNumber(0, 5, "a level from 0 to 5"));
  // CLI11 runs the check before the callback, so ParseLevel sees one of these four names and its
  // outcome needs no test. The match is case-sensitive: "INFO" is refused. A new level has to be
  // added to this list to be accepted.
  app->add_option_function<std::string>(
         "--log-level", [&](const std::string& name) { Log::ParseLevel(name, cl.logLevel); },
         "Log lines of LEVEL and above (default info)")
      ->type_name("LEVEL")
      ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
  return app;
}

/// One line for a parse error, naming the argument.
std::string OneLine(const CLI::Error& e) {
  // CLI11 messages may span lines. Newlines become spaces and the trailing ones are cut, so
  // "a\nb\n" comes out as "a b".
  std::string text = e.what();
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// The two strings are joined by the compiler, so RB_VERSION must be defined as a quoted string
// literal.
std::string CommandLine::VersionLine() { return "ringbound " RB_VERSION; }

std::string CommandLine::Usage() {
  // The parser needs somewhere to write, but nothing is parsed here, so both objects are simply
  // dropped.
  CommandLine unused;
  bool explicitHeadless = false;
  return MakeParser(unused, explicitHeadless)->help();
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine cl;
  bool explicitHeadless = false;
  auto parser = MakeParser(cl, explicitHeadless);
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    parser->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CLI11 reports --help and --version by throwing types derived from ParseError. Their handlers
    // must stay ahead of the general one, or a request for help would come back as an error. Both
    // return at once, skipping the scenario rule below.
    cl.help = true;
    return cl;
  } catch (const CLI::CallForVersion&) {
    cl.version = true;
    return cl;
  } catch (const CLI::ParseError& e) {
    error = OneLine(e);
    return std::nullopt;
  }
  // A scenario runs headless unless it asks for the window; --headless always wins.
  if (cl.scenario && cl.window && !explicitHeadless) cl.headless = false;
  return cl;
}

}  // namespace rb
