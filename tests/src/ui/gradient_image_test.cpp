// The gradient image's cutting and colouring of an image's quads, and the gradient's scene form.
#include <gtest/gtest.h>

#include "engine/core/gradient.h"
#include "engine/core/json.h"
#include "src/ui/gradient_image.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::UiVertex;

// One image quad as the renderer makes it: A, B, C, C, D, A over x 0..200, y 0..100, its texture
// coordinates running over `u0`..`u1` and `v0`..`v1`.
std::vector<UiVertex> Quad(float height = 100, float u0 = 0, float u1 = 1, float v0 = 0,
                           float v1 = 1) {
  // Builds one corner; `w` is its vertical texture coordinate. The colour is left alone, since
  // setting it is the gradient's work.
  auto v = [](float x, float y, float u, float w) {
    UiVertex vertex;
    vertex.position = {x, y, 0};
    vertex.uv0 = {u, w, 0, 0};
    vertex.normal = {0, 0, -1};
    return vertex;
  };
  // From A at the lower left the corners go clockwise: B above it, C across, D below C. With a
  // height of 0, B falls onto A and C onto D.
  const UiVertex a = v(0, 0, u0, v0), b = v(0, height, u0, v1), c = v(200, height, u1, v1),
                 d = v(200, 0, u1, v0);
  // Two triangles that share the diagonal from A to C, six vertices a quad.
  return {a, b, c, c, d, a};
}

// Builds a gradient from (value, time) pairs. The default alpha keys are opaque and sit at the two
// ends, so they add no cut of their own and a test that leaves them out sees the cuts of its
// colours.
engine::Gradient Keys(std::vector<std::pair<Color, float>> colors,
                      std::vector<std::pair<float, float>> alphas = {{1, 0}, {1, 1}}) {
  engine::Gradient g;
  // A new gradient may bring keys of its own, which would mix with the given ones.
  g.colorKeys.clear();
  for (auto [c, t] : colors)
    g.colorKeys.push_back({c, t});
  g.alphaKeys.clear();
  for (auto [a, t] : alphas)
    g.alphaKeys.push_back({a, t});
  return g;
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Passes the triangles through the image's mesh step as the interface would, and returns what it
// left in the helper.
std::vector<UiVertex> Modify(GradientImage& image, std::vector<UiVertex> stream) {
  engine::UiVertexHelper helper;
  helper.AddUIVertexTriangleStream(stream);
  image.ModifyMesh(helper);
  return helper.Stream();
}

std::vector<engine::Vector2> Positions(const std::vector<UiVertex>& stream) {
  std::vector<engine::Vector2> out;
  for (const UiVertex& v : stream)
    out.push_back({v.position.x, v.position.y});
  return out;
}

// The count is 6 * (1 + number of different inner places): one key at 0.5 gives 12, and an alpha
// key at that same place adds nothing. Inner goes by the time, not by the position in the list:
// the alpha key at 0.75 is the last one and still cuts, which with 0.25 makes three pieces and 18
// vertices.
TEST(GradientImage, CutsAtEveryInnerKeyOnceAndColoursByPlace) {
  struct Case {
    const char* what;
    engine::Gradient gradient;
    size_t vertices;
  };
  const Case cases[] = {
      {"keys only at the ends", Keys({{kRed, 0}, {kBlue, 1}}, {{1, 0}, {0.5f, 1}}), 6},
      {"one inner colour key", Keys({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}), 12},
      {"a colour and an alpha key at one place",
       Keys({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.2f, 0.5f}, {1, 1}}), 12},
      {"two inner keys", Keys({{kRed, 0}, {kGreen, 0.25f}, {kBlue, 1}}, {{1, 0}, {1, 0.75f}}), 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GradientImage image;
    image._gradient = c.gradient;
    const auto out = Modify(image, Quad());
    ASSERT_EQ(out.size(), c.vertices);
    for (const UiVertex& v : out)
      EXPECT_EQ(v.color, engine::ToColor32(c.gradient.Evaluate(v.position.y / 100)));
  }
}

// The key at 0.5 cuts at y = 50. The original six vertices become the lower part by pulling B and
// C down to B' and C'; the upper part follows as six new ones, in the order the test lists.
TEST(GradientImage, AVerticalCutLeavesTheLowerPartInPlaceAndAppendsTheUpper) {
  GradientImage image;
  image._gradient = Keys({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}});
  const auto out = Modify(image, Quad());
  using P = engine::Vector2;
  // A, B', C', C', D, A then B', B, C, C, C', B'.
  const std::vector<P> expected = {{0, 0},  {0, 50},  {200, 50},  {200, 50},  {200, 0},  {0, 0},
                                   {0, 50}, {0, 100}, {200, 100}, {200, 100}, {200, 50}, {0, 50}};
  EXPECT_EQ(Positions(out), expected);
  for (const UiVertex& v : out) {
    // Exact comparison works, as half of 100 has no rounding.
    if (v.position.y == 50) {
      EXPECT_EQ(v.color, engine::ToColor32(kGreen));
      EXPECT_FLOAT_EQ(v.uv0.y, 0.5f);
    }
  }
}

