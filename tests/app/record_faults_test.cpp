// The player record under faults, through the real program: whatever the data folder holds or
// suffers, what is on disk afterwards is the old record, the new one, or the old file kept aside
// byte for byte, with a message that says what happened; never an empty or partial file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "support/game_fixture.h"
#include "support/program_run.h"

using namespace testing_support;

namespace {

constexpr const char* kDefaultRecord = R"({"isOffSE":false,"isOffVibration":false,"coinCount":0})";
constexpr const char* kCoinsRecord = R"({"isOffSE":true,"isOffVibration":false,"coinCount":57})";

// A store file holding `save` (a JSON value) under the record's key.
std::string StoreWith(const engine::Json& save) {
  return engine::Json{{"save", save}}.dump(2) + "\n";
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

class RecordFaults : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("record-faults"); }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  // A short headless run on `data`, its trace on standard output.
  ProgramRun Run(const fs::path& data, const std::string& extra = "") {
    return Stadium("--headless --seconds 0.5 --trace - --data-dir " + Quoted(data) + extra);
  }
  static std::vector<std::string> Messages(const ProgramRun& run) {
    std::vector<std::string> out;
    for (const auto& line : Lines(run.out)) {
      if (line["ev"] == "log" && line["level"] != "info")
        out.push_back(line["text"]);
    }
    return out;
  }
  static bool Says(const ProgramRun& run, const std::string& text) {
    for (const std::string& m : Messages(run)) {
      if (m.find(text) != std::string::npos)
        return true;
    }
    return false;
  }
  // The record the store file holds, or nothing when the file is not a whole store.
  static std::optional<std::string> StoredRecord(const fs::path& data) {
    const auto store = engine::Json::parse(ReadFile(data / "preferences.json"), nullptr, false);
    if (store.is_discarded() || !store.is_object() || !store.contains("save") ||
        !store["save"].is_string())
      return std::nullopt;
    return store["save"].get<std::string>();
  }
  // The store's own files in the folder (other records may live beside them).
  static std::vector<std::string> Names(const fs::path& data) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data, ec)) {
      if (e.path().filename().string().rfind("preferences", 0) == 0)
        out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
};

TEST_F(RecordFaults, WhatTheStoreHoldsIsReadMemberByMemberAndNothingUnreadIsLost) {
  std::mt19937 random(11);
  std::string noise(400, '\0');
  for (char& c : noise)
    c = static_cast<char>(random());
  const std::string coins = StoreWith(kCoinsRecord);
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nothing: no file at all
    std::string record;               // the record stored afterwards
    std::string says;                 // in a warning or error; empty: no message at all
  };
  const Case cases[] = {
      {"a fresh folder", std::nullopt, kDefaultRecord, ""},
      {"a good record", coins, kCoinsRecord, ""},
      {"a record with a member of its own", StoreWith(R"({"coinCount":57,"gems":3})"),
       R"({"isOffSE":false,"isOffVibration":false,"coinCount":57})", ""},
      {"a negative count", StoreWith(R"({"coinCount":-5})"),
       R"({"isOffSE":false,"isOffVibration":false,"coinCount":-5})", ""},
      {"the file cut short", coins.substr(0, coins.size() / 2), kDefaultRecord,
       "preferences.json:"},
      {"random bytes", noise, kDefaultRecord, "preferences.json:1:"},
      {"an empty file", "", kDefaultRecord, "preferences.json:1:1: syntax error"},
      {"a store that is no object", "[1, 2]", kDefaultRecord, "does not hold a JSON object"},
      {"a record that is a number", StoreWith(57), kDefaultRecord, "is a JSON number, not a text"},
      {"a record that is an object", StoreWith({{"coinCount", 57}}), kDefaultRecord,
       "is a JSON object, not a text"},
      {"a record that is null", StoreWith(nullptr), kDefaultRecord, "is a JSON null, not a text"},
      {"a record that is a flag", StoreWith(true), kDefaultRecord, "is a JSON boolean"},
      {"a record that is an array", StoreWith({1, 2}), kDefaultRecord, "is a JSON array"},
      {"a record text that is no JSON", StoreWith("{\"coinCount\":57"), kDefaultRecord,
       "syntax error"},
      {"a record text that is no object", StoreWith("[57]"), kDefaultRecord,
       "a JSON array, not an object"},
      {"a sound switch of the wrong type",
       StoreWith(R"({"isOffSE":"yes","isOffVibration":true,"coinCount":57})"),
       R"({"isOffSE":false,"isOffVibration":true,"coinCount":57})",
       "isOffSE is \"yes\", expected true or false; it keeps false"},
      {"a vibration switch of the wrong type",
       StoreWith(R"({"isOffSE":true,"isOffVibration":1,"coinCount":57})"),
       R"({"isOffSE":true,"isOffVibration":false,"coinCount":57})",
       "isOffVibration is 1, expected true or false"},
      {"a count with a fraction", StoreWith(R"({"isOffSE":true,"coinCount":57.0})"),
       R"({"isOffSE":true,"isOffVibration":false,"coinCount":0})",
       "coinCount is 57.0, expected an integer"},
      {"a count no double holds", StoreWith(R"({"isOffSE":true,"coinCount":1e400})"),
       kDefaultRecord, "number out of range: 1e400"},
      {"a count above the signed range", StoreWith(R"({"isOffSE":true,"coinCount":3000000000})"),
       R"({"isOffSE":true,"isOffVibration":false,"coinCount":0})",
       "coinCount is 3000000000, expected an integer from -2147483648 to 2147483647"},
      {"a count below it", StoreWith(R"({"coinCount":-3000000000})"), kDefaultRecord,
       "coinCount is -3000000000, expected an integer from"},
      {"a count far above it", StoreWith(R"({"coinCount":18446744073709551615})"), kDefaultRecord,
       "coinCount is 18446744073709551615, expected an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / ("data-" + std::to_string(&c - cases));
    fs::create_directories(data);
    if (c.file)
      WriteFile(data / "preferences.json", *c.file);
    const ProgramRun run = Run(data);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(StoredRecord(data).value_or("(not a whole store)"), c.record);
    const bool keptAside = fs::exists(data / "preferences.json.unreadable-1");
    if (c.says.empty()) {
      EXPECT_TRUE(Messages(run).empty()) << Messages(run).front();
      EXPECT_FALSE(keptAside);
    } else {
      EXPECT_TRUE(Says(run, c.says)) << (Messages(run).empty() ? "" : Messages(run).front());
      // Whatever could not be read is still on disk, byte for byte.
      ASSERT_TRUE(keptAside);
      EXPECT_EQ(ReadFile(data / "preferences.json.unreadable-1"), *c.file);
    }
  }
}

