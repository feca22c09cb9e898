#include "core/store/Levels.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/SafeFile.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/data/PrintableExcerpt.h"
#include "core/format/ILevelsHost.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game
{

namespace
{

struct State
{
    bool Initialized = false;
    std::string InitError;
    LevelsSettings Settings;
    std::string SavedLevels;
    LevelPack OriginalLevels;
    LevelPack CurrentLevels;
    std::shared_ptr<LevelParser::SavedPackLoading> Loading;
};

State& S()
{
    static State state;
    return state;
}

// Messages carry paths and texts from files: control bytes and invalid UTF-8 are escaped.
void Warn(const std::string& message)
{
    if (S().Settings.Host != nullptr) S().Settings.Host->LogWarning(Data::PrintableExcerpt(message));
}

std::int64_t PlusOne(std::int64_t value)
{
    return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

// The saved copy brought in line with the shipped pack: the shipped levels it lacks are
// appended with their shipped records, and the current and highest unlocked levels are brought
// into range. The highest unlocked level may be one past the last level: that is how a won last
// level is recorded, and it unlocks the first of the levels a later update adds.
LevelPack Reconcile(const LevelPack& saved, const LevelPack& shipped)
{
    std::vector<Level> levels = saved.Levels();
    for (std::size_t i = levels.size(); i < shipped.Levels().size(); ++i)
        levels.push_back(shipped.Levels()[i]);
    const auto count = static_cast<std::int32_t>(levels.size());
    const std::int32_t lockMaxLevel = std::clamp(saved.LockMaxLevel(), 0, count);
    const std::int32_t currentLevel =
        std::clamp(saved.CurrentLevelNum(), 0, std::max(0, std::min(lockMaxLevel, count - 1)));
    return LevelPack(saved.PackInfo(), currentLevel, std::move(levels), saved.AdCount(), lockMaxLevel);
}

// `level`: the level whose record this save stores, if any.
void Save(std::optional<std::int32_t> level = std::nullopt)
{
    LevelFormat::SerializeLevelPack(S().CurrentLevels, S().SavedLevels, level);
}

} // namespace

bool Levels::Init(const LevelsSettings& settings)
{
    Begin(settings);
    while (!Load(std::numeric_limits<int>::max()))
    {
    }
    return S().Initialized;
}

void Levels::Begin(const LevelsSettings& settings)
{
    Shutdown();
    State& s = S();
    s.Settings = settings;
    LevelParser::Configure(settings);
    const std::string folder =
        settings.PersistentDataPath.empty() ? std::string(".") : settings.PersistentDataPath;
    s.SavedLevels = folder + "/SavedLevels.yaml";
    s.Loading = std::make_shared<LevelParser::SavedPackLoading>(s.SavedLevels, BeginnerLevels);
}

bool Levels::Load(int levels)
{
    State& s = S();
    if (!s.Loading) return true;
    if (!s.Loading->Step(levels)) return false;
    const std::shared_ptr<LevelParser::SavedPackLoading> loading = std::move(s.Loading);
    Base::Result<LevelPack> current = loading->Take();
    if (!current)
    {
        s.InitError = current.Error();
        Warn("No level pack: " + s.InitError);
        return true;
    }
    s.OriginalLevels = std::move(loading->Shipped());
    s.CurrentLevels = Reconcile(*current, s.OriginalLevels);
    s.Initialized = true;
    return true;
}

bool Levels::IsLoading()
{
    return S().Loading != nullptr;
}

void Levels::Shutdown()
{
    LevelParser::FinishWrites();
    LevelParser::Configure(LevelsSettings{});
    S() = State{};
}

bool Levels::IsInitialized()
{
    return S().Initialized;
}

const std::string& Levels::InitError()
{
    return S().InitError;
}

const std::string& Levels::SavedLevels()
{
    return S().SavedLevels;
}

const LevelPack& Levels::OriginalLevels()
{
    return S().OriginalLevels;
}

const LevelPack& Levels::CurrentLevels()
{
    return S().CurrentLevels;
}

std::unique_ptr<GameBoard> Levels::BuildLevel(int levelNum, bool restart)
{
    if (levelNum < 0 || levelNum >= LevelCount()) return nullptr;
    const LevelPack& pack = restart ? S().OriginalLevels : S().CurrentLevels;
    const auto index = static_cast<std::size_t>(levelNum);
    if (index >= pack.Levels().size()) return nullptr;
    if (!restart) return Builders::GameBoardBuilder::BuildBoard(pack.Levels()[index]);
    // A restart lays the level out as shipped and drops the moves made, but what the player has
    // earned on it stays: the best score, the wins and the time already played.
    const Level& shipped = pack.Levels()[index];
    const Level& saved = S().CurrentLevels.Levels()[index];
    return Builders::GameBoardBuilder::BuildBoard(
        Level(shipped.Name(), shipped.Description(), shipped.Number(), shipped.Nodes(), shipped.Arcs(),
              shipped.StartNode(), shipped.FinalNode(), shipped.StartPull(), shipped.Moves(),
              saved.MovesBestScore(), saved.TimeElapsed(), saved.WinCount(),
              shipped.Tutorial() ? std::optional(*shipped.Tutorial()) : std::nullopt));
}

bool Levels::CanRestart(int levelNum)
{
    return levelNum >= 0 && levelNum < LevelCount() &&
           static_cast<std::size_t>(levelNum) < S().OriginalLevels.Levels().size();
}

void Levels::SaveLevel(const Level& level, bool win)
{
    State& s = S();
    if (!s.Initialized) return;
    const std::int32_t number = level.Number();
    if (number < 0 || number >= LevelCount())
    {
        Warn("Level " + std::to_string(number) + " is not in the level pack; not saved");
        return;
    }
    // A board that did not build leaves a record with nothing on it; stored, it would wipe the
    // level from the player's copy for good.
    if (level.Nodes().empty())
    {
        Warn("Level " + std::to_string(number) + " has no nodes; not saved");
        return;
    }
    const auto index = static_cast<std::size_t>(number);
    Level record = level;
    if (win)
    {
        // A won level is stored ready to be played again: its shipped layout with no moves,
        // keeping the best score and one more win.
        if (index < s.OriginalLevels.Levels().size())
            record = s.OriginalLevels.Levels()[index];
        else
            record = Level(level.Name(), level.Description(), number, level.Nodes(), level.Arcs(),
                           level.StartNode(), level.FinalNode(), level.StartPull(), 0, level.MovesBestScore(),
                           level.TimeElapsed(), level.WinCount(),
                           level.Tutorial() ? std::optional(*level.Tutorial()) : std::nullopt);
        record.SetWinCount(PlusOne(level.WinCount()));
        record.SetMovesBestScore(level.MovesBestScore());

        if (s.CurrentLevels.LockMaxLevel() < number + 1)
        {
            s.CurrentLevels.SetLockMaxLevel(number + 1);
            if (s.Settings.Host != nullptr) s.Settings.Host->FinishLevel(number);
        }
        if (s.Settings.Host != nullptr) s.Settings.Host->CustomEvent(CLICKLV + std::to_string(number));
    }
    s.CurrentLevels.SetCurrentLevelNum(std::min(number, s.CurrentLevels.LockMaxLevel()));
    s.CurrentLevels.SetLevel(index, std::move(record));
    Save(number);
}

void Levels::SaveAd(std::int32_t count)
{
    State& s = S();
    if (!s.Initialized) return;
    s.CurrentLevels.SetAdCount(count);
    Save();
    if (count == MaxAdCount && s.Settings.Host != nullptr) s.Settings.Host->CustomEvent(ADRESETEVENT);
}

void Levels::RemoveData()
{
    if (S().SavedLevels.empty() || S().Settings.ReadOnly) return;
    // A write still under way would bring the file back.
    LevelParser::FinishWrites();
    if (!Base::SafeFile::Remove(S().SavedLevels)) Warn("Cannot delete " + S().SavedLevels);
}

std::int32_t Levels::LevelCount()
{
    return static_cast<std::int32_t>(S().CurrentLevels.Levels().size());
}

std::int32_t Levels::CurrentLevelNum()
{
    return S().CurrentLevels.CurrentLevelNum();
}

std::int32_t Levels::LockMaxLevel()
{
    return S().CurrentLevels.LockMaxLevel();
}

std::int32_t Levels::AdCount()
{
    return S().CurrentLevels.AdCount();
}

} // namespace Core::Game
