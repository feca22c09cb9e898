/*
 * Declares the analytics account row, whose inherited Id is what GameConfigTable::AnalysisId
 * refers to; its text fields stay empty when JSON omits them.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// An analytics account.
class GameAnalysisTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "GameAnalysisTable";

    std::string AppKey;
    std::string Discription;
    std::string TableName;

    void FromJson(const nlohmann::json& object);
};
