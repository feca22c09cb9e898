#pragma once
// The analytics wrapper: starts the analytics SDK with the build's app key and channel, and
// sends the game's events (custom events by id, level records).
//
//   "reset" + level index   a level restart          "adsreset0"  the refilled free restarts
//   "clicklv" + level       every win                FinishLevel  a win that unlocks a level
//
// Without a well-formed app key (24 lower-case hexadecimal characters) analytics stays off,
// with one log line; the key itself is never logged.
#include <string>

class UmengManager
{
public:
    static const std::string& APPKEY();
    static const std::string& CHANNELID();
    static constexpr const char* RESETEVENT = "reset";
    static constexpr const char* ADRESETEVENT = "adsreset0";
    static constexpr const char* CLICKLV = "clicklv";

    // Starts the analytics SDK; once.
    void Init();
    void Event(const std::string& eventInfo);
    void FinishLevel(int level);
    void StartLevel(int level);

    bool Off() const { return m_Off; }
    static bool WellFormedAppKey(const std::string& key);

private:
    bool m_Started = false;
    bool m_Off = false;
};
