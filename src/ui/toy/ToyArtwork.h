#pragma once
// The pictures of the toys, drawn by our own code from coloured shapes: one picture per toy (a
// robot, a teddy bear, a rocket, ...), on a rounded card, cut into the toy's pieces. Each toy is
// drawn the first time it is asked for and shared from then on: every portrait of that toy, in
// every pool, shows the same sprites.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace KQ::UI {

/// A piece of a picture: its sprite and where it sits, as fractions of the picture (x to the
/// right, y up, like node anchors).
struct ToyPiece {
    engine::SpritePtr sprite;
    engine::Vec2 anchorMin, anchorMax;
};

struct ToyArt {
    /// The whole picture: the toy on its card.
    engine::SpritePtr full;
    /// The empty frame a toy in progress is filled into: a pale card with the toy's shadow.
    engine::SpritePtr frame;
    /// The pieces in fill order: row by row from the bottom, left to right.
    std::vector<ToyPiece> pieces;
};

class ToyArtwork {
  public:
    /// Picture size in pixels (square).
    static constexpr int kPictureSize = 256;

    /// The art of the toy whose name term is `toyName`, cut into `pieceCount` pieces (at least
    /// one). A name without a drawing of its own gets a stack of toy blocks.
    static std::shared_ptr<const ToyArt> Get(const std::string& toyName, int pieceCount);
    /// Whether `toyName` has a drawing of its own.
    static bool HasDrawing(const std::string& toyName);
    /// Columns and rows a picture of `pieceCount` pieces is cut into (columns ≥ rows, as square
    /// as the count allows).
    static std::pair<int, int> PieceGrid(int pieceCount);
    /// Pictures drawn since the start (each toy once). Safe from any thread: a picture asked
    /// for while another thread draws it waits for that drawing.
    static int DrawCount();
};

/// Draws the pictures of the given toys (name term, piece count) on a worker thread, one after
/// another, so that the screens that show toys find them ready instead of drawing on their first
/// frame. It starts `startAfter` seconds of frame time after it is put into the tree (a run that
/// ends at once draws nothing); going away stops it after the picture in hand and waits for it.
/// A picture whose drawing fails on the worker is logged and drawn again on the game thread, one
/// per frame, once the worker is through its list.
class ToyArtPreparer : public engine::Node {
  public:
    /// Draws one picture; ToyArtwork::Get unless another drawing is handed in.
    using DrawFn = std::function<void(const std::string& toyName, int pieceCount)>;

    explicit ToyArtPreparer(std::vector<std::pair<std::string, int>> toys, float startAfter = 0.5f,
                            DrawFn draw = {});
    ~ToyArtPreparer() override;

    /// Every picture of the list is drawn (those the worker failed on too).
    bool Done() const { return done_->load() && failed_->empty(); }
    bool Started() const { return started_; }

    void OnUpdate(float dt) override;

  private:
    /// The pictures the worker could not draw; read by the game thread once it is through.
    struct Failed {
        std::mutex mutex;
        std::vector<std::pair<std::string, int>> toys;
        bool empty() {
            std::lock_guard<std::mutex> lock(mutex);
            return toys.empty();
        }
    };

    std::vector<std::pair<std::string, int>> toys_;
    float startAfter_;
    DrawFn draw_;
    float waited_ = 0;
    bool started_ = false;
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Failed> failed_ = std::make_shared<Failed>();
    std::jthread worker_;  // last: it stops and joins before the rest goes
};

}  // namespace KQ::UI
