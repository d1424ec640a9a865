/*
 * Runs the preference store on real temporary folders: values go in through one Preferences object
 * and are read back through another, so that the file and not memory is tested. Further tests
 * damage the file, block the folder, or open two stores at once, of which only the one holding the
 * folder's lock may write. A store gives up its lock when it is destroyed, so the inner blocks and
 * the one-statement stores decide who holds the folder at each point. The captured log shows which
 * warnings and errors the store gave.
 */
#include "engine/core/preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.h"
#include "project_fixture.h"
#include "support/permissions_enforced.h"

namespace engine::test_support {
namespace {

class PreferenceStore : public ::testing::Test {
 protected:
  PreferenceStore() : capture(log) { log.SetEchoToStandardError(false); }
  fs::path File() const { return dir.Path() / Preferences::kFileName; }
  // Bare names, sorted because a directory iterator gives them in no set order.
  std::vector<fs::path> FolderEntries() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  // The order of these members matters: `capture` is built on `log`, so `log` must come first and,
  // as members are destroyed in reverse, outlives it.
  TempDir dir{"preferences"};
  Log log;
  LogCapture capture;
};

TEST_F(PreferenceStore, ValuesComeBackFromTheFile) {
  {
    // The block ends this store before the next one opens. Otherwise the second would find the
    // folder in use, and the warning for that would break the check for an empty log at the end.
    Preferences store(log, dir.Path().string());
    store.SetString("name", "Ann \"the\" kicker");
    store.SetInt("stage", 7);
    store.SetFloat("volume", 0.25f);
    // Set and deleted before the only save, so the key must not reach the file at all.
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  Preferences again(log, dir.Path().string());
  EXPECT_EQ(again.GetString("name"), "Ann \"the\" kicker");
  EXPECT_EQ(again.GetInt("stage"), 7);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_FALSE(again.HasKey("gone"));
  // A value of another kind reads as the fallback.
  EXPECT_EQ(again.GetInt("name", -3), -3);
  // The number 7 is not turned into the text "7"; a string lookup on it gives the fallback.
  EXPECT_EQ(again.GetString("stage", "none"), "none");
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(PreferenceStore, SavingWhatTheFileAlreadyHoldsWritesNothingButAMissingFileIsWrittenAgain) {
  // A file replaced by renaming a new one over it gets another inode number, so an unchanged
  // number shows that no such replacement took place. A missing file gives 0.
  auto inode = [this] {
    struct stat s {};
    return ::stat(File().c_str(), &s) == 0 ? s.st_ino : 0;
  };
  {
    Preferences store(log, dir.Path().string());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
  }
  Preferences store(log, dir.Path().string());
  const auto before = inode();
  EXPECT_EQ(store.GetInt("a"), 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(inode(), before) << "an unchanged store was written again";
  // Nothing has been set since the last save, so a store that went only by its own changes would
  // leave the file missing. Save has to notice what is on the disk.
  fs::remove(File());
  ASSERT_TRUE(store.Save());
  // `store` still holds the folder here; a second store can read the file all the same.
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("a"), 1);
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("a"), 2);
}

TEST_F(PreferenceStore, SaveWritesTheWholeFileAndLeavesNoTemporary) {
  Preferences store(log, dir.Path().string());
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FolderEntries(),
            (std::vector<fs::path>{Preferences::kFileName, Preferences::kLockFileName}));
  // The false makes a failed parse return a discarded value instead of throwing, so the next line
  // can report it.
  const auto json = engine::Json::parse(ReadFile(File()), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json, (engine::Json{{"a", 1}, {"b", 2}}));
}

TEST_F(PreferenceStore, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The random bytes have a NUL in second place, so their length is given. The array is valid
  // JSON, but a store needs an object at the top, so it counts as unreadable, and so does an empty
  // file.
  const Case cases[] = {
      {"cut short", R"({"stage": 3, "name": "An)"},
      {"random bytes", std::string("\x89\x00\xff\x13garbage\xfe", 13)},
      {"an array", R"([{"stage": 3}])"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in an empty folder, so the kept file is numbered 1 each time.
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    // Drops the warnings of the case before, as exactly one is expected for each.
    capture.Clear();
    WriteFile(File(), c.bytes);

    Preferences store(log, dir.Path().string());
    EXPECT_FALSE(store.HasKey("stage"));
    const fs::path aside = File().string() + ".unreadable-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), c.bytes);
    // The bad file no longer stands under its own name, which leaves the name free for the next
    // save.
    EXPECT_FALSE(fs::exists(File()));
    const auto warnings = capture.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(File().string()), std::string::npos) << warnings[0];

    // The store works on from empty, beside the kept file.
    store.SetInt("stage", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("stage"), 1);
    EXPECT_EQ(ReadFile(aside), c.bytes);
  }
}

TEST_F(PreferenceStore, SecondBadFileDoesNotOverwriteTheFirstKeptAside) {
  WriteFile(File(), "first bad");
  // This store is gone at the end of the statement, so the next one holds the folder itself. A
  // store that finds the folder in use does not keep files aside.
  EXPECT_FALSE(Preferences(log, dir.Path().string()).HasKey("stage"));
  WriteFile(File(), "second bad");
  EXPECT_FALSE(Preferences(log, dir.Path().string()).HasKey("stage"));
  EXPECT_EQ(ReadFile(File().string() + ".unreadable-1"), "first bad");
  // The number 1 is taken, so the second file gets 2 and both stay whole.
  EXPECT_EQ(ReadFile(File().string() + ".unreadable-2"), "second bad");
}

TEST_F(PreferenceStore, ReadOnlyFolderReportsAnErrorAndKeepsTheValues) {
  Preferences store(log, dir.Path().string());
  store.SetInt("stage", 4);
  // Leaves reading and entering the folder allowed, but no file can be made in it.
  fs::permissions(dir.Path(), fs::perms(0555));
  {
    // File permissions do not bind root by default, so the failure can only be provoked while
    // those overrides are given up, which is the case inside this block.
    const testing_support::PermissionsEnforced enforced;
    if (!enforced.Reason().empty())
      GTEST_SKIP() << "root's permission overrides cannot be given up here: " << enforced.Reason();
    // The folder really is read-only to this thread now, root or not.
    ASSERT_FALSE(std::ofstream(dir.Path() / "probe"));
    EXPECT_FALSE(store.Save());
  }
  const auto errors = capture.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  // A failed save costs nothing in memory, so the same store can save once the folder allows it.
  EXPECT_EQ(store.GetInt("stage"), 4);

  fs::permissions(dir.Path(), fs::perms(0755));
  store.SetInt("stage", 5);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("stage"), 5);
  EXPECT_EQ(FolderEntries(),
            (std::vector<fs::path>{Preferences::kFileName, Preferences::kLockFileName}));
}

TEST_F(PreferenceStore, FolderThatCannotBeMadeReportsAnErrorAndALaterSaveWorks) {
  // A plain file where the folder should be: no user can write below it.
  const fs::path blocked = dir.Path() / "blocked";
  WriteFile(blocked, "not a folder");
  // The store's folder lies below a plain file, so making it fails whoever runs the test.
  Preferences store(log, (blocked / "store").string());
  store.SetInt("stage", 4);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(store.GetInt("stage"), 4);

  fs::remove(blocked);
  // Nothing was set since the failed save, so the store must still know that 4 is unsaved. It also
  // has to make two folders, "blocked" and "store" inside it.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Preferences(log, (blocked / "store").string()).GetInt("stage"), 4);
}

TEST_F(PreferenceStore, SaveBeforeAnyReadKeepsWhatTheFileHeld) {
  WriteFile(File(), R"({"stage": 6})");
  // No value was read or set before this save. A store that wrote out its still empty values would
  // lose the 6.
  ASSERT_TRUE(Preferences(log, dir.Path().string()).Save());
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("stage"), 6);
}

