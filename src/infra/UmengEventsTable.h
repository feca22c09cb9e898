#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/BaseTable.h"
#include "infra/TableContainer.h"

// Analytics event names by level (loaded when listed; the game reads none of it).
class UmengEventsTable : public BaseTable {
public:
    static constexpr std::string_view TypeName = "UmengEventsTable";

    std::int32_t Level = 0;
    std::string EventId;
    std::string ResetNum;
    std::string AdsReset;

    void FromJson(const nlohmann::json& object);
};

// The rows of the file "Jsons/UmengEventsTable", in file order.
class UmengEventsTables final : public TableContainer {
public:
    static constexpr std::string_view TypeName = "UmengEventsTables";

    std::vector<UmengEventsTable> UmengEventsArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
