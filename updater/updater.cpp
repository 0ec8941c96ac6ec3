/*
 * Drives an update from the manifest lookup through download, verification and staging to the
 * hand-over to an installer. check() stores the release it finds, downloadAndInstall() works on a
 * copy of it and publishes a staged path, and restart() passes that path on before asking the app
 * to quit. State, release and staged path are shared under stateMu, which is released before
 * events go out, so a handler may ask for the state. Errors caught in the stages before restart()
 * pass through fail(), which records and reports them and returns the exception to throw.
 */
#include "updater/updater.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "base/text.h"
#include "updater/digest.h"
#include "updater/events.h"
#include "updater/installer.h"
#include "updater/unpack.h"
#include "updater/verify.h"
#include "updater/version.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* providerName = "endpoint";
// Caps the memory that a manifest body can take, at 8,388,608 bytes.
constexpr size_t manifestLimit = 8 * 1024 * 1024;
// Limits the events sent during the transfer to about ten a second; the closing one is sent
// regardless.
constexpr auto progressInterval = std::chrono::milliseconds(100);
constexpr auto defaultInstallerStartLimit = std::chrono::seconds(30);
// On Linux, write-back starts once at least this much is new. With pieces of 5 MiB, nothing
// happens at 5 MiB, and at 10 MiB the range from 0 to 10 MiB is started.
constexpr std::int64_t flushStep = 8 * 1024 * 1024;

std::string defaultPlatform() {
#ifdef __APPLE__
  return "darwin";
#else
  return "linux";
#endif
}

std::string defaultArch() {
#if defined(__aarch64__)
  return "arm64";
#else
  return "amd64";
#endif
}

// A failure of the manifest source; its message starts with the source's name.
UpdateError sourceError(const std::string& message, ErrorKind kind = ErrorKind::failure) {
  return UpdateError(std::string(providerName) + ": " + message, kind);
}

// The base name of the artefact's file name, or a fixed name when it could leave the folder.
std::string safeFileName(const std::string& filename) {
  // Strips trailing slashes, then everything up to the last slash: "dir/Tavrel.zip/" becomes
  // "Tavrel.zip". What remains as "", ".", ".." or "/", or still holds a backslash, becomes
  // "artifact".
  std::string name = filename;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  if (const size_t slash = name.find_last_of('/'); slash != std::string::npos && name != "/") {
    name = name.substr(slash + 1);
  }
  if (name.empty() || name == "." || name == ".." || name == "/" ||
      name.find_first_of("/\\") != std::string::npos) {
    return "artifact";
  }
  return name;
}

fs::path makeTempFolder(const fs::path& pattern) {
  std::string path = pattern.string();
  // mkdtemp needs a name ending in six X's and overwrites them in this string, which is then the
  // path returned.
  if (!mkdtemp(path.data())) {
    throw UpdateError("updater: cannot create " + pattern.parent_path().string() + ": " +
                      std::strerror(errno));
  }
  return path;
}

std::string hostOf(const std::string& url) {
  // Takes what lies between "://" and the next "/", "?" or "#", or the end. The port stays in:
  // "host:8443/a" after the scheme gives "host:8443", so another port counts as another host.
  const size_t start = url.find("://");
  if (start == std::string::npos) return {};
  const size_t end = url.find_first_of("/?#", start + 3);
  return url.substr(start + 3, end == std::string::npos ? end : end - start - 3);
}

// Extra headers travel with the artefact request only to the manifest's host, and never from
// "https" down to "http".
bool sendsExtraHeaders(const std::string& manifestURL, const std::string& artifactURL) {
  // Only the step down from "https" is barred; a plain "http" manifest may still send its headers
  // to an "https" artefact on the same host.
  const bool downgrade = manifestURL.starts_with("https:") && !artifactURL.starts_with("https:");
  return !downgrade && hostOf(manifestURL) == hostOf(artifactURL);
}

}  // namespace

ManifestSource makeManifestSource(const std::string& url, const std::string& channel) {
  // The search also finds nothing in an empty string, so empty and all-blank URLs are refused
  // alike.
  if (url.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw UpdateError("endpoint: manifest URL is required");
  }
  return {url, channel, {}};
}

struct Updater::Impl {
  // Must stay declared before `client`, which is built from config.http of this member after the
  // constructor's parameter has been moved from.
  UpdaterConfig config;
  InstalledApp app;
  HttpClient client;

