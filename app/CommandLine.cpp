#include "app/CommandLine.h"

#include <charconv>

namespace rb {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string CommandLine::Usage() {
  return "usage: ringbound [--headless] [--scenario FILE] [--scene NAME|FILE.json] [--data-dir "
         "DIR]\n"
         "                 [--seed N] [--ads PROFILE] [--screenshot FILE.png] [--frames N]\n"
         "                 [--quality 0..5] [--window]\n"
         "  --screenshot writes frame N (--frames, default 1) of the window as a PNG and quits.\n"
         "  --window runs a scenario in the window instead of headless.\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine cl;
  bool explicitHeadless = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      cl.headless = true;
      explicitHeadless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--scenario") {
      auto v = value();
      if (!v) return std::nullopt;
      cl.scenario = *v;
      cl.headless = true;
    } else if (a == "--scene") {
      auto v = value();
      if (!v) return std::nullopt;
      cl.scene = *v;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      cl.dataDir = *v;
    } else if (a == "--seed") {
      auto v = value();
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, cl.seed)) {
        error = "--seed needs a whole number, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--ads") {
      auto v = value();
      if (!v) return std::nullopt;
      cl.adsProfile = *v;
    } else if (a == "--screenshot") {
      auto v = value();
      if (!v) return std::nullopt;
      cl.screenshot = *v;
    } else if (a == "--frames") {
      auto v = value();
      if (!v) return std::nullopt;
      int n = 0;
      if (!ParseNumber(*v, n) || n < 1) {
        error = "--frames needs a whole number of at least 1, not '" + *v + "'";
        return std::nullopt;
      }
      cl.frames = n;
    } else if (a == "--quality") {
      auto v = value();
      if (!v) return std::nullopt;
      int n = 0;
      if (!ParseNumber(*v, n) || n < 0 || n > 5) {
        error = "--quality needs a level from 0 to 5, not '" + *v + "'";
        return std::nullopt;
      }
      cl.quality = n;
    } else if (a == "--window") {
      cl.window = true;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  // A scenario runs headless unless it asks for the window; --headless always wins.
  if (cl.scenario && cl.window && !explicitHeadless) cl.headless = false;
  return cl;
}

}  // namespace rb