TEST_F(RecordFaults, AStaleTemporaryFileIsRemovedAndTheRecordKept) {
  const fs::path data = dir / "data";
  WriteFile(data / "preferences.json", StoreWith(kCoinsRecord));
  WriteFile(data / "preferences.json.tmp", "{\"save\": \"{\\\"coin");
  WriteFile(data / "preferences.json.tmp-99999-0", "");
  const ProgramRun run = Run(data);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(StoredRecord(data), kCoinsRecord);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"preferences.json", "preferences.lock"}));
  EXPECT_TRUE(Messages(run).empty());
}

// A pipe in the store's place held the run for ever, a device or a runaway file filled its memory:
// each is kept aside unread, and a pipe in the activations log's place is passed by.
TEST_F(RecordFaults, AStoreThatIsNoRegularFileOrTooLargeIsKeptAsideUnread) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // makes the data folder's preferences.json
    const char* says;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "not a regular file"},
      {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "not a regular file"},
      {"a runaway file",
       [](const fs::path& f) {
         WriteFile(f, "{\"save\": \"" + std::string(17 << 20, 'x') + "\"}");
       },
       "more than a store holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / c.what;
    fs::create_directories(data);
    c.make(data / "preferences.json");
    const ProgramRun run = Run(data);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Says(run, c.says)) << run.out;
    EXPECT_EQ(StoredRecord(data), kDefaultRecord);
    std::error_code ec;
    EXPECT_TRUE(fs::exists(fs::symlink_status(data / "preferences.json.unreadable-1", ec)));
  }
  const fs::path data = dir / "log-pipe";
  fs::create_directories(data);
  ASSERT_EQ(::mkfifo((data / "activations.log").c_str(), 0600), 0);
  const ProgramRun run = Run(data);
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(Says(run, "activations.log: not a regular file")) << run.out;
  EXPECT_EQ(StoredRecord(data), kDefaultRecord);
}

TEST_F(RecordFaults, ADataFolderThatCannotBeMadeIsReportedLeftAsItIsAndEndsTheRunWithStatusOne) {
  const fs::path data = dir / "data";
  WriteFile(data, "a file, not a folder");
  fs::create_symlink(dir / "gone" / "data", dir / "link");
  for (const fs::path& folder : {data, dir / "link"}) {
    SCOPED_TRACE(folder);
    const ProgramRun run = Run(folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Says(run, "could not save preferences")) << run.out;
  }
  EXPECT_EQ(ReadFile(data), "a file, not a folder");
  const ProgramRun run =
      Stadium("--headless --seconds 0.5 --data-dir " + Quoted(dir / "link"), true);
  EXPECT_NE(run.out.find("the player's record could not be saved to"), std::string::npos)
      << run.out;
}

