#pragma once
// The player's sound switches, saved as a plain nested object of the user record.
namespace KQ {

struct UserSoundInfo {
    UserSoundInfo() = default;
    UserSoundInfo(bool bgmOn_, bool sfxOn_) : bgmOn(bgmOn_), sfxOn(sfxOn_) {}

    bool bgmOn = false;  // music
    bool sfxOn = false;  // sound effects

    bool operator==(const UserSoundInfo&) const = default;
};

}  // namespace KQ
