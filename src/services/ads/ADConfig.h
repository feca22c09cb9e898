#pragma once
// What the advertising SDK reads when it starts: the application id (the decimal text of the
// advertising account's AppId), the application name (the configuration's GameName) and the
// SDK's debug switch. Filled by SdkManager when the game scene wakes.
#include <string>

class ADConfig
{
public:
    static inline std::string ADAPPID;
    static inline std::string ADAPPNAME;
    static inline bool ADDEBUG = false;
};
