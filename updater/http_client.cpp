/*
 * Performs one blocking GET through libcurl and turns its outcome into a status or an UpdateError.
 * Body pieces travel from libcurl through onBody to the caller's sink, and a Transfer on the stack
 * of get carries back why the sink ended the reading early. After the transfer that record is
 * needed beside libcurl's own result, since a deliberate stop and a thrown exception look the same
 * to libcurl.
 */
#include "updater/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "updater/error.h"

namespace tavrel::updater {
namespace {

struct Transfer {
  CURL* curl;
  const BodySink* sink;
  bool stoppedBySink = false;
  std::exception_ptr failure;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  ResponseHead head;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &head.status);
  // Claiming the bytes as consumed lets the transfer finish normally, so that get returns the
  // status, such as 404, instead of failing.
  if (head.status < 200 || head.status > 299) return bytes;  // error bodies are not wanted
  curl_off_t length = -1;
  curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  head.length = length;
  // An exception must not unwind through libcurl's C frames, so it is parked here and thrown again
  // by get.
  try {
    if ((*transfer.sink)(std::string_view(data, bytes), head)) return bytes;
    transfer.stoppedBySink = true;
  } catch (...) {
    transfer.failure = std::current_exception();
  }
  return CURL_WRITEFUNC_ERROR;
}

struct GlobalInit {
  GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

long HttpClient::get(const std::string& url, const std::vector<std::string>& headers,
                     const BodySink& sink, Deadline deadline) const {
  // A function-local static runs the global set-up once, even when several threads make their
  // first request together.
  static GlobalInit init;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (remaining.count() <= 0) {
    throw UpdateError("context deadline exceeded", ErrorKind::deadlineExceeded);
  }
  // Remembers which limit is the shorter: with 5 s left until the deadline and a 30 s request
  // limit, a timeout is reported as the deadline's.
  const bool deadlineFirst = remaining < options_.requestLimit;

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(nullptr, curl_slist_free_all);
  for (const auto& line : headers) list.reset(curl_slist_append(list.release(), line.c_str()));
  Transfer transfer{curl.get(), &sink, false, nullptr};
  // Zeroed so that an empty buffer later means libcurl left no detail and the generic text is
  // used.
  char reason[CURL_ERROR_SIZE] = {};

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
  curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::min(remaining, options_.requestLimit).count()));
  // Keeps libcurl from using signals for timeouts, which do not mix well with threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 64L * 1024);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
  if (!options_.caFileForTesting.empty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFileForTesting.c_str());
  }

  const CURLcode result = curl_easy_perform(c);
  if (transfer.failure) std::rethrow_exception(transfer.failure);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.stoppedBySink)) return status;
  if (result == CURLE_TOO_MANY_REDIRECTS) {
    throw UpdateError("stopped after " + std::to_string(options_.maxRedirects) + " redirects");
  }
  if (result == CURLE_OPERATION_TIMEDOUT && deadlineFirst) {
    throw UpdateError("context deadline exceeded", ErrorKind::deadlineExceeded);
  }
  if (result == CURLE_OPERATION_TIMEDOUT) {
    throw UpdateError("request did not complete within " +
                      std::to_string(options_.requestLimit.count()) + " ms");
  }
  throw UpdateError(reason[0] ? std::string(reason) : std::string(curl_easy_strerror(result)));
}

}  // namespace tavrel::updater
