// "SCENE_LOAD_REPLAY": the replay browser. Lists the replay files of the
// "Replay" folder with the chosen one's mode and scores; "View" plays a file
// in the replay form of the play scene, "Delete" removes one after a
// confirmation, "Cancel" returns to the main menu.
#pragma once

#include "scenes/ReplaySceneBase.h"

class ImageDialog;
class ImageEditBox;

class LoadReplayScene : public ReplaySceneBase {
public:
    static constexpr const char* kSceneName = "SCENE_LOAD_REPLAY";

    LoadReplayScene() = default;
    ~LoadReplayScene() override = default;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int paused) override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // Enabled states of the container and the main dialog. 1.
    int UpdateControls();

    enum : int {
        kViewId = 3,
        kCancelId = 4,
        kDeleteId = 5,
        kConfirmDeleteId = 6,
        kCancelDeleteId = 7,
        kDetailsId = 0x10001,
    };

    // For the tests.
    ImageDialog* GetMainDialog() const { return m_pMainDialog; }
    ImageDialog* GetConfirmDialog() const { return m_pConfirmDialog; }
    ImageDialog* GetDetailsPanel() const { return m_pDetails; }
    ImageEditBox* GetNameBox() const { return m_pNameBox; }
    ScrollListBox* GetListBox() const { return m_pListBox; }

private:
    void BuildWidgets();
    // The typed name's replay path when that file opens, else "".
    String OpenableTypedPath() const;
    void View();
    void Delete();

    ImageDialog* m_pMainDialog = nullptr;
    ImageDialog* m_pConfirmDialog = nullptr;
};
