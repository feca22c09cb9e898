#pragma once
// The reports of a playing rewarded video, handed from the advertising SDK's thread to the main
// loop as they stand. Any thread posts; the ad manager drains the queue at the start of every
// frame (whatever the time scale: the game stands still under a full-screen advertisement, but
// its reports are still heard) and routes them there.
#include <functional>
#include <mutex>
#include <vector>

class AdReportQueue
{
public:
    // Any thread.
    void Post(std::function<void()> report);
    // Main loop: runs the reports posted so far, in order. Reports posted meanwhile wait for the
    // next call.
    void Drain();

private:
    std::mutex m_Lock;
    std::vector<std::function<void()>> m_Posted; // guarded by m_Lock
    std::vector<std::function<void()>> m_Taken;  // main loop only
};
