/*
 * Lists the game's scenes as rows of name, factory and optional setup, and hands the array out
 * with its row count. The caller creates each row's scene, adds it under the row's name in row
 * order, then runs the setup on it. Four rows build a PlayScene, and three of those use a setup to
 * turn it into the auto-play, replay or replay-any-file variant.
 */
#include "main/SceneTable.h"

#include "play/PlayScene.h"
#include "scenes/ExtraMoneyScene.h"
#include "scenes/HallOfFameScene.h"
#include "scenes/HighScoreScene.h"
#include "scenes/LoadReplayScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OptionScene.h"
#include "scenes/SelectProfileScene.h"
#include "scenes/ShowResultScene.h"
#include "scenes/TitleScene.h"
#include "scenes/UpgradeScene.h"

namespace {

// Gives every row a plain function pointer that fits the create field; each call returns a new T.
template <class T>
Scene* Make() {
    return new T;
}

// Registration order. A scene that is not built yet has no row; the rows of
// the finished game, in order, are: STD_GAMEPLAY, SCENE_PLAY_VELMORA,
// SCENE_SHOW_RESULT, SCENE_LOAD_REPLAY, SCENE_HALL_OF_FAME,
// SCENE_PLAY_VELMORA_SCREENSAVER, SCENE_PLAY_VELMORA_REPLAY,
// SCENE_PLAY_VELMORA_REPLAYANYFILE, SCENE_SELECT_PROFILE,
// SCENE_UPGRADEOPTION, SCENE_LOAD, SCENE_MAIN_MENU, SCENE_OPTION,
// SCENE_TITLE, SCENE_HIGH_SCORE, SCENE_EXTRAMONEY.
const SceneTableEntry kSceneTable[] = {
    {"STD_GAMEPLAY", &Make<StdGameplayScene>, nullptr},
    {PlayScene::kScenePlay, &Make<PlayScene>, nullptr},
    {ShowResultScene::kSceneName, &Make<ShowResultScene>, nullptr},
    {LoadReplayScene::kSceneName, &Make<LoadReplayScene>, nullptr},
    {"SCENE_HALL_OF_FAME", &Make<HallOfFameScene>, nullptr},
    {PlayScene::kSceneAutoPlay, &Make<PlayScene>, &PlayScene::SetUpAutoPlay},
    {PlayScene::kSceneReplay, &Make<PlayScene>, &PlayScene::SetUpReplay},
    {PlayScene::kSceneReplayAnyFile, &Make<PlayScene>, &PlayScene::SetUpReplayAnyFile},
    {SelectProfileScene::kSceneName, &Make<SelectProfileScene>, nullptr},
    {"SCENE_UPGRADEOPTION", &Make<UpgradeScene>, nullptr},
    {"SCENE_LOAD", &Make<LoadingScene>, nullptr},
    {"SCENE_MAIN_MENU", &Make<MainMenuScene>, nullptr},
    {"SCENE_OPTION", &Make<OptionScene>, nullptr},
    {"SCENE_TITLE", &Make<TitleScene>, nullptr},
    {HighScoreScene::kSceneName, &Make<HighScoreScene>, nullptr},
    {"SCENE_EXTRAMONEY", &Make<ExtraMoneyScene>, nullptr},
};

}  // namespace

// The count comes from the array size, so adding or removing a row needs no other change: with the
// sixteen rows here, *count is 16. count must not be null.
const SceneTableEntry* GetSceneTable(int* count) {
    *count = static_cast<int>(sizeof kSceneTable / sizeof kSceneTable[0]);
    return kSceneTable;
}