// The key at 0.25 cuts a width of 200 at x = 50. There u has to be 0.2 + 0.4 * 0.25 = 0.3;
// counting from 0 to 1 instead of over the picture's own range would show another part of the
// texture.
TEST(GradientImage, AHorizontalCutKeepsThePictureInPlace) {
  GradientImage image;
  image._axis = GradientImage::Axis::Horizontal;
  image._gradient = Keys({{kRed, 0}, {kGreen, 0.25f}, {kBlue, 1}});
  // The picture is a part of a larger texture, u from 0.2 to 0.6.
  const auto out = Modify(image, Quad(100, 0.2f, 0.6f));
  using P = engine::Vector2;
  // A, B, C', C', D', A then D', C', C, C, D, D'.
  const std::vector<P> expected = {{0, 0},  {0, 100},  {50, 100},  {50, 100},  {50, 0},  {0, 0},
                                   {50, 0}, {50, 100}, {200, 100}, {200, 100}, {200, 0}, {50, 0}};
  ASSERT_EQ(Positions(out), expected);
  for (const UiVertex& v : out) {
    EXPECT_FLOAT_EQ(v.uv0.x, 0.2f + 0.4f * v.position.x / 200) << v.position.x;
    EXPECT_EQ(v.color, engine::ToColor32(image._gradient.Evaluate(v.position.x / 200)));
  }
}

// Without height there is no share of it to compute, so no place for the key at 0.5. The quad
// stays whole and takes the colour at time 0.
TEST(GradientImage, AFlatImageIsNotCutAndTakesTheColourAtTheStart) {
  GradientImage image;
  image._gradient = Keys({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}});
  const auto out = Modify(image, Quad(0));
  ASSERT_EQ(out.size(), 6u);
  for (const UiVertex& v : out)
    EXPECT_EQ(v.color, engine::ToColor32(kRed));
}

TEST(GradientImage, AStreamOfPartialQuadsIsColouredWithoutReadingPastItsEnd) {
  GradientImage image;
  image._gradient = Keys({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}});
  auto stream = Quad();
  // A, B, C and C remain: one triangle and a single vertex of the next, too few for a quad.
  stream.resize(4);
  const auto out = Modify(image, stream);
  EXPECT_EQ(out.size(), 4u);
}

// The codec asks for a resolver, but a gradient refers to no objects or assets, so this one drops
// deferred work and refuses to load.
class NoReferences : public engine::ReferenceResolver {
 public:
  void Defer(const std::string&, std::function<std::string(engine::SceneObject&)>) override {}
  engine::Result<engine::Asset*> LoadAsset(const std::type_index&, const std::string&) override {
    return engine::Error{.what = "no assets here"};
  }
};

// Read returns an empty text on success and otherwise a message that names the key by its index.
// The good form lists its keys backwards, so Evaluate gives red at 0 just if they were sorted. It
// has no alpha keys and still evaluates as opaque.
TEST(Gradient, SceneFormReadsKeysInTimeOrderAndNamesTheFaultyOne) {
  NoReferences refs;
  engine::Gradient g;
  const auto good = engine::Json::parse(
      R"({"colorKeys": [{"color": "#0000ff", "time": 1}, {"color": "#ff0000", "time": 0}]})");
  ASSERT_EQ(engine::FieldCodec<engine::Gradient>::Read(g, good, refs), "");
  EXPECT_EQ(g.Evaluate(0), kRed);
  EXPECT_EQ(g.Evaluate(1), kBlue);
  EXPECT_EQ(g.Evaluate(0.5f), (Color{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(g.Evaluate(-3), kRed);  // clamped

  struct Case {
    const char* json;
    const char* message;
  };
  for (const Case c :
       {Case{R"([1, 2])", "expected {"}, Case{R"({"colorKeys": []})", "colorKeys"},
        Case{R"({"colorKeys": [{"color": "#ffffff", "time": 1.5}]})", "colorKeys[0]: time"},
        Case{R"({"alphaKeys": [{"alpha": 1, "time": 0}, {"time": 1}]})", "alphaKeys[1]"}}) {
    SCOPED_TRACE(c.json);
    engine::Gradient kept;
    // One green key, put in beforehand, shows whether a refused form replaced or emptied the list.
    kept.colorKeys = {{kGreen, 0}};
    const std::string error =
        engine::FieldCodec<engine::Gradient>::Read(kept, engine::Json::parse(c.json), refs);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(kept.colorKeys.size(), 1u);  // a refused form changes nothing
  }
}

}  // namespace
