#pragma once
// The state dump: one JSON object describing what the game shows and holds right now.
// Each part of the game adds its own fields through a contributor.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KQ::Main {

class StateDump {
  public:
    using Contributor = std::function<void(nlohmann::json& out)>;

    /// Adds a contributor; returns an id for Remove.
    static int Add(Contributor c);
    static void Remove(int id);
    static void Clear();

    static nlohmann::json Build();
    /// Writes Build() to a file (pretty printed); false with a log line when it cannot.
    static bool WriteFile(const std::string& path);

  private:
    struct Entry {
        int id;
        Contributor fn;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace KQ::Main
