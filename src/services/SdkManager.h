#pragma once
// Starts the platform services from the configuration tables.
//
// When the game scene wakes: loads the tables, picks the service configuration (the first row of
// the game configuration table), fills the advertising settings (ADConfig) and makes the
// analytics wrapper. At the launch step, before the first frame: starts the ad manager, the
// analytics SDK, and the compliance kit when the configuration's compliance row is the one that
// asks for it (id 6001). Reached through SdkManager::Instance(): UmengMgr() for analytics,
// CurGameConfig() for the configuration.
//
// The SDKs are the stand-ins of sdk/ unless a test installed its own (sdk::Sdks) first. A row
// the start-up needs that is missing leaves its service off with one log line; nothing else
// depends on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "infra/tables/GameAnalysisTable.h"
#include "infra/tables/GameAntiaddictionTable.h"
#include "infra/tables/GameCashTable.h"
#include "infra/tables/GameChannelTable.h"
#include "infra/tables/GameConfigTable.h"
#include "infra/tables/TableManager.h"
#include "infra/tools/Singleton.h"
#include "services/analytics/UmengManager.h"

class SdkManager : public Singleton<SdkManager>
{
public:
    enum class SystemType
    {
        Android = 0,
        Ios = 1,
    };

    // The compliance row id that turns the compliance kit on.
    static constexpr std::int32_t ComplianceRowId = 6001;

    // A configuration built on one table of row type T: all its rows and the chosen (first) one.
    template <class T> class BaseConfig
    {
    public:
        virtual ~BaseConfig() = default;
        const std::vector<const T*>& Tables() const { return tablse; }
        const T* InitT() const { return initT; }
        // The first row that satisfies `match`; none without rows.
        const T* GetTable(const std::function<bool(const T&)>& match) const
        {
            for (const T* row : tablse)
                if (row != nullptr && match(*row)) return row;
            return nullptr;
        }

    protected:
        // Reads the rows; the most-derived Init runs as the last step of the derived class's
        // construction (C++ runs it from there, not from here).
        BaseConfig()
        {
            if (TableManager* tables = TableManager::Instance())
                tablse = tables->GetTables<T>().value_or(std::vector<const T*>{});
        }
        virtual void Init()
        {
            if (!tablse.empty()) initT = tablse.front();
        }

        std::vector<const T*> tablse;
        const T* initT = nullptr;
    };

    class GameConfig final : public BaseConfig<GameConfigTable>
    {
    public:
        // The rewarded video's ad unit code (a build setting, not a table value).
        std::string TempAdId;

        GameConfig();
        const ::GameAnalysisTable* GameAnalysisTable() const { return gameAnalysisTable; }
        const ::GameCashTable* GameCashTable() const { return gameCashTable; }
        const ::GameChannelTable* GameChannelTable() const { return gameChannelTable; }
        const ::GameAntiaddictionTable* GameAntiaddictionTable() const { return gameAntiaddictionTable; }
        SystemType SysType() const { return sysType; }

    protected:
        void Init() override;

    private:
        const ::GameAnalysisTable* gameAnalysisTable = nullptr;
        const ::GameCashTable* gameCashTable = nullptr;
        const ::GameChannelTable* gameChannelTable = nullptr;
        const ::GameAntiaddictionTable* gameAntiaddictionTable = nullptr;
        SystemType sysType = SystemType::Android;
    };

    const GameConfig* CurGameConfig() const { return m_CurGameConfig.get(); }
    UmengManager* UmengMgr() const { return m_UmengMgr.get(); }

protected:
    void WakeUp() override;
    void TearDown() override;
    void Start() override;

private:
    void InstallStandIns();

    std::unique_ptr<GameConfig> m_CurGameConfig;
    std::unique_ptr<UmengManager> m_UmengMgr;
    bool m_OwnsAds = false;
    bool m_OwnsAnalytics = false;
    bool m_OwnsCompliance = false;
};
