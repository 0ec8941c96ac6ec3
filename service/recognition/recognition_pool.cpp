#include "service/recognition/recognition_pool.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "base/log.h"

namespace tavrel::recognition {

RecognitionPool::RecognitionPool(unsigned threads, std::size_t idleDecoders)
    : mostIdle(idleDecoders), workers(std::max(threads, 1U)) {}

unsigned RecognitionPool::defaultThreads() {
  return std::thread::hardware_concurrency();
}

std::unique_ptr<Decoder> RecognitionPool::takeDecoder(const std::filesystem::path& modelFolder) {
  {
    std::lock_guard lock(idleMutex);
    const auto found = std::find_if(idle.begin(), idle.end(),
                                    [&](const auto& entry) { return entry.first == modelFolder; });
    if (found != idle.end()) {
      auto decoder = std::move(found->second);
      idle.erase(found);
      return decoder;
    }
  }
  auto decoder = std::make_unique<Decoder>(modelFolder);
  logLine("recognition: loaded a speech decoder, " + std::to_string(++loaded) + " so far");
  return decoder;
}

void RecognitionPool::returnDecoder(const std::filesystem::path& modelFolder,
                                    std::unique_ptr<Decoder> decoder) {
  // Restarting takes a second pass over any open utterance: not for a decoder that goes anyway.
  if (idleDecoders() >= mostIdle) return;
  try {
    decoder->restart();
  } catch (const std::exception& error) {
    logLine(std::string("recognition: a finished stream's decoder is freed: ") + error.what());
    return;
  }
  std::lock_guard lock(idleMutex);
  if (idle.size() < mostIdle) idle.emplace_back(modelFolder, std::move(decoder));
}

std::size_t RecognitionPool::idleDecoders() {
  std::lock_guard lock(idleMutex);
  return idle.size();
}

}  // namespace tavrel::recognition
