/*
 * Binds each row type to its container by giving TableRows the container class, the row type and
 * two names. The rows live in Rows, and each class adds a reference to it under the name used in
 * the file. A new container needs its own TypeName and ArrayKey, and an ArrayKey spelled exactly
 * as in the JSON.
 */
#pragma once
// The containers of the eight table files, one thin subclass of TableRows each: the rows of
// "Jsons/<Row>" in file order, under the file's own array field name.
#include <string_view>
#include <vector>

#include "infra/tables/AdsEventTable.h"
#include "infra/tables/CashEventTable.h"
#include "infra/tables/GameAnalysisTable.h"
#include "infra/tables/GameAntiaddictionTable.h"
#include "infra/tables/GameCashTable.h"
#include "infra/tables/GameChannelTable.h"
#include "infra/tables/GameConfigTable.h"
#include "infra/tables/TableRows.h"
#include "infra/tables/UmengEventsTable.h"

// Passing the class itself as the first argument lets the base use its static names without
// virtual calls.
class AdsEventTables final : public TableRows<AdsEventTables, AdsEventTable>
{
public:
    static constexpr std::string_view TypeName = "AdsEventTables";
    static constexpr std::string_view ArrayKey = "AdsEventArray";
    // A second name for Rows, not a second vector: a row added through either name shows in both.
    std::vector<AdsEventTable>& AdsEventArray = Rows;
};

class CashEventTables final : public TableRows<CashEventTables, CashEventTable>
{
public:
    static constexpr std::string_view TypeName = "CashEventTables";
    static constexpr std::string_view ArrayKey = "CashEventArray";
    std::vector<CashEventTable>& CashEventArray = Rows;
};

// GameConfigTable::AnalysisId selects a row here by Id.
class GameAnalysisTables final : public TableRows<GameAnalysisTables, GameAnalysisTable>
{
public:
    static constexpr std::string_view TypeName = "GameAnalysisTables";
    static constexpr std::string_view ArrayKey = "GameAnalysisArray";
    std::vector<GameAnalysisTable>& GameAnalysisArray = Rows;
};

// GameConfigTable::AntiaddictionId selects a row here by Id.
class GameAntiaddictionTables final : public TableRows<GameAntiaddictionTables, GameAntiaddictionTable>
{
public:
    static constexpr std::string_view TypeName = "GameAntiaddictionTables";
    static constexpr std::string_view ArrayKey = "GameAntiaddictionArray";
    std::vector<GameAntiaddictionTable>& GameAntiaddictionArray = Rows;
};

// GameConfigTable::CashId selects a row here by Id.
class GameCashTables final : public TableRows<GameCashTables, GameCashTable>
{
public:
    static constexpr std::string_view TypeName = "GameCashTables";
    static constexpr std::string_view ArrayKey = "GameCashArray";
    std::vector<GameCashTable>& GameCashArray = Rows;
};

// GameConfigTable::ChannelId selects a row here by Id.
class GameChannelTables final : public TableRows<GameChannelTables, GameChannelTable>
{
public:
    static constexpr std::string_view TypeName = "GameChannelTables";
    static constexpr std::string_view ArrayKey = "GameChannelArray";
    std::vector<GameChannelTable>& GameChannelArray = Rows;
};

// The rows refer to four of the containers above: a ChannelId of 3 means the first
// GameChannelTables row whose Id is 3.
class GameConfigTables final : public TableRows<GameConfigTables, GameConfigTable>
{
public:
    static constexpr std::string_view TypeName = "GameConfigTables";
    static constexpr std::string_view ArrayKey = "GameConfigArray";
    std::vector<GameConfigTable>& GameConfigArray = Rows;
};

class UmengEventsTables final : public TableRows<UmengEventsTables, UmengEventsTable>
{
public:
    static constexpr std::string_view TypeName = "UmengEventsTables";
    static constexpr std::string_view ArrayKey = "UmengEventsArray";
    // Bound to this object's own Rows at construction, and a reference cannot be bound again
    // later.
    std::vector<UmengEventsTable>& UmengEventsArray = Rows;
};
