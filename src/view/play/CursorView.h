#pragma once

// The mouse pointer of desktop builds: when first active the system cursor becomes
// CursorTexture, its hotspot at the picture's centre; while the primary button is held it is
// CursorTextureHot, and CursorTexture again when the button comes up. Touch screens have no
// cursor and ignore it. The textures default to the game's own pictures (HintImages).

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace View::Game
{

class CursorView : public engine::Component
{
public:
    // The engine's automatic cursor mode (a hardware cursor where the platform has one).
    static constexpr int CursorMode = 0;

    std::shared_ptr<const engine::Texture> CursorTexture;
    std::shared_ptr<const engine::Texture> CursorTextureHot;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show(const std::shared_ptr<const engine::Texture>& texture);
};

} // namespace View::Game
