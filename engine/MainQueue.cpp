#include "engine/MainQueue.h"

#include <deque>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
}  // namespace

void MainQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void MainQueue::drain() {
    std::unique_lock<std::mutex> lock(g_mutex);
    // Checked before building the batch: a deque allocates when built, and an idle frame must not.
    if (g_queue.empty()) return;
    std::deque<std::function<void()>> batch;
    batch.swap(g_queue);
    lock.unlock();
    for (auto& fn : batch) fn();
}

std::size_t MainQueue::pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine
