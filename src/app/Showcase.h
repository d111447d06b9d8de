#pragma once
// The first screen of the program until the game's own start-up takes over: a 10 × 10 grid,
// one block that can be dragged into a cell, a button that opens a popup and a counter that
// counts up each time the block lands.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace KQ::Main {

class Showcase : public engine::Node {
public:
    static constexpr int kBoardSize = 10;
    static constexpr float kCellPitch = 96;  // layout units
    static constexpr float kCellSize = 88;

    Showcase();
    /// Builds the screen under the engine root; the canvas follows the window.
    void Build();

    engine::Canvas* CanvasRoot() const { return canvas_; }
    /// Script point (reference canvas, top-left origin, y down) → window pixels.
    engine::Vec2 ToWindow(engine::Vec2 scriptPoint) const;

    std::optional<engine::Vec2> BlockCell() const { return blockCell_; }
    int Placements() const { return placements_; }
    void WriteDump(nlohmann::json& out) const;

    /// Where the block starts and the grid's top-left cell, in script coordinates.
    static engine::Vec2 BlockHomeScript();
    static engine::Vec2 CellCentreScript(int x, int y);

private:
    void OnBlockDown(engine::PointerEventData& e);
    void OnBlockDrag(engine::PointerEventData& e);
    void OnBlockEndDrag(engine::PointerEventData& e);
    void OnBlockUp(engine::PointerEventData& e);
    void DropBlock();
    void SetCounter(float v);
    void OnPressedPopupButton();
    void OnFixedUpdate() override;

    engine::Canvas* canvas_ = nullptr;
    engine::Node* grid_ = nullptr;
    engine::Image* block_ = nullptr;
    engine::Text* counterText_ = nullptr;
    engine::Vec2 grabOffset_{};
    bool dragging_ = false;
    std::optional<engine::Vec2> blockCell_;
    int placements_ = 0;
    int popupsShown_ = 0;
    float counterShown_ = 0;
};

}  // namespace KQ::Main
