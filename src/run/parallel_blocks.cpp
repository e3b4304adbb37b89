/*
 * Runs body once for each block index on a pool of threads. Workers take indexes from one shared
 * atomic counter, and the calling thread works as worker 0. A failure is kept and thrown again
 * after every thread has joined.
 */
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "run/sweep.hpp"

namespace tav {

// 0 threads means the hardware concurrency, at least 1. There are never more workers than blocks,
// and always at least one. Example: 8 threads for 3 blocks gives 3 workers.
unsigned WorkerCount(unsigned threads, std::size_t blocks) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(blocks, 1)));
}

void ForEachBlock(std::size_t blocks, unsigned threads,
                  const std::function<void(std::size_t block, unsigned worker)>& body) {
  const unsigned workers = WorkerCount(threads, blocks);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&](unsigned worker) {
    try {
      // The atomic post-increment gives each block to exactly one worker. Once the counter reaches
      // blocks or beyond, every loop ends.
      for (std::size_t block = next++; block < blocks; block = next++) body(block, worker);
    } catch (...) {
      // The first failure is raised once every worker has stopped; the others take no new block.
      next = blocks;
      const std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(workers - 1);
  for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work, w);
  // The calling thread is worker 0, so only workers - 1 threads are started.
  work(0);
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tav
