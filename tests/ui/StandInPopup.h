#pragma once
// A stand-in for a popup another part of the game provides: it opens and closes as any popup
// does and records each opening, so a test can see which popup a view asked for and when.
#include <string>
#include <vector>

#include "ui/base/PopupBase.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Test {

class StandInPopup : public KQ::Base::PopupBase {
  public:
    StandInPopup(std::string name, std::vector<std::string>* log) : PopupBase(name), log_(log) {}
    void Init() override {
        PopupBase::Init();
        ++opened;
        if (log_) log_->push_back(Name());
    }
    static StandInPopup* Register(KQ::UI::PopupType type, std::vector<std::string>* log = nullptr) {
        return KQ::UI::PopupManager::Instance()->AddPopup<StandInPopup>(
            type, std::string(KQ::UI::PopupTypeName(type)), log);
    }
    int opened = 0;

  private:
    std::vector<std::string>* log_;
};

}  // namespace KQ::Test
