/*
 * Checks a link and, when it passes, records it and hands it to the installed sink. The sink, the
 * last accepted link and the count sit in one function-local state shared by the static methods.
 * Open asks IsOpenable first, so a refused link changes none of that state.
 */
#include "platform/LinkOpener.h"

#include <cctype>

#include "engine/Log.h"

namespace KQ::Platform {

namespace {

struct State {
    LinkOpener::Sink sink;
    std::string last;
    int count = 0;
};

State& Get() {
    static State s;
    return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

/// What the log shows of a refused link: printable, and not endless.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

bool LinkOpener::IsOpenable(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;  // controls, spaces, line breaks
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // a host must follow: "https://" alone or "https:///path" opens nothing
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        engine::Log::Warning("LinkOpener: not a web link, ignored: \"" + Printable(url) + "\"");
        return false;
    }
    State& s = Get();
    // Recorded before the sink runs: a link the system fails to open still counts and still
    // returns true.
    s.last = std::string(url);
    ++s.count;
    if (!s.sink) {
        engine::Log::Info("LinkOpener: " + s.last + " (recorded, no browser in this run)");
        return true;
    }
    if (!s.sink(s.last)) engine::Log::Warning("LinkOpener: the system could not open " + s.last);
    return true;
}

void LinkOpener::InstallSink(Sink sink) {
    Get().sink = std::move(sink);
}

bool LinkOpener::HasSink() {
    return static_cast<bool>(Get().sink);
}

const std::string& LinkOpener::LastOpened() {
    return Get().last;
}

int LinkOpener::OpenedCount() {
    return Get().count;
}

void LinkOpener::Reset() {
    Get() = State{};
}

}  // namespace KQ::Platform
