/*
 * Runs scene changes through a real engine on a project of two scene files and checks when they
 * happen, in what order the hooks run and what survives. Start loads scene 0 and runs the first
 * frame hooks; in the next frame the asker's second hook requests scene 1, and the frame after
 * that makes the switch. The tests count frames by this schedule and read the shared journal to
 * see what happened.
 */
#include <gtest/gtest.h>

#include "project_fixture.h"

namespace engine::test_support {
namespace {

using Strings = std::vector<std::string>;
using json = engine::Json;

class SceneLoad : public ProjectFixture {
 protected:
  void SetUp() override {
    // Must come first: it sets the assets path that AddScene writes under. The order of the
    // AddScene calls gives the build indices, so the asker's 1 means "01_second".
    ProjectFixture::SetUp();
    AddScene("00_first.json",
             json::array({{{"name", "Keeper"},
                           {"persistent", true},
                           {"components", {ProbeJson("keeper", {{"listenForLoads", true}})}}},
                          {{"name", "Asker"},
                           {"components", {ProbeJson("asker", {{"loadSceneInFrame", 1}})}}},
                          {{"name", "Later"}, {"components", {ProbeJson("later")}}}}));
    AddScene("01_second.json",
             json::array({{{"name", "Fresh"}, {"components", {ProbeJson("fresh")}}}}));
  }
};

TEST_F(SceneLoad, HappensAtTheStartOfTheNextFrame) {
  Start();
  EXPECT_EQ(engine->ActiveScene().Name(), "00_first");
  Probe::Journal().clear();
  Frames(1);  // the asker asks for scene 1 here
  EXPECT_TRUE(engine->IsLoadPending());
  // The rest of the frame ran on the old scene.
  EXPECT_EQ(Probe::EntriesOf("later"), (Strings{"frame"}));
  EXPECT_NE(Find("/Asker"), nullptr);
  EXPECT_EQ(Find("/Fresh"), nullptr);

  Frames(1);
  EXPECT_FALSE(engine->IsLoadPending());
  EXPECT_EQ(engine->ActiveScene().Name(), "01_second");
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(Find("/Asker"), nullptr);
  EXPECT_EQ(Find("/Later"), nullptr);
  EXPECT_NE(Find("/Fresh"), nullptr);
}

TEST_F(SceneLoad, OldSceneGoesThenTheNewIsCreatedThenNotifiedThenStarted) {
  Start();
  // The request is made in this frame; clearing the journal after it leaves only the frame of the
  // switch to compare.
  Frames(1);
  Probe::Journal().clear();
  Frames(1);
  EXPECT_EQ(Probe::Journal(),
            (Strings{"asker:deactivated", "asker:destroyed", "later:deactivated", "later:destroyed",
                     "fresh:created", "fresh:activated", "keeper:sceneLoaded 01_second",
                     "fresh:firstFrame", "keeper:frame", "fresh:frame"}));
}

TEST_F(SceneLoad, PersistentObjectsSurviveAndKeepRunning) {
  Start();
  Ref<Probe> keeper = Get<Probe>("/Keeper");
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(Find("/Keeper")->IsPersistent());
  Frames(2);
  EXPECT_TRUE(keeper);
  // The same address shows that the object was kept, not made again under the same name.
  EXPECT_EQ(Find("/Keeper"), &keeper->Object());
  EXPECT_EQ(Probe::EntriesOf("keeper"),
            (Strings{"created", "activated", "sceneLoaded 00_first", "firstFrame", "frame", "frame",
                     "sceneLoaded 01_second", "frame"}));
}

TEST_F(SceneLoad, ListenerEndsWithItsOwner) {
  Start();
  engine->Destroy(*Find("/Keeper"));
  Frames(2);  // destroyed at the end of the first, scene 1 loaded in the second
  // Proves that the load took place, so the missing entry below means the listener was gone.
  EXPECT_EQ(engine->ActiveScene().Name(), "01_second");
  for (const auto& e : Probe::EntriesOf("keeper"))
    EXPECT_NE(e, "sceneLoaded 01_second");
}

TEST_F(SceneLoad, IndexOutsideTheBuildListIsReportedAndChangesNothing) {
  Start();
  // The list holds only indices 0 and 1.
  engine->LoadScene(7);
  // Just one frame: the asker requests scene 1 during it, so a second frame would switch scenes
  // and fail the checks below.
  Frames(1);
  EXPECT_TRUE(LogHas(LogLevel::Error, "Cannot load scene 7"));
  EXPECT_EQ(engine->ActiveScene().Name(), "00_first");
  EXPECT_NE(Find("/Later"), nullptr);
}

}  // namespace
}  // namespace engine::test_support
