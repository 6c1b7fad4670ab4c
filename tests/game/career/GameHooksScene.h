#pragma once
#include <array>
#include <utility>

namespace rb::test {

/// The fighters' model templates of the scene below (name, text): a root with its record, Kaede
/// (0) health 100, power 80; Brann (1) health 900, power 120. Write them before the scene loads.
inline constexpr std::array<std::pair<const char*, const char*>, 2> kGameHooksFighters = {{
    {"hooks_kaede", R"({"objects": [{"id": 1, "name": "Kaede", "components": [
      {"type": "CharacterProperties", "CharacterId": 0, "health": 100, "power": 80}]}]})"},
    {"hooks_brann", R"({"objects": [{"id": 1, "name": "Brann", "components": [
      {"type": "CharacterProperties", "CharacterId": 1, "health": 900, "power": 120}]}]})"},
}};

/// The game's framework and screens in a small scene without fades: a wallet, a config with
/// two fighters (their models: kGameHooksFighters), the main menu, versus set-up, character
/// selection, stage selection, story opening, loading, battle interface, pause, game over,
/// congratulations and the versus result with its title and reward texts. No ads manager: the ads
/// calls log instead.
inline constexpr const char* kGameHooksScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Config", "components": [{"type": "FightingConfig",
    "characters": [{"name": "Kaede", "model": "hooks_kaede", "lifePoints": 1000},
      {"name": "Brann", "model": "hooks_brann", "lifePoints": 1100}],
    "stages": [{"name": "Harbour"}, {"name": "Dojo"}],
    "player1Character": {"name": "Kaede"}, "player2Character": {"name": "Brann"},
    "roundTimer": 99, "totalRounds": 5, "screenFadeDuration": 0.25}]},
  {"id": 3, "name": "Framework", "components": [{"type": "DefaultFightingFramework",
    "mainMenuScreen": 20, "versusModeScreen": 30, "characterSelectionScreen": 40,
    "stageSelectionScreen": 50, "storyModeOpeningScreen": 55, "loadingScreen": 60,
    "battleInterface": 70, "pauseScreen": 80, "gameOverScreen": 85,
    "congratulationsScreen": 86, "versusModeAfterBattleScreen": 87}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 20, "name": "MainMenu", "parent": 10, "components": [{"type": "DefaultMainMenuScreen"}]},
  {"id": 30, "name": "Versus", "parent": 10, "active": false, "components": [
    {"type": "DefaultVersusModeScreen"}]},
  {"id": 40, "name": "Characters", "parent": 10, "active": false, "components": [
    {"type": "DefaultCharacterSelectionScreen"}]},
  {"id": 50, "name": "Stages", "parent": 10, "active": false, "components": [
    {"type": "StageSelectionScreen"}]},
  {"id": 55, "name": "Story", "parent": 10, "active": false, "components": [
    {"type": "DefaultStoryModeOpeningScreen", "duration": 1}]},
  {"id": 60, "name": "Loading", "parent": 10, "active": false, "components": [
    {"type": "LoadingScreen", "duration": 1}]},
  {"id": 70, "name": "Battle", "parent": 10, "active": false, "components": [
    {"type": "BattleInterface"}]},
  {"id": 80, "name": "Pause", "parent": 10, "active": false, "components": [
    {"type": "DefaultPauseScreen"}]},
  {"id": 85, "name": "GameOver", "parent": 10, "active": false, "components": [
    {"type": "DefaultGameOverScreen"}]},
  {"id": 86, "name": "Congratulations", "parent": 10, "active": false, "components": [
    {"type": "CongratulationsScreen"}]},
  {"id": 87, "name": "Result", "parent": 10, "active": false, "components": [
    {"type": "DefaultVersusModeAfterBattleScreen", "TitleText": 88, "rewardText": 89}]},
  {"id": 88, "name": "Title", "parent": 87, "components": [{"type": "Text", "text": "RESULT"}]},
  {"id": 89, "name": "Reward", "parent": 87, "components": [{"type": "Text", "text": "0"}]}
]})";

}  // namespace rb::test
