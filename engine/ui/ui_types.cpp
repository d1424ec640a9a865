// Scene-file names and fields of the interface types.

#include "engine/core/json.h"
#include "engine/core/type_table.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event_codec.h"

namespace engine {

// The unnamed argument only selects the overload by its type. The table is static, so the returned
// span stays valid after the call.
inline std::span<const EnumName<Text::Alignment>> EnumNames(Text::Alignment) {
  static constexpr EnumName<Text::Alignment> names[] = {{"Left", Text::Alignment::Left},
                                                        {"Center", Text::Alignment::Center},
                                                        {"Right", Text::Alignment::Right}};
  return names;
}

// One entry of a pointer-event trigger: {"eventID": "PointerDown", "callback": [bindings]}.
template <>
struct FieldCodec<EventTrigger::Entry> {
  // Builds the description from the two nested codecs, so a change to the form of either part
  // shows up here by itself.
  static std::string Form() {
    return "{\"eventID\": " + FieldCodec<EventTriggerType>::Form() +
           ", \"callback\": " + FieldCodec<UiEvent>::Form() + "}";
  }
  static std::string Read(EventTrigger::Entry& out, const Json& v, ReferenceResolver& refs) {
    // Only eventID is required at this point; the object test comes first, so that contains is
    // asked of an object only.
    if (!v.is_object() || !v.contains("eventID"))
      return "expected {\"eventID\": name, \"callback\": [...]}";
    // The codec's message is empty on success. Any other text is passed up with the field's name
    // in front, so the reader of the error knows which half of the entry failed.
    if (std::string error = FieldCodec<EventTriggerType>::Read(out.eventID, v["eventID"], refs);
        !error.empty()) {
      return "eventID: " + error;
    }
    // An entry without a callback is accepted, and out.callback keeps what it held; for a new
    // Entry that is an event with nothing to run.
    if (!v.contains("callback"))
      return {};
    if (std::string error = FieldCodec<UiEvent>::Read(out.callback, v["callback"], refs);
        !error.empty()) {
      return "callback" + error;
    }
    return {};
  }
};

// The registrations are static objects, constructed in the order they are defined in this file.
// Keep each base above the types that name it in Base: Graphic before Image and Text, Text before
// Label, Selectable before Button, Toggle and Dropdown.
static const TypeRegistration<RectTransform> rectTransform{
    "RectTransform", [](auto& t) {
      t.Field("anchorMin", &RectTransform::anchorMin);
      t.Field("anchorMax", &RectTransform::anchorMax);
      t.Field("pivot", &RectTransform::pivot);
      t.Field("anchoredPosition", &RectTransform::anchoredPosition);
      t.Field("sizeDelta", &RectTransform::sizeDelta);
      t.Field("localScale", &RectTransform::localScale);
    }};

static const TypeRegistration<Canvas> canvas{
    "Canvas", [](auto& t) {
      t.Field("sortingOrder", &Canvas::sortingOrder);
      t.Field("referenceResolution", &Canvas::referenceResolution);
      t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }};

// Selectable::IsInteractable walks from the control's own object up through its parents, so a
// single enabled group with interactable false blocks the controls on and below its object,
// whatever their own flag says.
static const TypeRegistration<CanvasGroup> canvasGroup{
    "CanvasGroup", [](auto& t) {
      t.Field("alpha", &CanvasGroup::alpha);
      t.Field("interactable", &CanvasGroup::interactable);
      t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }};

static const TypeRegistration<Graphic> graphic{"Graphic", [](auto& t) {
                                                 t.Field("color", &Graphic::color);
                                                 t.Field("raycastTarget", &Graphic::raycastTarget);
                                               }};

static const TypeRegistration<Image> image{"Image", [](auto& t) {
                                             // The word template is required because t is a
                                             // deduced type: without it the compiler would read
                                             // the angle bracket after Base as a less-than sign.
                                             t.template Base<Graphic>();
                                             t.Field("sprite", &Image::sprite);
                                             t.Field("cornerRadius", &Image::cornerRadius);
                                             t.Field("gradientTop", &Image::gradientTop);
                                             t.Field("circle", &Image::circle);
                                           }};

// The constructor of Text turns raycastTarget off, while the field comes in through Graphic, so a
// scene that wants a text to take the pointer has to set it to true.
static const TypeRegistration<Text> text{"Text", [](auto& t) {
                                           t.template Base<Graphic>();
                                           t.Field("text", &Text::text);
                                           t.Field("fontSize", &Text::fontSize);
                                           t.Field("bold", &Text::bold);
                                           t.Field("alignment", &Text::alignment);
                                           t.Field("outlineColor", &Text::outlineColor);
                                           t.Field("shadowColor", &Text::shadowColor);
                                           t.Field("shadowOffset", &Text::shadowOffset);
                                           t.Field("ellipsis", &Text::ellipsis);
                                         }};

// Registered beside Text so that its fields are there to inherit.
static const TypeRegistration<Label> label{"Label", [](auto& t) {
                                             t.template Base<Text>();
                                             // Only the gradient is added here. A label's scale is
                                             // not a field of its own, since it belongs to the
                                             // rectangle and is authored there as localScale.
                                             t.Field("gradientTop", &Label::gradientTop);
                                           }};

// The pressed flag is left out because it is state of the running game, set and cleared by the
// pointer handlers.
static const TypeRegistration<Selectable> selectable{
    "Selectable", [](auto& t) { t.Field("interactable", &Selectable::interactable); }};

static const TypeRegistration<Button> button{"Button", [](auto& t) {
                                               t.template Base<Selectable>();
                                               // Scene data fills only the event's bindings.
                                               // Listeners added in code are kept apart, and Invoke
                                               // runs them before the bindings.
                                               t.Field("onClick", &Button::onClick);
                                               // Click runs onClick without asking IsInteractable,
                                               // so a binding to it also works on a locked button.
                                               // Press makes that check first, and after Lock it
                                               // does nothing.
                                               t.Operation("Click", &Button::Click);
                                               t.Operation("Lock", &Button::Lock);
                                               t.Operation("Press", &Button::Press);
                                             }};

static const TypeRegistration<Toggle> toggle{"Toggle", [](auto& t) {
                                               t.template Base<Selectable>();
                                               // Bound straight to the member, not through SetIsOn,
                                               // so loading a value does not call the
                                               // onValueChanged listeners. Code that depends on the
                                               // starting value has to read isOn itself.
                                               t.Field("isOn", &Toggle::isOn);
                                             }};

static const TypeRegistration<Dropdown> dropdown{"Dropdown", [](auto& t) {
                                                   t.template Base<Selectable>();
                                                   t.Field("options", &Dropdown::options);
                                                   t.Field("value", &Dropdown::value);
                                                   t.Field("visibleRows", &Dropdown::visibleRows);
                                                 }};

// FieldCodec for EventTrigger::Entry must stay above this line, because a specialisation has to be
// declared before the first use that would instantiate it.
static const TypeRegistration<EventTrigger> eventTrigger{
    "EventTrigger", [](auto& t) { t.Field("triggers", &EventTrigger::triggers); }};

// Has nothing to set from a scene: its members track the current press and drag. The entry is
// there for the type's name.
static const TypeRegistration<EventSystem> eventSystem{"EventSystem", [](auto&) {}};

}  // namespace engine