// How this machine and user make a mount namespace of their own: root directly, another user
// inside a user namespace of its own where those are allowed; empty when neither can.
std::string OwnMountsCommand() {
  for (const char* command : {"unshare -m", "unshare -rm"}) {
    if (std::system((std::string(command) + " true >/dev/null 2>&1").c_str()) == 0)
      return command;
  }
  return "";
}

// Runs `script` (sh, kept in `file`) with `unshare` (OwnMountsCommand), so what it mounts goes
// with it: its exit status, or -1 when it could not be run.
int RunInOwnMounts(const std::string& unshare, const fs::path& file, const std::string& script) {
  WriteFile(file, script);
  const std::string command = unshare + " sh -e " + Quoted(file);
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RecordFaults, AReadOnlyFolderAndAFullDiskKeepTheOldRecord) {
  // The switch flipped by hand: the start-up save has something new to write.
  const std::string changed = StoreWith(R"({"isOffSE":false,"coinCount":57})");
  struct Case {
    const char* what;
    std::string prepare;  // sh, with $D the data folder
    std::string says;
  };
  const Case cases[] = {
      // Read-only even for root: a read-only bind mount.
      {"a read-only folder", "mount --bind \"$D\" \"$D\"; mount -o remount,bind,ro \"$D\"",
       // (The lock file is not there yet, and cannot be made either: no lock, nor any save.)
       "cannot be made (Read-only file system)"},
      // A small file system filled to the last byte.
      {"a full disk",
       "mount -t tmpfs -o size=64k tmpfs \"$D\"; cp \"$D.old\" \"$D/preferences.json\"; "
       "dd if=/dev/zero of=\"$D/filler\" bs=1k 2>/dev/null || true",
       "could not save preferences (No space left on device)"},
  };
  const std::string unshare = OwnMountsCommand();
  if (unshare.empty())
    GTEST_SKIP() << "cannot make a mount namespace here (needs root, or user namespaces)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / ("data-" + std::to_string(&c - cases));
    const fs::path out = dir / ("out-" + std::to_string(&c - cases));
    WriteFile(data / "preferences.json", changed);
    WriteFile(data.string() + ".old", changed);
    fs::create_directories(out);
    // The program's status is kept (a run that could not save its record fails), and the folder
    // as the run left it is copied out before the namespace (and its mounts) goes.
    const std::string script =
        "D=" + Quoted(data) + "; " + c.prepare + "; status=0; " + STADIUM_BINARY +
        " --headless --seconds 0.5 --trace - --data-dir \"$D\" > " + Quoted(out / "trace") +
        " 2>/dev/null || status=$?; echo $status > " + Quoted(out / "status") +
        "; cp -a \"$D/.\" " + Quoted(out / "data");
    fs::create_directories(out / "data");
    ASSERT_EQ(RunInOwnMounts(unshare, dir / "script.sh", script), 0)
        << "the script failed: " << script;
    ProgramRun run;
    run.out = ReadFile(out / "trace");
    EXPECT_EQ(ReadFile(out / "status"), "1\n");
    EXPECT_TRUE(Says(run, c.says)) << run.out;
    EXPECT_EQ(ReadFile(out / "data" / "preferences.json"), changed);
    for (const std::string& name : Names(out / "data"))
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
  }
}

