#pragma once

namespace rb {

class Application;
class ScenarioRunner;

/// Adds the scenario commands that steer the ads SDK and check what it shows:
/// `ads FORMAT fill|nofill|failshow`, `ads rewarded watch|skip`, `ads close`,
/// `expect ad showing FORMAT`, `expect ad none [FORMAT]`.
void AddAdsScenarioCommands(ScenarioRunner& runner, Application& app);

}  // namespace rb
