#pragma once
// A one-way channel from the routes to whoever must react to a stored change (the live sockets):
// the routes announce after storing, listeners act. Routes never depend on who listens.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tavrel::service {

/// Listeners of one kind of change, called with what changed.
template <typename... What>
class Announcement {
 public:
  /// Adds a listener; it runs on the announcing thread and must not announce the same change.
  void listen(std::function<void(const What&...)> listener) {
    std::lock_guard lock(mutex);
    listeners.push_back(std::move(listener));
  }

  /// Call after the change is stored.
  void announce(const What&... what) {
    std::vector<std::function<void(const What&...)>> current;
    {
      std::lock_guard lock(mutex);
      current = listeners;
    }
    for (const auto& listener : current) listener(what...);
  }

 private:
  std::mutex mutex;
  std::vector<std::function<void(const What&...)>> listeners;
};

}  // namespace tavrel::service
