#pragma once
// Named animation states for a target node. A state has a length in seconds and a script: a
// function that starts the state's tweens on the target when the state plays.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"

namespace engine {

class AnimationPlayer : public Node {
  public:
    using Script = std::function<void(Node& target, std::vector<Tween>& started)>;

    /// Animates `target` (its parent when null).
    explicit AnimationPlayer(std::string name = "Animator", Node* target = nullptr);
    ~AnimationPlayer() override;

    void AddState(const std::string& state, float length, Script script);
    bool HasState(const std::string& state) const;
    /// Kills the tweens of the state playing, then starts `state` from its beginning.
    /// An unknown state logs a line and plays nothing.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    /// Length in seconds of the state playing (0 when none).
    float CurrentStateLength() const;
    /// Seconds since the current state started.
    float CurrentStateTime() const;
    bool IsPlaying() const;
    /// A disabled player stops its tweens where they are and plays nothing.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    Node* Target() const;

    void OnUpdate(float dt) override;

  private:
    void KillRunning();
    struct State {
        float length;
        Script script;
    };
    Node* target_;
    std::map<std::string, State> states_;
    std::string current_;
    std::vector<Tween> running_;
    float time_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
