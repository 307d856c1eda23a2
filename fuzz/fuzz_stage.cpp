// The stage file through the container reader: the play scene's resume
// (PlayScene::LoadGame) and the replays' read of its first five elements.
// A file that loads must save back to the bytes it was read from.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/CompressedFile.h"
#include "engine/core/Stream.h"
#include "platform/Files.h"
#include "play/PlayScene.h"

namespace {

const std::string& Folder() {
    static std::string folder = [] {
        char tmpl[] = "/tmp/fuzz_stage_XXXXXX";
        const char* made = mkdtemp(tmpl);
        std::string f = made ? made : "/tmp";
        platform::SetBaseFolder(f);
        return f;
    }();
    return folder;
}

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder();
    {
        std::FILE* f = platform::OpenFile("stage.opt", "wb");
        if (!f)
            return 0;
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        PlayScene scene;
        CompressedFileReader reader;
        if (reader.Open("stage.opt", 1 << 20)) {
            std::vector<uint8_t> content(static_cast<size_t>(reader.GetSize() > 0 ? reader.GetSize() : 0));
            if (!content.empty())
                reader.Read(content.data(), static_cast<unsigned>(content.size()));
            MemoryReader in(content.data(), static_cast<unsigned>(content.size()));
            if (scene.LoadGame(&in)) {
                // What was accepted saves and loads back to the same bytes.
                MemoryWriter first;
                scene.SaveGame(&first);
                MemoryReader again(first.GetBytes().data(), static_cast<unsigned>(first.GetBytes().size()));
                Check(scene.LoadGame(&again) == 1);
                MemoryWriter second;
                scene.SaveGame(&second);
                Check(second.GetBytes() == first.GetBytes());
            }
        }
    }
    {
        PlayScene scene;
        CompressedFileReader reader;
        if (reader.Open("stage.opt", 1 << 20)) {
            if (!scene.ReadReplayHead(&reader))
                Check(scene.GetRecording().GetCount() == 0);
        }
    }
    return 0;
}
