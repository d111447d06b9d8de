#pragma once
// Real servers on the loopback address for the promotion download tests: nginx serving a bucket
// folder the test writes, and a scripted server of faults. Each runs as a child process of the
// test in a temporary folder of its own and is stopped with the fixture.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/DrawList.h"
#include "engine/SpriteCanvas.h"
#include "engine/headless/OffscreenRenderer.h"

namespace KQ::Test {

/// A folder under /tmp, removed with the object.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "blockyard-promo-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A sprite drawn with our own canvas, written as a PNG by the offscreen renderer.
inline bool WritePicture(const std::filesystem::path& file, int w, int h, engine::Color c) {
    engine::SpriteCanvas canvas(w, h);
    canvas.FillRoundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 8, c);
    canvas.FillCircle(w / 2.f, h / 2.f, h / 4.f, engine::Color::White());
    engine::headless::OffscreenRenderer r(w, h);
    r.SetClearColor(engine::Color::Clear());
    engine::DrawList list;
    const engine::Vec2 corners[4] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    const engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(canvas.ToSprite(), corners, uvs, engine::Color::White());
    r.Render(list);
    std::filesystem::create_directories(file.parent_path());
    return r.SavePng(file.string());
}

/// Reads a PNG's size from its header and gives a blank sprite of that size, or null when the
/// bytes are no PNG: a stand-in for the game's picture decoder, enough to follow the downloads.
inline engine::SpritePtr StandInDecode(std::string_view bytes) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 ||
        bytes.compare(0, 8, std::string_view(reinterpret_cast<const char*>(kSig), 8)) != 0 ||
        bytes.substr(12, 4) != "IHDR")
        return nullptr;
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    auto s = std::make_shared<engine::Sprite>();
    s->width = static_cast<int>(be32(16));
    s->height = static_cast<int>(be32(20));
    if (s->width <= 0 || s->height <= 0 || s->width > 4096 || s->height > 4096) return nullptr;
    s->rgba.assign(size_t(s->width) * size_t(s->height) * 4, 0);
    return s;
}

inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

/// A server as a child process, stopped (and waited for) when the object goes.
class ChildServer {
  public:
    explicit ChildServer(const std::vector<std::string>& args) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its server with it
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~ChildServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;
    /// Waits up to 5 s for the port to accept connections.
    static bool WaitFor(int port) {
        for (int i = 0; i < 500; ++i) {
            if (Accepts(port)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
};

/// nginx serving `www` on a free loopback port, with its own prefix, config and logs.
class NginxServer {
  public:
    NginxServer(const std::filesystem::path& prefix, const std::filesystem::path& www)
        : port_(FreeLoopbackPort()) {
        std::filesystem::create_directories(prefix / "tmp");
        const std::string p = prefix.string();
        WriteFile(prefix / "nginx.conf",
                  "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + p + "/nginx.pid;\n" +
                      "error_log " + p + "/error.log;\nevents { worker_connections 64; }\nhttp {\n" +
                      "  access_log " + p + "/access.log;\n  client_body_temp_path " + p + "/tmp;\n" +
                      "  proxy_temp_path " + p + "/tmp;\n  fastcgi_temp_path " + p + "/tmp;\n" +
                      "  uwsgi_temp_path " + p + "/tmp;\n  scgi_temp_path " + p + "/tmp;\n" +
                      "  default_type application/octet-stream;\n" + "  server { listen 127.0.0.1:" +
                      std::to_string(port_) + "; root " + www.string() + "; }\n}\n");
        server_ = std::make_unique<ChildServer>(std::vector<std::string>{
            "/usr/sbin/nginx", "-p", p, "-c", p + "/nginx.conf", "-e", p + "/error.log"});
        ready_ = ChildServer::WaitFor(port_);
    }
    bool Ready() const { return ready_; }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int port_;
    std::unique_ptr<ChildServer> server_;
    bool ready_ = false;
};

/// The scripted server of faults (promo_fault_server.py): the first folder of a path names the
/// fault; every request's path goes to the request log.
class FaultServer {
  public:
    explicit FaultServer(const std::filesystem::path& folder)
        : portFile_(folder / "port"), log_(folder / "requests.log") {
        std::filesystem::create_directories(folder);
        server_ = std::make_unique<ChildServer>(std::vector<std::string>{
            "python3", BLOCKYARD_SOURCE_DIR "/tests/services/crosspromo/promo_fault_server.py",
            portFile_.string(), log_.string()});
        for (int i = 0; i < 500 && !std::filesystem::exists(portFile_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port_ = std::atoi(ReadWhole(portFile_).c_str());
        ready_ = port_ > 0 && ChildServer::WaitFor(port_);
    }
    bool Ready() const { return ready_; }
    std::string Root(const std::string& fault) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + fault + "/";
    }
    /// The request paths so far, in order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

  private:
    std::filesystem::path portFile_, log_;
    std::unique_ptr<ChildServer> server_;
    int port_ = 0;
    bool ready_ = false;
};

}  // namespace KQ::Test
