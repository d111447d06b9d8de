#pragma once
// The plain play screen the program opens into until the title and scene flow exist: the board,
// a tray of three pieces, the score, and a line of text with a new-game button at game over.
#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "types/GameEndState.h"

namespace KQ::Base {
class ButtonBase;
}
namespace KQ::Logic {
class GameBoard;
class ShapeGenerator;
class DynamicOnBoardBlockPool;
class Shape;
}  // namespace KQ::Logic

namespace KQ::Main {

class PlayScreen : public engine::Node {
  public:
    PlayScreen();
    ~PlayScreen() override;

    /// Builds the screen, wires the in-game controller to it and starts (or resumes) the game.
    void Build();

    engine::Canvas* CanvasRoot() const { return canvas_; }
    engine::Vec2 ToWindow(engine::Vec2 scriptPoint) const {
        return canvas_->ReferenceTopLeftToWorld(scriptPoint);
    }
    KQ::Logic::GameBoard* Board() const { return board_; }
    KQ::Logic::ShapeGenerator* Generator() const { return generator_; }

    /// The tray piece resting in slot `slot` (0 = left), or nullptr.
    KQ::Logic::Shape* ShapeInSlot(int slot) const;
    void WriteDump(nlohmann::json& out) const;

    /// Registers the game's script commands (drag-shape, tap-shape).
    static void RegisterScriptCommands(PlayScreen* screen);

    void OnUpdate(float dt) override;

  private:
    void StartGame();
    void ShowGameOver(KQ::GameEndState state);

    engine::Canvas* canvas_ = nullptr;
    KQ::Logic::GameBoard* board_ = nullptr;
    KQ::Logic::ShapeGenerator* generator_ = nullptr;
    KQ::Logic::DynamicOnBoardBlockPool* pool_ = nullptr;
    engine::Text* scoreText_ = nullptr;
    engine::Text* bestText_ = nullptr;
    engine::Text* linesText_ = nullptr;
    engine::Text* statusText_ = nullptr;
    KQ::Base::ButtonBase* newGameButton_ = nullptr;
    engine::Subscription restartSubscription_;
    engine::Subscription gameOverSubscription_;
};

}  // namespace KQ::Main
