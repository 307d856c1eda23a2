#include "engine/core/SaveFailures.h"

#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "platform/FileErrors.h"
#include "platform/MessageBox.h"

namespace {

bool g_playerTold = false;

String FailureText(const char* action, const String& path, int error) {
    return String(action) + " " + path + ": " + platform::FileErrorText(error).c_str();
}

}  // namespace

int ReportSaveFailure(const String& path, int error, SaveNotice notice) {
    const String text = FailureText("Could not save", path, error);
    WriteLog(text);
    if (notice == SaveNotice::kTellPlayer && !g_playerTold) {
        g_playerTold = true;
        platform::ShowMessageBox(nullptr, text.GetData(), "Error", platform::MessageBoxIcon::Error);
    }
    return 0;
}

int ReportSaveFailure(const String& path, const FileWriter& writer) {
    return ReportSaveFailure(path, writer.GetError(), SaveNotice::kTellPlayer);
}

void LogRemovalFailure(const String& path, int error) { WriteLog(FailureText("Could not delete", path, error)); }

void ResetSaveFailureNoticeForTests() { g_playerTold = false; }
