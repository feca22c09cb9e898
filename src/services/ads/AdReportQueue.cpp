/*
 * Collects reports under a lock and runs them outside it, by swapping two lists, so a running
 * report may itself post without deadlock.
 */
#include "services/ads/AdReportQueue.h"

#include <utility>

#include "infra/tools/MyTools.h"

void AdReportQueue::Post(std::function<void()> report)
{
    if (!report) return;
    std::lock_guard lock(m_Lock);
    m_Posted.push_back(std::move(report));
}

void AdReportQueue::Drain()
{
    {
        std::lock_guard lock(m_Lock);
        if (m_Posted.empty()) return;
        m_Taken.swap(m_Posted);
    }
    for (const auto& report : m_Taken)
        MyTools::Notify(report);
    m_Taken.clear();
}
