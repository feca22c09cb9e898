#pragma once
// The configuration tables: loaded once per process from the JSON text resources under
// "Jsons/", kept for the whole run and served by row type or by row id.
//
// "Jsons/TableConfig" lists the row types to load, in order; each row type's rows come from
// "Jsons/" + row type, whose one key is the container's array field ("GameConfigArray", ...).
// A row type's container kind is its name followed by "s"; the loader finds kinds by that name
// in TableRegistry. Loading stops at the first entry that fails, with one error line; the
// tables loaded before it stay available. Nothing is raised to the caller.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "infra/tables/BaseTable.h"
#include "infra/tables/TableKind.h"
#include "infra/tables/TableRegistry.h"
#include "infra/tools/Singleton.h"

class TableManager : public Singleton<TableManager>
{
public:
    // Reads the text resource at a path without extension; none when it does not exist.
    using TextSource = std::function<std::optional<std::string>(const std::string& path)>;

    // The game's TableManager: "loaded" is one flag for the whole process, set when a load
    // begins and never cleared.
    TableManager() = default;
    // A TableManager whose "loaded" flag is `initFlag` (a test fixture or a tool that wants to
    // load more than once in a process gives each load its own flag).
    explicit TableManager(bool& initFlag) : m_Init(initFlag) {}

    // Loads the table list and every table it names. Only the first call in the process loads;
    // later calls (and calls on a later TableManager) do nothing.
    void Init();

    // The rows of the container of row type T, in file order; none when it was not loaded.
    template <class T> std::optional<std::vector<const T*>> GetTables() const
    {
        static_assert(std::is_base_of_v<BaseTable, T>, "tables are looked up by their row type");
        const TableKind* kind = GetType<T>();
        if (kind == nullptr)
        {
            LogNoSuchType(T::TypeName);
            return std::nullopt;
        }
        const BaseTable* container = Find(kind);
        if (container == nullptr) return std::nullopt;
        std::vector<const T*> rows;
        rows.reserve(container->DataArray.size());
        for (const BaseTable* row : container->DataArray)
        {
            if (const auto* typed = dynamic_cast<const T*>(row)) rows.push_back(typed);
        }
        return rows;
    }

    // The first row of the container of row type T whose Id is `id`; none when the container
    // was not loaded (silently) or has no such row (logged).
    template <class T> const T* GetTableById(std::int32_t id) const
    {
        static_assert(std::is_base_of_v<BaseTable, T>, "tables are looked up by their row type");
        const TableKind* kind = GetType<T>();
        const BaseTable* container = kind ? Find(kind) : nullptr;
        if (container == nullptr) return nullptr;
        for (const BaseTable* row : container->DataArray)
        {
            if (row->Id == id) return dynamic_cast<const T*>(row);
        }
        LogIdNotFound(*kind, id);
        return nullptr;
    }

    // The container kind of row type T (the kind named T + "s"), or none.
    template <class T> static const TableKind* GetType()
    {
        return TableRegistry::Find(std::string(T::TypeName) + "s");
    }

    // Where Init reads the table texts; by default the shipped text resources, through the
    // resource loader. Tests and tools give tables as data here.
    void SetTextSource(TextSource source) { m_TextSource = std::move(source); }

    // The loaded objects by kind: the containers and the table list.
    const std::map<const TableKind*, std::unique_ptr<BaseTable>>& AllTables() const { return allTables; }

    // Whether a load has begun (in this process, for the game's TableManager).
    bool Initialised() const { return m_Init; }

protected:
    // The tables go with the manager that holds them: once the game's TableManager is destroyed
    // (its engine went), the next one made (a later game scene in the same process) loads again
    // instead of serving nothing.
    void TearDown() override;

private:
    const BaseTable* Find(const TableKind* kind) const;
    std::optional<std::string> ReadText(const std::string& path) const;
    static void LogNoSuchType(std::string_view typeName);
    static void LogIdNotFound(const TableKind& kind, std::int32_t id);

    std::map<const TableKind*, std::unique_ptr<BaseTable>> allTables;
    TextSource m_TextSource;
    static inline bool s_ProcessInit = false;
    bool& m_Init = s_ProcessInit;
};
