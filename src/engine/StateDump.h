#pragma once
// The state dump: one JSON object describing what the game shows and holds right now. Each part
// of the game adds its own fields through a contributor it registers while it exists; the
// returned subscription removes the contributor when it goes.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Event.h"

namespace engine {

class StateDump {
  public:
    using Contributor = std::function<void(nlohmann::json& out)>;

    /// Adds a contributor until the returned subscription goes. Contributors write in the order
    /// they were added; "frame" is always written first.
    [[nodiscard]] static Subscription Add(Contributor c);
    static bool Empty();

    static nlohmann::json Build();
    /// Writes Build() to a file (pretty printed); false with a log line when it cannot.
    static bool WriteFile(const std::string& path);

  private:
    static Event<nlohmann::json&>& Contributors();
};

}  // namespace engine