  mutable std::mutex stateMu;  // guards the fields below
  UpdaterState state = UpdaterState::idle;
  // Replaced by each check that completes, also with nothing; a check that fails leaves the
  // earlier release here.
  std::optional<ReleaseRecord> available;
  fs::path stagingFolder;
  // Empty unless an update is ready to install; restart() relies on that.
  fs::path staged;

  std::mutex downloadLock;  // only ever tried: a second download fails at once
  // Set by restart() and cleared only when it fails, so after a success further calls are refused.
  std::atomic<bool> restarting{false};

  Impl(UpdaterConfig c, InstalledApp installed)
      : config(std::move(c)), app(std::move(installed)), client(config.http) {}

  void setState(UpdaterState next) {
    std::lock_guard lock(stateMu);
    state = next;
  }

  void emit(const char* event, const std::string& json) const {
    if (config.emit) config.emit(event, json);
  }

  // For a bundle "Tavrel.app" this is ".Tavrel.app.update-". discardStaging() deletes every
  // sibling that starts with it, so nothing lasting may be given such a name.
  std::string stagingPrefix() const { return "." + app.bundle.filename().string() + ".update-"; }

  // Marks the stage failed: state "error", the error event, and the error to throw.
  UpdateError fail(const char* stage, const UpdateError& error) {
    // The state changes before the event and the callback, so both already see the error state.
    // The error is returned, not thrown, and callers must write "throw".
    setState(UpdaterState::error);
    const StageFailure failure{stage, error.what(), providerName};
    nlohmann::ordered_json record{
        {"stage", failure.stage}, {"message", failure.message}, {"provider", failure.provider}};
    emit(events::error, record.dump());
    if (config.onFailure) config.onFailure(failure);
    return error;
  }

  std::optional<ReleaseRecord> lookUp(Deadline deadline);
  ComputedDigest download(const ReleaseRecord& release, const fs::path& file, Deadline deadline);
  fs::path install(const ReleaseRecord& release, const fs::path& folder, const fs::path& file);
  void discardStaging();
};

std::optional<ReleaseRecord> Updater::Impl::lookUp(Deadline deadline) {
  const std::string& version = config.currentVersion;
  // A channel set on the source takes precedence over the general one; both may be empty, which
  // switches off the comparison further down.
  const std::string channel =
      config.source.channel.empty() ? config.channel : config.source.channel;
  const std::string url =
      manifestRequestURL(config.source.url, {config.platform, config.arch, version, channel});

  std::vector<std::string> headers{"Accept: application/json"};
  headers.insert(headers.end(), config.source.headers.begin(), config.source.headers.end());
  std::string body;
  long status = 0;
  try {
    status = client.get(
        url, headers,
        [&](std::string_view piece, const ResponseHead&) {
          // Takes only what still fits: with 8,388,600 bytes held, a piece of 100 bytes adds 8.
          // The callback then returns false, because the limit is reached.
          body.append(piece.substr(0, manifestLimit - body.size()));
          return body.size() < manifestLimit;
        },
        deadline);
  } catch (const UpdateError& e) {
    // The kind is carried over, so callers can still tell what sort of failure it was after the
    // text is extended.
    throw sourceError("fetch manifest: " + std::string(e.what()), e.kind());
  }
  // Both answers mean that no release is offered, so they are not errors.
  if (status == 204 || status == 404) return std::nullopt;
  if (status < 200 || status > 299) {
    throw sourceError("manifest request failed: HTTP " + std::to_string(status));
  }
  Manifest manifest;
  try {
    manifest = parseManifest(body);
  } catch (const std::exception& e) {
    throw sourceError("decode manifest: " + std::string(e.what()));
  }
  // Comes before the checks on content, so that a newer layout is reported as such and not as a
  // missing field.
  if (manifest.schemaVersion > supportedSchemaVersion) {
    throw sourceError("manifest schemaVersion " + std::to_string(manifest.schemaVersion) +
                      " is newer than supported version " + std::to_string(supportedSchemaVersion));
  }
  if (manifest.version.empty()) throw sourceError("manifest missing version");
  // Compared only when both sides name a channel. A mismatch counts as no update, not as an error.
  if (!channel.empty() && !manifest.channel.empty() &&
      !text::equalsIgnoringCase(channel, manifest.channel)) {
    return std::nullopt;
  }
  // Returns before an artefact is looked for, so a manifest lacking this platform is an error only
  // when its version is newer.
  if (!isNewerVersion(manifest.version, version)) return std::nullopt;

  const std::string target = config.platform + "/" + config.arch;
  const auto entry = selectArtifact(manifest.artifacts, config.platform, config.arch);
  if (!entry) throw sourceError("manifest " + manifest.version + " has no artifact for " + target);
  if (entry->url.empty()) throw sourceError("artifact for " + target + " has no url");
  std::string resolved;
  try {
    // The base is the URL that was requested, not the one configured.
    resolved = resolveArtifactURL(url, entry->url);
  } catch (const std::exception& e) {
    throw sourceError("artifact url: " + std::string(e.what()));
  }
  try {
    return makeReleaseRecord(manifest, *entry, resolved, config.platform, config.arch,
                             providerName);
  } catch (const std::exception& e) {
    throw sourceError("manifest " + manifest.version + ", artifact for " + target + ": " +
                      std::string(e.what()));
  }
}

