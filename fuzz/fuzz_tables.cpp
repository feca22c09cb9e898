// Fuzzes the configuration table loader: the table list and the eight table files are taken
// from the input, the tables are loaded and every lookup is made.
//
// Input: the texts of "Jsons/TableConfig" and then of the eight row types' files (in the order
// of TableRegistry::Kinds), separated by NUL bytes; a text that is not there is a missing file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "infra/tables/AdsEventTable.h"
#include "infra/tables/CashEventTable.h"
#include "infra/tables/GameAnalysisTable.h"
#include "infra/tables/GameAntiaddictionTable.h"
#include "infra/tables/GameCashTable.h"
#include "infra/tables/GameChannelTable.h"
#include "infra/tables/GameConfigTable.h"
#include "infra/tables/TableConfig.h"
#include "infra/tables/TableManager.h"
#include "infra/tables/TableRegistry.h"
#include "infra/tables/UmengEventsTable.h"

namespace
{

template <class Row> void LookUp(const TableManager& tables)
{
    auto rows = tables.GetTables<Row>();
    if (!rows)
    {
        if (tables.GetTableById<Row>(0) != nullptr) __builtin_trap();
        return;
    }
    for (const Row* row : *rows)
    {
        if (row == nullptr) __builtin_trap();
        // The first row of an id is the one found by that id.
        const Row* found = tables.GetTableById<Row>(row->Id);
        if (found == nullptr || found->Id != row->Id) __builtin_trap();
    }
    (void)tables.GetTableById<Row>(-1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static engine::Engine* eng = []
    {
        engine::Log::SetStderrEnabled(false);
        return new engine::Engine();
    }();

    std::map<std::string, std::string> files;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names{"Jsons/TableConfig"};
    for (const TableKind& kind : TableRegistry::Kinds())
    {
        std::string_view container = kind.Name;
        names.push_back("Jsons/" + std::string(container.substr(0, container.size() - 1)));
    }
    for (std::size_t i = 0; i < names.size() && !input.empty(); ++i)
    {
        std::size_t end = input.find('\0');
        files[names[i]] = std::string(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    }

    // Each input stands for a process of its own: its manager has a "loaded" flag of its own.
    bool loaded = false;
    engine::GameObject& holder = eng->GetScene().CreateGameObject("Tables");
    TableManager& tables = holder.AddComponent<TableManager>(loaded);
    tables.SetTextSource(
        [&files](const std::string& path) -> std::optional<std::string>
        {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    tables.Init();
    tables.Init();

    LookUp<GameConfigTable>(tables);
    LookUp<GameAnalysisTable>(tables);
    LookUp<GameCashTable>(tables);
    LookUp<GameChannelTable>(tables);
    LookUp<GameAntiaddictionTable>(tables);
    LookUp<AdsEventTable>(tables);
    LookUp<CashEventTable>(tables);
    LookUp<UmengEventsTable>(tables);
    (void)tables.GetTables<TableConfig>();

    eng->GetScene().DestroyImmediate(&holder);
    // A frame lets the scene settle, so that nothing of this input stays behind for the next.
    eng->Frame(0.0f);
    return 0;
}
