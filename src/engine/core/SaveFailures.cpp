/*
 * Turns a failed file write or delete into a log line and, at most once per run, a message box for
 * the player. ReportSaveFailure and TellIfNothingCanBeSaved share g_playerTold, so whichever shows
 * a box first silences the other's boxes, while log lines are written every time. The box names
 * the file's contents by matching its base name against a fixed table, and shows where the file
 * lies through the platform's data folder.
 */
#include "engine/core/SaveFailures.h"

#include <strings.h>

#include <string>

#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "platform/DataFolder.h"
#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

namespace {

// Set by the first box of the run; only ResetSaveFailureNoticeForTests clears it.
bool g_playerTold = false;

String FailureText(const char* action, const String& path, int error) {
    return String(action) + " " + path + ": " + platform::FileErrorText(error).c_str();
}

// What a file holds, in the player's words, told by its name.
const char* WhatTheFileHolds(const String& path) {
    const std::string p = path.GetData();
    // Both separators count, so "Save\Current.opt" and "Save/Current.opt" both reduce to
    // "Current.opt", which the case-blind match below finds.
    const size_t slash = p.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    static const struct {
        const char* name;
        const char* what;
    } kKinds[] = {
        {"Current.Opt", "Your game in progress"},
        {"LastGame.Opt", "The last stage of your finished game"},
        {"Replay.Opt", "The replay of your last stage"},
        {"HOF.dat", "Your trophies"},
        {"TTR.dat", "The tips you have seen"},
        {"hscore.dat", "The high scores"},
        {"Sound.dat", "Your sound setting"},
        {"nplay.dat", "The name of the current player"},
    };
    for (const auto& kind : kKinds)
        if (strcasecmp(name.c_str(), kind.name) == 0) return kind.what;
    // The length test keeps a name of exactly ".RP" out of the suffix match; "Stage1.rp" matches.
    if (name.size() > 3 && strcasecmp(name.c_str() + name.size() - 3, ".RP") == 0) return "Your replay";
    return "Some of your game";
}

// The box: what was not saved and why, and where the file lies on this
// computer.
String PlayerText(const String& path, int error) {
    std::string where;
    // When the data folder cannot place the file, the game path itself is shown.
    if (!platform::DataFolderPath(path.GetData(), &where)) where = path.GetData();
    const std::string text = std::string(WhatTheFileHolds(path)) + " could not be saved: " +
                             platform::FileErrorText(error) + ".\n\nThe file: " + where;
    return String(text.c_str());
}

}  // namespace

int ReportSaveFailure(const String& path, int error, SaveNotice notice) {
    WriteLog(FailureText("Could not save", path, error));
    // The log line is written first and always; only the box depends on the notice and on the
    // flag.
    if (notice == SaveNotice::kTellPlayer && !g_playerTold) {
        g_playerTold = true;
        platform::ShowMessageBox(nullptr, PlayerText(path, error).GetData(), "Error",
                                 platform::MessageBoxIcon::Error);
    }
    return 0;
}

int ReportSaveFailure(const String& path, const FileWriter& writer) {
    return ReportSaveFailure(path, writer.GetError(), SaveNotice::kTellPlayer);
}

bool TellIfNothingCanBeSaved() {
    const int error = platform::DataFolderWriteError();
    // 0 means the trial write worked: no log line and no box.
    if (error == 0) return true;
    const std::string reason = platform::FileErrorText(error);
    WriteLog(String(("Nothing can be saved in the data folder: " + reason).c_str()));
    if (!g_playerTold) {
        g_playerTold = true;
        const std::string text = "Nothing can be saved in your data folder: " + reason +
                                 ". You can play, but what you do is not kept.\n\nThe folder: " +
                                 platform::GetBaseFolder();
        platform::ShowMessageBox(nullptr, text.c_str(), "Error", platform::MessageBoxIcon::Error);
    }
    return false;
}

// Only logged: a failed delete never shows a box and leaves g_playerTold as it is.
void LogRemovalFailure(const String& path, int error) { WriteLog(FailureText("Could not delete", path, error)); }

void ResetSaveFailureNoticeForTests() { g_playerTold = false; }
