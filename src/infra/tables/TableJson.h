#pragma once
// Reading table objects from JSON: keys are matched by their exact name, keys that match no field
// are ignored, an absent key (or null) leaves the field at its default, and a value of the wrong
// kind makes the whole file unreadable.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "infra/tables/BaseTable.h"

class TableJson
{
public:
    class FormatError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    static void Read(const nlohmann::json& object, std::string_view key, std::int32_t& field);
    static void Read(const nlohmann::json& object, std::string_view key, std::string& field);
    static void Read(const nlohmann::json& object, std::string_view key, bool& field);
    static void Read(const nlohmann::json& object, std::string_view key, std::vector<std::string>& field);

    // The row array of a container file: every element must be an object; each is read by
    // Row::FromJson. An absent array gives no rows.
    template <class Row>
    static void ReadRows(const nlohmann::json& object, std::string_view key, std::vector<Row>& rows)
    {
        const nlohmann::json* array = Find(object, key);
        if (array == nullptr) return;
        if (!array->is_array()) throw FormatError(std::string(key) + " is not an array");
        rows.clear();
        rows.reserve(array->size());
        for (const auto& element : *array)
        {
            // A fault names its row (counted from 1) and field: "row 2 of GameCashArray: AppId ...".
            try
            {
                RequireObject(element, "the row");
                Row row;
                row.FromJson(element);
                rows.push_back(std::move(row));
            }
            catch (const FormatError& e)
            {
                throw FormatError("row " + std::to_string(rows.size() + 1) + " of " + std::string(key) +
                                  ": " + e.what());
            }
        }
    }

    // The value of `key`, or none when it is absent or null. `object` must be a JSON object.
    static const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);
    static void RequireObject(const nlohmann::json& value, std::string_view what);
};
