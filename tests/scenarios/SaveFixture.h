/*
 * Builds the JSON of a save with a single GameSituation record, so that a scenario can start from
 * a drawn board, tray and score. SaveWith turns the pictures from rows into columns: rows[y][x]
 * ends up in grid[x][y], and the grid of a piece is turned the same way. Callers must give ten
 * rows of ten letters, and pieces with at least one row, all as wide as the first. Tests copy
 * kEmpty and replace the rows they need.
 */
#pragma once
// Save files for --import-save, written from text pictures of the board and the tray.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "types/OnBlockType.h"

namespace KQ::Test {

// A board of rows of text ('.' empty, 'N' normal, 'L' layer, 'B' boom) and a tray of pieces as
// rows of '#', written as a save file for --import-save.
inline nlohmann::json SaveWith(const std::vector<std::string>& rows,
                               const std::vector<std::pair<int, std::vector<std::string>>>& tray,
                               int score = 0) {
    nlohmann::json grid = nlohmann::json::array();
    for (int x = 0; x < 10; ++x) {
        nlohmann::json col = nlohmann::json::array();
        for (int y = 0; y < 10; ++y) {
            char c = rows[y][x];
            int type = static_cast<int>(KQ::Logic::OnBlockTypeOfLetter(c));
            // A filled cell is given shapeID 4 whatever the picture shows; a cell of type 0 gets
            // 0.
            col.push_back({{"onBlockType", type}, {"shapeID", type ? 4 : 0}});
        }
        grid.push_back(col);
    }
    nlohmann::json pieces = nlohmann::json::array();
    for (const auto& [id, prow] : tray) {
        int w = static_cast<int>(prow[0].size()), h = static_cast<int>(prow.size());
        nlohmann::json arr = nlohmann::json::array(), types = nlohmann::json::array();
        for (int x = 0; x < w; ++x) {
            // The bar {"###"} has w = 3 and h = 1 and becomes [[true], [true], [true]].
            nlohmann::json col = nlohmann::json::array();
            for (int y = 0; y < h; ++y) col.push_back(prow[y][x] == '#');
            arr.push_back(col);
        }
        // Unlike the grid, the types are listed row by row, one entry per '#', so a 2 x 2 square
        // gives [1, 1, 1, 1].
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (prow[y][x] == '#') types.push_back(1);
        pieces.push_back({{"shapeID", id}, {"blockArr", arr}, {"onBlockTypes", types}});
    }
    nlohmann::json inGame = {{"currScore", score},       {"breakLineCount", 0},      {"specialGaugeCount", 0},
                             {"leftChangeItemCount", 3}, {"isReviveRespone", false}, {"isCounting", false},
                             {"isCounted", false},       {"isShowBestScore", true},  {"gameEndState", 0}};
    nlohmann::json situation = {{"boardData", grid},
                                {"shapeDataList", pieces},
                                {"saveInGameData", inGame},
                                {"nextLineDic", nlohmann::json::object()},
                                {"ignoreBlockIdList", nlohmann::json::array()},
                                {"spawnBoomCount", {{"val", 0}}}};
    return {{"GameSituation", situation}};
}

inline const std::vector<std::string> kEmpty(10, "..........");

}  // namespace KQ::Test
