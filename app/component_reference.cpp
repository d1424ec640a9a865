/*
 * Builds a Markdown reference of the registered types from the engine's type table. The contents
 * list sorts types into groups by what they can create and how they are described, and then every
 * type gets its own section, in the table's order. Each section joins the registered fields with
 * the values found in a defaults object and with a meaning taken from the registration or from the
 * header notes. Links and headings are both made from the type's name, so a contents entry or a
 * base leads to its section. All text goes into one string stream, and nothing here changes the
 * type table.
 */
#include "app/component_reference.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "app/field_notes.h"
#include "engine/core/json.h"
#include "engine/core/type_table.h"

namespace {

using engine::ComponentType;
using engine::Json;

// GitHub's anchor for a heading of the type's name.
std::string Anchor(const std::string& name) {
  std::string out;
  for (char c : name) {
    // Other characters are dropped, so `engine::Button` gives `enginebutton`. The casts matter
    // because the cctype functions are undefined for a negative `char`.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string Link(const std::string& name) {
  return "[`" + name + "`](#" + Anchor(name) + ")";
}

// A bare `|` would start a new table column and a line break would end the row, so the first is
// escaped and the second becomes a space.
std::string Cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += "\\|";
    else if (c == '\n')
      out += ' ';
    else
      out += c;
  }
  return out;
}

// A value as a scene file would write it, numbers to a float's precision.
std::string Compact(const Json& v) {
  // A float widened to double would print its rounding noise: 0.1f dumps as 0.10000000149011612,
  // while seven significant digits give 0.1. Integers, strings, booleans and null take the plain
  // dump at the end.
  if (v.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v.get<double>());
    return text;
  }
  if (v.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i)
      out += (i ? ", " : "") + Compact(v[i]);
    return out + "]";
  }
  if (v.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Dumping the key as JSON gives it its quotes and escapes.
      out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Compact(it.value());
      first = false;
    }
    return out + "}";
  }
  return v.dump();
}

// A description given at registration wins over the header's comment. The note is looked up by the
// class that declares the field, so an inherited field finds the note of its base; with neither,
// the cell stays empty.
std::string Meaning(const engine::FieldInfo& field) {
  if (!field.description.empty())
    return field.description;
  const auto& notes = FieldNotes();
  const auto it = notes.find({engine::CppTypeName(field.declaredIn), field.name});
  return it == notes.end() ? std::string() : it->second;
}

// The order decides: a type's own text comes first, and a component that also serves as a field
// record is described as a component.
std::string Kind(const ComponentType& type) {
  if (!type.kind.empty())
    return type.kind;
  if (type.createComponent)
    return "Component: a scene file or a template places it on an object.";
  if (type.createAsset)
    return "Settings record: a file of the assets holds its fields.";
  if (type.isFieldRecord)
    return "Record: the value of a field (an entry of an array, say), written as an object of its "
           "fields.";
  return "Base: never named in a scene file; the types that take its fields list them as their "
         "own.";
}

void Section(std::ostringstream& out, const ComponentType& type) {
  out << "\n## `" << type.name << "`\n\n" << Kind(type);
  for (const std::string& base : type.bases)
    out << " Takes the fields and operations of " << Link(base) << ".";
  for (const std::string& record : type.memberRecords)
    out << " Takes the fields of " << Link(record) << ".";
  out << "\n";
  // Stays null for a type without a defaults function; the `is_object` test below then leaves the
  // default empty.
  Json defaults;
  if (type.defaults)
    type.defaults(defaults);
  // A field registered again by a subclass is listed once, where it first stood, as the last
  // registration reads it (as the loader does).
  std::vector<const engine::FieldInfo*> fields;
  // Two registrations of one name find the same last entry, so comparing pointers is enough to
  // drop the repeat.
  for (const engine::FieldInfo& field : type.fields) {
    const engine::FieldInfo* last = type.FindField(field.name);
    if (std::find(fields.begin(), fields.end(), last) == fields.end())
      fields.push_back(last);
  }
  if (!fields.empty()) {
    out << "\n| field | value | default | meaning |\n|---|---|---|---|\n";
    for (const engine::FieldInfo* field : fields) {
      std::string value = defaults.is_object() && defaults.contains(field->name)
                              ? "`" + Compact(defaults[field->name]) + "`"
                              : "";
      if (value.empty() && field->form().find("path") != std::string::npos)
        value = "none";
      out << "| `" << field->name << "` | " << Cell(field->form ? field->form() : "") << " | "
          << Cell(value) << " | " << Cell(Meaning(*field)) << " |\n";
    }
  }
  if (!type.operations.empty()) {
    out << "\nOperations callable by name (delayed calls, button and animation-event bindings):";
    bool first = true;
    for (const auto& [name, op] : type.operations) {
      out << (first ? " " : ", ") << "`" << name << "`";
      first = false;
    }
    out << ".\n";
  }
}

}  // namespace

std::string DescribeComponents() {
  const std::vector<const ComponentType*> all = engine::TypeTable::Instance().All();
  std::ostringstream out;
  out << "# Components and records\n\n"
         "Every type a scene file, a template or a settings record may name, with its fields (the "
         "form of their value in JSON, the value a newly made one has, and what the code says "
         "they mean) and the operations that buttons, animation events and delayed calls may "
         "name. Paths are written as in scene files: `/Root/Child` from a root, `.` the object "
         "itself, `./Child` below it, `../Sibling` beside it; resource paths name a file under "
         "`assets/` without its extension.\n\n"
         "Written by the program from its own type table; after adding or changing a registered "
         "type, write it again with\n\n"
         "    build/app/stadium --describe-components > docs/components.md\n";
  // The first two tests look only at what a type can create; the other three exclude both and
  // split the rest by `kind` and `isFieldRecord`, so every type is listed at least once. A record
  // with its own `kind` text goes under "State behaviours and others", not "Records".
  const std::pair<const char*, bool (*)(const ComponentType&)> groups[] = {
      {"Components", [](const ComponentType& t) { return bool(t.createComponent); }},
      {"Settings records", [](const ComponentType& t) { return bool(t.createAsset); }},
      {"Records",
       [](const ComponentType& t) {
         return !t.createComponent && !t.createAsset && t.isFieldRecord && t.kind.empty();
       }},
      {"State behaviours and others",
       [](const ComponentType& t) {
         return !t.createComponent && !t.createAsset && !t.kind.empty();
       }},
      {"Bases",
       [](const ComponentType& t) {
         return !t.createComponent && !t.createAsset && !t.isFieldRecord && t.kind.empty();
       }},
  };
  out << "\n## Contents\n\n";
  for (const auto& [title, member] : groups) {
    out << "- " << title << ":";
    bool first = true;
    for (const ComponentType* type : all) {
      if (!member(*type))
        continue;
      out << (first ? " " : ", ") << Link(type->name);
      first = false;
    }
    out << "\n";
  }
  for (const ComponentType* type : all)
    Section(out, *type);
  return out.str();
}