ComputedDigest Updater::Impl::download(const ReleaseRecord& release, const fs::path& file,
                                       Deadline deadline) {
  // Stays empty when the release has no verification data; the function then returns a default
  // ComputedDigest.
  std::optional<StreamingDigest> digest;
  if (release.verification) {
    digest.emplace(
        digestAlgorithmFor(release.verification->digestAlgo, release.verification->signatureAlgo));
  }
  // O_EXCL makes the call fail if the name exists, so the download starts in a new file and never
  // adds to an old one.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    throw UpdateError("updater: cannot create " + file.string() + ": " + std::strerror(errno));
  // Closes the descriptor on every exit by exception; a value of -1 tells it that there is nothing
  // left to close.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};

  const std::string url = release.artifactURL();
  std::vector<std::string> headers{"Accept: application/octet-stream"};
  if (sendsExtraHeaders(config.source.url, url)) {
    headers.insert(headers.end(), config.source.headers.begin(), config.source.headers.end());
  }
  const auto started = Clock::now();
  // Set back by one interval, so the first piece reports progress at once.
  auto lastProgress = started - progressInterval;
  std::int64_t written = 0, flushed = 0, total = release.artifact.size;
  const auto progress = [&] {
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    nlohmann::ordered_json record{
        {"written", written},
        {"total", total},
        {"rate", seconds > 0 ? static_cast<double>(written) / seconds : 0.0},
        {"provider", providerName}};
    emit(events::downloadProgress, record.dump());
  };
  long status = 0;
  try {
    status = client.get(
        url, headers,
        [&](std::string_view piece, const ResponseHead& head) {
          // The size from the manifest wins; the response's length fills in only when that is 0.
          // If both are unknown, the events carry a total of 0.
          if (total == 0 && head.length > 0) total = head.length;
          // write() may take only part of the piece, so the loop goes on from `done`; a call
          // interrupted by a signal is simply repeated.
          for (size_t done = 0; done < piece.size();) {
            const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
              throw UpdateError("updater: write " + file.string() + ": " + std::strerror(errno));
            done += static_cast<size_t>(n);
          }
          // Hashing each piece as it arrives, in order, saves reading the file again for
          // verification.
          if (digest) digest->update(piece);
          written += static_cast<std::int64_t>(piece.size());
#ifdef __linux__
          // Start writing back as the file grows, so that the final flush has little left.
          if (written - flushed >= flushStep) {
            ::sync_file_range(fd, flushed, written - flushed, SYNC_FILE_RANGE_WRITE);
            flushed = written;
          }
#endif
          if (const auto now = Clock::now(); now - lastProgress >= progressInterval) {
            lastProgress = now;
            progress();
          }
          return true;
        },
        deadline);
  } catch (const UpdateError& e) {
    throw e.wrapped("endpoint: download: ");
  }
  // Checked only after the transfer, so the body of an error response may be in the file by now;
  // downloadAndInstall() removes the folder when this throws.
  if (status < 200 || status > 299) {
    throw UpdateError("endpoint: download: HTTP " + std::to_string(status));
  }
  // Sent outside the interval, so listeners get the final byte count even if the last piece came
  // too soon after an event.
  progress();
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    closer.fd = -1;
    throw UpdateError("updater: flush " + file.string() + ": " + std::strerror(errno));
  }
  // The descriptor is closed by now and its number may be reused, so the guard must not close it
  // again.
  closer.fd = -1;
  return digest ? digest->finish() : ComputedDigest{};
}