TEST_F(PreferenceStore, ASecondStoreOnTheFolderReadsItButNeverWritesIt) {
  Preferences first(log, dir.Path().string());
  first.SetInt("coins", 57);
  ASSERT_TRUE(first.Save());
  // The exact bytes, to show later that the second store's attempt to save changed nothing.
  const std::string written = ReadFile(File());
  {
    Preferences second(log, dir.Path().string());
    EXPECT_TRUE(second.InUseElsewhere());
    EXPECT_EQ(second.GetInt("coins"), 57);
    // Changes only the second store's own copy, since the save that follows is refused.
    second.SetInt("coins", 0);
    EXPECT_FALSE(second.Save());
    // Keeping the file aside is the first store's business: nothing is copied.
    EXPECT_TRUE(second.KeepFileAside("a test"));
    EXPECT_FALSE(fs::exists(File().string() + ".unreadable-1"));
    EXPECT_EQ(ReadFile(File()), written);
    const auto warnings = capture.Texts(LogLevel::Warning);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("in use by another run"), std::string::npos) << warnings[0];
  }
  EXPECT_FALSE(first.InUseElsewhere());
  // The second store has ended by now, and its end must not have released the lock of the first.
  first.SetInt("coins", 58);
  EXPECT_TRUE(first.Save());
}

