/*
 * Turns the player record into JSON text and back through the fields registered at the end.
 * Reading goes from stored value to text to parsed members, and each step returns what it could
 * not read as messages.
 */
#include "src/core/save_data.h"

#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/core/type_table.h"
#include "src/core/singletons.h"

SaveData& SaveData::i() {
  return RunSingleton<SaveData>();
}

// The lookup result is used without a check, so the registration below must have run before the
// first read or write.
static const engine::ComponentType& RecordType() {
  return *engine::TypeTable::Instance().Find(std::type_index(typeid(SaveData)));
}

std::string SaveData::ToJson() const {
  return engine::WriteRecordFields(RecordType(), this).dump();
}

std::vector<std::string> SaveData::OverwriteFromJson(const std::string& text,
                                                     const std::string& source) {
  engine::Json record;
  if (const engine::Status parsed = engine::ParseJson(text, {source}, record); !parsed)
    return {parsed.GetError().Text()};
  if (!record.is_object())
    return {source + ": a JSON " + record.type_name() + ", not an object of the record's members"};
  // Copied before any field is written, so a message can name the value kept: with coinCount at 5
  // and a stored "x", it ends in "it keeps 5".
  const SaveData before = *this;
  engine::NoReferences none;
  std::vector<std::string> problems;
  for (const auto& p : engine::ReadEachField(RecordType(), this, record, none)) {
    // Invalid UTF-8 is replaced, because dump would otherwise throw on it.
    std::string value =
        record[p.field].dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    if (value.size() > 40)
      value = value.substr(0, 40) + "...";
    problems.push_back(source + ": " + p.field + " is " + value + ", " + p.problem + "; it keeps " +
                       engine::WriteRecordFields(RecordType(), &before)[p.field].dump());
  }
  return problems;
}

std::vector<std::string> SaveData::OverwriteFromStored(const engine::Json* stored) {
  if (!stored)
    return {};
  const std::string source = std::string("the player record \"") + Strings::KEY_SAVE_DATA + "\"";
  if (!stored->is_string())
    return {source + " is a JSON " + stored->type_name() + ", not a text"};
  return OverwriteFromJson(stored->get<std::string>(), source);
}

// These strings are the names in the stored text; changing one makes existing records lose that
// value, as unknown names are ignored.
static const engine::TypeRegistration<SaveData> saveData{
    "SaveData", [](auto& t) {
      t.Field("isOffSE", &SaveData::isOffSE);
      t.Field("isOffVibration", &SaveData::isOffVibration);
      t.Field("coinCount", &SaveData::coinCount);
    }};
