#include "logic/BoardRules.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "logic/BoomInfo.h"

namespace KQ::Logic {

// ---------------------------------------------------------------- geometry of a drag

engine::Vec2 BoardRules::CellCentre(const Geometry& g, IntVec2 pos) {
    const float px = g.cellSize.x + g.margin;
    const float py = g.cellSize.y + g.margin;
    const float x0 = -(g.boardSize.x - 1) * px / 2;
    const float y0 = (g.boardSize.y - 1) * py / 2;
    return {x0 + pos.x * px, y0 - pos.y * py};
}

IntVec2 BoardRules::NearestCell(const Geometry& g, engine::Vec2 p) {
    const float px = g.cellSize.x + g.margin;
    const float py = g.cellSize.y + g.margin;
    const engine::Vec2 origin = CellCentre(g, {0, 0});
    IntVec2 best{0, 0};
    float bestDist = 0;
    for (int y = 0; y < g.boardSize.y; ++y) {
        const float dy = origin.y - y * py - p.y;
        for (int x = 0; x < g.boardSize.x; ++x) {
            const float dx = origin.x + x * px - p.x;
            const float d = dx * dx + dy * dy;
            if ((x == 0 && y == 0) || d < bestDist) {
                bestDist = d;
                best = {x, y};
            }
        }
    }
    return best;
}

bool BoardRules::IsInside(const Geometry& g, engine::Vec2 p, engine::Vec2 cellCentre, IntVec2 cell) {
    if (cell.x > 0 && cell.x < g.boardSize.x - 1 && cell.y > 0 && cell.y < g.boardSize.y - 1) return true;
    return std::abs(p.x - cellCentre.x) < g.cellSize.x / 2 + kBorderSlack &&
           std::abs(p.y - cellCentre.y) < g.cellSize.y / 2 + kBorderSlack;
}

IntVec2 BoardRules::TargetTopLeft(IntVec2 shapeSize, engine::Vec2 p, engine::Vec2 cellCentre, IntVec2 cell) {
    const int sw = shapeSize.x;
    const int sh = shapeSize.y;
    const float dx = p.x - cellCentre.x;
    const float dy = p.y - cellCentre.y;
    IntVec2 t;
    if (sw % 2 == 1)
        t.x = cell.x - (sw - 1) / 2;
    else
        t.x = dx >= 0 ? cell.x - sw / 2 + 1 : cell.x - sw / 2;
    // screen y grows upwards and rows downwards: below the centre is the lower neighbour
    if (sh % 2 == 1)
        t.y = cell.y - (sh - 1) / 2;
    else
        t.y = dy < 0 ? cell.y - sh / 2 + 1 : cell.y - sh / 2;
    return t;
}

// ---------------------------------------------------------------- fit and landing

bool BoardRules::Land(BoardState& board, const std::vector<PlacedBlock>& blocks) {
    for (const PlacedBlock& b : blocks) {
        if (!board.IsOnBoard(b.pos)) return false;
        const BoardState::Cell& cell = board.At(b.pos);
        if (cell.locked || cell.HasBlock() || b.kind == OnBlockType::None) return false;
    }
    // two blocks of one shape never share a cell; a list that does is refused whole
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j)
            if (blocks[i].pos == blocks[j].pos) return false;
    for (const PlacedBlock& b : blocks) board.Put(b.pos, b.kind, b.shapeID);
    return true;
}

// ---------------------------------------------------------------- fit search

BoardRules::TakenRows BoardRules::GetTakenRows(const BoardState& board) {
    TakenRows taken;
    taken.width = board.Width();
    taken.height = board.Height();
    for (int x = 0; x < board.Width(); ++x) {
        const std::uint64_t bit = std::uint64_t{1} << x;
        for (int y = 0; y < board.Height(); ++y)
            if (board.At({x, y}).HasBlock()) taken.rows[y] |= bit;
    }
    return taken;
}

bool BoardRules::FitsSomewhere(const TakenRows& taken, const ShapeFootprint& shape) {
    // The whole grid, empty border cells included, must lie on the board: its left column may
    // stand on columns 0 .. width − shape.width, its top row on rows 0 .. height − shape.height.
    if (shape.width > taken.width || shape.height > taken.height) return false;
    const int spanX = taken.width - shape.width + 1;  // 1 .. 64
    const std::uint64_t startColumns = spanX == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << spanX) - 1;
    const int rowCount = static_cast<int>(shape.rows.size());
    for (int y = 0; y <= taken.height - shape.height; ++y) {
        // Bit x of `blocked`: the grid with its left column on x meets a taken cell. A filled
        // cell b of row r meets one for every x whose bit x + b is set in board row y + r.
        std::uint64_t blocked = 0;
        for (int r = 0; r < rowCount && (blocked & startColumns) != startColumns; ++r) {
            std::uint64_t cells = shape.rows[r];
            if (!cells) continue;
            // a row below the board (only a column taller than column 0 reaches it) is taken
            if (y + r >= taken.height) {
                blocked = ~std::uint64_t{0};
                break;
            }
            const std::uint64_t boardRow = taken.rows[y + r];
            for (; cells; cells &= cells - 1) blocked |= boardRow >> std::countr_zero(cells);
        }
        if (~blocked & startColumns) return true;
    }
    return false;
}

