#pragma once
// Opens a store page in the system's browser. Only web links are opened: a link whose scheme is
// not http or https (file:, javascript:, a bare word), or that holds a control character or a
// space, is logged and ignored, whatever a downloaded file says.
//
// The browser itself is started by a sink the windowed app installs (SDL_OpenURL). Without one,
// as in tests and headless runs, a link is only recorded: nothing here ever starts a browser by
// itself. Every accepted link is recorded, so tests and the state dump can tell what a tap opened.
#include <functional>
#include <string>
#include <string_view>

namespace KQ::Platform {

class LinkOpener {
  public:
    /// Starts the browser on a checked link; false when the system could not.
    using Sink = std::function<bool(const std::string& url)>;

    /// Whether `url` is a link this game opens: "http://" or "https://" (any letter case) and a
    /// host, no space or control character anywhere.
    static bool IsOpenable(std::string_view url);
    /// Opens `url` when it is openable (true); else one log line and false.
    static bool Open(std::string_view url);

    /// The sink that starts the browser; nullptr = record only (the default).
    static void InstallSink(Sink sink);
    static bool HasSink();
    /// The last link Open accepted ("" before any), and how many it accepted since the reset.
    static const std::string& LastOpened();
    static int OpenedCount();
    /// Forgets the links opened and the sink (between tests).
    static void Reset();
};

}  // namespace KQ::Platform
