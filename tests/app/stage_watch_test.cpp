// `stadium --development --watch`: the running stage loads again when its files change, and a
// refused edit keeps it running.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/platform/file_watch.h"
#include "support/game_fixture.h"
#include "support/program_run.h"

extern char** environ;

using namespace testing_support;

namespace {

class StageWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("watch");
    assets = dir / "assets";
    fs::copy(STADIUM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
    stageFile = assets / "scenes" /
                engine::Json::parse(ReadFile(assets / "scenes" / "list.json"))["scenes"][1]
                    .get<std::string>();
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The program in the background, headless for as long as the test needs it.
  void Start() {
    // exec: the program itself is the process the test ends.
    const std::string command = "exec " + std::string(STADIUM_BINARY) +
                                " --headless --development --watch --stage 1 --seconds 1000000 "
                                "--assets " +
                                assets.string() + " --data-dir " + (dir / "data").string() +
                                " --trace " + Trace().string() + " 2>/dev/null";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  }
  fs::path Trace() const { return dir / "trace.jsonl"; }
  // Waits (in real time) until the trace says what `done` looks for.
  bool WaitFor(const std::function<bool(const std::vector<engine::Json>&)>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (fs::exists(Trace()) && done(Lines(ReadFile(Trace()))))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static int StageLoads(const std::vector<engine::Json>& trace) {
    int n = 0;
    for (const auto& line : trace)
      n += line["ev"] == "scene_loaded" && line["index"] == 1;
    return n;
  }
  static bool Logged(const std::vector<engine::Json>& trace, const std::string& text) {
    for (const auto& line : trace) {
      if (line["ev"] == "log" && line["level"] == "error" &&
          line["text"].get<std::string>().find(text) != std::string::npos)
        return true;
    }
    return false;
  }
  // Writes the file whole, as an editor saves: a new file renamed over the old.
  static void Save(const fs::path& file, const std::string& text) {
    WriteFile(fs::path(file.string() + ".saving"), text);
    fs::rename(file.string() + ".saving", file);
  }
  fs::path dir, assets, stageFile;
  pid_t pid = -1;
};

TEST_F(StageWatch, AnEditReloadsTheStageAndARefusedOneKeepsItRunning) {
  Start();
  ASSERT_TRUE(WaitFor([](const std::vector<engine::Json>& t) { return StageLoads(t) == 1; }));
  const std::string original = ReadFile(stageFile);

  // A good edit: the stage loads again.
  const auto edited = std::chrono::steady_clock::now();
  Save(stageFile, original + "\n");
  ASSERT_TRUE(WaitFor([](const std::vector<engine::Json>& t) { return StageLoads(t) == 2; }))
      << ReadFile(Trace());
  EXPECT_LT(std::chrono::steady_clock::now() - edited, std::chrono::seconds(2));

  // A broken scene and a broken template: refused, named in the log, the stage runs on.
  Save(stageFile, "{\"objects\": [");
  ASSERT_TRUE(WaitFor(
      [&](const std::vector<engine::Json>& t) { return Logged(t, stageFile.string() + ":1:"); }));
  const fs::path figure = assets / "figures" / "Figure.json";
  const std::string figureText = ReadFile(figure);
  Save(stageFile, original);
  Save(figure, figureText.substr(0, figureText.size() / 2));
  ASSERT_TRUE(WaitFor([&](const std::vector<engine::Json>& t) {
    return Logged(t, figure.string() + ":");
  })) << ReadFile(Trace());
  EXPECT_EQ(StageLoads(Lines(ReadFile(Trace()))), 2);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program ended";

  // Put right, the stage loads again with the mended files.
  Save(figure, figureText);
  ASSERT_TRUE(WaitFor([](const std::vector<engine::Json>& t) { return StageLoads(t) == 3; }))
      << ReadFile(Trace());
}

TEST_F(StageWatch, IsOnlyForADevelopmentRun) {
  const ProgramRun run = Stadium("--headless --watch --seconds 1", true);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("--watch: only with --development"), std::string::npos) << run.out;
}

// Both ways of watching see a file written, one renamed into place, one made and one removed.
TEST(FileWatch, SeesWritesRenamesAndRemovalsEitherWay) {
  for (const auto method : {engine::FileWatch::Method::Best, engine::FileWatch::Method::Polling}) {
    const fs::path dir = MakeTempDir("file-watch");
    fs::create_directories(dir / "sub");
    WriteFile(dir / "sub" / "a.json", "1");
    WriteFile(dir / "b.json", "1");
    engine::FileWatch watch(dir.string(), method);
    EXPECT_TRUE(watch.Changed().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteFile(dir / "sub" / "a.json", "22");
    WriteFile(dir / "c.json.new", "3");
    fs::rename(dir / "c.json.new", dir / "c.json");
    fs::remove(dir / "b.json");
    std::vector<std::string> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (seen.size() < 3 && std::chrono::steady_clock::now() < until) {
      for (const std::string& f : watch.Changed())
        seen.push_back(fs::path(f).filename().string());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    std::erase(seen, "c.json.new");
    EXPECT_EQ(seen, (std::vector<std::string>{"a.json", "b.json", "c.json"}))
        << (method == engine::FileWatch::Method::Best ? "notified" : "polled");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace
