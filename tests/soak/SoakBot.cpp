// The player program of the bot soak. Each round begins with play on the board the saved copy
// opens on: the bot builds that board itself and picks swipes the swipe rule takes (and ones it
// refuses), until something else touches the board; every other round it follows the solver's
// line to a win. Then anything goes: swipes on nodes and anywhere, restarts (with the ad card
// they may bring up), the level-select button, drags of and taps on the list, the settings panel,
// taps on every button's spot.
//
// It also makes its moves at the moments where play has gone wrong before:
//   - at launch, while the board still waves in (the first swipe of a relaunch), often on a
//     board saved with an arc held, since a round may end right after a pull;
//   - while a move animates (the next swipe queued behind it);
//   - while a win plays out and the next level waves in: swipes on either board, and presses of
//     every button;
//   - right after a restart and around a change of mode: swipes and presses of every button;
//   - on a button's spot in the other mode, where it is turned or slid away.

#include "soak/SoakBot.h"

#include "core/data/DirectionExtensions.h"
#include "core/game/SwipeRule.h"
#include "core/items/Node.h"
#include "core/solve/Solver.h"

#include <sstream>

namespace Soak
{

namespace
{

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;

const char* const Dirs[] = {"Up", "Down", "Left", "Right"};
const char* const Buttons[] = {"RestartLevel", "LevelSelect", "Hint", "Settings", "MusicToggle", "SfxToggle"};

class Bot
{
public:
    Bot(std::mt19937& rng, const RoundKnowledge& known) : _rng(rng), _known(known), _puzzle(known.Puzzle)
    {
        if (_puzzle != nullptr)
            for (const Core::Items::Node* node : _puzzle->Board().Nodes())
                _nodes.push_back(node->Position());
        _inStep = _puzzle != nullptr && !_puzzle->Win();
    }

    std::string Script(int count);

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    double Seconds(int loCs, int hiCs) { return Pick(loCs, hiCs) / 100.0; }

