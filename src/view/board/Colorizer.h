#pragma once
// The colour state of one coloured board object (node, arc, field, grid line, grid point) and
// its transitions. It knows the object's primary colour, derives a dark variant by lowering the
// HSB brightness (GameDef::DarkBrightnessScale), and animates:
//
//   Highlight(...) / Darken(...)   brightness back to the primary / down to the dark variant;
//                                  a node colouriser (isNode) swaps its lit / dark state
//                                  material in the short forms instead
//   Appear(...) / Fade(...)        alpha up to the primary alpha / down to 0
//   PulseAppear(time)              alpha to primary + 0.1, then pulsing back and forth forever
//   Previous(time, delay, ease)    alpha back to the colour saved by the last transition
//
// Every transition but Previous saves the current colour as the previous one first. A time of
// zero or less applies the end state at once and starts no tween. Tweens are attached to the
// colouriser's object, so cancelling the object's tweens stops them; an alpha tween reaches the
// materials of the object and all its descendants.
//
// Usage (a view, once, at its initialisation):
//   auto* colorizer = obj.GetComponent<Colorizer>();
//   colorizer->SetPrimaryColor(GameDef::Get().ArcColor);
//   colorizer->Darken(0.0f, 0.0f, colorizer->Ease());   // dark at once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/EaseKind.h"
#include "view/board/HsbColor.h"

namespace View::Items
{

class Colorizer : public engine::Component
{
public:
    Colorizer() = default;
    explicit Colorizer(bool nodeMode) : isNode(nodeMode) {}

    // The object's own renderer (found at creation; node mode swaps its material).
    engine::Renderer* selfRenderer = nullptr;
    // Designer setting: a node colouriser swaps whole materials on highlight and darken.
    bool isNode = false;

    // Views of the tuning record.
    float DarkBrightnessScale() const;
    float TransitionTime() const;
    engine::EaseKind Ease() const;

    engine::Color PrimaryColor() const { return _primaryColor; }
    // Saves the old primary as the previous colour, derives the dark variant, and shows `color`.
    void SetPrimaryColor(engine::Color color);
    engine::Color PreviousColor() const { return _previousColor; }
    // A new primary colour for an object already on the board (the palette changed): it keeps
    // the state it shows, lit or dark, its transparency and its previous colour.
    void Repaint(engine::Color color);
    Utility::HsbColor PrimaryHsb() const { return _primaryHsb; }
    Utility::HsbColor DarkHsb() const { return _darkHsb; }

    // The main colour of the object's own material; setting it writes every collected material.
    engine::Color CurrentColor() const;
    void SetCurrentColor(engine::Color color);
    // As CurrentColor in HSB; setting it writes the object's own material only.
    Utility::HsbColor CurrentHsb() const;
    void SetCurrentHsb(Utility::HsbColor hsb);

    void Highlight();
    void Highlight(float time);
    void Highlight(float time, float delay, engine::EaseKind ease);
    void Darken();
    void Darken(float time);
    void Darken(float time, float delay, engine::EaseKind ease);

    void Appear();
    void Appear(float time);
    // `time` x `animationSpeed` after `delay` x `delayScale`; the immediate case tests `time`.
    void Appear(float time, float delay, engine::EaseKind ease, float animationSpeed, float delayScale);

    void Fade(std::function<void()> onComplete = {});
    void Fade(float time, std::function<void()> onComplete);
    void Fade(float time, float delay, engine::EaseKind ease, std::function<void()> onComplete);

    void PulseAppear(float time);
    // Returns the alpha tween's id (0 when it applied at once).
    int Previous(float time, float delay, engine::EaseKind ease);

    // `color` with its HSB brightness replaced by `b`.
    static engine::Color Brightness(engine::Color color, float b);

    // The materials this colouriser writes: its own first, then those of its subtree's other
    // renderers (renderers on objects that carry an arc view are left out). Collected once.
    const std::vector<std::shared_ptr<engine::Material>>& ChildMaterials() const { return _childMaterials; }
    const std::shared_ptr<engine::Material>& OwnMaterial() const { return _material; }

protected:
    void Awake() override;

private:
    void ShowStateMaterial(std::size_t index);
    void BrightnessTween(float from, float to, float time, float delay, engine::EaseKind ease);
    int AlphaTween(float to, float time, float delay, engine::EaseKind ease,
                   std::function<void()> onComplete);

    engine::Color _primaryColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color _previousColor{0.0f, 0.0f, 0.0f, 0.0f};
    Utility::HsbColor _primaryHsb{};
    Utility::HsbColor _darkHsb{};
    std::shared_ptr<engine::Material> _material;
    std::vector<std::shared_ptr<engine::Material>> _childMaterials;
    // The colour of an object without a renderer.
    engine::Color _ownColor{0.0f, 0.0f, 0.0f, 0.0f};
    // This colouriser's own copies of the state materials (made on first use), and what each
    // was copied from (the scene may replace the tuning record's materials).
    std::vector<std::shared_ptr<engine::Material>> _stateSources;
    std::vector<std::shared_ptr<engine::Material>> _stateCopies;
    bool _stateMatsErrorLogged = false;
};

} // namespace View::Items
