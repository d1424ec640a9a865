#pragma once
// The player record: what outlives a run. Stored as one JSON text under the preference key
// Strings::KEY_SAVE_DATA, members in this order, without white space. The members are the
// record's registered fields: the type table reads and writes them.
#include <string>
#include <vector>

#include "engine/core/json_fwd.h"

struct Strings {
  static constexpr const char* KEY_SAVE_DATA = "save";
};

class SaveData {
 public:
  static constexpr bool isFieldRecord = true;
  static SaveData& i();

  bool isOffSE = false;
  bool isOffVibration = false;
  int coinCount = 0;

  // {"isOffSE":false,"isOffVibration":false,"coinCount":0}
  std::string ToJson() const;
  // Members with these names set the fields; others are ignored and missing ones leave the
  // field as it is. A member of the wrong type or out of range leaves its field as it is too.
  // Returns what could not be read, one text each, naming `source` (the text's origin) or the
  // member; empty when all of it was read.
  std::vector<std::string> OverwriteFromJson(const std::string& text, const std::string& source);
  // The same for the value the preference store holds under KEY_SAVE_DATA (null when it holds
  // none), which may be of any JSON type.
  std::vector<std::string> OverwriteFromStored(const engine::Json* stored);
};

// A date and time kept as six integers in a JSON record.
struct DateTimeForJson {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  struct Value {
    int year, month, day, hour, minute, second;
  };
  DateTimeForJson() = default;
  explicit DateTimeForJson(const Value& dateTime) { DateTime(dateTime); }
  Value DateTime() const { return {year, month, day, hour, minute, second}; }
  void DateTime(const Value& v) {
    year = v.year;
    month = v.month;
    day = v.day;
    hour = v.hour;
    minute = v.minute;
    second = v.second;
  }
};
