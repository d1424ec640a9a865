/*
 * Turns names and rectangles into the JSON of scene objects and components, which the tests nest
 * into one another and hand to the fixture as a scene.
 */
#pragma once
// Interface scenes for the tests: a canvas at the design resolution and elements on it, each
// described by its rectangle.
#include <string>

#include "engine/core/json.h"
#include "engine/core/project_fixture.h"

namespace engine::test_support {

// Tests fill this by position, so reordering the fields would silently change their scenes. Left
// empty, it is a centred 100 x 100 box.
struct RectJson {
  float anchorMin[2] = {0.5f, 0.5f};
  float anchorMax[2] = {0.5f, 0.5f};
  float pivot[2] = {0.5f, 0.5f};
  float position[2] = {0, 0};
  float size[2] = {100, 100};
};

inline engine::Json RectTransformJson(const RectJson& r) {
  return {{"type", "RectTransform"},
          {"anchorMin", {r.anchorMin[0], r.anchorMin[1]}},
          {"anchorMax", {r.anchorMax[0], r.anchorMax[1]}},
          {"pivot", {r.pivot[0], r.pivot[1]}},
          {"anchoredPosition", {r.position[0], r.position[1]}},
          {"sizeDelta", {r.size[0], r.size[1]}}};
}

// The RectTransform is given no fields, as the canvas takes its rectangle from the screen.
inline engine::Json CanvasJson(const std::string& name, engine::Json children,
                               int sortingOrder = 0) {
  return {{"name", name},
          {"layer", "UI"},
          {"components",
           {{{"type", "Canvas"}, {"sortingOrder", sortingOrder}}, {{"type", "RectTransform"}}}},
          {"children", std::move(children)}};
}

inline engine::Json EventSystemJson(const std::string& name = "EventSystem") {
  return {{"name", name}, {"components", {{{"type", "EventSystem"}}}}};
}

}  // namespace engine::test_support
