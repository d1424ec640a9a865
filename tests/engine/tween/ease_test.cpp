#include "engine/tween/ease.h"

#include <cmath>

#include <gtest/gtest.h>

#include <tweeny/easing.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "engine/core/type_table.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

struct Curve {
  Ease ease;
  std::function<float(float)> reference;
};

template <class C>
std::function<float(float)> Ref(C curve) {
  return [curve](float p) { return curve.run(p, 0.0f, 1.0f); };
}

TEST(Ease, EveryCurveMatchesTheLibraryInsideAndIsExactAtItsEnds) {
  using E = tweeny::easing;
  const Curve curves[] = {
      {Ease::Linear, Ref(E::linear)},
      {Ease::InSine, Ref(E::sinusoidalIn)},
      {Ease::OutSine, Ref(E::sinusoidalOut)},
      {Ease::InOutSine, Ref(E::sinusoidalInOut)},
      {Ease::InQuad, Ref(E::quadraticIn)},
      {Ease::OutQuad, Ref(E::quadraticOut)},
      {Ease::InOutQuad, Ref(E::quadraticInOut)},
      {Ease::InCubic, Ref(E::cubicIn)},
      {Ease::OutCubic, Ref(E::cubicOut)},
      {Ease::InOutCubic, Ref(E::cubicInOut)},
      {Ease::InQuart, Ref(E::quarticIn)},
      {Ease::OutQuart, Ref(E::quarticOut)},
      {Ease::InOutQuart, Ref(E::quarticInOut)},
      {Ease::InQuint, Ref(E::quinticIn)},
      {Ease::OutQuint, Ref(E::quinticOut)},
      {Ease::InOutQuint, Ref(E::quinticInOut)},
      {Ease::InExpo, Ref(E::exponentialIn)},
      {Ease::OutExpo, Ref(E::exponentialOut)},
      {Ease::InOutExpo, Ref(E::exponentialInOut)},
      {Ease::InCirc, Ref(E::circularIn)},
      {Ease::OutCirc, Ref(E::circularOut)},
      {Ease::InOutCirc, Ref(E::circularInOut)},
      {Ease::InBack, Ref(E::backIn)},
      {Ease::OutBack, Ref(E::backOut)},
      {Ease::InOutBack, Ref(E::backInOut)},
      {Ease::InElastic, Ref(E::elasticIn)},
      {Ease::OutElastic, Ref(E::elasticOut)},
      {Ease::InOutElastic, Ref(E::elasticInOut)},
      {Ease::InBounce, Ref(E::bounceIn)},
      {Ease::OutBounce, Ref(E::bounceOut)},
      {Ease::InOutBounce, Ref(E::bounceInOut)},
  };
  ASSERT_EQ(std::size(curves), EnumNames(Ease{}).size());
  for (const Curve& c : curves) {
    SCOPED_TRACE(NameOf(c.ease));
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    for (float p : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      EXPECT_FLOAT_EQ(EaseValue(c.ease, p), c.reference(p)) << "at " << p;
    }
  }
}

TEST(Ease, KnownMidValues) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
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
  EXPECT_FALSE(EnumFromName<Ease>("Bouncy").has_value());
  EXPECT_EQ(EnumFromName<LoopType>("Yoyo"), LoopType::Yoyo);
}

class NoReferences : public ReferenceResolver {
 public:
  void Defer(const std::string&, std::function<std::string(SceneObject&)>) override {}
  Asset* LoadAsset(const std::type_index&, const std::string&, std::string& error) override {
    error = "no assets here";
    return nullptr;
  }
};

TEST(Ease, SceneFieldsReadEasesByName) {
  NoReferences refs;
  Ease ease = kDefaultEase;
  EXPECT_EQ(FieldCodec<Ease>::Read(ease, Json("OutBounce"), refs), "");
  EXPECT_EQ(ease, Ease::OutBounce);
  const std::string error = FieldCodec<Ease>::Read(ease, Json("Bouncy"), refs);
  EXPECT_NE(error.find("InOutElastic"), std::string::npos) << error;
  EXPECT_EQ(ease, Ease::OutBounce);
}

}  // namespace
}  // namespace engine
