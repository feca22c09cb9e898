/*
 * Keeps a list of awake tuning records and hands out the one that awoke last. If A awakes and then
 * B, Get returns B, and A again once B is destroyed; with none left it falls back to defaults that
 * never enter the list.
 */
#include "view/control/GameDef.h"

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

} // namespace

GameDef::GameDef() = default;

GameDef::~GameDef()
{
    Withdraw();
}

const GameDef& GameDef::Get()
{
    if (GameDef* live = TryGet()) return *live;
    static bool warned = false;
    if (!warned)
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
}

void GameDef::OnDestroy()
{
    Withdraw();
}

// Reached from both OnDestroy and the destructor, so _published lets the second call return at
// once.
void GameDef::Withdraw()
{
    if (!_published) return;
    auto& records = LiveRecords();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
    _published = false;
}

} // namespace View::Control
