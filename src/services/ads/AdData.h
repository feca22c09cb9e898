#pragma once
// The values the ad manager and its slots pass around: the kinds of rewarded videos and
// banners, the request data built for them, a slot's state and the reports of a playing video.
#include <cstdint>
#include <optional>
#include <string>

enum class RewardADType
{
    Reward1 = 0,
    Reward2 = 1,
};

enum class BannerType
{
    Banner1 = 0,
    Banner2 = 1,
    Banner3 = 2,
};

// A slot's state; informational, nothing decides on it.
enum class AdState
{
    None = 0,
    Loading = 1,
    Loaded = 2,
    Closed = 3,
};

// The kind of a report from a playing rewarded video.
enum class ADState
{
    StartShow = 0,
    Colsed = 1,
    Completed = 2,
    Reward = 3,
    Error = 4,
    ViedeoBarClick = 5,
    RewardFail = 6,
};

// Request data of a rewarded video.
class CodeDataReward
{
public:
    CodeDataReward(std::string rewardAdId, std::string name, std::int32_t amount, std::string userId,
                   std::string extraStr)
        : m_RewardADID(std::move(rewardAdId)), m_Name(std::move(name)), m_Amount(amount),
          m_UserID(std::move(userId)), m_extraStr(std::move(extraStr))
    {
    }
    const std::string& RewardADID() const { return m_RewardADID; }
    const std::string& Name() const { return m_Name; }
    std::int32_t Amount() const { return m_Amount; }
    const std::string& UserID() const { return m_UserID; }
    const std::string& ExtraStr() const { return m_extraStr; }

private:
    std::string m_RewardADID;
    std::string m_Name;
    std::int32_t m_Amount;
    std::string m_UserID;
    std::string m_extraStr;
};

// Request data of a banner.
class CodeDataBanner
{
public:
    CodeDataBanner(std::string codeAd, std::int32_t w, std::int32_t h, std::int32_t type)
        : m_codeAD(std::move(codeAd)), m_W(w), m_H(h), m_Type(type)
    {
    }
    const std::string& CodeAD() const { return m_codeAD; }
    std::int32_t W() const { return m_W; }
    std::int32_t H() const { return m_H; }
    std::int32_t Type() const { return m_Type; }

private:
    std::string m_codeAD;
    std::int32_t m_W;
    std::int32_t m_H;
    std::int32_t m_Type;
};

// One report of a playing rewarded video.
class AdPlayData
{
public:
    explicit AdPlayData(ADState state) : m_State(state) {}
    AdPlayData(ADState state, std::int32_t rewardAmount, std::string rewardName)
        : m_State(state), m_RewardAmount(rewardAmount), m_RewardName(std::move(rewardName))
    {
    }
    ADState State() const { return m_State; }
    std::int32_t RewardAmount() const { return m_RewardAmount; }
    const std::optional<std::string>& RewardName() const { return m_RewardName; }

private:
    ADState m_State;
    std::int32_t m_RewardAmount = 0;
    std::optional<std::string> m_RewardName;
};
