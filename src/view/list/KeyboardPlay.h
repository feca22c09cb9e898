#pragma once
// Playing without a pointer, on the desktop and in the browser. One component on the level list's
// object; it does nothing until the first key it knows is pressed, so pointer play looks the same.
//
//   arrow keys          move the focus (a frame around one node of the board in play) to the
//                       next node in that direction: the nearest one on the same row or column,
//                       else the nearest one towards that side
//   Shift + arrow       swipes from the focused node in that direction, as a finger would
//   Space, then arrow   the same, for keyboards where a held key is awkward; Space again
//                       (or Escape, which stays the back key) takes it back
//   Tab / Shift + Tab   moves the focus over the buttons the player can press now (the frame
//                       goes around the button), and from the last one back to the board
//   Enter               presses the focused button
//   in the level list   up and down glide to the next and the previous level; Enter (with
//                       no button framed) opens the level at the centre, as a tap there does
//
// A swipe goes to the board's action queue like a touch (BoardAction::Play): it meets the same
// queue, tutorial and refusal rules, and is written to the event log as a move. The focus starts
// on the node the tutorial asks for, else the node holding the pulled arc, else a node of the
// player's island, and starts again there on every new board. Keys do nothing while a modal card
// holds the input (the engine hides them) or while the settings panel freezes the list.
//
// The event log gets
//   focus   button (its type's name) or level, x, y (the node); armed: a change of the focus

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "infra/texts/GameTexts.h"

#include <nlohmann/json.hpp>

namespace engine
{
class Application;
class GameObject;
} // namespace engine

namespace View::Game
{
class PuzzleState;
}

namespace View::Control
{

class ButtonScript;

class KeyboardPlay : public engine::Component
{
public:
    // The keys as the player reads them: the settings panel's help line, from the game's texts.
    static constexpr TextId KeysHelp = TextId::KeysHelp;

    // The node the focus frame is on (none before the keyboard is used or without a board).
    std::optional<Core::Data::Point> FocusedNode() const;
    // The button the focus is on, if any.
    ButtonScript* FocusedButton() const { return _button.Get(); }
    // Space was pressed: the next arrow swipes.
    bool Armed() const { return _armed; }

    // The node reached from `from` by an arrow towards `dir` among `nodes`; none when no node
    // lies that way.
    static std::optional<Core::Data::Point> NextNode(Core::Data::Point from, Core::Data::Direction dir,
                                                     const std::vector<Core::Data::Point>& nodes);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Game::PuzzleState* BoardInPlay() const;
    void Arrow(Game::PuzzleState& board, Core::Data::Direction dir, bool swipe);
    void Tab(bool backwards);
    std::vector<ButtonScript*> PressableButtons() const;
    void EnsureFocus(Game::PuzzleState& board);
    void ShowFrame();
    void WriteFocus(engine::Application& app);
    engine::GameObject& Frame();

    bool _used = false;
    bool _armed = false;
    std::optional<Core::Data::Point> _node;
    std::uint64_t _generation = 0;
    int _level = -1;
    engine::Handle<ButtonScript> _button;
    engine::Handle<engine::GameObject> _frame;
    nlohmann::json _lastFocus;
};

} // namespace View::Control
