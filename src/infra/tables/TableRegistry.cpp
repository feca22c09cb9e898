/*
 * Resolves a container name to its kind by scanning one fixed array, whose element addresses serve
 * as the kinds' identities.
 */
#include "infra/tables/TableRegistry.h"

#include <array>

#include "infra/tables/TableContainers.h"

namespace
{
template <class Container> constexpr TableKind KindOf()
{
    return TableKind{Container::TypeName, &Container::Create};
}

// Lookups hand out pointers into this array, so it must stay the single copy; a new container
// needs an entry and a larger count.
const std::array<TableKind, 8> kContainerKinds{
    KindOf<GameConfigTables>(),  KindOf<GameAnalysisTables>(),      KindOf<GameCashTables>(),
    KindOf<GameChannelTables>(), KindOf<GameAntiaddictionTables>(), KindOf<AdsEventTables>(),
    KindOf<CashEventTables>(),   KindOf<UmengEventsTables>(),
};
} // namespace

const TableKind* TableRegistry::Find(std::string_view containerName)
{
    for (const auto& kind : kContainerKinds)
    {
        if (kind.Name == containerName) return &kind;
    }
    return nullptr;
}

std::span<const TableKind> TableRegistry::Kinds()
{
    return kContainerKinds;
}