fs::path Updater::Impl::install(const ReleaseRecord& release, const fs::path& folder,
                                const fs::path& file) {
  // The download gets its real name first, because the archive kind is read from the name and not
  // from the content.
  const fs::path named = folder / safeFileName(release.artifact.filename);
  fs::rename(file, named);
  const ArchiveKind kind = archiveKindOf(named.filename().string());
  // A file that is not an archive is staged as it is; the program comparison below applies to
  // unpacked releases only.
  if (kind == ArchiveKind::none) return named;
  // Starts empty, as unpackArchive() counts every top-level entry, and the archive itself lies one
  // level up.
  const fs::path scratch = makeTempFolder(folder / ".unpack-XXXXXX");
  const fs::path top = unpackArchive(named, kind, scratch);
  // Must precede the rename, since the unpacked entry may have the same name as the archive.
  fs::remove(named);
  const fs::path result = folder / top.filename();
  fs::rename(top, result);
  fs::remove_all(scratch);
  // The installer swaps in only a marked installation with the same program; finding out here
  // keeps the app from quitting for a release that can never be installed.
  if (const InstalledApp staged = readInstallation(result); staged.executable != app.executable) {
    throw UpdateError("updater: the release's program is " + staged.executable.string() + ", not " +
                      app.executable.string());
  }
  return result;
}

void Updater::Impl::discardStaging() {
  std::error_code ignored;
  const fs::path parent = app.bundle.parent_path();
  for (const auto& item : fs::directory_iterator(parent, ignored)) {
    // Matches by name, so folders left behind by earlier runs of the app are removed as well.
    if (item.path().filename().string().starts_with(stagingPrefix()))
      fs::remove_all(item.path(), ignored);
  }
  // Forgets the staged path together with its files, so restart() cannot hand over something
  // already deleted.
  std::lock_guard lock(stateMu);
  stagingFolder.clear();
  staged.clear();
}

Updater::Updater(UpdaterConfig config) {
  if (config.publicKey.empty()) throw UpdateError("updater: a public key is required");
  if (config.platform.empty()) config.platform = defaultPlatform();
  if (config.arch.empty()) config.arch = defaultArch();
  // Without a configured installation, the app is found from the running program's own path.
  InstalledApp app = config.installation.empty() ? installedAppOf(ownExecutable())
                                                 : readInstallation(config.installation);
  // Zero stands for "not set" and becomes 30 seconds.
  if (config.installerStartLimit.count() == 0)
    config.installerStartLimit = defaultInstallerStartLimit;
  impl_ = std::make_unique<Impl>(std::move(config), std::move(app));
}

Updater::~Updater() = default;

UpdaterState Updater::state() const {
  std::lock_guard lock(impl_->stateMu);
  return impl_->state;
}

bool Updater::busy() const {
  // Works on one reading of the state, which another thread may change right after. Idle,
  // available, up to date, ready and error count as not busy.
  switch (state()) {
    case UpdaterState::checking:
    case UpdaterState::downloading:
    case UpdaterState::verifying:
    case UpdaterState::installing:
      return true;
    default:
      return false;
  }
}

std::optional<ReleaseRecord> Updater::check(Deadline deadline) {
  impl_->setState(UpdaterState::checking);
  impl_->emit(events::checkStarted, "null");
  std::optional<ReleaseRecord> release;
  try {
    release = impl_->lookUp(deadline);
  } catch (const std::exception& e) {
    // Keeps the kind of a typed error; any other exception becomes a plain failure.
    const auto* typed = dynamic_cast<const UpdateError*>(&e);
    const UpdateError error(
        "updater: all providers failed: " + std::string(providerName) + ": " + e.what(),
        typed ? typed->kind() : ErrorKind::failure);
    throw impl_->fail("check", error);
  }
  {
    // Release and state change under one lock, so no reader sees "available" with the old release.
    // An empty result also withdraws an earlier offer.
    std::lock_guard lock(impl_->stateMu);
    impl_->available = release;
    impl_->state = release ? UpdaterState::available : UpdaterState::upToDate;
  }
  if (release) {
    impl_->emit(events::updateAvailable, release->toJson().dump());
  } else {
    impl_->emit(events::noUpdate, "null");
  }
  return release;
}

