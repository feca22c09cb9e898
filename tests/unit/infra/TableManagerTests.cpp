/*
 * Feeds TableManager JSON texts held in memory and checks which tables end up loaded, what is
 * logged, and how rows are looked up afterwards. A test fills a map of paths to texts; the fixture
 * makes a TableManager that reads through that map, and Init loads the table list first and then
 * the tables it names, in list order. Loading happens once per "loaded" flag, so a test that runs
 * several cases has to swap in a new flag before each load. Error lines are compared as whole
 * lists, so an extra, missing or reordered error fails a test, and a per-path read counter shows
 * which files were asked for.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "infra/tables/AdsEventTable.h"
#include "infra/tables/CashEventTable.h"
#include "infra/tables/GameAnalysisTable.h"
#include "infra/tables/GameAntiaddictionTable.h"
#include "infra/tables/GameCashTable.h"
#include "infra/tables/GameChannelTable.h"
#include "infra/tables/GameConfigTable.h"
#include "infra/tables/TableConfig.h"
#include "infra/tables/TableManager.h"
#include "infra/tables/UmengEventsTable.h"

namespace
{

using Files = std::map<std::string, std::string>;

// A fresh engine and a TableManager whose files are the given texts ("Jsons/GameCashTable" ->
// JSON). The fixture stands for one process: its TableManagers share the fixture's own "loaded"
// flag (not the real process's), so each test starts as if the process had just started.
class Tables : public ::testing::Test
{
protected:
    // Installs the files before Init, because Init reads them at once. Each call adds another
    // TableManager to the same scene, and that one loads nothing if an earlier one has already
    // used up the current flag; call NewProcess between loads in one test.
    TableManager& Load(Files files)
    {
        _files = std::move(files);
        TableManager& tables = Make();
        tables.Init();
        return tables;
    }
    // Makes a TableManager without running Init, so a test can decide when, or how often, loading
    // is attempted.
    TableManager& Make()
    {
        // The component keeps referring to this flag after the call, so the flag must live as long
        // as the component does.
        auto& tables =
            _engine.GetScene().CreateGameObject("Tables").AddComponent<TableManager>(*_processLoaded);
        // Must be set before Init, otherwise the tables would come from the shipped files. The
        // lambda looks in _files at the time of each read, so a test can change a file between two
        // calls of Init.
        tables.SetTextSource(
            [this](const std::string& path) -> std::optional<std::string>
            {
                // Counted before the lookup, so asking for a file that is not there counts as a
                // read too.
                ++reads[path];
                auto it = _files.find(path);
                // No value means that the file is missing, while an empty text means that it
                // exists with nothing in it. For a listed table the two lead to different error
                // lines.
                if (it == _files.end()) return std::nullopt;
                return it->second;
            });
        return tables;
    }

    // A process that starts afresh, for tables of cases in one test.
    void NewProcess()
    {
        // TableManagers made earlier stay in the scene and still refer to the old flag, so it is
        // kept here instead of being freed by the assignment that follows.
        _earlierProcesses.push_back(_processLoaded);
        _processLoaded = std::make_shared<bool>(false);
    }

    // Members are destroyed in reverse order, so the flags have to be declared before _engine: the
    // engine and its components go first, while the flags they refer to still exist.
    std::shared_ptr<bool> _processLoaded = std::make_shared<bool>(false);
    std::vector<std::shared_ptr<bool>> _earlierProcesses; // outlive the components that use them
    engine::Engine _engine;
    engine::LogCapture log;
    Files _files;
    std::map<std::string, int> reads;
};

// The rows cover three situations: 3001 appears twice with different contents, 3002 leaves out
// both text fields, and the last row has no TableName.
const std::string kCash = R"({"GameCashArray": [
    {"Id": 3001, "AppId": 5000001, "Discription": "first", "TableName": "GameCashTable"},
    {"Id": 3002, "AppId": 7},
    {"Id": 3001, "AppId": 99, "Discription": "second of the same id"}
]})";
// The "Unknown" key matches no field of the row and must be ignored without an error.
const std::string kConfig = R"({"GameConfigArray": [
    {"Id": 1001, "GameName": "Quorlet", "System": 1, "AnalysisId": 2001, "CashId": 3001,
     "ChannelId": 4001, "AntiaddictionId": 6001, "Unknown": [1, 2, 3]}
]})";

// The names carry their own quotes and commas, as they are pasted in unchanged:
// List(R"("GameCashTable")") gives {"tables": ["GameCashTable"]}, and List("") gives an empty
// array.
std::string List(const std::string& names)
{
    return R"({"tables": [)" + names + "]}";
}

// Keeps the error messages in the order they were logged and drops other levels, so a warning that
// accompanies a refused table does not disturb the comparison.
std::vector<std::string> Errors(const engine::LogCapture& log)
{
    std::vector<std::string> errors;
    for (const auto& e : log.Entries())
    {
        if (e.Level == engine::LogLevel::Error) errors.push_back(e.Message);
    }
    return errors;
}

} // namespace

TEST_F(Tables, RowsAreReadByExactNameWithDefaultsForAbsentKeys)
{
    auto& tables = Load({{"Jsons/TableConfig", List(R"("GameConfigTable", "GameCashTable")")},
                         {"Jsons/GameConfigTable", kConfig},
                         {"Jsons/GameCashTable", kCash}});

    auto config = tables.GetTables<GameConfigTable>();
    // Stops here when the table is not loaded, since the lines below look inside the optional.
    ASSERT_TRUE(config.has_value());
    ASSERT_EQ(config->size(), 1u);
    const GameConfigTable& row = *config->front();
    EXPECT_EQ(row.Id, 1001);
    EXPECT_EQ(row.GameName, "Quorlet");
    EXPECT_EQ(row.System, 1);
    EXPECT_EQ(row.AnalysisId, 2001);
    EXPECT_EQ(row.CashId, 3001);
    EXPECT_EQ(row.ChannelId, 4001);
    EXPECT_EQ(row.AntiaddictionId, 6001);

    auto cash = tables.GetTables<GameCashTable>();
    ASSERT_TRUE(cash.has_value());
    ASSERT_EQ(cash->size(), 3u); // file order
    // The middle row shows that an absent text key leaves an empty string and does not take over
    // the value of the row before it.
    EXPECT_EQ((*cash)[1]->AppId, 7);
    EXPECT_EQ((*cash)[1]->Discription, "");
    EXPECT_EQ((*cash)[1]->TableName, "");
    EXPECT_TRUE(Errors(log).empty());
    // Each listed table is read once, and the list itself once.
    EXPECT_EQ(reads,
              (std::map<std::string, int>{
                  {"Jsons/TableConfig", 1}, {"Jsons/GameConfigTable", 1}, {"Jsons/GameCashTable", 1}}));
}

TEST_F(Tables, EveryRowTypeLoadsItsFields)
{
    // Within a row the numbers differ from one another (4, 5, 6, 7 for the ads row), so two fields
    // read from each other's keys would be noticed.
    auto& tables = Load({
        {"Jsons/TableConfig",
         List(
             R"("GameAnalysisTable","GameChannelTable","GameAntiaddictionTable","AdsEventTable","CashEventTable","UmengEventsTable")")},
        {"Jsons/GameAnalysisTable",
         R"({"GameAnalysisArray":[{"Id":1,"AppKey":"k","Discription":"d","TableName":"t"}]})"},
        {"Jsons/GameChannelTable",
         R"({"GameChannelArray":[{"Id":2,"ClientId":"c","ClientToken":"","Discription":"local"}]})"},
        {"Jsons/GameAntiaddictionTable", R"({"GameAntiaddictionArray":[{"Id":6001,"ClientId":"kit"}]})"},
        {"Jsons/AdsEventTable",
         R"({"AdsEventArray":[{"Id":4,"Level":5,"CashEventId":6,"PlayAds":true,"PlayNum":7}]})"},
        {"Jsons/CashEventTable", R"({"CashEventArray":[{"Id":8,"Type":9,"Codebit":10,"Discription":"x"}]})"},
        {"Jsons/UmengEventsTable",
         R"({"UmengEventsArray":[{"Id":11,"Level":12,"EventId":"e","ResetNum":"r","AdsReset":"a"}]})"},
    });
    EXPECT_TRUE(Errors(log).empty());

    const auto* analysis = tables.GetTableById<GameAnalysisTable>(1);
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->AppKey, "k");
    EXPECT_EQ(analysis->Discription, "d");
    EXPECT_EQ(analysis->TableName, "t");
    ASSERT_NE(tables.GetTableById<GameChannelTable>(2), nullptr);
    EXPECT_EQ(tables.GetTableById<GameChannelTable>(2)->Discription, "local");
    ASSERT_NE(tables.GetTableById<GameAntiaddictionTable>(6001), nullptr);
    EXPECT_EQ(tables.GetTableById<GameAntiaddictionTable>(6001)->ClientId, "kit");
    const auto* ads = tables.GetTableById<AdsEventTable>(4);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->Level, 5);
    EXPECT_EQ(ads->CashEventId, 6);
    EXPECT_EQ(ads->PlayNum, 7);
    EXPECT_TRUE(ads->PlayAds);
    const auto* cashEvent = tables.GetTableById<CashEventTable>(8);
    ASSERT_NE(cashEvent, nullptr);
    EXPECT_EQ(cashEvent->Type, 9);
    EXPECT_EQ(cashEvent->Codebit, 10);
    EXPECT_EQ(cashEvent->Discription, "x");
    const auto* umeng = tables.GetTableById<UmengEventsTable>(11);
    ASSERT_NE(umeng, nullptr);
    EXPECT_EQ(umeng->Level, 12);
    EXPECT_EQ(umeng->EventId, "e");
    EXPECT_EQ(umeng->ResetNum, "r");
    EXPECT_EQ(umeng->AdsReset, "a");
}

// Each case: the files, the one error line expected (or none), and which row types end up loaded.
TEST_F(Tables, LoadFailuresStopAtTheFailingEntryWithOneErrorLine)
{
    struct Case
    {
        const char* what;
        Files files;
        // Compared in full: an empty list means that loading ended without an error line, which is
        // also expected of some lists that load nothing.
        std::vector<std::string> errors;
        bool configLoaded; // GameConfigTable
        bool cashLoaded;   // GameCashTable
    };
    const std::string both = List(R"("GameConfigTable", "GameCashTable")");
    // The two flags show how far loading got. With the list config, NoSuchTable, cash, the config
    // table is in place before the unknown name stops the load, so the result is true and false. A
    // missing file is reported under the listed name (GameCashTable), an unreadable one under the
    // container's name (GameCashTables). A repeated name keeps the first copy, yet still ends the
    // load. A missing or empty table list is silent, whereas one that holds null is an error.
    const Case cases[] = {
        {"no table list", {}, {}, false, false},
        {"an empty table list", {{"Jsons/TableConfig", ""}}, {}, false, false},
        {"a table list that is not JSON",
         {{"Jsons/TableConfig", "{tables"}},
         {"Config 初始化失败！"},
         false,
         false},
        {"a table list that is null", {{"Jsons/TableConfig", "null"}}, {"Config 初始化失败！"}, false, false},
        {"a table list of the wrong shape",
         {{"Jsons/TableConfig", R"({"tables": "GameCashTable"})"}},
         {"Config 初始化失败！"},
         false,
         false},
        {"an empty tables array", {{"Jsons/TableConfig", List("")}}, {}, false, false},
        {"a kind missing in the middle",
         {{"Jsons/TableConfig", List(R"("GameConfigTable", "NoSuchTable", "GameCashTable")")},
          {"Jsons/GameConfigTable", kConfig},
          {"Jsons/NoSuchTable", "{}"},
          {"Jsons/GameCashTable", kCash}},
         {"NoSuchTable 类型转换异常，找不到对应的类！-->NoSuchTable"},
         true,
         false},
        {"the table list names itself",
         {{"Jsons/TableConfig", List(R"("TableConfig")")}},
         {"TableConfig 类型转换异常，找不到对应的类！-->TableConfig"},
         false,
         false},
        {"a missing table file",
         {{"Jsons/TableConfig", both}, {"Jsons/GameConfigTable", kConfig}},
         {"GameCashTable 初始化失败！"},
         true,
         false},
        {"a table file that is not JSON",
         {{"Jsons/TableConfig", both},
          {"Jsons/GameConfigTable", "{\"GameConfigArray\": ["},
          {"Jsons/GameCashTable", kCash}},
         {"GameConfigTables 反序列化失败！"},
         false,
         false},
        {"an empty table file",
         {{"Jsons/TableConfig", both}, {"Jsons/GameConfigTable", kConfig}, {"Jsons/GameCashTable", ""}},
         {"GameCashTables 反序列化失败！"},
         true,
         false},
        {"a table file that is null",
         {{"Jsons/TableConfig", both}, {"Jsons/GameConfigTable", kConfig}, {"Jsons/GameCashTable", "null"}},
         {"GameCashTables 反序列化失败！"},
         true,
         false},
        {"a text where a number belongs",
         {{"Jsons/TableConfig", both},
          {"Jsons/GameConfigTable", kConfig},
          {"Jsons/GameCashTable", R"({"GameCashArray": [{"Id": "3001"}]})"}},
         {"GameCashTables 反序列化失败！"},
         true,
         false},
        {"a number beyond int32",
         {{"Jsons/TableConfig", both},
          {"Jsons/GameConfigTable", kConfig},
          {"Jsons/GameCashTable", R"({"GameCashArray": [{"Id": 1, "AppId": 2147483648}]})"}},
         {"GameCashTables 反序列化失败！"},
         true,
         false},
        {"a row that is not an object",
         {{"Jsons/TableConfig", both},
          {"Jsons/GameConfigTable", kConfig},
          {"Jsons/GameCashTable", R"({"GameCashArray": [null]})"}},
         {"GameCashTables 反序列化失败！"},
         true,
         false},
        {"a row type listed twice",
         {{"Jsons/TableConfig", List(R"("GameConfigTable", "GameConfigTable", "GameCashTable")")},
          {"Jsons/GameConfigTable", kConfig},
          {"Jsons/GameCashTable", kCash}},
         {"GameConfigTable 表重复配置，初始化失败！"},
         true,
         false},
        {"a table file without its array holds no rows",
         {{"Jsons/TableConfig", both}, {"Jsons/GameConfigTable", "{}"}, {"Jsons/GameCashTable", kCash}},
         {},
         true,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Has to come before Load, because the new TableManager is bound to the flag that is
        // current when it is made. Without it, the cases after the first would load nothing.
        NewProcess();
        log.Clear();
        auto& tables = Load(c.files);
        EXPECT_EQ(Errors(log), c.errors);
        // Drops the errors of the load, so the last check of the case sees only what the two
        // lookups log.
        log.Clear();
        // has_value tells a table that was loaded from one that was not. A loaded table without
        // rows still has a value, as the case of the file without its array shows.
        EXPECT_EQ(tables.GetTables<GameConfigTable>().has_value(), c.configLoaded);
        EXPECT_EQ(tables.GetTables<GameCashTable>().has_value(), c.cashLoaded);
        EXPECT_TRUE(Errors(log).empty()) << "lookups of known kinds are silent";
    }
}

TEST_F(Tables, AnEmptyTableListLoadsOnlyItself)
{
    auto& tables = Load({{"Jsons/TableConfig", List("")}});
    // The list is stored as a table of its own under TableConfig's kind, so the count is 1 even
    // though it names nothing.
    ASSERT_EQ(tables.AllTables().size(), 1u);
    EXPECT_EQ(tables.AllTables().begin()->first, &TableConfig::Kind());
    EXPECT_FALSE(tables.GetTables<GameConfigTable>().has_value());
    EXPECT_FALSE(tables.GetTables<UmengEventsTable>().has_value());
}

TEST_F(Tables, ANameWithoutAKindIsReportedBeforeItsFileIsRead)
{
    // The listed name is that of the container, with the final "s". The list must use the row
    // type's name, GameConfigTable, so this one finds no kind even though a file of that name
    // exists.
    Load({{"Jsons/TableConfig", List(R"("GameConfigTables")")}, {"Jsons/GameConfigTables", kConfig}});
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"GameConfigTables 类型转换异常，找不到对应的类！-->GameConfigTables"});
    // Uses count and not the index operator, which would add an entry for the path.
    EXPECT_EQ(reads.count("Jsons/GameConfigTables"), 0u);
}

TEST_F(Tables, LookupsById)
{
    // The channel row leaves out "Id" on purpose, to show which id such a row can be found under.
    auto& tables = Load({{"Jsons/TableConfig", List(R"("GameCashTable", "GameChannelTable")")},
                         {"Jsons/GameCashTable", kCash},
                         {"Jsons/GameChannelTable", R"({"GameChannelArray": [{"ClientId": "no id"}]})"}});
    ASSERT_TRUE(Errors(log).empty());

    // Two rows with one id: the first in file order.
    const auto* first = tables.GetTableById<GameCashTable>(3001);
    // Ids are not required to be unique. The later 3001 row, with AppId 99, loads without an error
    // but a lookup by id does not reach it.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Discription, "first");

    // A row without "Id" has Id 0.
    const auto* noId = tables.GetTableById<GameChannelTable>(0);
    ASSERT_NE(noId, nullptr);
    EXPECT_EQ(noId->ClientId, "no id");

    // An id the table does not have: logged, none.
    EXPECT_EQ(tables.GetTableById<GameCashTable>(-5), nullptr);
    // The message names the container (GameCashTables) followed by the id that was asked for.
    EXPECT_EQ(Errors(log), std::vector<std::string>{"GameCashTables表没有找到 Id：-5"});

    // A table never loaded: none, silently.
    log.Clear();
    EXPECT_EQ(tables.GetTableById<GameConfigTable>(1001), nullptr);
    // The list itself is loaded, but a lookup by id finds no row in it and stays silent, whereas
    // GetTables on the same type logs an error.
    EXPECT_EQ(tables.GetTableById<TableConfig>(0), nullptr);
    EXPECT_TRUE(Errors(log).empty());
}

// TableConfig is the list and not a row type, so no container kind belongs to it: GetType gives
// null and GetTables reports the type by name. GameCashTable, by contrast, maps to the kind named
// GameCashTables, the name seen in the load errors.
TEST_F(Tables, ALookupByATypeWithoutContainerKindIsLogged)
{
    auto& tables = Load({{"Jsons/TableConfig", List("")}});
    EXPECT_FALSE(tables.GetTables<TableConfig>().has_value());
    EXPECT_EQ(Errors(log), std::vector<std::string>{" 没有此类型的Table：TableConfig"});
    EXPECT_EQ(TableManager::GetType<TableConfig>(), nullptr);
    ASSERT_NE(TableManager::GetType<GameCashTable>(), nullptr);
    EXPECT_EQ(TableManager::GetType<GameCashTable>()->Name, "GameCashTables");
}

TEST_F(Tables, OnlyTheFirstInitOfTheProcessLoads)
{
    // A failed first load is not retried ...
    auto& tables = Load({{"Jsons/TableConfig", List(R"("GameCashTable")")}});
    ASSERT_EQ(Errors(log), std::vector<std::string>{"GameCashTable 初始化失败！"});
    // The file is now present and valid, so if Init tried again the table would load and the check
    // below would fail.
    _files["Jsons/GameCashTable"] = kCash;
    tables.Init();
    EXPECT_FALSE(tables.GetTables<GameCashTable>().has_value());

    // ... and a later TableManager starts empty and cannot load either.
    auto& later = Make();
    // It shares the fixture's flag, which the first TableManager has already set, so not even the
    // table list is read again.
    later.Init();
    EXPECT_TRUE(later.AllTables().empty());
    EXPECT_EQ(reads["Jsons/TableConfig"], 1);
    // The single read is the failed attempt of the first Init, counted although the file was
    // missing.
    EXPECT_EQ(reads["Jsons/GameCashTable"], 1);
}

TEST_F(Tables, ASuccessfulLoadIsNotRepeated)
{
    auto& tables = Load({{"Jsons/TableConfig", List(R"("GameCashTable")")}, {"Jsons/GameCashTable", kCash}});
    const GameCashTable* before = tables.GetTableById<GameCashTable>(3002);
    // If the second Init read this file, the three rows would be replaced by none. The unchanged
    // pointer also shows that rows handed out earlier stay valid across a repeated Init.
    _files["Jsons/GameCashTable"] = R"({"GameCashArray": []})";
    tables.Init();
    EXPECT_EQ(tables.GetTableById<GameCashTable>(3002), before);
    EXPECT_EQ(tables.GetTables<GameCashTable>()->size(), 3u);
}

// The shipped configuration starts the stand-in services: a game configuration whose four rows
// exist, the compliance row 6001 and an advertising account and channel.
TEST_F(Tables, TheShippedConfigurationIsComplete)
{
    // The shipped files are read from disk here and handed over through the fixture's map, so the
    // test covers their contents and not the resource loader.
    Files files;
    for (const char* name :
         {"TableConfig", "GameConfigTable", "GameAnalysisTable", "GameCashTable", "GameChannelTable",
          "GameAntiaddictionTable", "AdsEventTable", "CashEventTable", "UmengEventsTable"})
    {
        // Binary mode passes on the bytes as they are on disk, without translating line ends.
        std::ifstream in(std::string(QUORLET_ASSETS_DIR) + "/Jsons/" + name + ".json", std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::ostringstream text;
        text << in.rdbuf();
        files["Jsons/" + std::string(name)] = text.str();
    }
    auto& tables = Load(files);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(Errors(log).empty()) << Errors(log).front();
    // Eight row tables plus the table list itself.
    EXPECT_EQ(tables.AllTables().size(), 9u);

    auto configs = tables.GetTables<GameConfigTable>();
    ASSERT_TRUE(configs && !configs->empty());
    const GameConfigTable& config = *configs->front();
    EXPECT_FALSE(config.GameName.empty());
    // The ids in the configuration row act as references into the other tables. An id that matches
    // no row gives null here and would also log an error, which the last check of this test looks
    // for.
    EXPECT_NE(tables.GetTableById<GameAnalysisTable>(config.AnalysisId), nullptr);
    const auto* cash = tables.GetTableById<GameCashTable>(config.CashId);
    ASSERT_NE(cash, nullptr);
    EXPECT_GT(cash->AppId, 0);
    const auto* channel = tables.GetTableById<GameChannelTable>(config.ChannelId);
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->Discription.empty());
    const auto* compliance = tables.GetTableById<GameAntiaddictionTable>(config.AntiaddictionId);
    ASSERT_NE(compliance, nullptr);
    EXPECT_EQ(compliance->Id, 6001);
    EXPECT_FALSE(compliance->ClientId.empty());
    EXPECT_TRUE(Errors(log).empty());
}

TEST_F(Tables, TableFilesPastTheBoundsAreRefusedBeforeTheirTreeIsBuilt)
{
    // A file of more values than any table holds (within the size bound), and nesting that the
    // tables never need: each is refused with the bound it met, and the tables load no further.
    std::string flat = "{\"GameCashArray\": [0";
    // Gives 120001 numbers in about 240000 bytes: over the limit of 100000 values but well below
    // the 1048576 bytes a table may hold, so it is the value limit that is met.
    for (int i = 0; i < 120'000; ++i)
        flat += ",0";
    flat += "]}";
    // Only 200000 bytes, but 100000 levels deep against a limit of 64. The outermost value is an
    // array, which would be refused as well, so the expected text also shows that depth is
    // reported first.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const auto& [text, says] : {std::pair{flat, "it holds more than 100000 values"},
                                     std::pair{deep, "it is nested more than 64 levels deep"}})
    {
        SCOPED_TRACE(says);
        NewProcess();
        log.Clear();
        auto& tables = Load({{"Jsons/TableConfig", List(R"("GameConfigTable", "GameCashTable")")},
                             {"Jsons/GameConfigTable", kConfig},
                             {"Jsons/GameCashTable", text}});
        EXPECT_EQ(Errors(log), std::vector<std::string>{"GameCashTables 反序列化失败！"});
        bool warned = false;
        // Compares the whole message and the level, so the warning must give the bound that this
        // text met and nothing more.
        for (const auto& e : log.Entries())
            warned = warned || (e.Level == engine::LogLevel::Warning &&
                                e.Message == std::string("GameCashTables table not read: ") + says);
        EXPECT_TRUE(warned);
        EXPECT_FALSE(tables.GetTables<GameCashTable>().has_value());
    }
}

TEST_F(Tables, ARefusedFileKeepsItsLineAndSaysWhichFieldBrokeWhichLimit)
{
    // Each shape keeps the error line the loader always wrote and adds one warning that names
    // what broke: the row and field with the range it must lie in, or why the file is not JSON.
    struct Case
    {
        // What labels the case in failure output, Cash is the text of the cash table's file, and
        // Says is the part of the warning that follows the fixed "table not read: ".
        const char* What;
        std::string Cash;
        std::string Says;
    };
    // Rows are counted from 1, so a bad AppId in the second row is reported as row 2. The int32
    // cases lie one step outside the range: 2147483648 is the maximum plus one, and -2147483649 is
    // the minimum minus one. The size in the last case is 1048576 filler characters plus the 42
    // characters of JSON around them, 1048618 in all. Expected texts that break off, such as "it
    // is not JSON (", leave the rest of the message unchecked.
    const std::vector<Case> cases = {
        {"an AppId past int32", R"({"GameCashArray": [{"Id": 1}, {"Id": 2, "AppId": 2147483648}]})",
         "row 2 of GameCashArray: AppId 2147483648 is out of range (an int32, -2147483648 to 2147483647)"},
        {"an Id below int32", R"({"GameCashArray": [{"Id": -2147483649}]})",
         "row 1 of GameCashArray: Id -2147483649 is out of range (an int32, -2147483648 to 2147483647)"},
        {"a fraction", R"({"GameCashArray": [{"Id": 1.5}]})",
         "row 1 of GameCashArray: Id 1.5 is not a whole number in range (an int32"},
        {"a text for a number", R"({"GameCashArray": [{"Id": "3001"}]})",
         "row 1 of GameCashArray: Id is not a number"},
        {"a row that is no object", R"({"GameCashArray": [{}, 7]})",
         "row 2 of GameCashArray: the row: expected an object"},
        {"a file that is not JSON", R"({"GameCashArray": [)", "it is not JSON ("},
        {"a file that is an array", "[]", "it is not a JSON object"},
        {"a file past a megabyte",
         R"({"GameCashArray": [{"Id": 1, "Name": ")" + std::string(1u << 20, 'x') + R"("}]})",
         "it is 1048618 bytes long, more than the 1048576 a table may hold"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        NewProcess();
        log.Clear();
        auto& tables = Load({{"Jsons/TableConfig", List(R"("GameConfigTable", "GameCashTable")")},
                             {"Jsons/GameConfigTable", kConfig},
                             {"Jsons/GameCashTable", c.Cash}});
        // The error line is the same for each shape; what tells them apart is the warning checked
        // next.
        EXPECT_EQ(Errors(log), std::vector<std::string>{"GameCashTables 反序列化失败！"});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GameCashTables table not read: " + c.Says))
            << (log.Entries().empty() ? "" : log.Entries().front().Message);
        EXPECT_FALSE(tables.GetTables<GameCashTable>().has_value());
    }
}

TEST_F(Tables, ANameFromTheListIsLoggedWithItsControlBytesEscaped)
{
    // A name that would retitle the terminal and forge a second log line.
    Load({{"Jsons/TableConfig", List(R"("\u001b]0;owned\u0007\n[error] forged")")}});
    const auto errors = Errors(log);
    // One entry, although the name contains a line break.
    ASSERT_EQ(errors.size(), 1u);
    // The message repeats the name, and both copies must be escaped. Each "\\x1B" here stands for
    // four visible characters, a backslash followed by x1B, and the line break appears as a
    // backslash and an n.
    EXPECT_EQ(errors[0], "\\x1B]0;owned\\x07\\n[error] forged 类型转换异常，找不到对应的类！-->"
                         "\\x1B]0;owned\\x07\\n[error] forged");
}
