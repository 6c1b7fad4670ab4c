/*
 * Registers the scenario commands that drive the application or check its scene and log. Each
 * handler checks its word count first, then acts, and returns an empty string on success or a
 * message on failure. The words include the command itself, so arguments start at w[1], or at w[2]
 * for the "expect" commands. Handlers that need the application hold it by reference, so it must
 * outlive any command the runner still executes.
 */
#include <csignal>
#include <fmt/format.h>
#include <string>

#include "app/Application.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioSupport.h"

namespace rb {

using namespace scenario;

namespace {

// Each text in some log line, in the order given (a later text in a later line).
std::string ExpectLogOrder(const CaptureLogSink& log, const Words& w) {
  // Two command words and at least two texts, since one text alone has no order.
  if (w.size() < 4) return "usage: expect logorder \"TEXT\" \"TEXT\" ...";
  const auto lines = log.Lines();
  // `next` only moves forward, so the log is walked once for all the texts. With lines "a", "b",
  // "a", the texts "b" "a" match the second and third lines, while "b" "b" fails because the
  // second search starts after the only "b".
  size_t next = 0;
  for (size_t i = 2; i < w.size(); ++i) {
    while (next < lines.size() && lines[next].text.find(w[i]) == std::string::npos) ++next;
    if (next == lines.size()) {
      std::string after = i == 2 ? "" : " after a line with \"" + w[i - 1] + "\"";
      return "no log line" + after + " contains \"" + w[i] + "\"";
    }
    // Stepping past the match keeps one line from serving two texts.
    ++next;
  }
  return "";
}

}  // namespace

void AddAppCommands(ScenarioRunner& runner, Application& app) {
  runner.AddCommand("load", [&app](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: load SCENE (a build index, a name or a .json file)";
    Engine& engine = app.engine();
    int index = 0;
    // A word that ParseInt accepts is taken as a build index; anything else goes to LoadScene as a
    // name or file.
    bool ok =
        ParseInt(w[1], index) ? engine.scenes().LoadScene(index) : engine.scenes().LoadScene(w[1]);
    if (!ok) return "the scene could not be loaded: " + engine.failure();
    return RunFrames(app, 1);  // the switch happens at the end of a frame
  });
  // No handler keeps an Engine reference between calls; each asks `app` for it again, so none is
  // left stale if a restart replaces the engine.
  runner.AddCommand("restart", [&app](const Words& w) -> std::string {
    if (w.size() != 1) return "usage: restart";
    if (!app.Restart()) return "the game could not start again: " + app.engine().failure();
    return "";
  });
  runner.AddCommand("app", [&app](const Words& w) -> std::string {
    if (w.size() != 2 || (w[1] != "background" && w[1] != "foreground"))
      return "usage: app background|foreground";
    // The check above let only two words through, so anything but "foreground" here is
    // "background".
    app.ReportVisibility(w[1] == "foreground");
    return "";
  });
  runner.AddCommand("focus", [&app](const Words& w) -> std::string {
    if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained")) return "usage: focus lost|gained";
    app.ReportFocus(w[1] == "gained");
    return "";
  });
  runner.AddCommand("screenshot", [&app](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: screenshot FILE.png";
    std::string error;
    if (!app.WriteScreenshot(w[1], error)) return "screenshot: " + error;
    return "";
  });
  runner.AddCommand("debug", [&app](const Words& w) -> std::string {
    if (w.size() != 3 || (w[1] != "colliders" && w[1] != "navigation") ||
        (w[2] != "on" && w[2] != "off")) {
      return "usage: debug colliders|navigation on|off";
    }
    // Headless runs draw no frame, so nothing would take the lines out of the buffer.
    if (!app.hasWindow()) return "debug: the debug views need the window (this run is headless)";
    app.engine().debugLines().SetShown(
        w[1] == "colliders" ? DebugLines::Layer::Colliders : DebugLines::Layer::Navigation,
        w[2] == "on");
    return "";
  });
  runner.AddCommand("signal", [](const Words& w) -> std::string {
    // 0 marks a wrong word count or an unknown word. The size test comes first, so w[1] is not
    // read when it is absent.
    const int number = w.size() != 2         ? 0
                       : w[1] == "interrupt" ? SIGINT
                       : w[1] == "terminate" ? SIGTERM
                       : w[1] == "hangup"    ? SIGHUP
                                             : 0;
    if (number == 0) return "usage: signal interrupt|terminate|hangup";
    // The handler has run by the time raise returns, so the next command already sees the request.
    // It must be installed beforehand, because the default action of these signals ends the
    // process.
    std::raise(number);  // delivered to the game's handler, as from `kill`
    return "";
  });
  runner.AddCommand("echo", [](const Words& w) -> std::string {
    PrintLine(Join(w, 1));
    return "";
  });
  runner.AddCommand("expect scene", [&app](const Words& w) -> std::string {
    int n = 0;
    if (w.size() != 3 || !ParseInt(w[2], n)) return "usage: expect scene N";
    SceneManager& scenes = app.engine().scenes();
    int actual = scenes.activeSceneIndex();
    if (actual != n) {
      return fmt::format("active scene is {} ('{}'), expected {}", actual, scenes.activeSceneName(),
                         n);
    }
    return "";
  });
  // The lambda outlives the loop, so it copies `wantSeen` and `kind`; the pointer stays valid
  // because it points to a string literal.
  for (const char* kind : {"log", "nolog"}) {
    // Wrapped in std::string to compare the text, as two char pointers would compare addresses.
    const bool wantSeen = std::string(kind) == "log";
    runner.AddCommand(std::string("expect ") + kind,
                      [&app, wantSeen, kind](const Words& w) -> std::string {
                        if (w.size() != 3)
                          return std::string("usage: expect ") + kind + " \"TEXT\"";
                        bool seen = app.log().Contains(w[2]);
                        if (wantSeen && !seen) return "no log line contains \"" + w[2] + "\"";
                        if (!wantSeen && seen) return "a log line contains \"" + w[2] + "\"";
                        return "";
                      });
  }
  runner.AddCommand("expect logcount", [&app](const Words& w) -> std::string {
    int n = 0;
    if (w.size() != 4 || !ParseInt(w[2], n)) return "usage: expect logcount N \"TEXT\"";
    int actual = app.log().Count(w[3]);
    // The count must match exactly: two matching lines fail "expect logcount 1", just as none
    // would.
    if (actual != n)
      return fmt::format("{} log lines contain \"{}\", expected {}", actual, w[3], n);
    return "";
  });
  runner.AddCommand("expect logorder",
                    [&app](const Words& w) { return ExpectLogOrder(app.log(), w); });
}

}  // namespace rb