void Updater::downloadAndInstall(Deadline deadline) {
  // Held until the function returns, so a second call fails at once while any stage is running,
  // not just the transfer.
  std::unique_lock downloading(impl_->downloadLock, std::try_to_lock);
  if (!downloading.owns_lock()) {
    throw UpdateError(downloadInProgressMessage, ErrorKind::downloadInProgress);
  }
  std::optional<ReleaseRecord> release;
  {
    // Works on a copy, so a check that finishes meanwhile cannot swap the release halfway through.
    std::lock_guard lock(impl_->stateMu);
    release = impl_->available;
  }
  if (!release) throw UpdateError("updater: no release to download; check first");
  const std::string json = release->toJson().dump();

  impl_->setState(UpdaterState::downloading);
  impl_->emit(events::downloadStarted, json);
  fs::path folder;
  ComputedDigest digest;
  try {
    // Earlier staging goes first. From here until the new update is ready, restart() finds no
    // staged path.
    impl_->discardStaging();
    // Created beside the installed bundle, where discardStaging() looks for leftovers.
    folder = makeTempFolder(impl_->app.bundle.parent_path() / (impl_->stagingPrefix() + "XXXXXX"));
    digest = impl_->download(*release, folder / ".download", deadline);
  } catch (const std::exception& e) {
    // Still empty if the failure came before the folder was made.
    if (!folder.empty()) fs::remove_all(folder);
    const auto* typed = dynamic_cast<const UpdateError*>(&e);
    throw impl_->fail("download", typed ? *typed : UpdateError(e.what()));
  }
  impl_->emit(events::downloadComplete, json);

  impl_->setState(UpdaterState::verifying);
  impl_->emit(events::verifying, json);
  try {
    // A release without verification data is not skipped: empty values are passed, and
    // verifyArtifact() decides.
    verifyArtifact(release->verification.value_or(Verification{}), digest, impl_->config.publicKey);
  } catch (const UpdateError& e) {
    fs::remove_all(folder);
    throw impl_->fail("verify", e);
  }

  impl_->setState(UpdaterState::installing);
  impl_->emit(events::installing, json);
  fs::path staged;
  try {
    staged = impl_->install(*release, folder, folder / ".download");
  } catch (const std::exception& e) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const auto* typed = dynamic_cast<const UpdateError*>(&e);
    throw impl_->fail("install",
                      typed ? *typed : UpdateError("updater: install: " + std::string(e.what())));
  }
  {
    // Paths and state are published together, so whoever sees "ready" also finds the staged path.
    std::lock_guard lock(impl_->stateMu);
    impl_->stagingFolder = folder;
    impl_->staged = staged;
    impl_->state = UpdaterState::ready;
  }
  impl_->emit(events::updateReady, json);
}

void Updater::restart() {
  // The exchange sets the flag and reads its old value in one step, so of two simultaneous calls
  // only one goes on.
  if (impl_->restarting.exchange(true)) {
    throw UpdateError("updater: a restart is already in progress");
  }
  try {
    const fs::path staged = stagedPath();
    if (staged.empty()) throw UpdateError("updater: no update is staged");
    const auto& app = impl_->app;
    InstallerTask task;
    task.appPid = ::getpid();
    task.bundle = app.bundle;
    task.staged = staged;
    task.executable = app.executable;
    // For "Tavrel.app" this is ".Tavrel.app.update.log". It has a dot where the staging prefix has
    // a hyphen, so discardStaging() leaves the log alone.
    task.log = app.bundle.parent_path() / ("." + app.bundle.filename().string() + ".update.log");
    startInstaller(task, ownExecutable(), impl_->config.installerStartLimit);
  } catch (...) {
    // Lets the caller try again after a failure, such as when nothing is staged yet.
    impl_->restarting = false;
    throw;
  }
  // Reached only if startInstaller() did not throw, so the app is not asked to quit when the
  // hand-over failed.
  if (impl_->config.quit) impl_->config.quit();
}

fs::path Updater::stagedPath() const {
  std::lock_guard lock(impl_->stateMu);
  return impl_->staged;
}

}  // namespace tavrel::updater
