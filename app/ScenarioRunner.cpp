/*
 * Reads a scenario file into lines and plays them in order against the application. The
 * constructor fills a table of named commands; Run splits each line into words, handles `repeat`
 * and `end` itself and passes the rest to Dispatch, which picks the command by its first one or
 * two words. An error text from any of these steps stops the run with the line's number. A quit
 * signal or the `quit` command ends it early.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/FileReader.h"

#include "app/AdsScenarioCommands.h"
#include "app/Application.h"
#include "app/QuitSignal.h"
#include "app/ScenarioCommands.h"

namespace rb {

ScenarioRunner::ScenarioRunner(Application& app) : app_(app) {
  AddFrameCommands(*this, app);
  AddInputCommands(*this, app);
  AddStoreCommands(*this, app);
  AddObjectCommands(*this, app);
  AddAppCommands(*this, app);
  AddBattleCommands(*this);
  AddAdsScenarioCommands(*this, app);
  // Only raises a flag: Run's loop tests it before taking the next line, so this line still
  // finishes as a success.
  AddCommand("quit", [this](const Words&) -> std::string {
    quit_ = true;
    return "";
  });
}

void ScenarioRunner::AddCommand(const std::string& name, Command command) {
  // A name added a second time replaces the earlier command.
  commands_[name] = std::move(command);
}

// Goes through the line once, character by character. Quotes may open in the middle of a word:
// ab"c d"e is the single word `abc de`.
bool ScenarioRunner::Split(const std::string& line, Words& words, std::string& error) {
  words.clear();
  std::string current;
  // `inWord` is kept apart from `current` being empty, so that a pair of quotes with nothing
  // between them still counts as a word.
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A backslash escapes only a quote or another backslash, and only inside quotes; before
      // other characters it stays in the word, so a regular expression such as "\d+" needs no
      // doubling.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        current += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(current));
      // A moved-from string has no specified content, so it is cleared before the next word
      // starts.
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) words.push_back(std::move(current));
  return true;
}

// Tries the two-word name first, so a family member wins over a command named by the first word
// alone. `words` must not be empty; Run ensures this by skipping lines that IsCommand refuses.
std::string ScenarioRunner::Dispatch(const Words& words) const {
  if (words.size() >= 2) {
    if (auto it = commands_.find(words[0] + " " + words[1]); it != commands_.end())
      return it->second(words);
  }
  if (auto it = commands_.find(words[0]); it != commands_.end()) return it->second(words);
  // A family of two-word commands: name its members.
  std::string family;
  const std::string prefix = words[0] + " ";
  // The map is sorted, so names with the same first word stand together: for `set colour` the
  // prefix "set " starts the walk at the first such name and collects endings like
  // active|field|pref for the message.
  for (auto it = commands_.lower_bound(prefix);
       it != commands_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    if (!family.empty()) family += '|';
    family += it->first.substr(prefix.size());
  }
  if (family.empty()) return "unknown command '" + words[0] + "'";
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return "unknown command '" + line + "' (usage: " + words[0] + " " + family + " ...)";
}

namespace {

// Blank lines and comments hold no command.
bool IsCommand(const std::string& line) {
  // Only a '#' that comes first marks a comment; later on a line it is an ordinary character, as
  // Split gives it no meaning.
  size_t start = line.find_first_not_of(" \t");
  return start != std::string::npos && line[start] != '#';
}

/// The pass count of a `repeat N` line: 1 to 100000.
std::optional<long> RepeatCount(const ScenarioRunner::Words& words, std::string& error) {
  char* end = nullptr;
  const long count = words.size() == 2 ? std::strtol(words[1].c_str(), &end, 10) : 0;
  // The size test comes first because `end` is set only when there are two words. `*end` catches
  // trailing characters as in `5x`, and an overflowing number comes back from strtol as a limit
  // that fails the range test.
  if (words.size() != 2 || *end != '\0' || count < 1 || count > 100000) {
    error = "usage: repeat N (1 to 100000), then the lines to repeat, then end";
    return std::nullopt;
  }
  return count;
}

/// Has the log count, from the start of the run, every text that the script's `expect log`,
/// `expect nolog` and `expect logcount` lines look for: the captured log holds only recent lines.
void TrackExpectedLogText(const ScenarioRunner::Script& script, CaptureLogSink& log) {
  ScenarioRunner::Words w;
  std::string error;
  for (const std::string& line : script.lines) {
    // Lines that do not split are passed over here; Run reports them when it reaches them.
    if (!ScenarioRunner::Split(line, w, error) || w.size() < 3 || w[0] != "expect") continue;
    if (w[1] == "log" || w[1] == "nolog" || w[1] == "logcount") log.Track(w.back());
  }
}

}  // namespace

std::optional<ScenarioRunner::Script> ScenarioRunner::Load(const std::filesystem::path& file,
                                                           std::string& error) {
  std::string text, problem;
  if (FileReader::Read(file, kMaxFileBytes, text, problem) != FileReader::Status::Read) {
    error = "scenario " + file.string() + " " + problem;
    return std::nullopt;
  }
  Script script{file, {}};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Without this, a file with CRLF line ends would give the last word a stray '\r', and `quit`
    // would be an unknown command.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank and comment lines are kept too, so that index + 1 is the line number in the file.
    script.lines.push_back(std::move(line));
  }
  if (std::none_of(script.lines.begin(), script.lines.end(), IsCommand)) {
    error = "scenario " + file.string() + " has no command";
    return std::nullopt;
  }
  return script;
}

int ScenarioRunner::Run(const Script& script) {
  const std::string name = script.file.string();
  // A quit signal ends the run between two commands (a running `wait` ends at its next frame).
  auto stoppedBySignal = [&](size_t linesDone) {
    if (!QuitSignal::Raised()) return false;
    std::fprintf(stderr, "%s: stopped by signal %d (%s) after line %zu; the rest is skipped\n",
                 name.c_str(), QuitSignal::Number(), strsignal(QuitSignal::Number()), linesDone);
    return true;
  };
  // A signal that came before the run ends it without running a command.
  if (stoppedBySignal(0)) return QuitSignal::ExitCode();
  TrackExpectedLogText(script, app_.log());
  // Open `repeat` blocks, innermost last: where the block's body starts and the passes left.
  struct Repeat {
    size_t line;  // the repeat line's index
    long left;
  };
  std::vector<Repeat> repeats;
  for (size_t i = 0; i < script.lines.size() && !quit_; ++i) {
    const std::string& line = script.lines[i];
    if (!IsCommand(line)) continue;
    Words words;
    std::string error;
    if (Split(line, words, error)) {
      // Split gave at least one word here, because IsCommand found a character that is neither
      // blank nor '#'.
      if (words[0] == "repeat") {
        if (auto count = RepeatCount(words, error)) repeats.push_back({i, *count});
      } else if (words[0] == "end" && words.size() == 1) {
        if (repeats.empty()) {
          error = "end without repeat";
        } else if (--repeats.back().left > 0) {
          // The loop's ++i then moves on to the first line of the body. With `repeat 3` the passes
          // left go 3, 2, 1 at this jump and 0 at the third `end`, which closes the block, so the
          // body runs three times.
          i = repeats.back().line;
        } else {
          repeats.pop_back();
        }
      } else {
        // Done before each dispatched command, since an earlier one may have left the application
        // with a new engine.
        pads_.Sync(app_.engine().input());
        error = Dispatch(words);
      }
    }
    if (!error.empty()) {
      std::fprintf(stderr, "%s:%zu: %s\n  -> %s\n", name.c_str(), i + 1, line.c_str(),
                   error.c_str());
      return kFailed;
    }
    // Reached only when the line succeeded; a failed line returns kFailed even if a signal has
    // come in.
    if (stoppedBySignal(i + 1)) return QuitSignal::ExitCode();
  }
  // Leaving a block through `quit` is not a missing end. With several blocks open, the innermost
  // is named.
  if (!repeats.empty() && !quit_) {
    const size_t line = repeats.back().line;
    std::fprintf(stderr, "%s:%zu: %s\n  -> this repeat block has no end\n", name.c_str(), line + 1,
                 script.lines[line].c_str());
    return kFailed;
  }
  return kPassed;
}

int ScenarioRunner::Run(const std::filesystem::path& file) {
  std::string error;
  auto script = Load(file, error);
  if (!script) {
    std::fprintf(stderr, "ringbound: %s\n", error.c_str());
    return kUnusable;
  }
  return Run(*script);
}

}  // namespace rb
