/*
 * Searches by brute force: RankMoves plays each distinct turn of each non-empty piece at each
 * fitting cell on a copy of the board, clears the lines filled there and hands the result to
 * ScoreBoard. ScoreBoard starts from the line bonus and subtracts for what is left, asking
 * FitsAnywhere about the other pieces. Plan takes the front of the sorted list. The search looks
 * one placement ahead and keeps no state between calls.
 */
#include "logic/AutoplayPlanner.h"

#include <algorithm>

#include "logic/BoardRules.h"

namespace KQ::Logic {

namespace {

int GridWidth(const AutoplayPlanner::Grid& g) {
    return static_cast<int>(g.size());
}
int GridHeight(const AutoplayPlanner::Grid& g) {
    return g.empty() ? 0 : static_cast<int>(g[0].size());
}

// Tests one piece on its own, so two pieces that fit only into the same gap both pass.
bool FitsAnywhere(const BoardState& board, const AutoplayPlanner::Grid& g) {
    // any turn: the player may tap a piece before placing it
    AutoplayPlanner::Grid turned = g;
    for (int t = 0; t < 4; ++t) {
        // A grid 3 high on a board 10 high is tried on rows 0 to 7; one larger than the board gets
        // no try in that turn.
        for (int y = 0; y + GridHeight(turned) <= board.Height(); ++y)
            for (int x = 0; x + GridWidth(turned) <= board.Width(); ++x)
                if (BoardRules::FitsAt(board, turned, {x, y})) return true;
        turned = AutoplayPlanner::TurnRight(turned);
    }
    return false;
}

}  // namespace

AutoplayPlanner::Grid AutoplayPlanner::TurnRight(const Grid& g) {
    // the same quarter turn the piece makes when tapped (GameUtil::RotateToRightArray)
    const size_t w = g.size();
    // The height comes from the first column, so all columns must be equally long.
    const size_t h = w == 0 ? 0 : g[0].size();
    Grid out(h, std::vector<bool>(w));
    // With w = 2 and h = 3 the result has 3 columns and 2 rows, and the top-left g[0][0] lands in
    // out[2][0], the top right.
    for (size_t x = 0; x < h; ++x)
        for (size_t y = 0; y < w; ++y) out[x][y] = g[y][h - 1 - x];
    return out;
}

int64_t AutoplayPlanner::ScoreBoard(const BoardState& after, int lines,
                                    const std::vector<const Grid*>& others) {
    const int w = after.Width(), h = after.Height();
    // Squaring makes two lines at once worth 4000, against 1000 for a single one.
    int64_t score = kLineValue * lines * lines;
    score -= kBlock * after.BlockCount();

    // the empty pockets (4-connected regions of empty cells) and the border around the blocks
    std::vector<int> region(static_cast<size_t>(w * h), -1);
    auto index = [h](IntVec2 p) { return static_cast<size_t>(p.x * h + p.y); };
    const IntVec2 steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int border = 0;
    std::vector<IntVec2> stack;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const IntVec2 p{x, y};
            if (after.HasBlock(p)) continue;
            // Counted before the region test below, because a cell reached by an earlier fill
            // still has its own border edges to add.
            for (const IntVec2& d : steps)
                if (after.HasBlock(p + d)) ++border;
            if (region[index(p)] >= 0) continue;
            int size = 0;
            stack.assign(1, p);
            region[index(p)] = 1;
            while (!stack.empty()) {
                const IntVec2 q = stack.back();
                stack.pop_back();
                ++size;
                for (const IntVec2& d : steps) {
                    const IntVec2 n = q + d;
                    // The board test must come first: with h = 10, cell (0, 10) would share index
                    // 10 with (1, 0).
                    if (!after.IsOnBoard(n) || after.HasBlock(n) || region[index(n)] >= 0) continue;
                    // Marked when pushed, not when popped, so that no cell is stacked and counted
                    // twice.
                    region[index(n)] = 1;
                    stack.push_back(n);
                }
            }
            // A pocket of 1 cell costs 400, of 2 cells 300, of 3 cells 450, and a larger one
            // nothing.
            if (size == 1)
                score -= kSingleHole;
            else if (size <= 3)
                score -= kSmallPocket * size;
        }
    score -= kBorder * border;

    for (const Grid* g : others)
        if (!FitsAnywhere(after, *g)) score -= kNoRoomForOther;
    return score;
}

std::vector<AutoplayPlanner::Move> AutoplayPlanner::RankMoves(const BoardState& board,
                                                              const std::vector<Piece>& tray) {
    std::vector<Move> moves;
    std::vector<int> vertical, horizontal;
    for (size_t i = 0; i < tray.size(); ++i) {
        const Piece& piece = tray[i];
        if (piece.cells.empty()) continue;
        std::vector<const Grid*> others;
        for (size_t j = 0; j < tray.size(); ++j)
            if (j != i && !tray[j].cells.empty()) others.push_back(&tray[j].cells);

        std::vector<Grid> seen;
        Grid turned = piece.cells;
        // Turning in the loop header keeps the grid in step with the tap count even after the
        // continue. A square yields one candidate turn, a straight bar two.
        for (int turns = 0; turns < 4; ++turns, turned = TurnRight(turned)) {
            // a turn that looks like an earlier one needs no more taps
            if (std::any_of(seen.begin(), seen.end(), [&](const Grid& g) { return g == turned; })) continue;
            seen.push_back(turned);
            for (int y = 0; y + GridHeight(turned) <= board.Height(); ++y)
                for (int x = 0; x + GridWidth(turned) <= board.Width(); ++x) {
                    if (!BoardRules::FitsAt(board, turned, {x, y})) continue;
                    BoardState after = board;
                    // Piece carries no block kinds, so its cells go down as plain blocks; blocks
                    // already on the board keep their kind and layers for the clear.
                    for (int cx = 0; cx < GridWidth(turned); ++cx)
                        for (int cy = 0; cy < GridHeight(turned); ++cy)
                            if (turned[cx][cy]) after.Put({x + cx, y + cy}, OnBlockType::NormalBlock, 0);
                    // This call takes vertical first, ClearFullLines takes horizontal first; both
                    // are int vectors, so a swap would still compile.
                    BoardRules::GetFullLines(after, vertical, horizontal);
                    const int lines = static_cast<int>(vertical.size() + horizontal.size());
                    if (lines > 0) BoardRules::ClearFullLines(after, horizontal, vertical);
                    Move m;
                    m.slot = piece.slot;
                    m.turns = turns;
                    m.topLeft = {x, y};
                    m.cells = turned;
                    m.lines = lines;
                    m.score = ScoreBoard(after, lines, others);
                    moves.push_back(std::move(m));
                }
        }
    }
    // best first; equal scores keep the order they were found in
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.score > b.score; });
    return moves;
}

std::optional<AutoplayPlanner::Move> AutoplayPlanner::Plan(const BoardState& board,
                                                           const std::vector<Piece>& tray) {
    std::vector<Move> moves = RankMoves(board, tray);
    if (moves.empty()) return std::nullopt;
    return std::move(moves.front());
}

}  // namespace KQ::Logic
