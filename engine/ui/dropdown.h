#pragma once
// A drop-down list: a box showing the chosen option on one line; a tap opens the list of every
// option over the whole interface, a tap on an option chooses it and closes the list, a tap
// anywhere else closes it unchanged. A list longer than `visibleRows` scrolls by dragging.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class Image;
class RectTransform;
class SceneObject;
class Text;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  int visibleRows = 6;  // rows of the open list; more options scroll
  std::vector<std::function<void(int)>> onValueChanged;

  void ClearOptions();
  void AddOptions(const std::vector<std::string>& more);
  void SetValue(int index);  // clamped to the options; tells the listeners when it changes
  void Click() override;     // opens the list, or closes it when open

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list); }
  // The option in the open list's top row; scrolling moves it by whole rows.
  int FirstShown() const { return firstShown; }
  void ScrollBy(int rows);
  // The open list's row showing option `option`, or null when that option is scrolled out of
  // sight or the list is closed.
  const SceneObject* RowOf(int option) const;

  void OnDeactivated() override { Hide(); }
  void OnDestroyed() override { Hide(); }

 private:
  void ShowRows();
  int LastFirst() const;

  Ref<SceneObject> list;  // the open list's root, over every other canvas
  std::vector<Ref<SceneObject>> rows;
  std::vector<Ref<Text>> rowLabels;
  std::vector<Ref<Image>> rowBacks;
  Ref<RectTransform> thumb;  // the scroll bar's thumb; null when everything fits
  int firstShown = 0;
};

}  // namespace engine
