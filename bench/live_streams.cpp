// N live meetings streaming the spoken fixture in real time into the local service at once: how
// late each final arrives after its utterance ends (goal: every one within 1.0 s), and the
// service's CPU and memory per stream. Prints the most streams that stay on time.
//   live_streams [MAX_STREAMS]

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "service/recognition/testing/speech_fixture.h"
#include "service/testing/service_process.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
using Clock = std::chrono::steady_clock;
using tavrel::service::testing::ServiceProcess;

namespace {

// 960 samples at 16000 per second last 60 ms, so this and frameInterval must change together to
// keep the stream in real time.
constexpr std::size_t frameSamples = 960;
constexpr auto frameInterval = std::chrono::milliseconds(60);

// One meeting: sends the fixture's frames on the real-time schedule and notes when each final
// arrives; the worst lateness of its finals, in seconds.
double streamMeeting(int port, const std::string& target, const std::vector<int16_t>& samples) {
  // Each meeting runs its own io_context on its own thread, so its handlers run one at a time and
  // share the locals below without a lock.
  asio::io_context io;
  beast::websocket::stream<beast::tcp_stream> ws(io);
  beast::get_lowest_layer(ws).connect(
      {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  ws.handshake("127.0.0.1:" + std::to_string(port), target);
  beast::flat_buffer buffer;
  // The ready frame is awaited before the clock starts, so connection setup does not count as
  // lateness.
  ws.read(buffer);
  if (nlohmann::json::parse(beast::buffers_to_string(buffer.data())).value("type", "") != "ready") {
    throw std::runtime_error("no ready frame");
  }
  buffer.clear();

  const Clock::time_point start = Clock::now();
  // Stays -1 when no final arrives, which main can tell from a real lateness.
  double worst = -1;
  bool done = false;
  // Each completed read starts the next one; the chain ends on an error or a done frame. The
  // lambda captures locals by reference, so they must outlive io.run_for.
  std::function<void()> readNext = [&] {
    ws.async_read(buffer, [&](beast::error_code error, std::size_t) {
      if (error) return;
      const auto frame = nlohmann::json::parse(beast::buffers_to_string(buffer.data()));
      // Reads append to the buffer, so without this the next parse would see two frames joined
      // together.
      buffer.clear();
      const std::string type = frame.value("type", "");
      if (type == "segment") {
        const double arrived = std::chrono::duration<double>(Clock::now() - start).count();
        // Both times are seconds from the start of the stream: an utterance ending at 2.5 whose
        // final arrives at 3.1 is 0.6 late.
        worst = std::max(worst, arrived - frame.value("end", 0.0));
      }
      if (type == "done") {
        done = true;
        return;
      }
      readNext();
    });
  };
  readNext();

  asio::steady_timer timer(io);
  std::size_t offset = 0;
  std::function<void()> sendNext = [&] {
    if (offset >= samples.size()) {
      ws.text(true);
      ws.async_write(asio::buffer(std::string(R"({"type":"stop"})")),
                     [](beast::error_code, std::size_t) {});
      return;
    }
    const std::size_t count = std::min(frameSamples, samples.size() - offset);
    auto bytes = std::make_shared<std::string>(reinterpret_cast<const char*>(&samples[offset]),
                                               count * sizeof(int16_t));
    offset += count;
    ws.binary(true);
    // The handler holds bytes so that the audio lives until the write completes. The next frame is
    // scheduled only from here, so two audio writes never overlap.
    ws.async_write(asio::buffer(*bytes), [&, bytes](beast::error_code error, std::size_t) {
      if (error) return;
      // Counting from start rather than from the last send keeps delays from adding up: after 50
      // full frames the deadline is start + 3 s. A short last frame does not raise the quotient,
      // so the stop message follows it without another wait.
      timer.expires_at(start + frameInterval * (offset / frameSamples));
      timer.async_wait([&](beast::error_code) { sendNext(); });
    });
  };
  sendNext();
  // Returns early once no work is left, so the check below catches both a dropped connection and a
  // timeout.
  io.run_for(std::chrono::seconds(60));
  if (!done) throw std::runtime_error("the meeting did not end");
  return worst;
}

// CPU seconds the process has used so far.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The process name stands in parentheses and may itself contain spaces or parentheses, so fields
  // are counted from the last closing one.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  // Skips fields 3 to 13 of the stat line, leaving user and system time, which are in clock ticks.
  for (int i = 0; i < 11; ++i) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's peak resident memory, in MiB.
double peakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The value is in kB, and stod ignores the unit after the number: 204800 kB gives 200 MiB.
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument becomes 0, and then no step runs.
  const int most = argc > 1 ? std::atoi(argv[1]) : 6;
  const auto fixture = tavrel::recognition::testing::loadSpeechFixture();
  const double fixtureSeconds = static_cast<double>(fixture.samples.size()) / 16000;
  int onTime = 0;
  std::printf("%-8s %18s %10s %18s %16s\n", "streams", "latest final (s)", "on time",
              "CPU per stream", "MiB per stream");
  for (int streams = 1; streams <= most; ++streams) {
    // A fresh service for each step, so each step's peak memory is its own.
    ServiceProcess service;
    // A user records one meeting at a time, so every meeting has its own.
    std::vector<std::string> tokens;
    nlohmann::json members = nlohmann::json::array();
    for (int i = 0; i < streams; ++i) {
      const std::string name = "Bench " + std::to_string(i);
      const auto session = service.newUser("bench-" + std::to_string(i) + "@bench.local", name);
      tokens.push_back(session["access_token"]);
      members.push_back({{"user_id", session["user"]["id"]}, {"role", "member"}});
    }
    const std::string admin =
        service.signIn(ServiceProcess::adminEmail, ServiceProcess::adminPassword)["access_token"];
    const std::string project =
        service.call("POST", "/api/v1/projects", {{"name", "Bench"}, {"members", members}}, admin)
            .body["id"];
    // Both baselines are taken after the users and the project exist, so that setup is not charged
    // to the meetings.
    const double idleMiB = peakMiB(service.processId());
    const double cpuBefore = cpuSeconds(service.processId());
    // Each thread writes only its own element, and the values are read after the joins, so no lock
    // is needed.
    std::vector<double> worst(streams, -1);
    std::vector<std::thread> meetings;
    for (int i = 0; i < streams; ++i) {
      meetings.emplace_back([&, i] {
        // The speech_languages value is the JSON list ["en"], percent-escaped.
        const std::string target = "/api/v1/ws/live/" + project + "?token=" + tokens[i] +
                                   "&name=bench&client_id=bench-" + std::to_string(i) +
                                   "&speech_languages=%5B%22en%22%5D&pause_aware=1";
        worst[i] = streamMeeting(service.streamPort(), target, fixture.samples);
      });
    }
    for (auto& meeting : meetings) meeting.join();
    const double latest = *std::max_element(worst.begin(), worst.end());
    const bool allOnTime = latest >= 0 && latest <= 1.0;
    // Counts only an unbroken run from one stream up: on time at 1, 2 and 4 but not at 3 gives 2.
    if (allOnTime && onTime == streams - 1) onTime = streams;
    // The share of one core per stream: 6 CPU seconds over a 30 s fixture with 4 streams is 0.05,
    // printed as 5%.
    const double cpu = (cpuSeconds(service.processId()) - cpuBefore) / fixtureSeconds / streams;
    // Peak memory never falls, so this is the growth above the idle peak, split evenly between the
    // streams.
    const double mib = (peakMiB(service.processId()) - idleMiB) / streams;
    std::printf("%-8d %18.2f %10s %17.0f%% %16.0f\n", streams, latest, allOnTime ? "yes" : "no",
                cpu * 100, mib);
  }
  std::printf(
      "most live meetings with every final within 1.0 s: %d (goal: at least 4 on %u cores)\n",
      onTime, std::thread::hardware_concurrency());
  return 0;
}
