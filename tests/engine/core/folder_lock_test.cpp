#include "engine/core/folder_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "project_fixture.h"

namespace engine::test_support {
namespace {

using State = FolderLock::State;

// A folder whose lock file cannot be opened (a link into nowhere), so the owner file stands in
// for the flock: what a file system without flock comes to.
class OwnerFileLock : public ::testing::Test {
 protected:
  OwnerFileLock() { fs::create_symlink(dir.Path() / "missing" / "lock", LockFile()); }
  fs::path LockFile() const { return dir.Path() / "preferences.lock"; }
  fs::path OwnerFile() const { return dir.Path() / "preferences.owner"; }
  FolderLock Make() const { return FolderLock(LockFile().string(), OwnerFile().string()); }

  TempDir dir{"folder-lock"};
};

// A process id that was in use a moment ago and is no longer.
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(OwnerFileLock, OneHolderAtATimeAndTheFileGoesWithIt) {
  {
    FolderLock first = Make();
    ASSERT_EQ(first.Take(), State::Held);
    EXPECT_TRUE(first.ByOwnerFile());
    EXPECT_TRUE(fs::exists(OwnerFile()));
    FolderLock second = Make();
    EXPECT_EQ(second.Take(), State::HeldElsewhere);
    EXPECT_TRUE(first.StillHeld());
  }
  EXPECT_FALSE(fs::exists(OwnerFile()));
  FolderLock next = Make();
  EXPECT_EQ(next.Take(), State::Held);
}

TEST_F(OwnerFileLock, AFileOfAProcessThatIsGoneIsTakenOverAndOneBeingWrittenIsNot) {
  using namespace std::chrono_literals;
  struct Case {
    std::string text;
    std::chrono::seconds age;
    State expected;
  };
  const Case cases[] = {
      {std::to_string(GonePid()) + " 0\n", 0s, State::Held},
      // This process's id, but another start time: a later process given the id of a dead one.
      {std::to_string(getpid()) + " 1\n", 0s, State::Held},
      {std::to_string(getppid()) + " 0\n", 0s, State::HeldElsewhere},
      {"", 0s, State::HeldElsewhere},  // its writer may be about to say who it is
      {"", 60s, State::Held},          // its writer died before it could
      {"not a process\n", 60s, State::Held},
  };
  for (const Case& c : cases) {
    WriteFile(OwnerFile(), c.text);
    fs::last_write_time(OwnerFile(), fs::file_time_type::clock::now() - c.age);
    FolderLock lock = Make();
    EXPECT_EQ(lock.Take(), c.expected) << "owner file \"" << c.text << "\"";
    if (c.expected == State::Held)
      EXPECT_NE(ReadFile(OwnerFile()), c.text);
    else
      EXPECT_EQ(ReadFile(OwnerFile()), c.text);
    // Only what this lock made is removed with it.
    if (c.expected != State::Held)
      fs::remove(OwnerFile());
  }
  EXPECT_FALSE(fs::exists(OwnerFile()));
  for (const auto& e : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find("stale"), std::string::npos) << e.path();
}

TEST_F(OwnerFileLock, AHolderWhoseFileWasTakenOverStopsHoldingAndLeavesTheFile) {
  std::optional<FolderLock> lock;
  lock.emplace(LockFile().string(), OwnerFile().string());
  ASSERT_EQ(lock->Take(), State::Held);
  const std::string other = std::to_string(getppid()) + " 0\n";
  WriteFile(OwnerFile(), other);
  EXPECT_FALSE(lock->StillHeld());
  EXPECT_EQ(lock->GetState(), State::HeldElsewhere);
  lock.reset();
  EXPECT_EQ(ReadFile(OwnerFile()), other);
}

TEST(FolderLockTest, AFlockHolderYieldsToALiveOwnerFile) {
  TempDir dir{"folder-lock"};
  const std::string lockFile = (dir.Path() / "preferences.lock").string();
  const std::string ownerFile = (dir.Path() / "preferences.owner").string();
  {
    FolderLock byOwner(lockFile + "-elsewhere/x", ownerFile);
    ASSERT_EQ(byOwner.Take(), State::Held);
    FolderLock byFlock(lockFile, ownerFile);
    EXPECT_EQ(byFlock.Take(), State::HeldElsewhere);
  }
  FolderLock byFlock(lockFile, ownerFile);
  EXPECT_EQ(byFlock.Take(), State::Held);
  EXPECT_FALSE(byFlock.ByOwnerFile());
  EXPECT_FALSE(fs::exists(ownerFile));
}

TEST(FolderLockTest, WithNeitherLockToBeHadItSaysWhy) {
  TempDir dir{"folder-lock"};
  const fs::path gone = dir.Path() / "no-such-folder";
  FolderLock lock((gone / "preferences.lock").string(), (gone / "preferences.owner").string());
  EXPECT_EQ(lock.Take(), State::Unavailable);
  EXPECT_NE(lock.Problem().find("preferences.lock cannot be opened"), std::string::npos)
      << lock.Problem();
  EXPECT_NE(lock.Problem().find("preferences.owner cannot be made"), std::string::npos)
      << lock.Problem();
  fs::create_directories(gone);
  EXPECT_EQ(lock.Take(), State::Held);
}

}  // namespace
}  // namespace engine::test_support
