#include "convert/file_steps/step_group.h"

#include <system_error>

namespace tessaly {

CStepGroup::~CStepGroup() {
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void CStepGroup::Run(size_t nRank, const Step& step) {
    const StopPoint stopPoint = [this, nRank] {
        if (m_nFirstFailed.load() < nRank)
            throw StepStopped();
    };
    try {
        step(stopPoint);
    } catch (...) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors[nRank] = std::current_exception();
        size_t first = m_nFirstFailed.load();
        while (nRank < first && !m_nFirstFailed.compare_exchange_weak(first, nRank)) {
        }
    }
}

size_t CStepGroup::NextRank() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors.emplace_back();
    return m_errors.size() - 1;
}

void CStepGroup::Start(const Step& step) {
    const size_t rank = NextRank();
    try {
        m_threads.emplace_back([this, rank, step] { Run(rank, step); });
    } catch (const std::system_error&) {
        Run(rank, step);
    }
}

bool CStepGroup::TryStart(const Step& step) {
    const size_t rank = NextRank();
    try {
        m_threads.emplace_back([this, rank, step] { Run(rank, step); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CStepGroup::Join() {
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    for (const std::exception_ptr& error : m_errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

}  // namespace tessaly
