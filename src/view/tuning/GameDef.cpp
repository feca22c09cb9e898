#include "view/tuning/GameDef.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace View::Control
{

namespace
{

// The records that have awoken and are not yet destroyed, oldest first.
std::vector<GameDef*>& LiveRecords()
{
    static std::vector<GameDef*> records;
    return records;
}

// Whether a reader has been told that no record is published; a record's arrival re-arms it, so
// each stretch without one (a scene torn down, a test's lone view) is reported.
bool& WarnedOfNoRecord()
{
    static bool warned = false;
    return warned;
}

} // namespace

GameDef::GameDef() = default;

GameDef::~GameDef()
{
    Withdraw();
}

const GameDef& GameDef::Get()
{
    if (GameDef* live = TryGet()) return *live;
    if (bool& warned = WarnedOfNoRecord(); !warned)
    {
        warned = true;
        engine::Log::Warning("GameDef: the scene has no tuning record; using the built-in defaults");
    }
    static const GameDef defaults;
    return defaults;
}

GameDef* GameDef::TryGet()
{
    auto& records = LiveRecords();
    return records.empty() ? nullptr : records.back();
}

void GameDef::Awake()
{
    if (_published) return;
    LiveRecords().push_back(this);
    _published = true;
    WarnedOfNoRecord() = false;
}

void GameDef::OnDestroy()
{
    Withdraw();
}

void GameDef::Withdraw()
{
    if (!_published) return;
    auto& records = LiveRecords();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
    _published = false;
}

} // namespace View::Control