bool BoardRules::FitsSomewhere(const TakenRows& taken, const std::vector<ShapeFootprint>& orientations) {
    return std::any_of(orientations.begin(), orientations.end(),
                       [&taken](const ShapeFootprint& fp) { return FitsSomewhere(taken, fp); });
}

bool BoardRules::CanLand(const BoardState& board, const FlagGrid& shape, int rotCount) {
    return FitsSomewhere(GetTakenRows(board), ShapeFootprint::Orientations(shape, rotCount));
}

// ---------------------------------------------------------------- full lines

namespace {

void FullLinesOf(const BoardRules::TakenRows& taken, std::vector<int>& vertical,
                 std::vector<int>& horizontal) {
    vertical.clear();
    horizontal.clear();
    const std::uint64_t fullRow =
        taken.width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << taken.width) - 1;
    std::uint64_t fullColumns = fullRow;
    for (int y = 0; y < taken.height; ++y) {
        if (taken.rows[y] == fullRow) horizontal.push_back(y);
        fullColumns &= taken.rows[y];
    }
    for (; fullColumns; fullColumns &= fullColumns - 1) vertical.push_back(std::countr_zero(fullColumns));
}

}  // namespace

void BoardRules::GetFullLines(const BoardState& board, std::vector<int>& vertical,
                              std::vector<int>& horizontal) {
    FullLinesOf(GetTakenRows(board), vertical, horizontal);
}

void BoardRules::GetFullLines(const BoardState& board, const std::vector<IntVec2>& alsoFilled,
                              std::vector<int>& vertical, std::vector<int>& horizontal) {
    TakenRows taken = GetTakenRows(board);
    for (const IntVec2& p : alsoFilled)
        if (board.IsOnBoard(p)) taken.rows[p.y] |= std::uint64_t{1} << p.x;
    FullLinesOf(taken, vertical, horizontal);
}

// ---------------------------------------------------------------- the clear

namespace {

// One clear in progress: the board it changes, the result it writes, the boom blocks waiting to
// go off, and which layer blocks the line pass has already hit.
class Clearing {
  public:
    Clearing(BoardState& board, ClearResult& out)
        : board_(board), out_(out), lineHit_(static_cast<size_t>(board.Width()) * board.Height(), 0) {}

    // A hit on one cell: a plain block goes, a layer block loses a layer (the line pass takes at
    // most one layer from it), a boom block waits for the next boom pass.
    void Hit(IntVec2 p, BoomDir dir, bool isFirstBreak, bool isDeleteForce) {
        if (!board_.IsOnBoard(p)) return;
        BoardState::Cell& cell = board_.At(p);
        if (!cell.HasBlock()) return;
        if (!isDeleteForce) {
            if (cell.kind == OnBlockType::BoomBlock) {
                queue_.push_back({p, dir, false});
                return;
            }
            unsigned char& lineHit = lineHit_[static_cast<size_t>(p.x) * board_.Height() + p.y];
            if (isFirstBreak && lineHit) return;
            if (cell.layers > 0) {
                if (isFirstBreak) lineHit = 1;
                const BoardState::Cell was = cell;
                cell.layers -= 1;
                if (cell.layers == 0) cell.kind = OnBlockType::NormalBlock;
                out_.cells.push_back({p, was, ClearResult::Change::Stripped, dir, pass_, boom_});
                return;
            }
        }
        const BoardState::Cell was = cell;
        board_.Remove(p);
        out_.cells.push_back({p, was, ClearResult::Change::Removed, dir, pass_, boom_});
    }

