/*
 * Adds the commands that write, save, print and check stored preferences. Each works directly on
 * the application's store, and a written value becomes an int or a string according to how it is
 * spelled.
 */
#include <string>

#include "engine/store/PrefsStore.h"

#include "app/Application.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioSupport.h"

namespace rb {

using namespace scenario;

void AddStoreCommands(ScenarioRunner& runner, Application& app) {
  runner.AddCommand("set pref", [&app](const Words& w) -> std::string {
    if (w.size() != 4) return "usage: set pref KEY VALUE";
    int n = 0;
    // The spelling decides the kind: 12 and 007 are stored as the ints 12 and 7, while 1.5 becomes
    // a string.
    if (ParseInt(w[3], n)) {
      app.store().SetInt(w[2], n);
    } else if (IsIntegerText(w[3])) {
      // An integer too large for an int is refused, as it would otherwise be stored as a string
      // without notice.
      return w[3] + " is outside the range of a stored int (-2147483648 to 2147483647)";
    } else {
      app.store().SetString(w[2], w[3]);
    }
    return "";
  });
  runner.AddCommand("save", [&app](const Words& w) -> std::string {
    if (w.size() != 1) return "usage: save";
    app.store().Save();
    return "";
  });
  runner.AddCommand("dump prefs", [&app](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: dump prefs";
    for (const auto& e : app.store().Entries()) {
      PrintLine(e.key + "\t" +
                (e.isInt ? "int\t" + std::to_string(e.intValue) : "string\t" + e.stringValue));
    }
    return "";
  });
  runner.AddCommand("expect pref", [&app](const Words& w) -> std::string {
    if (w.size() != 4) return "usage: expect pref KEY VALUE|missing";
    PrefsStore& store = app.store();
    std::string actual;
    switch (store.KindOf(w[2])) {
      case PrefsStore::Kind::Missing: actual = "missing"; break;
      case PrefsStore::Kind::Int: actual = std::to_string(store.GetInt(w[2])); break;
      case PrefsStore::Kind::String: actual = store.GetString(w[2]); break;
    }
    // Compared as text without tolerance, so a stored int 7 matches 7 but not 07.
    if (actual != w[3]) return "pref " + w[2] + " is " + actual + ", expected " + w[3];
    return "";
  });
}

}  // namespace rb
