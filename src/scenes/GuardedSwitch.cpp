#include "scenes/GuardedSwitch.h"

#include "engine/app/Scene.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"

int CanSwitchTo(const Scene& from, const String& sTarget) {
    if (from.m_pOwner && from.m_pOwner->FindScene(sTarget)) return 1;
    WriteLog("Scene " + sTarget + " not found at " + from.m_sName + " exit");
    return 0;
}
