#include "convert/file_steps/step_group.h"

#include <system_error>

namespace tessaly {

CStepGroup::~CStepGroup() {
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void CStepGroup::Keep(size_t nRank, std::exception_ptr error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_errors[nRank])
        m_errors[nRank] = std::move(error);
    size_t first = m_nFirstFailed.load();
    while (nRank < first && !m_nFirstFailed.compare_exchange_weak(first, nRank)) {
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
        Keep(nRank, std::current_exception());
    }
}

size_t CStepGroup::NextRank() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors.emplace_back();
    return m_errors.size() - 1;
}

void CStepGroup::Begin(size_t nRank, const Step& step) {
    try {
        m_threads.emplace_back([this, nRank, step] { Run(nRank, step); });
    } catch (const std::system_error&) {
        Run(nRank, step);
    }
}

size_t CStepGroup::Start(const Step& step) {
    const size_t rank = NextRank();
    Begin(rank, step);
    return rank;
}

size_t CStepGroup::Prepare(const Preparation& prepare, const Step& step) {
    const size_t rank = NextRank();
    if (Failed(rank))
        return rank;
    try {
        prepare();
    } catch (...) {
        Keep(rank, std::current_exception());
        return rank;
    }
    if (step)
        m_prepared.emplace_back(rank, step);
    return rank;
}

bool CStepGroup::TryStart(const Step& step, size_t* pRank) {
    *pRank = NextRank();
    if (Failed(*pRank))
        return false;
    try {
        m_threads.emplace_back([this, rank = *pRank, step] { Run(rank, step); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CStepGroup::RunPiece(size_t nRank, const Step& piece) {
    if (!Failed(nRank))
        Run(nRank, piece);
}

bool CStepGroup::Failed(size_t nRank) const {
    return m_nFirstFailed.load() <= nRank;
}

void CStepGroup::Join() {
    for (const auto& prepared : m_prepared)
        Begin(prepared.first, prepared.second);
    m_prepared.clear();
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
