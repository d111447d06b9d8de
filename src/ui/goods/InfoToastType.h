#pragma once
// The messages the info toast shows.
#include <cstdint>
#include <string_view>

namespace KQ::UI {

enum class InfoToastType : int32_t {
    EmptyItem = 0,       // no change item uses left
    ItemTutorial = 1,    // how the change item is used
    NotEnoughBlock = 2,  // too few toy blocks
};

/// The member's name ("EmptyItem", ...), or "Unknown".
constexpr std::string_view InfoToastTypeName(InfoToastType t) {
    switch (t) {
        case InfoToastType::EmptyItem:
            return "EmptyItem";
        case InfoToastType::ItemTutorial:
            return "ItemTutorial";
        case InfoToastType::NotEnoughBlock:
            return "NotEnoughBlock";
    }
    return "Unknown";
}

}  // namespace KQ::UI
