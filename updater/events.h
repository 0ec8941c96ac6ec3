#pragma once
// Names of the updater's events, as delivered to the program's listeners and the web views.

namespace tavrel::updater::events {

inline constexpr const char* checkStarted = "updater:check-started";          ///< no payload
inline constexpr const char* updateAvailable = "updater:update-available";    ///< release record
inline constexpr const char* noUpdate = "updater:no-update";                  ///< no payload
inline constexpr const char* downloadStarted = "updater:download-started";    ///< release record
inline constexpr const char* downloadProgress = "updater:download-progress";  ///< progress record
inline constexpr const char* downloadComplete = "updater:download-complete";  ///< release record
inline constexpr const char* verifying = "updater:verifying";                 ///< release record
inline constexpr const char* installing = "updater:installing";               ///< release record
inline constexpr const char* updateReady = "updater:update-ready";            ///< release record
inline constexpr const char* error = "updater:error";                         ///< error record

}  // namespace tavrel::updater::events
