#pragma once
// A native alert dialog: a title, a message and buttons, each button with an id. The windowed
// app installs a sink that shows it (SDL_ShowMessageBox) and answers at once; without one, as
// in headless runs, the dialog waits for its answer from the script (`dialog ID`).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KQ::Platform {

class NativeDialog {
  public:
    struct Button {
        std::string id;
        std::string text;
    };
    struct Request {
        std::string title;
        std::string message;
        std::vector<Button> buttons;
    };
    /// `answer(id)` with the pressed button's id, or "" when the dialog was closed otherwise.
    using Answer = std::function<void(const std::string& id)>;
    /// Shows the request and returns the pressed button's id ("" for none).
    using Sink = std::function<std::string(const Request&)>;

    /// Shows the dialog: through the sink at once, else it waits for Press. A dialog shown while
    /// another waits replaces it (the earlier one is answered "").
    static void Show(Request request, Answer answer);
    /// Answers the waiting dialog with the button `id`: false when none waits or it has no such
    /// button.
    static bool Press(const std::string& id);
    /// The dialog waiting for its answer, if any.
    static std::optional<Request> Waiting();
    /// How many dialogs were shown since the reset.
    static int ShownCount();

    static void InstallSink(Sink sink);
    /// Forgets the waiting dialog, the count and the sink (between tests).
    static void Reset();
};

}  // namespace KQ::Platform
