#pragma once
// A label that shows one text of the game's table (GameTexts) on its object's TextLabel, in the
// game's language, and again whenever the language changes: the settings panel's captions and
// the language switch's face.

#include "engine/scene/Component.h"
#include "infra/texts/GameTexts.h"

#include <cstdint>

namespace View::Control
{

class TableText : public engine::Component
{
public:
    explicit TableText(TextId id = TextId::LanguageName) : Id(id) {}

    TextId Id;

    // Writes the text into the label now.
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t _languageToken = 0;
};

} // namespace View::Control
