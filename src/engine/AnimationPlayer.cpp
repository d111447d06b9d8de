/*
 * Plays one named state at a time by running its script, which puts the tweens it starts into
 * running_. Play kills the previous state's tweens first, and OnUpdate advances the state time and
 * drops finished tweens. The engine's Tweens::Update moves the tweens themselves.
 */
#include "engine/AnimationPlayer.h"

#include "engine/Log.h"

namespace engine {

AnimationPlayer::AnimationPlayer(std::string name, Node* target) : Node(std::move(name)), target_(target) {
    SetUpdateEnabled(true);
}

AnimationPlayer::~AnimationPlayer() {
    KillRunning();
}

void AnimationPlayer::AddState(const std::string& state, float length, Script script) {
    states_[state] = State{length, std::move(script)};
}

bool AnimationPlayer::HasState(const std::string& state) const {
    return states_.count(state) > 0;
}

void AnimationPlayer::KillRunning() {
    for (Tween& t : running_) t.Kill();
    running_.clear();
}

void AnimationPlayer::Play(const std::string& state) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Warning("AnimationPlayer '" + Name() + "': no state '" + state + "'");
        return;
    }
    // While disabled the request is dropped, not remembered, so enabling later does not start it.
    if (!enabled_) return;
    KillRunning();
    current_ = state;
    time_ = 0;
    Node* target = Target();
    if (target && it->second.script) it->second.script(*target, running_);
}

float AnimationPlayer::CurrentStateLength() const {
    auto it = states_.find(current_);
    return it == states_.end() ? 0.f : it->second.length;
}

float AnimationPlayer::CurrentStateTime() const {
    return current_.empty() ? 0.f : time_;
}

bool AnimationPlayer::IsPlaying() const {
    if (!enabled_ || current_.empty()) return false;
    // Both the length and the tweens count: with a length of 0.5 and a tween active until 0.8, the
    // state still plays at 0.6.
    if (time_ < CurrentStateLength()) return true;
    for (const Tween& t : running_)
        if (t.IsActive()) return true;
    return false;
}

void AnimationPlayer::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // current_ and time_ are kept, so after enabling the state time runs on from here without the
    // killed tweens.
    if (!on) KillRunning();
}

Node* AnimationPlayer::Target() const {
    return target_ ? target_ : Parent();
}

void AnimationPlayer::OnUpdate(float dt) {
    if (!enabled_ || current_.empty()) return;
    time_ += dt;
    std::erase_if(running_, [](const Tween& t) { return !t.IsActive(); });
}

}  // namespace engine
