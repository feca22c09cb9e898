/*
 * Declares the container that owns the event rows by value; DataArray gives access to them as
 * BaseTable pointers, valid only while the array keeps its size.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/TableContainer.h"
#include "infra/UmengEventsTable.h"

// The rows of the file "Jsons/UmengEventsTable", in file order.
class UmengEventsTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "UmengEventsTables";

    std::vector<UmengEventsTable> UmengEventsArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
