// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

namespace spadorn::test {

// A Platform for tests: random numbers come from a script first and from a
// seeded generator once the script is used up, so every run is reproducible.
class FakePlatform final : public Platform {
public:
    explicit FakePlatform(std::uint64_t seed = 20240601) : m_generator(seed) { }

    double random() override
    {
        double value = 0.0;
        if (!m_script.empty()) {
            value = m_script.front();
            m_script.pop_front();
        } else {
            // 53 random bits scaled into [0, 1); never 1.0.
            value = static_cast<double>(m_generator() >> 11) * 0x1.0p-53;
        }
        ++m_randomCalls;
        m_draws.push_back(value);
        return value;
    }

    void showGameOver() override
    {
        ++m_gameOverBoxes;
        if (m_onGameOver)
            m_onGameOver();
    }

    void setTickInterval(int milliseconds) override
    {
        m_tickInterval = milliseconds;
        ++m_intervalChanges;
    }

    bool isPaused() const override { return m_paused; }

    void queueRandoms(std::initializer_list<double> values) { m_script.insert(m_script.end(), values); }
    void queueRandom(double value) { m_script.push_back(value); }
    std::size_t queuedRandoms() const { return m_script.size(); }
    long long randomCalls() const { return m_randomCalls; }

    // Every number handed out since the last clearDraws(), in order.
    const std::vector<double>& draws() const { return m_draws; }
    void clearDraws() { m_draws.clear(); }

    int gameOverBoxes() const { return m_gameOverBoxes; }
    // Runs inside showGameOver(), while the box would be open.
    void onGameOver(std::function<void()> hook) { m_onGameOver = std::move(hook); }

    // -1 until the engine sets an interval.
    int tickInterval() const { return m_tickInterval; }
    long long intervalChanges() const { return m_intervalChanges; }

    void setPaused(bool paused) { m_paused = paused; }

private:
    std::deque<double> m_script;
    std::mt19937_64 m_generator;
    long long m_randomCalls { 0 };
    std::vector<double> m_draws;
    int m_gameOverBoxes { 0 };
    std::function<void()> m_onGameOver;
    int m_tickInterval { -1 };
    long long m_intervalChanges { 0 };
    bool m_paused { false };
};

} // namespace spadorn::test
