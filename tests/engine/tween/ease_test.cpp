/*
 * Holds the engine's easing curves to the tweeny library's and checks that their names survive the
 * trip to text and back. The numeric tests compare values inside the range with the library, while
 * the ends and anything beyond them must be exactly 0 or 1. The name tests go through the enum's
 * name table, first directly and then through the codec that reads scene fields from JSON.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include <gtest/gtest.h>

#include <tweeny/easing.h>

#include <functional>

#include "engine/core/json.h"
#include "engine/core/type_table.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

struct Curve {
  Ease ease;
  std::function<float(float)> reference;
};

// Wraps a library curve as a plain function of progress: run from 0 to 1, its result is the eased
// fraction itself. The curve is captured by value, so the function does not depend on the
// argument's lifetime.
template <class C>
std::function<float(float)> Library(C curve) {
  return [curve](float p) { return curve.run(p, 0.0f, 1.0f); };
}

TEST(Ease, EveryCurveMatchesTheLibraryInsideAndIsExactAtItsEnds) {
  using E = tweeny::easing;
  const Curve curves[] = {
      {Ease::Linear, Library(E::linear)},
      {Ease::InSine, Library(E::sinusoidalIn)},
      {Ease::OutSine, Library(E::sinusoidalOut)},
      {Ease::InOutSine, Library(E::sinusoidalInOut)},
      {Ease::InQuad, Library(E::quadraticIn)},
      {Ease::OutQuad, Library(E::quadraticOut)},
      {Ease::InOutQuad, Library(E::quadraticInOut)},
      {Ease::InCubic, Library(E::cubicIn)},
      {Ease::OutCubic, Library(E::cubicOut)},
      {Ease::InOutCubic, Library(E::cubicInOut)},
      {Ease::InQuart, Library(E::quarticIn)},
      {Ease::OutQuart, Library(E::quarticOut)},
      {Ease::InOutQuart, Library(E::quarticInOut)},
      {Ease::InQuint, Library(E::quinticIn)},
      {Ease::OutQuint, Library(E::quinticOut)},
      {Ease::InOutQuint, Library(E::quinticInOut)},
      {Ease::InExpo, Library(E::exponentialIn)},
      {Ease::OutExpo, Library(E::exponentialOut)},
      {Ease::InOutExpo, Library(E::exponentialInOut)},
      {Ease::InCirc, Library(E::circularIn)},
      {Ease::OutCirc, Library(E::circularOut)},
      {Ease::InOutCirc, Library(E::circularInOut)},
      {Ease::InBack, Library(E::backIn)},
      {Ease::OutBack, Library(E::backOut)},
      {Ease::InOutBack, Library(E::backInOut)},
      {Ease::InElastic, Library(E::elasticIn)},
      {Ease::OutElastic, Library(E::elasticOut)},
      {Ease::InOutElastic, Library(E::elasticInOut)},
      {Ease::InBounce, Library(E::bounceIn)},
      {Ease::OutBounce, Library(E::bounceOut)},
      {Ease::InOutBounce, Library(E::bounceInOut)},
  };
  // An ease added to the name table without a row above fails here instead of going untested.
  ASSERT_EQ(std::size(curves), EnumNames(Ease{}).size());
  for (const Curve& c : curves) {
    SCOPED_TRACE(NameOf(c.ease));
    // Exact comparison on purpose: a finished tween has to land on its end value, not near it.
    // Progress outside 0 to 1 is clamped, so -0.5 gives 0 and 1.5 gives 1, even for curves that
    // overshoot on the way.
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    // 0.5 is where the two halves of the InOut curves meet; the other points fall on either side.
    for (float p : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      EXPECT_FLOAT_EQ(EaseValue(c.ease, p), c.reference(p)) << "at " << p;
    }
  }
}

TEST(Ease, KnownMidValues) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
  // 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InSine, 0.5f), 1.0f - std::cos(0.25f * 3.14159265f));
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);   // pulls back first
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Ease, NamesRoundTripForSceneFiles) {
  for (const auto& entry : EnumNames(Ease{})) {
    EXPECT_EQ(EnumFromName<Ease>(entry.name), entry.value) << entry.name;
  }
  EXPECT_EQ(EnumFromName<Ease>("OutBounce"), Ease::OutBounce);
  EXPECT_EQ(EnumFromName<Ease>("InOutQuint"), Ease::InOutQuint);
  // An unknown name gives an empty optional, not some default curve.
  EXPECT_FALSE(EnumFromName<Ease>("Bouncy").has_value());
  EXPECT_EQ(EnumFromName<LoopType>("Yoyo"), LoopType::Yoyo);
}

// Stands in for the resolver that Read requires. An ease refers to no object or asset, so
// deferring does nothing and loading fails.
class NoReferences : public ReferenceResolver {
 public:
  void Defer(const std::string&, std::function<std::string(SceneObject&)>) override {}
  Result<Asset*> LoadAsset(const std::type_index&, const std::string&) override {
    return Error{.what = "no assets here"};
  }
};

TEST(Ease, SceneFieldsReadEasesByName) {
  NoReferences refs;
  Ease ease = kDefaultEase;
  // Read returns an error text, and an empty one means success.
  EXPECT_EQ(FieldCodec<Ease>::Read(ease, Json("OutBounce"), refs), "");
  EXPECT_EQ(ease, Ease::OutBounce);
  // The message for a bad name has to mention a valid one the input never contained, which helps
  // whoever wrote the scene file.
  const std::string error = FieldCodec<Ease>::Read(ease, Json("Bouncy"), refs);
  EXPECT_NE(error.find("InOutElastic"), std::string::npos) << error;
  // A failed read leaves the field with the value it had before.
  EXPECT_EQ(ease, Ease::OutBounce);
}

}  // namespace
}  // namespace engine
