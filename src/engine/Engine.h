#pragma once
// The frame loop and what hangs off it.
//
// RunFrame(dt): dt clamped to 0.1 s → Time → input delivered → fixed steps (0.02 s accumulator,
// at most 5 per frame) → per-frame updates → tweens → routines → scheduled calls → deferred
// removals → draw list built (backends rasterise it).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Event.h"
#include "engine/Node.h"

namespace engine {

class Engine {
  public:
    static Engine& Get();

    /// Everything drawn hangs below the root; its rectangle is the window (origin bottom-left).
    Node& Root() { return *root_; }

    void RunFrame(float dt);
    long long FrameNumber() const;

    /// Builds the frame's draw list from the tree (active nodes, group alpha, clipping).
    void BuildDrawList(DrawList& out);
    const DrawList& LastDrawList() const { return drawList_; }
    /// When off, RunFrame skips building the draw list (headless runs without screenshots).
    void SetDrawEnabled(bool on) { drawEnabled_ = on; }

    // ---- scheduled calls ----
    /// Calls fn after `delay` seconds of frame time, in the scheduled-calls pass.
    void Invoke(const void* owner, std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(const void* owner, std::string_view name);
    void CancelInvoke(const void* owner);
    bool IsInvoking(const void* owner, std::string_view name) const;

    // ---- per-frame and fixed-step participants (Node uses these) ----
    void RegisterUpdate(Node* n);
    void UnregisterUpdate(Node* n);
    void RegisterFixedUpdate(Node* n);
    void UnregisterFixedUpdate(Node* n);
    /// Removes the node at the end of the frame: switched off, its subtree's routines ended,
    /// then taken out of the tree and deleted.
    void DeferDestroy(Node* n);
    /// Runs fn at the frame's safe point (after routines and scheduled calls).
    void DeferCall(std::function<void()> fn);
    /// A node is going away: drops it from the update lists and the removal queue and cancels
    /// the calls it scheduled as owner. ~Node calls this.
    void Forget(Node* n);

    // ---- application notices ----
    /// true = the app went to the background (focus lost, minimised), false = it came back.
    Event<bool> onApplicationPause;
    Event<> onApplicationQuit;
    void NotifyPause(bool paused);
    /// Raises onApplicationQuit once and asks the loop to end.
    void NotifyQuit();
    /// The game asks to quit (title scene back key); the backend ends the run.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    bool IsPaused() const { return paused_; }

    /// Stops every routine while the tree still stands, then clears the tree, tweens, scheduled
    /// calls, input and time (between tests).
    void Reset();

  private:
    Engine();
    struct Scheduled {
        const void* owner;
        std::string name;
        double at;
        std::function<void()> fn;
        long long id = 0;
    };
    void ResetRoot();
    void CollectDraw(Node& n, const Affine2D& parentWorld, float parentAlpha, DrawList& out);
    void RunFixedStep();
    void RunUpdates(float dt);
    void RunScheduled();
    void RunDeferred();

    std::unique_ptr<Node> root_;
    std::vector<Node*> updates_, fixedUpdates_;
    std::vector<Scheduled> scheduled_;
    std::vector<Node*> destroyQueue_;
    std::vector<std::function<void()>> deferred_;
    double fixedAcc_ = 0;
    long long nextScheduledId_ = 0;
    DrawList drawList_;
    bool drawEnabled_ = true;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool paused_ = false;
};

}  // namespace engine
