#include "app/ScenarioRunner.h"

#include <cstdio>
#include <fstream>

#include "app/AdsScenarioCommands.h"
#include "app/ScenarioCommands.h"

namespace rb {

ScenarioRunner::ScenarioRunner(Application& app) {
  AddFrameCommands(*this, app);
  AddInputCommands(*this, app);
  AddStoreCommands(*this, app);
  AddObjectCommands(*this, app);
  AddAppCommands(*this, app);
  AddAdsScenarioCommands(*this, app);
  AddCommand("quit", [this](const Words&) -> std::string {
    quit_ = true;
    return "";
  });
}

void ScenarioRunner::AddCommand(const std::string& name, Command command) {
  commands_[name] = std::move(command);
}

bool ScenarioRunner::Split(const std::string& line, Words& words, std::string& error) {
  words.clear();
  std::string current;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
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

std::string ScenarioRunner::Dispatch(const Words& words) const {
  if (words.size() >= 2) {
    if (auto it = commands_.find(words[0] + " " + words[1]); it != commands_.end())
      return it->second(words);
  }
  if (auto it = commands_.find(words[0]); it != commands_.end()) return it->second(words);
  // A family of two-word commands: name its members.
  std::string family;
  const std::string prefix = words[0] + " ";
  for (auto it = commands_.lower_bound(prefix);
       it != commands_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    family += (family.empty() ? "" : "|") + it->first.substr(prefix.size());
  }
  if (family.empty()) return "unknown command '" + words[0] + "'";
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return "unknown command '" + line + "' (usage: " + words[0] + " " + family + " ...)";
}

int ScenarioRunner::Run(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "scenario: cannot read %s\n", file.string().c_str());
    return 2;
  }
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    Words words;
    std::string error;
    if (Split(line, words, error)) error = Dispatch(words);
    if (!error.empty()) {
      std::fprintf(stderr, "%s:%d: %s\n  -> %s\n", file.string().c_str(), number, line.c_str(),
                   error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace rb
