#pragma once
// What every live meeting and socket shares: the service's parts they use and their settings.

#include <boost/asio/io_context.hpp>
#include <chrono>

#include "service/api/context.h"
#include "service/recognition/recognition_options.h"
#include "service/recognition/recognition_pool.h"

namespace tavrel::service {

/// How live meetings behave.
struct LiveSettings {
  /// How long a meeting stays live after its owner's socket drops, waiting for it to come back.
  std::chrono::seconds reconnectGrace{60};
  /// How long a recording meeting goes on without a new final before the service ends it.
  std::chrono::seconds transcriptInactivity{15 * 60};
  /// How speech is recognised.
  recognition::RecognitionOptions recognition;
};

/// The parts live meetings use; they outlive every meeting.
struct LiveContext {
  const ServiceContext& service;
  recognition::RecognitionPool& recognitionPool;
  /// Where grace timers run.
  boost::asio::io_context& io;
  LiveSettings settings;
};

}  // namespace tavrel::service
