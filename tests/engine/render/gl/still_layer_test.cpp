// Which picture each of a frame's opaque draws goes to, frame by frame, without a GL context
// (sorting calls none).
#include "engine/render/gl/still_layer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A mesh drawn by its own renderer that moves on the frames `MovesOn` picks.
struct Mover {
  int owner = 0;  // only its address is used
  std::shared_ptr<const Mesh> mesh = std::make_shared<Mesh>();
  float x = 0;
};

class Frames {
 public:
  Frames() : layer(gl, log) {}

  // One frame: each mover moves when `moves(index)` says so.
  template <class Moves>
  StillLayer::Plan Step(std::vector<Mover>& movers, Moves moves) {
    std::vector<OpaqueDraw> draws;
    for (size_t i = 0; i < movers.size(); ++i) {
      if (moves(i))
        movers[i].x += 0.5f;
      OpaqueDraw d;
      d.owner = &movers[i].owner;
      d.mesh = movers[i].mesh;
      d.instance = {};
      d.instance.model[12] = movers[i].x;
      draws.push_back(d);
    }
    ++frame;
    return layer.Sort(view, draws);
  }
  int frame = 0;

 private:
  Gl gl;  // never called: sorting draws nothing
  Log log;
  StillView view;
  StillLayer layer;
};

TEST(StillLayerSort, WhatStandsStillIsHeldWhatChangesNowAndThenIsSlowAndTheRestIsDrawnInTheFrame) {
  // Still, posed every third frame (a crowd at 20 poses a second), every other frame, every frame.
  std::vector<Mover> movers(4);
  Frames frames;
  auto moves = [&](size_t i) {
    const int f = frames.frame + 1;
    return (i == 1 && f % 3 == 0) || (i == 2 && f % 2 == 0) || i == 3;
  };
  for (int f = 1; f <= 12; ++f)
    frames.Step(movers, moves);
  for (int f = 13; f <= 30; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const StillLayer::Plan plan = frames.Step(movers, moves);
    ASSERT_TRUE(plan.use);
    EXPECT_EQ(plan.place[0], StillLayer::kInStill);
    EXPECT_EQ(plan.place[1], StillLayer::kInSlow);
    EXPECT_EQ(plan.place[2], StillLayer::kInFrame);
    EXPECT_EQ(plan.place[3], StillLayer::kInFrame);
    EXPECT_FALSE(plan.redraw);
    EXPECT_TRUE(plan.slow);
    // Drawn again exactly when the slow mesh has changed.
    EXPECT_EQ(plan.slowRedraw, f % 3 == 0);
  }
}

TEST(StillLayerSort, ASlowMeshThatStartsMovingEveryFrameOrGoesLeavesTheSlowPictureAtOnce) {
  struct Case {
    const char* name;
    bool goes;  // not drawn any more, rather than moving every frame
  };
  for (const Case c : {Case{"moves every frame", false}, Case{"goes", true}}) {
    SCOPED_TRACE(c.name);
    std::vector<Mover> movers(3);  // still; slow, then changing; slow throughout
    Frames frames;
    auto moves = [&](size_t i) {
      const int f = frames.frame + 1;
      return i > 0 && (f % 3 == 0 || (i == 1 && f > 20));
    };
    for (int f = 1; f <= 20; ++f)
      frames.Step(movers, moves);
    if (c.goes)
      movers.erase(movers.begin() + 1);
    // Frame 21: the mover changes after standing still (still slow) or goes; either way the
    // slow picture is drawn again.
    StillLayer::Plan plan = frames.Step(movers, moves);
    EXPECT_TRUE(plan.slowRedraw);
    if (!c.goes) {
      plan = frames.Step(movers, moves);  // frame 22
      EXPECT_EQ(plan.place[1], StillLayer::kInFrame);
      EXPECT_EQ(plan.place[2], StillLayer::kInSlow);
      EXPECT_TRUE(plan.slowRedraw) << "changing two frames running, the mover has left it";
      plan = frames.Step(movers, moves);  // frame 23: nothing slow changed
      EXPECT_FALSE(plan.slowRedraw);
      EXPECT_EQ(plan.place[1], StillLayer::kInFrame);
    }
  }
}

}  // namespace
}  // namespace engine
