#pragma once
// Videos and pictures for the media tests, made at test time with the ffmpeg command (installed
// by tools/install-deps.sh) in a folder of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::media::Test {

class MediaFiles {
  public:
    MediaFiles() {
        dir_ = std::filesystem::temp_directory_path() / ("blockyard-media-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~MediaFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& Dir() const { return dir_; }

    /// Runs ffmpeg with `args` writing `name` in the folder; the path, or "" with a failure.
    std::filesystem::path Make(const std::string& name, const std::string& args) const {
        if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) {
            ADD_FAILURE() << "the ffmpeg command is missing: tools/install-deps.sh installs it";
            return {};
        }
        const auto out = dir_ / name;
        const std::string cmd = "ffmpeg -nostdin -v error -y " + args + " '" + out.string() + "'";
        if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(out)) {
            ADD_FAILURE() << "ffmpeg could not make " << name << ": " << cmd;
            return {};
        }
        return out;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const auto out = dir_ / name;
        std::ofstream(out, std::ios::binary) << bytes;
        return out;
    }

  private:
    std::filesystem::path dir_;
};

/// 160 x 90 at 10 frames a second: red for the first half second, blue for the second.
inline const char* kRedThenBlue =
    "-f lavfi -i color=c=red:s=160x90:r=10:d=0.5 -f lavfi -i color=c=blue:s=160x90:r=10:d=0.5 "
    "-filter_complex [0:v][1:v]concat=n=2:v=1[v] -map [v] -c:v libx264 -pix_fmt yuv420p -g 10";
/// The moving test picture, 160 x 90, 1 s at 10 frames a second, with a sound track.
inline const char* kTestPicture =
    "-f lavfi -i testsrc=s=160x90:r=10:d=1 -f lavfi -i sine=d=1 -c:v libx264 -pix_fmt yuv420p -g 10 "
    "-c:a aac -shortest";

}  // namespace engine::media::Test
