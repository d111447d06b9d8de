#pragma once
// A short line of text in a rounded box that slides in above a point; the lesson keeps it
// hidden, the view holds it for the lessons that speak.
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/CanvasRootObject.h"

namespace KQ::Tutorial {

enum class TextSize { Small = 0, Medium = 1 };

class TextToast : public KQ::Base::CanvasRootObject {
  public:
    explicit TextToast(std::string name = "TextToast");
    static std::unique_ptr<TextToast> Create();

    engine::Text* contentText = nullptr;
    engine::Image* rectTrs = nullptr;

    /// Hidden at once.
    void Init() override;
    void Release() override;
    /// Hidden at once, then sized, given `content` and faded in while it moves down 50 units to
    /// `spawnPos` (local).
    void ShowTextToast(const std::string& content, engine::Vec2 spawnPos, TextSize textSize);
};

}  // namespace KQ::Tutorial
