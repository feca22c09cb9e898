/*
 * Spends a stored restart, or asks for a video that refills them, and rebuilds the selected level.
 * RestartLevel either goes straight to Restart or leaves a numbered request for OnAdResult to
 * settle, while Update runs down the wait. Connect must come first: until then a press does
 * nothing.
 */
#include "services/restart/ResetLevel.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Handle.h"
#include "engine/time/Time.h"
#include "infra/texts/GameTexts.h"
#include "infra/tools/MyTools.h"
#include "services/ServiceEvents.h"
#include "services/analytics/UmengManager.h"

void ResetLevel::Connect(IRestartLevelList& list, ITipPanel& tips, std::unique_ptr<IRestartServices> services)
{
    m_List = &list;
    m_Tips = &tips;
    m_Services = services ? std::move(services) : std::make_unique<GameRestartServices>();
}

void ResetLevel::RestartLevel()
{
    if (m_List == nullptr || m_Services == nullptr) return;
    if (m_List->ScrollEnabled()) return;
    if (m_Pending) return; // the video asked for is still on its way
    if (m_Services->AdCount() > 0)
    {
        Restart();
        return;
    }
    MyTools::Log(GlobalEnum::DebugColor::Green, "RestartLevel 开始请求播放重置广告");
    // Set before the call, because PlayReword may answer before it returns, as GameRestartServices
    // does without an ad manager. Set afterwards, it would leave a wait that only the timeout
    // ends.
    m_Pending = true;
    m_PendingFor = 0.0f;
    const std::uint64_t request = ++m_Request;
    const int level = m_List->SelectedLevel();
    m_Services->PlayReword(RewardADType::Reward1,
                           [self = engine::Handle<ResetLevel>(this), request, level](bool rewarded)
                           {
                               if (ResetLevel* reset = self.Get())
                                   reset->OnAdResult(request, level, rewarded);
                           });
}

void ResetLevel::OnAdResult(std::uint64_t request, int level, bool rewarded)
{
    // After a timeout and a new press, the late answer to request 1 no longer matches 2 and is
    // dropped. Without a new press it still matches and refills the restarts.
    if (request != m_Request) return;
    m_Pending = false;
    if (!rewarded) return;
    m_Services->SaveAd(RestartsPerVideo);
    MyTools::Log(GlobalEnum::DebugColor::Green, "RestartLevel 重置广告播放成功");
    if (m_List->ScrollEnabled() || m_List->SelectedLevel() != level) return;
    Restart();
}

std::string ResetLevel::RewardWords()
{
    return GameTexts::Format(TextId::AdRewardRestarts, std::to_string(RestartsPerVideo));
}

void ResetLevel::Restart()
{
    // Both callers make sure the count is above zero. With 3 left the tip says 2 and 2 is stored;
    // with 1 left 0 is stored, so the next press asks for a video.
    const std::int32_t r = m_Services->AdCount();
    if (r != 1)
        m_Tips->ShowTip(
            MyTools::HandleDescribeText(GameTexts::Get(TextId::RestartsLeft), std::to_string(r - 1)));
    m_Services->SaveAd(r - 1);
    m_List->RestartSelectedLevel();
    const int level = m_List->SelectedLevel();
    m_Services->Event(UmengManager::RESETEVENT + std::to_string(level));
    ServiceEvents::Restart(level, r - 1);
}

void ResetLevel::Update()
{
    if (!m_Pending) return;
    m_PendingFor += GetTime().DeltaTime();
    if (m_PendingFor < RequestTimeout) return;
    m_Pending = false;
    engine::Log::Warning("重置广告没有回应：可以再次请求");
}
