/*
 * Holds one process-wide dialog state and routes each request either to the installed sink, which
 * answers within Show, or to a single waiting slot that Press answers later.
 */
#include "platform/NativeDialog.h"

#include <algorithm>
#include <utility>

namespace KQ::Platform {

namespace {

struct DialogState {
    NativeDialog::Sink sink;
    std::optional<NativeDialog::Request> waiting;
    NativeDialog::Answer answer;
    int shown = 0;
};

DialogState& State() {
    static DialogState s;
    return s;
}

}  // namespace

void NativeDialog::Show(Request request, Answer answer) {
    auto& s = State();
    ++s.shown;
    if (s.sink) {
        const std::string id = s.sink(request);
        // An id that matches no button is reported as "", the same as a dialog closed without a
        // choice.
        const bool known = std::any_of(request.buttons.begin(), request.buttons.end(),
                                       [&](const Button& b) { return b.id == id; });
        if (answer) answer(known ? id : std::string());
        return;
    }
    if (s.waiting) {
        auto earlier = std::move(s.answer);
        s.waiting.reset();
        if (earlier) earlier("");
    }
    s.waiting = std::move(request);
    s.answer = std::move(answer);
}

bool NativeDialog::Press(const std::string& id) {
    auto& s = State();
    if (!s.waiting) return false;
    const auto& buttons = s.waiting->buttons;
    if (std::none_of(buttons.begin(), buttons.end(), [&](const Button& b) { return b.id == id; }))
        return false;
    // The slot is emptied before the callback runs, so an answer that shows another dialog does
    // not have it cleared afterwards.
    auto answer = std::move(s.answer);
    s.waiting.reset();
    s.answer = nullptr;
    if (answer) answer(id);
    return true;
}

std::optional<NativeDialog::Request> NativeDialog::Waiting() {
    return State().waiting;
}

int NativeDialog::ShownCount() {
    return State().shown;
}

void NativeDialog::InstallSink(Sink sink) {
    State().sink = std::move(sink);
}

// A waiting dialog's answer is dropped without being called.
void NativeDialog::Reset() {
    State() = DialogState{};
}

}  // namespace KQ::Platform
