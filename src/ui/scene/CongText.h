#pragma once
// The big congratulation word over the board after a special clearing: the common words take
// turns ("Great!", "Excellent!", ...), a new high score has its own word. Each word pops in,
// stays for a second and fades out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "types/CongTextType.h"
#include "ui/base/KQObject.h"

namespace KQ::UI {

class CongText : public KQ::Base::KQObject {
  public:
    /// One word picture: the plate drawn behind the word, and the word with its colours.
    struct WordImage {
        engine::SpritePtr plate;
        std::string word;  // its localization term
        engine::Color face;
        engine::Color edge;
        int fontSize = 140;
    };

    CongText();

    /// The view with its word pictures drawn: four common words and "New best!". Centre it over
    /// the board; PreInit is left to the owner.
    static std::unique_ptr<CongText> Create();

    /// Layout: the picture on screen, the common words in turn, the high-score word.
    engine::Image* textImage = nullptr;
    std::vector<WordImage> textSources;
    WordImage hightScoreSource;
    /// The next common word.
    int32_t currIdx = 0;

    /// The first word comes next; nothing shown.
    void PreInit() override;
    /// Shows the word for `textType` with its sound and ends when it has faded out (about 1.65 s).
    /// Start it through RestartCo: a new word replaces the one on screen.
    engine::Routine ShowCongText(KQ::UI::CongTextType textType);
    /// Leaving the play screen: the word goes at once. Stop the running ShowCongText first.
    void Release() override;

    /// The kind of word on screen (None when nothing shows).
    KQ::UI::CongTextType Showing() const;

  private:
    void ApplyWord(const WordImage& image);

    // the word drawn over its plate: a shadow, an edge of eight offset copies and the face
    engine::Text* shadowText = nullptr;
    std::vector<engine::Text*> edgeTexts;
    engine::Text* faceText = nullptr;
    KQ::UI::CongTextType shownType = KQ::UI::CongTextType::None;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
