// A few worker threads that draw horizontal bands of one frame at the same time. Each
// canvas row is computed the same way whichever band it falls in, so the picture does not
// depend on the number of threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class BandPool {
public:
    // `threads` counts the calling thread too; 0 picks up to 4 from the hardware.
    explicit BandPool(int threads = 0);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int bands() const { return int(workers_.size()) + 1; }
    // Runs job(0) .. job(bands() - 1), band 0 on the calling thread; returns when all are done.
    void run(const std::function<void(int band)>& job);

private:
    void work(int band);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t generation_ = 0;
    int running_ = 0;
    bool stopping_ = false;
};

}  // namespace eng
