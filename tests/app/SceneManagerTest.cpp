/*
 * Tests of how SceneManager switches scenes. A scene named during Update or Enter takes over only
 * at the next Update, which runs the old scene's Leave, then the new scene's Enter, then its
 * Update with a time step of zero. Render between those two Updates draws nothing. Every
 * RecordingScene appends to one shared log, so the order of calls is checked by comparing that log
 * with the expected list. Names that match no scene end play after Leave, and duplicate or null
 * scenes are refused.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/app/SceneManager.h"

namespace {

using apptest::RecordingScene;
using Log = std::vector<std::string>;

// The log is declared before the manager, so it is destroyed after the manager, while scenes that
// write to it through a pointer may still exist.
struct Fixture {
    Log log;
    SceneManager mgr;
    // The raw pointer is returned so a test can set what the scene names next and what it returns.
    RecordingScene* Add(const char* name) {
        RecordingScene* s = new RecordingScene(name, &log);
        mgr.AddScene(s);
        return s;
    }
};

TEST(SceneManager, SwitchDuringUpdateRendersNothingThenEntersWithZeroDt) {
    Fixture f;
    RecordingScene* a = f.Add("A");
    RecordingScene* b = f.Add("B");
    f.mgr.SetCurrentByName("A");
    EXPECT_EQ(f.mgr.Update(0.02f, 0), 1);
    EXPECT_FLOAT_EQ(a->m_fTimeInScene, 0.02f);  // the pending Enter keeps the frame time
    a->nextInUpdate = "B";
    EXPECT_EQ(f.mgr.Update(0.03f, 0), 1);
    // A switch that has been named but not yet run leaves the manager unsettled.
    EXPECT_EQ(f.mgr.IsSettled(), 0);
    f.log.clear();
    EXPECT_EQ(f.mgr.Render(), 1);  // pending switch: nothing drawn
    EXPECT_TRUE(f.log.empty());
    // The switch runs at the start of this Update. The 0.04 frame time is not passed on: B's first
    // Update sees 0.00, and both scenes' time in scene goes back to 0.
    EXPECT_EQ(f.mgr.Update(0.04f, 0), 1);
    EXPECT_EQ(f.log, Log({"A.Leave", "B.Enter", "B.Update(0.00)"}));
    EXPECT_EQ(a->m_fTimeInScene, 0.0f);
    EXPECT_EQ(b->m_fTimeInScene, 0.0f);
    EXPECT_EQ(f.mgr.Update(0.05f, 0), 1);
    EXPECT_FLOAT_EQ(b->m_fTimeInScene, 0.05f);
    EXPECT_EQ(f.mgr.Update(0.05f, 1), 1);  // paused: time stands
    EXPECT_FLOAT_EQ(b->m_fTimeInScene, 0.05f);
}

TEST(SceneManager, ChainNamedInEnterAndSelfSwitch) {
    Fixture f;
    RecordingScene* a = f.Add("A");
    RecordingScene* b = f.Add("B");
    f.Add("C");
    // Because B names C in its own Enter, the same Update leaves B at once and enters C. B never
    // gets an Update, and only C, the last scene in the chain, gets the zero-time Update.
    b->nextInEnter = "C";
    f.mgr.SetCurrentByName("A");
    f.mgr.Update(0.01f, 0);
    a->nextInUpdate = "B";
    f.mgr.Update(0.01f, 0);
    f.log.clear();
    f.mgr.Update(0.01f, 0);
    EXPECT_EQ(f.log, Log({"A.Leave", "B.Enter", "B.Leave", "C.Enter", "C.Update(0.00)"}));
    EXPECT_EQ(f.mgr.GetCurrent()->m_sName, "C");

    RecordingScene* c = static_cast<RecordingScene*>(f.mgr.GetCurrent());
    // A scene that names itself is left and entered again, as any other switch would be.
    c->nextInUpdate = "C";
    f.mgr.Update(0.01f, 0);
    f.log.clear();
    f.mgr.Update(0.01f, 0);
    EXPECT_EQ(f.log, Log({"C.Leave", "C.Enter", "C.Update(0.00)"}));
}

TEST(SceneManager, UnknownNameEndsAfterLeaveWithoutEnter) {
    Fixture f;
    RecordingScene* a = f.Add("A");
    f.mgr.SetCurrentByName("A");
    f.mgr.Update(0.01f, 0);
    // Since no scene is called "Exit", the switch runs A's Leave and enters nothing. From then on
    // Update and Render return 0 because there is no current scene.
    a->nextInUpdate = "Exit";
    f.mgr.Update(0.01f, 0);
    f.log.clear();
    EXPECT_EQ(f.mgr.Update(0.01f, 0), 0);
    EXPECT_EQ(f.log, Log({"A.Leave"}));
    EXPECT_EQ(f.mgr.GetCurrent(), nullptr);
    EXPECT_EQ(f.mgr.Update(0.01f, 0), 0);
    EXPECT_EQ(f.mgr.Render(), 0);
}

TEST(SceneManager, DuplicatesUnknownNamesAndResults) {
    Fixture f;
    RecordingScene* first = f.Add("A");
    // A second scene named "A" and a null pointer are both refused with 0. The first "A" stays
    // registered and is found by name, and its owner is the manager.
    EXPECT_EQ(f.mgr.AddScene(new RecordingScene("A", &f.log)), 0);
    EXPECT_EQ(f.mgr.AddScene(nullptr), 0);
    EXPECT_EQ(f.mgr.GetSceneCount(), 1);
    EXPECT_EQ(f.mgr.FindScene("A"), first);
    EXPECT_EQ(first->m_pOwner, &f.mgr);

    // An unknown name leaves the current scene unchanged, whether that is none or A. It also sets
    // no Enter pending.
    f.mgr.SetCurrentByName("nope");
    EXPECT_EQ(f.mgr.GetCurrent(), nullptr);
    EXPECT_EQ(f.mgr.Update(0.0f, 0), 0);  // no current scene
    f.mgr.SetCurrentByName("A");
    f.mgr.Update(0.0f, 0);
    EXPECT_EQ(f.mgr.IsEnterPending(), 0);
    f.mgr.SetCurrentByName("nope");
    EXPECT_EQ(f.mgr.GetCurrent(), first);
    EXPECT_EQ(f.mgr.IsEnterPending(), 0);

    // Update and Render pass back the current scene's own result.
    first->updateResult = 0;
    EXPECT_EQ(f.mgr.Update(0.0f, 0), 0);
    first->renderResult = 0;
    EXPECT_EQ(f.mgr.Render(), 0);
}

}  // namespace
