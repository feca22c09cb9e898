#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Application.h"
#include "infra/enumerations/AssetType.h"
#include "infra/enumerations/LoadType.h"
#include "infra/resources/ResourceMgr.h"
#include "infra/resources/ResourcesLoader.h"
#include "infra/resources/TextAsset.h"
#include "infra/tables/GameConfigTable.h"
#include "infra/tables/TableManager.h"

// One test: the loader is a singleton, and one destroyed stays destroyed for the process.
TEST(ResourcesLoader, LoadsShippedAssetsByKindAndServesTheTables)
{
    engine::LogCapture log;
    engine::Engine eng;
    engine::Application::Settings settings;
    settings.AssetsDir = QUORLET_ASSETS_DIR;
    engine::Application app(eng, std::move(settings));

    EXPECT_EQ(ResourceMgr::GetManager(LoadType::AssetBundle), nullptr);
    IResourceMgr* resources = ResourceMgr::GetManager(LoadType::Resource);
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources, static_cast<IResourceMgr*>(ResourcesLoader::Instance()));
    eng.Frame(0.02f); // the loader starts and stays across scene loads
    EXPECT_TRUE(ResourcesLoader::Instance()->GetGameObject().IsPersistent());

    // Texts by path without extension, kept once loaded.
    const auto* config = resources->Load<const TextAsset>("Jsons/TableConfig", AssetType::TextAsset);
    ASSERT_NE(config, nullptr);
    EXPECT_NE(config->text.find("\"tables\""), std::string::npos);
    EXPECT_EQ(resources->Load<const TextAsset>("Jsons/TableConfig", AssetType::TextAsset), config);
    EXPECT_TRUE(log.Entries().empty());

    // Missing assets, kinds the game ships none of, and the wrong C++ type: none, logged.
    struct Missing
    {
        const char* path;
        AssetType type;
    };
    const Missing missing[] = {
        {"Jsons/NoSuchTable", AssetType::TextAsset},   {"Sprites/Atlas/Star", AssetType::Atlas},
        {"Sprites/Star", AssetType::Sprite},           {"Shaders/Lit", AssetType::Shader},
        {"Prefabs/NoSuchTemplate", AssetType::Prefab}, {"Jsons/TableConfig", AssetType::AudioClip},
        {"../secrets", AssetType::TextAsset}};
    for (const auto& m : missing)
    {
        log.Clear();
        EXPECT_EQ(resources->Load<void>(m.path, m.type), nullptr) << m.path;
        EXPECT_EQ(log.Entries().size(), 1u) << m.path;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string(m.path) + " load fail!")) << m.path;
    }
    log.Clear();
    EXPECT_EQ(resources->Load<const TextAsset>("Jsons/TableConfig", AssetType::Prefab), nullptr);
    EXPECT_EQ(resources->Load<engine::GameObject>("Jsons/TableConfig", static_cast<AssetType>(9)), nullptr);

    // Templates: a new copy per load, named after the last segment of the path.
    eng.Templates().Register("Prefabs/Tips/TipItem",
                             engine::Template("TipItem",
                                              [](engine::Scene& scene) -> engine::GameObject&
                                              { return scene.CreateGameObject("built"); }));
    auto* a = resources->Load<engine::GameObject>("Prefabs/Tips/TipItem", AssetType::Prefab);
    auto* b = resources->Load<engine::GameObject>("Prefabs/Tips/TipItem", AssetType::Prefab);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "TipItem");

    // The asynchronous and by-address forms call back at once: with the asset, or, when it is
    // missing, with none (asynchronous) or through onFailed (by address), the reason logged.
    {
        struct Calls
        {
            int completed = 0;
            int failed = 0;
            const void* asset = nullptr;
        };
        const auto async = [&](std::string_view path, AssetType type)
        {
            Calls calls;
            resources->LoadAsync<const TextAsset>(path, type,
                                                  [&](const TextAsset* text)
                                                  {
                                                      ++calls.completed;
                                                      calls.asset = text;
                                                  });
            return calls;
        };
        const auto byAddress = [&](std::string_view address, auto tag)
        {
            using T = typename decltype(tag)::type;
            Calls calls;
            resources->LoadAsset<T>(
                address,
                [&](T* asset)
                {
                    ++calls.completed;
                    calls.asset = asset;
                },
                true, [&] { ++calls.failed; });
            return calls;
        };
        log.Clear();
        Calls c = async("Jsons/TableConfig", AssetType::TextAsset);
        EXPECT_EQ(c.completed, 1);
        EXPECT_EQ(c.asset, config);
        c = async("Jsons/NoSuchTable", AssetType::TextAsset);
        EXPECT_EQ(c.completed, 1);
        EXPECT_EQ(c.asset, nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Jsons/NoSuchTable load fail!"));

        c = byAddress("Jsons/TableConfig", std::type_identity<const TextAsset>{});
        EXPECT_EQ(c.completed, 1);
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(c.asset, config);
        c = byAddress("Jsons/NoSuchTable", std::type_identity<const TextAsset>{});
        EXPECT_EQ(c.completed, 0);
        EXPECT_EQ(c.failed, 1);
        log.Clear();
        c = byAddress("Jsons/TableConfig", std::type_identity<int>{});
        EXPECT_EQ(c.failed, 1) << "no int assets are shipped";
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Error, "Jsons/TableConfig load fail! (no asset of the type int"));
        // Without onFailed, a missing asset still calls back, with none.
        int none = 0;
        resources->LoadAsset<const TextAsset>(
            "Jsons/NoSuchTable", [&](const TextAsset* text) { none += text == nullptr; }, false, nullptr);
        EXPECT_EQ(none, 1);
    }

    // The tables read the shipped files through the loader when no other source is given.
    bool loaded = false; // this test's own "loaded" flag, not the process's
    TableManager* tables = &eng.GetScene().CreateGameObject("Tables").AddComponent<TableManager>(loaded);
    log.Clear();
    tables->Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    auto rows = tables->GetTables<GameConfigTable>();
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1u);
    EXPECT_TRUE(loaded);
}
