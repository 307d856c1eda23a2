#pragma once

#include "engine/app/GameSystem.h"
#include "engine/app/Sound.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

constexpr int kSoundCueCount = 33;
constexpr int kMusicTrackCount = 5;

// The fixed file tables: cue i loads kSoundCueFiles[i] into m_aSounds[i],
// track j kMusicTrackFiles[j] into m_aMusic[j]. Cue 32 names the same file
// as cue 4 and is a second, independent sound.
extern const char* const kSoundCueFiles[kSoundCueCount];
extern const char* const kMusicTrackFiles[kMusicTrackCount];

// The longest player name: the longest file name the system allows, as the
// name becomes a folder. A stored name that is longer counts as no player.
constexpr int kMaxPlayerNameLength = 255;

// The one rule for a player's name, which is also the name of the player's
// folder inside "profile": 1 to kMaxPlayerNameLength bytes, not beginning
// with '.' (this platform's hidden entries, "." and ".." among them), and no
// '\', '/', ':' or control byte. The profile list shows exactly the folders
// whose names pass, and a name read from the player-name file that fails is
// no player.
bool IsPlayerName(const String& name);

// What every scene shares, on top of the game system: the sound setting, the
// game mode, the current player, the loaded cues and tracks, the last total
// score and the pending high-score entry.
class ShareData : public GameSystem {
public:
    // Reads "Sound.dat" (missing: on) and the last player's name.
    ShareData();
    // Saves the player's name; then the tracks and cues unload (while the
    // sound device still exists) before the game system part goes.
    ~ShareData() override;

    // The flag stored in "Sound.dat": 1 when the file is missing, else its
    // first 4 bytes as a little-endian int32.
    static int ReadSoundSetting();
    // Writes m_bSoundOn as those 4 bytes; 0 when the file cannot be written
    // (the flag holds for this run only).
    int SaveSoundSetting() const;

    // "" without a player, else "profile\<name>" without a trailing '\'.
    String GetProfileFolder() const;
    // 1 when "profile\nplay.dat" could be opened. A stored name that fails
    // IsPlayerName, or is longer than kMaxPlayerNameLength, counts as no
    // player.
    int LoadPlayerName();
    // Writes the name (4 zero bytes for none); 0 when the file cannot be
    // written, e.g. without a "profile" folder.
    int SavePlayerName();

    int m_bSoundOn = 1;  // non-zero: cues and music play
    int m_nGameMode = 0;
    int m_nLastTotalScore = 0;
    int m_bHighScorePending = 1;
    String m_sPlayerName;
    Sound m_aSounds[kSoundCueCount];
    MusicTrack m_aMusic[kMusicTrackCount];
};

class GameShareData : public ShareData {
public:
    GameShareData() = default;
    ~GameShareData() override = default;

    Vec2 m_vCursor;
    String m_sReplayPath;
};