    // The swipes the board in play takes now (or refuses).
    std::vector<PointDir> Judged(bool accepted) const
    {
        std::vector<PointDir> out;
        for (const Point p : _nodes)
            for (const Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
                if (Core::Game::SwipeRule::Judge(*_puzzle, {p, d}).Accepted() == accepted)
                    out.push_back({p, d});
        return out;
    }

    // Quick swipes (a tenth of a second) are the ones that land inside a short moment.
    void SwipeNode(Point p, const std::string& dir)
    {
        _s << "swipe-node " << p.x << ' ' << p.y << ' ' << dir << ' ' << (_quick ? 0.1 : Seconds(10, 40))
           << '\n';
    }

    // A swipe on a node of `nodes` (or on a grid point where there may be none), any way.
    void RandomSwipe(const std::vector<Point>& nodes)
    {
        Point p{Pick(0, 6), Pick(0, 6)};
        if (!nodes.empty() && Pick(0, 5) != 0)
            p = nodes[static_cast<std::size_t>(Pick(0, int(nodes.size()) - 1))];
        SwipeNode(p, Dirs[Pick(0, 3)]);
    }

    // One swipe the bot knows the board takes (played on its own board too) or refuses. Returns
    // true when a legal one was made.
    bool KnownSwipe(bool legal)
    {
        std::vector<PointDir> choices = Judged(legal);
        if (legal && _next < _line.size()) choices = {_line[_next++]};
        if (choices.empty()) return false;
        const PointDir swipe = choices[static_cast<std::size_t>(Pick(0, int(choices.size()) - 1))];
        SwipeNode(swipe.Point, std::string(Core::Data::DirectionExtensions::ToString(swipe.Direction)));
        if (legal) Core::Game::SwipeRule::Play(*_puzzle, swipe);
        return legal;
    }

    void PressButton(const char* name)
    {
        _s << "tap-object " << name << '\n';
        // The settings panel freezes the list while it is open: mostly closed again at once (a
        // press during its slide is ignored, so it may stay open for a while).
        if (std::string(name) == "Settings" && Pick(0, 3) != 0) _s << "wait 0.6\ntap-object Settings\n";
    }

    void RandomButton() { PressButton(Buttons[Pick(0, 5)]); }

    void ButtonAfter(int maxCs)
    {
        _s << "wait " << Seconds(0, maxCs) << '\n';
        RandomButton();
    }

    // Swipes and presses while a win plays out and the next level comes in.
    void DuringWin()
    {
        const int n = Pick(1, 3);
        for (int i = 0; i < n; ++i)
        {
            _s << "wait " << Seconds(0, 70) << '\n';
            _quick = Pick(0, 1) == 0;
            const int what = Pick(0, 9);
            if (what < 3)
                RandomSwipe(_nodes);
            else if (what < 6)
                RandomSwipe(_known.NextNodes);
            else
                RandomButton();
        }
        _quick = false;
    }

    void Start();
    void Action(int i, int count);
    void End(bool cutShort);

    std::mt19937& _rng;
    const RoundKnowledge& _known;
    Core::Game::Puzzle* _puzzle;
    std::vector<Point> _nodes;
    bool _inStep = false;
    std::vector<PointDir> _line;
    std::size_t _next = 0;
    bool _quick = false;
    std::ostringstream _s;
};

void Bot::Start()
{
    // Every other round it means to win: its legal swipes follow the solver's line (the refused
    // ones in between change nothing), so wins, unlocks and the move to the next level come too.
    if (_inStep && Pick(0, 1) == 0)
    {
        Core::Solve::SolveLimits limits;
        limits.MaxPositions = 200'000;
        const Core::Solve::SolveResult solved = Core::Solve::Solver::Solve(*_puzzle, limits);
        if (solved.Outcome == Core::Solve::SolveOutcome::Solved) _line = solved.Swipes;
    }
    // Half the rounds begin with a swipe while the board still waves in: it waits for the wave-in
    // and is played once the board is at rest.
    if (_inStep && Pick(0, 1) == 0)
    {
        _s << "wait " << Seconds(2, 40) << '\n';
        _quick = Pick(0, 2) != 0;
        if (Pick(0, 3) != 0)
        {
            KnownSwipe(true);
            if (_puzzle->Win()) _inStep = false;
        }
        else
        {
            RandomSwipe(_nodes);
            _inStep = false;
        }
        _quick = false;
    }
    _s << "wait-idle 30\n";
}

void Bot::Action(int i, int count)
{
    // The first part of a round is play on the board it opens on (to its win, when it means to
    // win); then anything goes.
    const bool playing = _inStep && (i < count * 2 / 5 || _next < _line.size());
    const int roll = playing ? Pick(0, 54) : Pick(0, 99);
    if (roll < 55 && _inStep) // a swipe it knows the board takes, or one it knows is refused
    {
        if (!KnownSwipe(Pick(0, 9) < 7))
            _s << "wait 0.1\n";
        else if (_puzzle->Win())
        {
            _inStep = false;
            if (Pick(0, 1) == 0) DuringWin();
            _s << "wait-idle 20\n";
        }
        // Mostly played out before the next swipe; now and then the next one comes while the
        // move still animates and waits in the queue.
        else if (Pick(0, 3) == 0)
            _s << "wait " << Seconds(0, 30) << '\n';
        else
            _s << "wait-idle 20\n";
    }
    else if (roll < 55) // a swipe on a node: accepted, refused, or on no node at all
        RandomSwipe(_nodes);
    else if (roll < 60) // a swipe anywhere, any way, sometimes too slow to count
        _s << "swipe " << Pick(0, ScreenW) << ' ' << Pick(0, ScreenH) << ' ' << Pick(0, ScreenW) << ' '
           << Pick(0, ScreenH) << ' ' << Seconds(5, 120) << '\n';
    else if (roll < 65)
    {
        _s << "tap-object RestartLevel\n";
        const int after = Pick(0, 5);
        // A restart with none left may bring up the ad card: watch it or close it early.
        if (after < 2)
            _s << "wait " << (after == 0 ? 5.5 : 1.0) << "\ntap-object AdClose\n";
        else if (after < 4) // a swipe while the board is built again
        {
            _s << "wait " << Seconds(0, 80) << '\n';
            RandomSwipe(_nodes);
        }
    }
    else if (roll < 72)
    {
        _s << "tap-object LevelSelect\n";
        // Presses of any button while the mode changes.
        if (Pick(0, 2) == 0) ButtonAfter(120);
        // Mostly a trip through the list to another level and back into play, by a tap on the
        // level at the centre or by the level-select button.
        if (Pick(0, 9) < 7)
        {
            _s << "wait 0.5\ndrag-list " << Pick(-1600, 1600) << ' ' << Seconds(8, 60) << "\nwait-idle 20\n";
            if (Pick(0, 3) == 0)
                _s << "tap-object LevelSelect\n";
            else
                _s << "tap " << ScreenW / 2 << ' ' << ScreenH / 2 << '\n';
            if (Pick(0, 3) == 0) ButtonAfter(120);
            _s << "wait-idle 20\n";
        }
    }
    else if (roll < 75)
        _s << "drag-list " << Pick(-1600, 1600) << ' ' << Seconds(8, 60) << '\n';
    else if (roll < 79) // a tap near the middle opens the level there, in list mode
        _s << "tap " << ScreenW / 2 + Pick(-60, 60) << ' ' << ScreenH / 2 + Pick(-80, 80) << '\n';
    else if (roll < 81)
        _s << "tap " << Pick(0, ScreenW) << ' ' << Pick(0, ScreenH) << '\n';
    else if (roll < 84 && !_known.Spots.empty()) // where a button sits in play, whatever is there now
    {
        const ButtonSpot& spot =
            _known.Spots[static_cast<std::size_t>(Pick(0, int(_known.Spots.size()) - 1))];
        _s << "tap " << spot.X << ' ' << spot.Y << '\n';
    }
    else if (roll < 86)
    {
        _s << "tap-object Settings\nwait 0.6\n";
        if (Pick(0, 1)) _s << "tap-object MusicToggle\n";
        if (Pick(0, 1)) _s << "tap-object SfxToggle\n";
        _s << "wait 0.3\ntap-object Settings\n";
    }
    else if (roll < 88)
        RandomButton();
    else if (roll < 93)
        _s << "wait-idle 20\n";
    if (roll >= 55 && roll < 88)
        _inStep = false;
    else if (roll >= 55)
        _s << "wait " << Seconds(0, 60) << '\n';
    if (Pick(0, 2) == 0) _s << "wait " << Seconds(0, 40) << '\n';
}

void Bot::End(bool cutShort)
{
    // Now and then the round (the game's run) ends right after a pull, so that the next launch
    // opens a board saved with an arc held.
    if (_inStep && !_puzzle->IsPulled() && (cutShort || Pick(0, 1) == 0) && KnownSwipe(true))
        _s << "wait-idle 20\n";
    // Settle: every animation, save and delayed destruction done (the views go 3 s after their
    // board). An ad card still up would hold the game still (its time scale is 0 under the card),
    // and with it every delayed destruction and tween: close it before the round is counted.
    _s << "wait 5.5\ntap-object AdClose\n";
    _s << "wait-idle 60\nwait 4\nwait-idle 60\n";
}

std::string Bot::Script(int count)
{
    Start();
    // A third of the rounds end after a little play on the board, mostly with an arc held.
    const bool cutShort = _inStep && Pick(0, 2) == 0;
    for (int i = 0; i < count && !(cutShort && (!_inStep || i >= count / 5)); ++i)
        Action(i, count);
    End(cutShort);
    return _s.str();
}

} // namespace

std::string PlayerScript(std::mt19937& rng, int count, const RoundKnowledge& known)
{
    return Bot(rng, known).Script(count);
}

} // namespace Soak
