#include "service/recognition/recognition_pool.h"

#include <algorithm>
#include <thread>

namespace tavrel::recognition {

RecognitionPool::RecognitionPool(unsigned threads) : workers(std::max(threads, 1U)) {}

unsigned RecognitionPool::defaultThreads() {
  return std::thread::hardware_concurrency();
}

}  // namespace tavrel::recognition
