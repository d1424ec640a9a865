/*
 * Opens a drop-down's list as a separate root object with its own canvas, and destroys it on
 * closing. Show creates a fixed set of rows; ShowRows writes the options from firstShown onwards
 * into them, so scrolling changes texts and colours but moves no row. The pointer components on
 * shade, rows and panel call back into the dropdown through a Ref, which they test before use. The
 * row count and thumb size are worked out in Show alone, so changing the options through the
 * methods here closes the list first.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Over every canvas a scene is likely to have.
constexpr int kListSortingOrder = 32000;
constexpr Color kPanel{1, 1, 1, 1};
constexpr Color kChosen{0.82f, 0.89f, 1, 1};
// Alpha 0 lets the panel show through; the row still takes taps, as the raycast tests rectangles
// and not colour.
constexpr Color kRow{1, 1, 1, 0};
constexpr Color kShade{0, 0, 0, 0.35f};
constexpr Color kLabel{0.16f, 0.18f, 0.24f, 1};
constexpr Color kThumb{0.55f, 0.58f, 0.66f, 0.9f};

// A tap on the shade round the open list closes it.
class DropdownShade : public Component, public PointerClickHandler {
 public:
  explicit DropdownShade(Dropdown& owner) : owner(&owner) {}
  void OnPointerClick(const PointerEventData&) override {
    if (owner)
      owner->Hide();
  }

 private:
  Ref<Dropdown> owner;
};

// A tap on a row chooses the option it shows.
class DropdownRow : public Component, public PointerClickHandler {
 public:
  DropdownRow(Dropdown& owner, int row) : owner(&owner), row(row) {}
  void OnPointerClick(const PointerEventData&) override {
    Dropdown* d = owner.Get();
    if (!d)
      return;
    // `row` is a place in the list, not an option: with option 3 on top, row 2 chooses option 5.
    // Listeners run while the list is still open.
    d->SetValue(d->FirstShown() + row);
    d->Hide();
  }

 private:
  Ref<Dropdown> owner;
  int row;
};

// Dragging the list moves its options with the finger, a row at a time.
class DropdownScroll : public Component, public BeginDragHandler, public DragHandler {
 public:
  DropdownScroll(Dropdown& owner, float rowHeight) : owner(&owner), rowHeight(rowHeight) {}
  void OnBeginDrag(const PointerEventData&) override { carried = 0; }
  void OnDrag(const PointerEventData& data) override {
    Dropdown* d = owner.Get();
    if (!d || rowHeight <= 0)
      return;
    // Screen y grows upwards: a finger moving up brings later options into view.
    carried += data.delta.y;
    // Truncating towards zero asks for a full row in either direction, and the rest stays carried:
    // with rows of 50, a drag of 120 scrolls 2 rows and keeps 20.
    const int rows = static_cast<int>(std::trunc(carried / rowHeight));
    if (rows != 0) {
      carried -= static_cast<float>(rows) * rowHeight;
      d->ScrollBy(rows);
    }
  }

 private:
  Ref<Dropdown> owner;
  float rowHeight;
  float carried = 0;
};

RectTransform& Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
  auto& rt = object.AddComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

Image& Fill(SceneObject& object, Color color, float cornerRadius = 0) {
  auto& image = object.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

}  // namespace

// Sets the value directly, so the listeners are not told.
void Dropdown::ClearOptions() {
  Hide();
  options.clear();
  value = 0;
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  Hide();
  options.insert(options.end(), more.begin(), more.end());
}

void Dropdown::SetValue(int index) {
  const int before = value;
  // With 5 options, index 9 becomes 4. The empty case is apart because clamp needs an upper bound
  // no lower than 0.
  value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (value == before)
    return;
  // A copy, so a listener may add or remove listeners during the loop. Each gets the value as it
  // then stands, so after a nested SetValue the remaining ones see the newer value.
  const auto copy = onValueChanged;
  for (const auto& listener : copy)
    listener(value);
}

void Dropdown::Click() {
  if (IsExpanded())
    Hide();
  else
    Show();
}

// The highest option that may stand in the top row: 4 for 10 options in 6 rows, 0 when everything
// fits.
int Dropdown::LastFirst() const {
  return std::max(0, static_cast<int>(options.size()) - std::max(1, visibleRows));
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty())
    return;
  auto* own = Object().GetComponent<RectTransform>();
  Canvas* canvas = own ? own->GetCanvas() : nullptr;
  if (!own || !canvas)
    return;
  Engine& engine = GetEngine();
  const ScreenRect box = own->Rect();
  const float scale = canvas->ScaleFactor();
  if (box.height <= 0 || scale <= 0)
    return;
  // For 10 options in 6 rows, value 5 puts option 2 on top, value 1 gives 0 and value 9 gives 4.
  const int shown = std::min(std::max(1, visibleRows), static_cast<int>(options.size()));
  // The chosen option sits in the middle of the list where the list allows.
  firstShown = std::clamp(value - shown / 2, 0, LastFirst());

  SceneObject& root = engine.CreateObject("Dropdown List", nullptr, &Object().GetScene());
  root.layer = Object().layer;
  auto& listCanvas = root.AddComponent<Canvas>();
  listCanvas.sortingOrder = kListSortingOrder;
  // Same scaling settings as the dropdown's canvas, so dividing pixels by `scale` is right for the
  // list too.
  listCanvas.referenceResolution = canvas->referenceResolution;
  listCanvas.matchWidthOrHeight = canvas->matchWidthOrHeight;
  root.AddComponent<RectTransform>();
  list = &root;

  // Made before the panel, so the panel draws over it and is hit first.
  SceneObject& shade = engine.CreateObject("Shade", &root.GetTransform());
  Place(shade, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(shade, kShade);
  shade.AddComponent<DropdownShade>(*this);

  // Below the box where the screen has room, else above it, else as low as it fits.
  const float height = box.height * static_cast<float>(shown);
  const float screenHeight = static_cast<float>(engine.ScreenHeight());
  // In screen pixels, y upwards. A box at y 100, 50 high, with a 300 high list has no room below,
  // so top becomes 450, or 300 on a screen lower than 450.
  float top = box.y;
  if (top - height < 0)
    top = box.y + box.height + height <= screenHeight ? box.y + box.height + height
                                                      : std::min(screenHeight, height);
  SceneObject& panel = engine.CreateObject("Options", &root.GetTransform());
  // Wider than the box where the screen allows, so long labels show more; right edges aligned.
  const float screenWidth = static_cast<float>(engine.ScreenWidth());
  const float width = std::max(box.width, std::min(box.width * 1.6f, screenWidth * 0.9f));
  // The inner max keeps the upper bound at 0 or more when the list is wider than the screen.
  const float left =
      std::clamp(box.x + box.width - width, 0.0f, std::max(0.0f, screenWidth - width));
  Place(panel, {0, 0}, {0, 0}, {0, 1}, {left / scale, top / scale},
        {width / scale, height / scale});
  Fill(panel, kPanel, 24);
  // Row height in screen pixels, the unit of pointer movement; the layout below uses canvas units.
  panel.AddComponent<DropdownScroll>(*this, box.height);

  const float rowHeight = box.height / scale;
  const bool scrolls = static_cast<int>(options.size()) > shown;
  const float barWidth = scrolls ? 16 : 0;
  rows.clear();
  rowLabels.clear();
  rowBacks.clear();
  for (int i = 0; i < shown; ++i) {
    SceneObject& row = engine.CreateObject("Option " + std::to_string(i), &panel.GetTransform());
    // Narrowing by the bar's width and shifting left by half of it keeps the left edge in place
    // and frees a strip on the right.
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {-barWidth / 2, -rowHeight * static_cast<float>(i)},
          {-barWidth, rowHeight});
    rowBacks.emplace_back(&Fill(row, kRow, 16));
    row.AddComponent<DropdownRow>(*this, i);
    SceneObject& labelObject = engine.CreateObject("Label", &row.GetTransform());
    Place(labelObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, 0});
    auto& label = labelObject.AddComponent<Text>();
    label.fontSize = rowHeight * 0.5f;
    label.color = kLabel;
    label.alignment = Text::Alignment::Left;
    label.ellipsis = true;
    rows.emplace_back(&row);
    rowLabels.emplace_back(&label);
  }
  thumb = nullptr;
  if (scrolls) {
    SceneObject& bar = engine.CreateObject("Scroll Bar", &panel.GetTransform());
    const float span = height / scale - 24;
    const float thumbHeight =
        std::max(40.0f, span * static_cast<float>(shown) / static_cast<float>(options.size()));
    auto& rt = Place(bar, {1, 1}, {1, 1}, {1, 1}, {-4, -12}, {barWidth - 6, thumbHeight});
    // Keeps the thumb from taking presses meant for what lies beneath it.
    Fill(bar, kThumb, 6).raycastTarget = false;
    thumb = &rt;
  }
  ShowRows();
}

void Dropdown::ShowRows() {
  for (size_t i = 0; i < rowLabels.size(); ++i) {
    const int option = firstShown + static_cast<int>(i);
    const bool inRange = option < static_cast<int>(options.size());
    if (Text* label = rowLabels[i].Get())
      label->text = inRange ? options[static_cast<size_t>(option)] : "";
    if (Image* back = rowBacks[i].Get())
      back->color = option == value ? kChosen : kRow;
  }
  RectTransform* bar = thumb.Get();
  if (!bar || !list)
    return;
  const auto* panel = bar->GetTransform().Parent();
  const auto* panelRect = panel ? panel->Object().GetComponent<RectTransform>() : nullptr;
  if (!panelRect)
    return;
  // The margins of 12 at both ends must match those in Show.
  const float span = panelRect->sizeDelta.y - 24;
  const float travel = std::max(0.0f, span - bar->sizeDelta.y);
  // With span 276, thumb 138 and option 3 of at most 6 on top, the thumb sits at -12 - 69 = -81.
  const float at = LastFirst() > 0 ? static_cast<float>(firstShown) / LastFirst() : 0;
  bar->anchoredPosition.y = -12 - travel * at;
}

void Dropdown::ScrollBy(int rowsMoved) {
  if (!IsExpanded())
    return;
  const int next = std::clamp(firstShown + rowsMoved, 0, LastFirst());
  if (next == firstShown)
    return;
  firstShown = next;
  ShowRows();
}

const SceneObject* Dropdown::RowOf(int option) const {
  const int row = option - firstShown;
  if (!IsExpanded() || row < 0 || row >= static_cast<int>(rows.size()) ||
      option >= static_cast<int>(options.size())) {
    return nullptr;
  }
  return rows[static_cast<size_t>(row)].Get();
}

void Dropdown::Hide() {
  if (SceneObject* root = list.Get())
    GetEngine().Destroy(*root);
  // Cleared at once, so IsExpanded is false whenever the destruction itself takes effect.
  list = nullptr;
  rows.clear();
  rowLabels.clear();
  rowBacks.clear();
  thumb = nullptr;
}

}  // namespace engine
