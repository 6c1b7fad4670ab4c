#pragma once

namespace rb::test {

/// A small scene with every screen of the framework: a config with three fighters and two
/// stages, the framework, and each screen with the few elements the tests read. The battle
/// interface carries a battle session, which the framework uses only when a test hands it over.
inline constexpr const char* kFightingScene = R"({"objects": [
  {"id": 1, "name": "Config", "components": [{"type": "FightingConfig",
    "characters": [
      {"name": "Ayla", "color": "#C62828", "lifePoints": 1200, "maxGaugePoints": 100},
      {"name": "Bruno", "color": "#1565C0", "lifePoints": 900, "maxGaugePoints": 50},
      {"name": "Chen", "color": "#2E7D32"}],
    "stages": [{"name": "Dojo"}, {"name": "Harbour"}],
    "player1Character": {"name": "Ayla", "lifePoints": 1200},
    "player2Character": {"name": "Bruno", "lifePoints": 900},
    "storyModeCharacters": ["Ayla"],
    "trainingModeCharacters": ["Chen", "Ayla"],
    "roundTimer": 60, "totalRounds": 3, "screenFadeDuration": 0.1}]},
  {"id": 2, "name": "Framework", "components": [{"type": "FightingFramework",
    "mainMenuScreen": 20, "optionsScreen": 35, "versusModeScreen": 30,
    "characterSelectionScreen": 40, "stageSelectionScreen": 50, "storyModeOpeningScreen": 55,
    "loadingScreen": 60, "battleInterface": 70, "pauseScreen": 80, "gameOverScreen": 85,
    "congratulationsScreen": 86, "versusModeAfterBattleScreen": 87, "fadeImage": 11}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
  {"id": 20, "name": "MainMenu", "parent": 10, "components": [{"type": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "MainMenuScreen", "options": [21, 22, 23, 26, 27],
     "quitConfirmation": 25, "quitCancelButton": 27}]},
  {"id": 21, "name": "Versus", "parent": 20, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 50]},
    {"type": "Image"}, {"type": "Outline"}, {"type": "Button", "onClick": [
      {"target": 20, "component": "MainMenuScreen", "method": "GoToVersusModeScreen"}]}]},
  {"id": 22, "name": "Training", "parent": 20, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 50]},
    {"type": "Image"}, {"type": "Outline"}, {"type": "Button", "onClick": [
      {"target": 20, "component": "MainMenuScreen", "method": "GoToTrainingModeScreen"}]}]},
  {"id": 23, "name": "Quit", "parent": 20, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 50]},
    {"type": "Image"}, {"type": "Outline"}, {"type": "Button", "onClick": [
      {"target": 20, "component": "MainMenuScreen", "method": "Quit"}]}]},
  {"id": 25, "name": "QuitQuestion", "parent": 20, "active": false, "components": [
    {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}]},
  {"id": 26, "name": "Yes", "parent": 25, "components": [
    {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [100, 50]},
    {"type": "Image"}, {"type": "Button", "onClick": [
      {"target": 20, "component": "MainMenuScreen", "method": "ConfirmQuit"}]}]},
  {"id": 27, "name": "No", "parent": 25, "components": [
    {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [100, 50]},
    {"type": "Image"}, {"type": "Button", "onClick": [
      {"target": 20, "component": "MainMenuScreen", "method": "CancelQuit"}]}]},
  {"id": 11, "name": "Fade", "parent": 10, "active": false, "components": [{"type": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "color": [0, 0, 0, 0]}]},
  {"id": 30, "name": "Versus", "parent": 10, "active": false, "components": [
    {"type": "VersusModeScreen", "options": [31]}]},
  {"id": 31, "name": "Cpu", "parent": 30, "components": [{"type": "Button", "onClick": [
    {"target": 30, "component": "VersusModeScreen", "method": "PlayerVsCpu"}]}]},
  {"id": 35, "name": "Options", "parent": 10, "active": false, "components": [
    {"type": "OptionsScreen"}]},
  {"id": 40, "name": "Characters", "parent": 10, "active": false, "components": [
    {"type": "CharacterSelectionScreen", "tiles": [41, 42, 43, 44],
     "player1Cursor": 45, "player2Cursor": 46, "prompt": 47, "player1Name": 48}]},
  {"id": 41, "name": "Tile1", "parent": 40, "components": [
    {"type": "RectTransform", "anchoredPosition": [-300, 0]}, {"type": "Image"}]},
  {"id": 141, "name": "Name", "parent": 41, "components": [{"type": "Text"}]},
  {"id": 42, "name": "Tile2", "parent": 40, "components": [
    {"type": "RectTransform", "anchoredPosition": [-100, 0]}, {"type": "Image"}]},
  {"id": 142, "name": "Name", "parent": 42, "components": [{"type": "Text"}]},
  {"id": 43, "name": "Tile3", "parent": 40, "components": [
    {"type": "RectTransform", "anchoredPosition": [100, 0]}, {"type": "Image"}]},
  {"id": 143, "name": "Name", "parent": 43, "components": [{"type": "Text"}]},
  {"id": 44, "name": "Tile4", "parent": 40, "components": [
    {"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"}]},
  {"id": 144, "name": "Name", "parent": 44, "components": [{"type": "Text"}]},
  {"id": 45, "name": "Cursor1", "parent": 40, "components": [{"type": "RectTransform"}]},
  {"id": 46, "name": "Cursor2", "parent": 40, "components": [{"type": "RectTransform"}]},
  {"id": 47, "name": "Prompt", "parent": 40, "components": [{"type": "Text"}]},
  {"id": 48, "name": "Player1Name", "parent": 40, "components": [{"type": "Text"}]},
  {"id": 50, "name": "Stages", "parent": 10, "active": false, "components": [
    {"type": "StageSelectionScreen", "stageName": 51}]},
  {"id": 51, "name": "StageName", "parent": 50, "components": [{"type": "Text"}]},
  {"id": 55, "name": "Story", "parent": 10, "active": false, "components": [
    {"type": "StoryModeOpeningScreen", "duration": 1}]},
  {"id": 60, "name": "Loading", "parent": 10, "active": false, "components": [
    {"type": "LoadingScreen", "duration": 1, "player1Name": 61, "player2Name": 62}]},
  {"id": 61, "name": "Name1", "parent": 60, "components": [{"type": "Text"}]},
  {"id": 62, "name": "Name2", "parent": 60, "components": [{"type": "Text"}]},
  {"id": 70, "name": "Battle", "parent": 10, "active": false, "components": [
    {"type": "BattleInterface", "player1Life": 71, "timer": 72, "announcement": 73,
     "player1RoundPips": [74, 75], "player2Name": 76}]},
  {"id": 71, "name": "Life1", "parent": 70, "components": [{"type": "Image"}]},
  {"id": 72, "name": "Timer", "parent": 70, "components": [{"type": "Text"}]},
  {"id": 73, "name": "Announcement", "parent": 70, "components": [{"type": "Text"}]},
  {"id": 74, "name": "Pip1", "parent": 70, "components": [{"type": "Image"}]},
  {"id": 75, "name": "Pip2", "parent": 70, "components": [{"type": "Image"}]},
  {"id": 76, "name": "Name2", "parent": 70, "components": [{"type": "Text"}]},
  {"id": 77, "name": "Session", "parent": 70, "components": [
    {"type": "BattleSession", "battleInterface": 70, "resultDelay": 1}]},
  {"id": 80, "name": "Pause", "parent": 10, "active": false, "components": [
    {"type": "PauseScreen", "options": [81]}]},
  {"id": 81, "name": "Resume", "parent": 80, "components": [{"type": "Button", "onClick": [
    {"target": 80, "component": "PauseScreen", "method": "Resume"}]}]},
  {"id": 85, "name": "GameOver", "parent": 10, "active": false, "components": [
    {"type": "GameOverScreen"}]},
  {"id": 86, "name": "Congratulations", "parent": 10, "active": false, "components": [
    {"type": "CongratulationsScreen"}]},
  {"id": 87, "name": "Result", "parent": 10, "active": false, "components": [
    {"type": "VersusModeAfterBattleScreen", "resultText": 88}]},
  {"id": 88, "name": "ResultText", "parent": 87, "components": [{"type": "Text"}]}
]})";

}  // namespace rb::test