TEST_F(RecordFaults, ASecondRunOnTheSameFolderNeitherWritesItNorLosesTheFirstOnesRecord) {
  const fs::path data = dir / "data";
  WriteFile(data / "preferences.json", StoreWith(R"({"isOffSE":true,"coinCount":57})"));
  // The first run holds the folder from the moment it starts, and waits there on its input
  // script (a pipe) until this test lets it go on.
  const fs::path pipe = dir / "input";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string first = std::string(STADIUM_BINARY) +
                            " --headless --seconds 0.5 --trace - --input " + Quoted(pipe) +
                            " --data-dir " + Quoted(data) + " > " + Quoted(dir / "first");
  std::thread firstRun([&] { EXPECT_EQ(std::system(first.c_str()), 0); });
  struct Release {
    Release(const fs::path& pipe, std::thread& run) : pipe(pipe), run(run) {}
    ~Release() {
      // An empty script: the first run goes on. Not blocking, in case it is gone already.
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0)
        ::close(fd);
      run.join();
    }
    const fs::path& pipe;
    std::thread& run;
  };
  std::optional<Release> release;
  release.emplace(pipe, firstRun);
  for (int i = 0; i < 2000 && !fs::exists(data / "preferences.lock"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(data / "preferences.lock")) << "the first run did not start";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  const ProgramRun headless = Run(data);
  EXPECT_EQ(headless.status, 0);
  EXPECT_TRUE(Says(headless, "in use by another run")) << headless.out;
  for (const auto& line : Lines(headless.out))
    EXPECT_NE(line["ev"], "save");
  const ProgramRun windowed = Stadium("--data-dir " + Quoted(data), true);
  EXPECT_EQ(windowed.status, 1);
  EXPECT_NE(windowed.out.find("is in use by another run of the game"), std::string::npos)
      << windowed.out;
  EXPECT_EQ(std::count(windowed.out.begin(), windowed.out.end(), '\n'), 1) << windowed.out;

  release.reset();
  EXPECT_EQ(StoredRecord(data), kCoinsRecord);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"preferences.json", "preferences.lock"}));
}

TEST_F(RecordFaults, RunsOnAFolderWithoutFlockNeverWriteTogetherAndLoseNoCoins) {
  // strace makes every flock fail as on a file system without locks (ENOLCK). (The leak checker
  // of a sanitized build cannot run under it.)
  const std::string strace =
      "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=flock "
      "-e inject=flock:error=ENOLCK ";
  if (std::system((strace + "true >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "strace cannot inject faults here";
  const fs::path data = dir / "data";
  std::vector<std::thread> runs;
  std::vector<ProgramRun> results(3);
  for (size_t i = 0; i < results.size(); ++i) {
    runs.emplace_back([&, i] {
      results[i] = Stadium("--headless --autoplay --stages 3 --trace - --data-dir " + Quoted(data),
                           false, strace);
    });
  }
  for (std::thread& t : runs)
    t.join();
  // Each run clears the same 3 stages for the same coins. A run that found the folder free reads
  // what the runs before it saved and adds its own; two at once would each save over the other.
  int wrote = 0;
  int coins = 0;
  for (const ProgramRun& run : results)
    coins = std::max(coins, ClearCoins(Lines(run.out)));
  EXPECT_GE(coins, 30);
  for (const ProgramRun& run : results) {
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Lines(run.out);
    if (std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l["ev"] == "save"; }))
      ++wrote;
    else
      EXPECT_TRUE(Says(run, "in use by another run")) << run.out;
  }
  EXPECT_GE(wrote, 1);
  const auto stored = StoredRecord(data);
  ASSERT_TRUE(stored);
  EXPECT_EQ(engine::Json::parse(*stored)["coinCount"].get<int>(), coins * wrote);
  EXPECT_FALSE(fs::exists(data / "preferences.owner"));
}

TEST_F(RecordFaults, KilledAtAnyMomentOfASaveTheStoreIsTheOldOrTheNewRecord) {
  const fs::path data = dir / "data";
  const std::string old = StoreWith(R"({"isOffSE":true,"coinCount":57,"gems":3})");
  const std::string arguments[] = {STADIUM_BINARY, "--headless", "--seconds",
                                   "0.2",          "--data-dir", data.string()};
  auto start = [&] {
    std::vector<char*> argv;
    for (const std::string& a : arguments)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  };
  // How long a whole run takes here: the kills spread over it and a little past.
  WriteFile(data / "preferences.json", old);
  const auto before = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start(), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - before)
                         .count();
  const std::string written = ReadFile(data / "preferences.json");
  ASSERT_EQ(StoredRecord(data), kCoinsRecord);

  std::mt19937 random(5);
  std::uniform_int_distribution<long> moment(0, whole + whole / 5);
  int olds = 0, news = 0;
  for (int i = 0; i < 200; ++i) {
    WriteFile(data / "preferences.json", old);
    const pid_t pid = start();
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    const std::string now = ReadFile(data / "preferences.json");
    ASSERT_TRUE(now == old || now == written) << "after a kill " << i << ": [" << now << "]";
    (now == old ? olds : news)++;
  }
  // Whatever the kills left behind, the next run finds a whole record and tidies the folder.
  ::waitpid(start(), &status, 0);
  EXPECT_EQ(StoredRecord(data), kCoinsRecord);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"preferences.json", "preferences.lock"}));
  RecordProperty("killed_before_the_rename", olds);
  RecordProperty("killed_after_it", news);
}

}  // namespace
