/*
 * Adds the scenario commands that run frames and control time. Each checks its words and returns
 * an empty string on success or a message on failure. `frames` and `wait` both end in RunFrames,
 * while the others change settings on the application or its engine. `wait` reads the frame time
 * when it is called, so an earlier `frametime` decides how many frames it takes.
 */
#include <cmath>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/WallClock.h"

#include "app/Application.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioSupport.h"

namespace rb {

using namespace scenario;

namespace {

// The longest `wait` (a day) and the shortest frame time: a wait's frame count always fits an
// int.
constexpr double kMaxWaitSeconds = 86400;
// At these limits a wait is 86400 / 0.0001 = 864,000,000 frames, below the int limit of
// 2,147,483,647.
constexpr double kMinFrameTime = 1e-4;

}  // namespace

void AddFrameCommands(ScenarioRunner& runner, Application& app) {
  runner.AddCommand("frames", [&app](const Words& w) -> std::string {
    int n = 0;
    if (w.size() != 2 || !ParseInt(w[1], n) || n < 0) return "usage: frames N";
    return RunFrames(app, n);
  });
  runner.AddCommand("wait", [&app](const Words& w) -> std::string {
    double s = 0;
    // Written as !(s >= 0) rather than s < 0 so that NaN is refused too.
    if (w.size() != 2 || !ParseDouble(w[1], s) || !(s >= 0) || s > kMaxWaitSeconds) {
      return "usage: wait SECONDS (0 to 86400, a day of frames)";
    }
    // Rounds up so the wait is never cut short by a part frame: 0.25 s at 0.1 s a frame gives 3.
    // Taking off 1e-6 first keeps a quotient that rounding left just above 6 from becoming 7.
    return RunFrames(app, static_cast<int>(std::ceil(s / app.frameTime() - 1e-6)));
  });
  runner.AddCommand("frametime", [&app](const Words& w) -> std::string {
    double s = 0;
    if (w.size() != 2 || !ParseDouble(w[1], s) || !(s >= kMinFrameTime) || s > 1) {
      return "usage: frametime SECONDS (0.0001 to 1)";
    }
    app.SetFrameTime(s);
    return "";
  });
  runner.AddCommand("realtime", [&app](const Words& w) -> std::string {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "usage: realtime on|off";
    app.SetRealTime(w[1] == "on");
    return "";
  });
  runner.AddCommand("timescale", [&app](const Words& w) -> std::string {
    double x = 0;
    if (w.size() != 2 || !ParseDouble(w[1], x) || !(x >= 0) || x > 100) {
      return "usage: timescale X (0 to 100)";
    }
    app.engine().time().timeScale = static_cast<float>(x);
    return "";
  });
  runner.AddCommand("clock", [&app](const Words& w) -> std::string {
    if (w.size() == 3 && w[1] == "set") {
      auto t = DateTime::Parse(w[2]);
      if (!t) return "clock set needs \"yyyy/MM/dd HH:mm:ss\", not '" + w[2] + "'";
      app.engine().clock().Set(*t);
      return "";
    }
    if (w.size() == 3 && w[1] == "advance" && w[2].size() >= 2) {
      double amount = 0;
      char unit = w[2].back();
      // Zero marks an unknown unit. For "90m" the scale is 60 and the amount 90, so the clock
      // moves 5400 seconds.
      double scale = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
      if (scale == 0 || !ParseDouble(w[2].substr(0, w[2].size() - 1), amount)) {
        return "clock advance needs a time such as 30h, 90m or 10s";
      }
      WallClock& clock = app.engine().clock();
      // Tried on the current time first, so an amount that leaves the date range returns before
      // the clock is touched.
      if (!clock.Now().TryAddSeconds(amount * scale)) {
        return "clock advance " + w[2] + " moves the clock past 0001/01/01 .. 9999/12/31";
      }
      clock.Advance(amount * scale);
      return "";
    }
    return "usage: clock advance 30h|90m|10s, or clock set \"yyyy/MM/dd HH:mm:ss\"";
  });
}

}  // namespace rb
