#pragma once

namespace rb {

class Application;
class ScenarioRunner;

// The scenario language's command groups; each adds its commands to the runner. They look the
// engine up through the application on every call, since `restart` replaces it.

/// `frames`, `wait`, `frametime`, `timescale`, `clock`.
void AddFrameCommands(ScenarioRunner& runner, Application& app);
/// `key`, `axis`, `button`, `pointer`, `click`.
void AddInputCommands(ScenarioRunner& runner, Application& app);
/// `set pref`, `save`, `dump prefs`, `expect pref`.
void AddStoreCommands(ScenarioRunner& runner, Application& app);
/// `call`, `set field`, `set active`, `dump tree`, and `expect active|inactive|missing|text|
/// textmatch|enabled|disabled|field|value`.
void AddObjectCommands(ScenarioRunner& runner, Application& app);
/// `battle end` (the live fighting framework's battle session).
void AddBattleCommands(ScenarioRunner& runner);
/// `load`, `restart`, `app`, `focus`, `signal`, `screenshot`, `echo`, `expect scene`, and `expect
/// log| nolog|logcount|logorder`.
void AddAppCommands(ScenarioRunner& runner, Application& app);

}  // namespace rb
