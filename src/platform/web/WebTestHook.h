#pragma once
// What the browser tests can ask the running game.
//
// Off unless the page turns it on (the page does so only when its address asks for the
// test hook). When on, the game's event log is kept (the last `MaxEvents` entries) and
// `window.quorletTest.report()` in the page returns one JSON object: frame count and rate,
// time to the first frame, canvas size, storage state, the event log and what the scene
// shows (filled in by the program through `SetSceneReporter`), and `play`, the board in play
// (`SetPlayReporter`: { level, idle, nodes: [{ x, y, cssX, cssY }] }, null when no board takes
// swipes), and `list`, the level list while it is shown (`SetListReporter`: { level, unlocked,
// idle }, null in play mode). `objectPoint(name)` gives where the active object of that name (or
// tag) is on the page, for a test to tap it like the headless runner's `tap-object`
// (`SetObjectLocator`). `writeFile` and `readFile`
// store and read a small text file in the persistent data folder, the way the game's own
// services do, so a test can check that it survives a reload; `suspendAudio` puts the sound
// output in the suspended state a phone's browser starts it in.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace platform::web
{

class WebTestHook
{
public:
    static constexpr std::size_t MaxEvents = 2000;

    static WebTestHook& Instance();

    void Enable() { _enabled = true; }
    bool Enabled() const { return _enabled; }

    // Appends one entry ({"type": type, "frame": n, "seq": n, ...fields}) to the event log;
    // an entry that has its own "type" or "frame" keeps them.
    void Log(const std::string& type, nlohmann::json fields = nlohmann::json::object());
    void SetFrame(std::uint64_t frame) { _frame = frame; }

    // Returns a JSON value describing what the scene shows.
    void SetSceneReporter(std::function<nlohmann::json()> reporter) { _sceneReporter = std::move(reporter); }
    // The board in play (level, idle, nodes with their CSS positions), or null.
    void SetPlayReporter(std::function<nlohmann::json()> reporter) { _playReporter = std::move(reporter); }
    // The level list while it is shown (the level at its centre, the highest unlocked, idle), or null.
    void SetListReporter(std::function<nlohmann::json()> reporter) { _listReporter = std::move(reporter); }
    // Where the object of a name (or tag) is on the page ({ cssX, cssY, covered }), or null.
    void SetObjectLocator(std::function<nlohmann::json(const std::string&)> locator)
    {
        _objectLocator = std::move(locator);
    }
    // The object's place as JSON text ("null" when there is none or the name is not plain).
    std::string ObjectPoint(const std::string& name) const;
    // Adds the loop's own figures (frames, canvas, storage) to a report.
    void SetStatusReporter(std::function<nlohmann::json()> reporter)
    {
        _statusReporter = std::move(reporter);
    }

    std::string Report() const;

private:
    WebTestHook() = default;

    bool _enabled = false;
    std::uint64_t _frame = 0;
    std::uint64_t _logged = 0;
    std::deque<nlohmann::json> _events;
    std::function<nlohmann::json()> _sceneReporter;
    std::function<nlohmann::json()> _statusReporter;
    std::function<nlohmann::json()> _playReporter;
    std::function<nlohmann::json()> _listReporter;
    std::function<nlohmann::json(const std::string&)> _objectLocator;
};

} // namespace platform::web
