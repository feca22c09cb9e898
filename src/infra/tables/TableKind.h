#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class BaseTable;

// A kind of table object, as the loader knows it: its name and how it builds itself from the
// JSON object of its file. Kinds are compared by address; there is one of each.
struct TableKind
{
    std::string_view Name;
    // Builds the object from the file's top-level JSON object; throws TableJson::FormatError
    // when the text does not describe this kind.
    std::unique_ptr<BaseTable> (*Create)(const nlohmann::json& object);
};
