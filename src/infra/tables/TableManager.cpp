#include "infra/tables/TableManager.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "infra/enumerations/AssetType.h"
#include "infra/enumerations/LoadType.h"
#include "infra/resources/IResourceMgr.h"
#include "infra/resources/PathConfig.h"
#include "infra/resources/ResourceMgr.h"
#include "infra/resources/TextAsset.h"
#include "infra/tables/TableConfig.h"

namespace
{

// The most values (numbers, texts, keys, list entries) and the deepest nesting a table file may
// hold. The tables hold a few hundred values; the tree nlohmann builds takes some hundred
// bytes per value, so a damaged or crafted file is refused before that tree is built.
constexpr std::size_t MaxTableValues = 100'000;
constexpr std::size_t MaxTableDepth = 64;
// The shipped tables are a few hundred bytes; a megabyte leaves room for any real one. Past it
// the file is refused before it is parsed, so a file of one 16 MB name costs no tree and no
// copies of that name.
constexpr std::size_t MaxTableBytes = 1u << 20;

// Walks the text's parse events without keeping anything, counting values and nesting.
class TableBounds final : public nlohmann::json_sax<nlohmann::json>
{
public:
    std::string Problem;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool key(string_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false; // the tree parse below reports it as it always has
    }

private:
    std::size_t _values = 0;
    std::size_t _depth = 0;

    bool Value()
    {
        if (++_values <= MaxTableValues) return true;
        Problem = "it holds more than " + std::to_string(MaxTableValues) + " values";
        return false;
    }
    bool Open()
    {
        if (++_depth <= MaxTableDepth) return Value();
        Problem = "it is nested more than " + std::to_string(MaxTableDepth) + " levels deep";
        return false;
    }
    bool Close()
    {
        --_depth;
        return true;
    }
};

// Parses one table file as `kind`; none when the text is not JSON, is null, is not an object,
// is past the bounds above or does not describe that kind. Each refusal is told in one warning
// that says why: the bound met, or the row and field and the range it must lie in.
std::unique_ptr<BaseTable> Parse(const TableKind& kind, const std::string& text)
{
    const auto refuse = [&](const std::string& why)
    {
        engine::Log::Warning(std::string(kind.Name) + " table not read: " + why);
        return nullptr;
    };
    if (text.size() > MaxTableBytes)
        return refuse("it is " + std::to_string(text.size()) + " bytes long, more than the " +
                      std::to_string(MaxTableBytes) + " a table may hold");
    TableBounds bounds;
    nlohmann::json::sax_parse(std::string_view(text), &bounds, nlohmann::json::input_format_t::json,
                              /*strict=*/true,
                              /*ignore_comments=*/false);
    if (!bounds.Problem.empty()) return refuse(bounds.Problem);
    nlohmann::json document;
    try
    {
        document = nlohmann::json::parse(std::string_view(text));
    }
    catch (const nlohmann::json::exception& e)
    {
        return refuse(std::string("it is not JSON (") + e.what() + ")");
    }
    if (!document.is_object()) return refuse("it is not a JSON object");
    try
    {
        return kind.Create(document);
    }
    catch (const std::exception& e)
    {
        return refuse(e.what());
    }
}

} // namespace

void TableManager::TearDown()
{
    Singleton<TableManager>::TearDown();
    if (&m_Init == &s_ProcessInit && !allTables.empty()) s_ProcessInit = false;
}

void TableManager::Init()
{
    if (m_Init) return;
    m_Init = true;

    const std::string configPath = std::string(PathConfig::JSONCONFIG) + std::string(TableConfig::TypeName);
    std::optional<std::string> configText = ReadText(configPath);
    if (!configText || configText->empty()) return;

    std::unique_ptr<BaseTable> parsed = Parse(TableConfig::Kind(), *configText);
    if (!parsed)
    {
        engine::Log::Error("Config 初始化失败！");
        return;
    }
    // The list is stored first; its names are then read from the stored object.
    const BaseTable& stored = *allTables.emplace(&TableConfig::Kind(), std::move(parsed)).first->second;
    const std::vector<std::string>& tables = static_cast<const TableConfig&>(stored).tables;

    for (const std::string& name : tables)
    {
        const TableKind* kind = TableRegistry::Find(name + "s");
        if (kind == nullptr)
        {
            engine::Log::Error(std::string(name).append(" 类型转换异常，找不到对应的类！-->").append(name));
            return;
        }
        // A row type listed twice would replace rows that callers may already hold.
        if (allTables.contains(kind))
        {
            engine::Log::Error(name + " 表重复配置，初始化失败！");
            return;
        }
        std::optional<std::string> text = ReadText(std::string(PathConfig::JSONCONFIG) + name);
        if (!text)
        {
            engine::Log::Error(name + " 初始化失败！");
            return;
        }
        std::unique_ptr<BaseTable> table = Parse(*kind, *text);
        if (!table)
        {
            engine::Log::Error(std::string(kind->Name) + " 反序列化失败！");
            return;
        }
        table->Init();
        allTables.emplace(kind, std::move(table));
    }
}

const BaseTable* TableManager::Find(const TableKind* kind) const
{
    auto it = allTables.find(kind);
    return it == allTables.end() ? nullptr : it->second.get();
}

std::optional<std::string> TableManager::ReadText(const std::string& path) const
{
    if (m_TextSource) return m_TextSource(path);
    IResourceMgr* resources = ResourceMgr::GetManager(LoadType::Resource);
    if (resources == nullptr) return std::nullopt;
    const auto* asset = resources->Load<const TextAsset>(path, AssetType::TextAsset);
    if (asset == nullptr) return std::nullopt;
    return asset->text;
}

void TableManager::LogNoSuchType(std::string_view typeName)
{
    engine::Log::Error(std::string(" 没有此类型的Table：").append(typeName));
}

void TableManager::LogIdNotFound(const TableKind& kind, std::int32_t id)
{
    engine::Log::Error(std::string(kind.Name) + "表没有找到 Id：" + std::to_string(id));
}
