/*
 * Declares a container that owns its rows by value and is created from JSON through a static
 * factory, which returns it as a BaseTable.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/AdsEventTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/AdsEventTable", in file order.
class AdsEventTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "AdsEventTables";

    std::vector<AdsEventTable> AdsEventArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