TEST_F(PreferenceStore,
       WithoutAFlockTheOwnerFileKeepsASecondStoreOffAndWithNoLockNothingIsWritten) {
  // A lock file that cannot be opened stands for a file system without flock.
  fs::create_symlink(dir.Path() / "nowhere" / "lock", dir.Path() / Preferences::kLockFileName);
  {
    // The order decides the roles: the first store takes the owner file, and the second finds it
    // taken.
    Preferences first(log, dir.Path().string());
    Preferences second(log, dir.Path().string());
    EXPECT_FALSE(first.InUseElsewhere());
    EXPECT_TRUE(second.InUseElsewhere());
    first.SetInt("coins", 57);
    second.SetInt("coins", 3);
    EXPECT_TRUE(first.Save());
    EXPECT_FALSE(second.Save());
  }
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("coins"), 57);

  // With the lock file's link still in place, this blocks the second kind of lock too. Making the
  // link needs the name to be free, so it also relies on the owner file having gone with the
  // stores above.
  fs::create_symlink(dir.Path() / "nowhere" / "owner", dir.Path() / Preferences::kOwnerFileName);
  Preferences unlocked(log, dir.Path().string());
  EXPECT_NE(unlocked.LockProblem(), "");
  unlocked.SetInt("coins", 0);
  EXPECT_FALSE(unlocked.Save());
  // Reading needs no lock, so the value saved earlier is still found.
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("coins"), 57);
  const auto errors = capture.Texts(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("no lock on the folder"), std::string::npos) << errors.back();
}

TEST_F(PreferenceStore, AFileThatIsALinkIsWrittenThroughIt) {
  TempDir elsewhere{"preferences-target"};
  const fs::path target = elsewhere.Path() / "kept.json";
  WriteFile(target, R"({"coins": 5})");
  // Renaming a new file over this name would replace the link and leave the target with 5, so the
  // save must write to where the link leads.
  fs::create_symlink(target, File());
  Preferences store(log, dir.Path().string());
  EXPECT_EQ(store.GetInt("coins"), 5);
  store.SetInt("coins", 6);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_symlink(File()));
  // The search includes the space after the colon, so it depends on the file's written layout as
  // well as on its value.
  EXPECT_NE(ReadFile(target).find("\"coins\": 6"), std::string::npos) << ReadFile(target);
}

TEST_F(PreferenceStore, AKeyGivenTwiceKeepsTheFileAsideAndNamesTheKey) {
  const std::string text = R"({"save": "first", "other": 1, "save": "second"})";
  WriteFile(File(), text);
  Preferences store(log, dir.Path().string());
  // The text parses, and the last value of a repeated key is the one in use. A save could hold
  // only one of the two, so the original text with both is kept aside.
  EXPECT_EQ(store.GetString("save"), "second");
  EXPECT_EQ(ReadFile(File().string() + ".unreadable-1"), text);
  const auto warnings = capture.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("given more than once (/save)"), std::string::npos) << warnings[0];
}

TEST_F(PreferenceStore, TheLockGoesWithTheStoreThatHeldIt) {
  { Preferences first(log, dir.Path().string()); }
  // Both stores live in one process, so the lock must be given up by the destructor and not merely
  // by the end of the process.
  Preferences next(log, dir.Path().string());
  EXPECT_FALSE(next.InUseElsewhere());
  next.SetInt("a", 1);
  EXPECT_TRUE(next.Save());
}

TEST_F(PreferenceStore, SavingLeavesWhatOthersPutBesideTheFileAlone) {
  // An empty folder where a writer of old put its temporary file: neither used nor removed.
  fs::create_directories(dir.Path() / "preferences.json.tmp");
  Preferences store(log, dir.Path().string());
  store.SetInt("a", 1);
  // A folder cannot be opened as a file for writing, so a save that used that name for its
  // temporary file would fail here.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_directory(dir.Path() / "preferences.json.tmp"));
  EXPECT_EQ(Preferences(log, dir.Path().string()).GetInt("a"), 1);
}

TEST_F(PreferenceStore, AFileKeptAsideIsACopyByteForByteAndTheStoreSavesOnBesideIt) {
  const std::string text = "{\"save\": 57, \"other\": \"caf\xc3\xa9\"}\n";
  WriteFile(File(), text);
  Preferences store(log, dir.Path().string());
  // The file itself is readable, so the store keeps it aside only because the caller asks. The
  // caller's reason goes into the warning.
  EXPECT_TRUE(store.KeepFileAside("the record is a number"));
  const fs::path aside = File().string() + ".unreadable-1";
  // Compares the raw bytes, including the closing newline, which parsing the file and writing it
  // again would not be sure to preserve.
  EXPECT_EQ(ReadFile(aside), text);
  const auto warnings = capture.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(
      warnings[0].find("the record is a number; kept a copy of the file as " + aside.string()),
      std::string::npos)
      << warnings[0];
  store.SetString("save", "{}");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(aside), text);
}

TEST_F(PreferenceStore, WithoutAFolderItLivesInMemory) {
  Preferences store(log, "");
  store.SetString("k", "v");
  // With no folder there is nothing to write, and that counts as success, so callers need no
  // special case.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetString("k"), "v");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("k"));
}

}  // namespace
}  // namespace engine::test_support
