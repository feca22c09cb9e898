/*
 * Copies the table's text for Id into the object's label at creation and again on each language
 * change, until the component is destroyed.
 */
#include "view/hud/TableText.h"

#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>

namespace View::Control
{

void TableText::Refresh()
{
    if (auto* label = GetGameObject().GetComponent<engine::TextLabel>())
        label->Text = std::string(GameTexts::Get(Id));
}

void TableText::Awake()
{
    Refresh();
    // The subscription keeps a handle to this component, and its token is what OnDestroy uses to
    // end it.
    _languageToken = GameTexts::LanguageChanged().Subscribe(
        [self = engine::Handle<TableText>(this)](GameLanguage)
        {
            if (TableText* text = self.Get()) text->Refresh();
        });
}

void TableText::OnDestroy()
{
    GameTexts::LanguageChanged().Unsubscribe(_languageToken);
    _languageToken = 0;
}

} // namespace View::Control