    // Pass after pass, every boom block waiting goes off once, across the line that reached it;
    // a boom its sweep reaches waits for the next pass. One reached twice in a pass goes off both
    // ways; one reached again after it went off does nothing.
    void RunBoomPasses() {
        const int reach = std::max(board_.Width(), board_.Height());
        while (!queue_.empty()) {
            ++pass_;
            std::vector<BoomInfo> distinct;
            for (const BoomInfo& info : queue_) {
                auto taken = std::find_if(distinct.begin(), distinct.end(),
                                          [&](const BoomInfo& d) { return d.boomPos == info.boomPos; });
                if (taken == distinct.end()) {
                    distinct.push_back(info);
                    continue;
                }
                taken->boomDir = BoomDir::Both;
                out_.crossBoomPosList.push_back(taken->boomPos);
            }
            queue_.clear();
            for (BoomInfo& info : distinct) {
                // a boom leaves the board as it goes off: an empty cell means it already has
                if (board_.At(info.boomPos).kind == OnBlockType::BoomBlock) Explode(info, reach);
                info.isUsed = true;
            }
        }
        boom_ = -1;
    }

  private:
    void Explode(const BoomInfo& info, int reach) {
        const IntVec2 base = info.boomPos;
        const BoardState::Cell was = board_.At(base);
        boom_ = static_cast<int>(out_.booms.size());
        const int own = static_cast<int>(out_.cells.size());
        out_.booms.push_back({base, was.shapeID, info.boomDir, pass_, own, 0});
        out_.cells.push_back({base, was, ClearResult::Change::Exploded, info.boomDir, pass_, boom_});
        board_.Remove(base);
        out_.specialBlockCount += 1;
        if (info.boomDir == BoomDir::Width || info.boomDir == BoomDir::Both) {
            for (int k = 1; k <= reach; ++k) {
                Hit({base.x, base.y + k}, BoomDir::Height, false, false);
                Hit({base.x, base.y - k}, BoomDir::Height, false, false);
            }
        }
        if (info.boomDir == BoomDir::Height || info.boomDir == BoomDir::Both) {
            for (int k = 1; k <= reach; ++k) {
                Hit({base.x + k, base.y}, BoomDir::Width, false, false);
                Hit({base.x - k, base.y}, BoomDir::Width, false, false);
            }
        }
        out_.booms[boom_].cellCount = static_cast<int>(out_.cells.size()) - own - 1;
    }

    BoardState& board_;
    ClearResult& out_;
    std::vector<unsigned char> lineHit_;
    std::vector<BoomInfo> queue_;
    int pass_ = 0;
    int boom_ = -1;
};

}  // namespace

ClearResult BoardRules::ClearFullLines(BoardState& board, const std::vector<int>& horizontal,
                                       const std::vector<int>& vertical) {
    ClearResult out;
    out.horizontalLines = horizontal;
    out.verticalLines = vertical;
    Clearing clearing(board, out);
    for (int y : horizontal)
        for (int x = 0; x < board.Width(); ++x) clearing.Hit({x, y}, BoomDir::Width, true, false);
    for (int x : vertical)
        for (int y = 0; y < board.Height(); ++y) clearing.Hit({x, y}, BoomDir::Height, true, false);
    clearing.RunBoomPasses();
    return out;
}

ClearResult BoardRules::CheckBoardFullLines(BoardState& board) {
    std::vector<int> vertical, horizontal;
    GetFullLines(board, vertical, horizontal);
    if (vertical.empty() && horizontal.empty()) return {};
    return ClearFullLines(board, horizontal, vertical);
}

ClearResult BoardRules::DestroyBlock(BoardState& board, IntVec2 pos, BoomDir boomDir, bool isFirstBreak,
                                     bool isDeleteForce) {
    ClearResult out;
    Clearing clearing(board, out);
    clearing.Hit(pos, boomDir, isFirstBreak, isDeleteForce);
    clearing.RunBoomPasses();
    return out;
}

// ---------------------------------------------------------------- game over

bool BoardRules::AnyFitsAsItLies(const BoardState& board, const std::vector<FlagGrid>& tray) {
    const TakenRows taken = GetTakenRows(board);
    return std::any_of(tray.begin(), tray.end(), [&taken](const FlagGrid& g) {
        return FitsSomewhere(taken, ShapeFootprint::Orientations(g, 1));
    });
}

int BoardRules::CountFitInAnyTurn(const BoardState& board, const std::vector<FlagGrid>& tray) {
    const TakenRows taken = GetTakenRows(board);
    return static_cast<int>(std::count_if(tray.begin(), tray.end(), [&taken](const FlagGrid& g) {
        return FitsSomewhere(taken, ShapeFootprint::Orientations(g, 4));
    }));
}

BoardRules::GameOverVerdict BoardRules::JudgeGameOver(int fitShapeCount, bool catalogueCanLand) {
    if (fitShapeCount > 0) return GameOverVerdict::Play;
    return catalogueCanLand ? GameOverVerdict::GameOver : GameOverVerdict::ForcedEnd;
}

}  // namespace KQ::Logic
