#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/type_table.h"

namespace engine {
namespace {

// Types of their own, in tables of their own, so the order they are added in is the test's.
struct Padding {
  virtual ~Padding() = default;
  double padding[3] = {};
};

struct Shape {
  virtual ~Shape() = default;
  int sides = 0;
  int pings = 0;
  void Ping() { ++pings; }
  void Reset() { sides = 0; }
};

// The base sits after another one, so taking its fields must move the pointer.
struct Tile : Padding, Shape {
  float size = 0;
  bool tiled = false;
  int resets = 0;
  void Reset() { ++resets; }
};

struct Mosaic : Tile {
  std::string name;
};

struct Speeds {
  float speed = 0;
  int count = 0;
};

struct Runner {
  int lane = 0;
  Speeds speeds;
};

template <class T>
void AddTo(TypeTable& table, const std::string& name,
           const std::function<void(TypeBuilder<T>&)>& describe) {
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->cppType = std::type_index(typeid(T));
  TypeBuilder<T> builder(*type);
  describe(builder);
  table.Add(std::move(type));
}

void AddShape(TypeTable& table) {
  AddTo<Shape>(table, "Shape", [](auto& t) {
    t.Field("sides", &Shape::sides);
    t.Operation("Ping", &Shape::Ping);
    t.Operation("Reset", &Shape::Reset);
  });
}
void AddTile(TypeTable& table) {
  AddTo<Tile>(table, "Tile", [](auto& t) {
    t.Field("size", &Tile::size);
    t.template Base<Shape>();
    t.Field("tiled", &Tile::tiled);
    t.Operation("Reset", &Tile::Reset);
  });
}
void AddMosaic(TypeTable& table) {
  AddTo<Mosaic>(table, "Mosaic", [](auto& t) {
    t.template Base<Tile>();
    t.Field("name", &Mosaic::name);
  });
}

std::vector<std::string> FieldNames(const ComponentType& type) {
  std::vector<std::string> out;
  for (const FieldInfo& f : type.fields)
    out.push_back(f.name);
  return out;
}

std::string Read(const ComponentType& type, void* self, const std::string& field,
                 const Json& value) {
  NoReferences none;
  return type.FindField(field)->read(self, value, none);
}

// Whatever order the files register in, a subclass takes its base's fields where it asked for
// them, reads and writes them on its own base part, and keeps its own operations.
TEST(TypeTable, BaseFieldsDoNotDependOnRegistrationOrder) {
  const std::vector<std::function<void(TypeTable&)>> adds = {AddShape, AddTile, AddMosaic};
  for (const std::vector<int>& order :
       std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}}) {
    SCOPED_TRACE(::testing::PrintToString(order));
    TypeTable table;
    for (int i : order)
      adds[i](table);
    const ComponentType& mosaic = *table.Find("Mosaic");
    EXPECT_EQ(FieldNames(mosaic), (std::vector<std::string>{"size", "sides", "tiled", "name"}));

    Mosaic m;
    EXPECT_EQ(Read(mosaic, &m, "sides", 6), "");
    EXPECT_EQ(Read(mosaic, &m, "size", 2.5), "");
    EXPECT_EQ(Read(mosaic, &m, "name", "floor"), "");
    EXPECT_EQ(m.sides, 6);
    EXPECT_FLOAT_EQ(m.size, 2.5f);
    EXPECT_EQ(m.name, "floor");
    EXPECT_EQ(WriteRecordFields(mosaic, &m).dump(),
              R"({"size":2.5,"sides":6,"tiled":false,"name":"floor"})");

    mosaic.FindOperation("Ping")->call(&m);
    mosaic.FindOperation("Reset")->call(&m);
    EXPECT_EQ(m.pings, 1);
    EXPECT_EQ(m.resets, 1);
    EXPECT_EQ(m.sides, 6);  // the subclass's own Reset, not the base's
    EXPECT_EQ(table.Find(std::type_index(typeid(Tile)))->fields.size(), 3u);
  }
}

// A record held as a member lends its fields under their own names, before or after it
// registers.
TEST(TypeTable, MemberFieldsReadIntoTheMember) {
  for (bool recordFirst : {true, false}) {
    SCOPED_TRACE(recordFirst);
    TypeTable table;
    auto addSpeeds = [&] {
      AddTo<Speeds>(table, "Speeds", [](auto& t) {
        t.Field("speed", &Speeds::speed);
        t.Field("count", &Speeds::count);
      });
    };
    if (recordFirst)
      addSpeeds();
    AddTo<Runner>(table, "Runner", [](auto& t) {
      t.Field("lane", &Runner::lane);
      t.MemberFields(&Runner::speeds);
    });
    if (!recordFirst)
      addSpeeds();
    const ComponentType& runner = *table.Find("Runner");
    Runner r;
    EXPECT_EQ(Read(runner, &r, "count", 3), "");
    EXPECT_EQ(Read(runner, &r, "speed", 1.5), "");
    EXPECT_EQ(r.speeds.count, 3);
    EXPECT_FLOAT_EQ(r.speeds.speed, 1.5f);
    EXPECT_EQ(WriteRecordFields(runner, &r).dump(), R"({"lane":0,"speed":1.5,"count":3})");
  }
}

// Registrations as the program's files make them: records, built when first looked up.
constexpr auto kDescribeShape = [](auto& t) {
  t.Field("sides", &Shape::sides);
  t.Operation("Reset", &Shape::Reset);
};
constexpr auto kDescribeTile = [](auto& t) {
  t.template Base<Shape>();
  t.Field("size", &Tile::size);
};
constexpr auto kDescribeMosaic = [](auto& t) {
  t.template Base<Tile>();
  t.Field("name", &Mosaic::name);
};
constexpr auto kDescribeSpeeds = [](auto& t) { t.Field("speed", &Speeds::speed); };
constexpr auto kDescribeRunner = [](auto& t) { t.MemberFields(&Runner::speeds); };

std::vector<std::string>& BuiltNames() {
  static std::vector<std::string> names;
  return names;
}
template <class T, class Describe>
std::unique_ptr<ComponentType> BuildAndSay(const char* name) {
  BuiltNames().push_back(name);
  return BuildType<T, Describe, true>(name);
}
template <class T, class Describe>
TypeRecord RecordOf(const char* name, const Describe&) {
  return {name, &typeid(T), &BuildAndSay<T, Describe>};
}

// A type is built the first time it is looked up, by name or by C++ type, with the types it takes
// fields from; the others wait, and a listing of every type builds them all.
TEST(TypeTable, RecordsAreBuiltWhenFirstLookedUp) {
  BuiltNames().clear();
  TypeRecord records[] = {
      RecordOf<Mosaic>("Mosaic", kDescribeMosaic), RecordOf<Shape>("Shape", kDescribeShape),
      RecordOf<Runner>("Runner", kDescribeRunner), RecordOf<Tile>("Tile", kDescribeTile),
      RecordOf<Speeds>("Speeds", kDescribeSpeeds)};
  TypeTable table;
  for (TypeRecord& record : records)
    table.Enlist(record);
  EXPECT_TRUE(BuiltNames().empty());

  const ComponentType* mosaic = table.Find("Mosaic");
  ASSERT_TRUE(mosaic);
  EXPECT_EQ(BuiltNames(), (std::vector<std::string>{"Mosaic", "Tile", "Shape"}));
  EXPECT_EQ(FieldNames(*mosaic), (std::vector<std::string>{"sides", "size", "name"}));
  Mosaic m;
  EXPECT_EQ(Read(*mosaic, &m, "sides", 4), "");
  EXPECT_EQ(m.sides, 4);
  mosaic->FindOperation("Reset")->call(&m);
  EXPECT_EQ(m.sides, 0);
  EXPECT_EQ(table.Find(std::type_index(typeid(Shape)))->fields.size(), 1u);
  EXPECT_EQ(table.Find("Nobody"), nullptr);
  EXPECT_EQ(BuiltNames().size(), 3u);

  const ComponentType* runner = table.Find(std::type_index(typeid(Runner)));
  ASSERT_TRUE(runner);
  Runner r;
  EXPECT_EQ(Read(*runner, &r, "speed", 2.0), "");
  EXPECT_FLOAT_EQ(r.speeds.speed, 2.0f);
  EXPECT_EQ(BuiltNames(),
            (std::vector<std::string>{"Mosaic", "Tile", "Shape", "Runner", "Speeds"}));
  EXPECT_EQ(table.Names(),
            (std::vector<std::string>{"Mosaic", "Runner", "Shape", "Speeds", "Tile"}));
  EXPECT_EQ(BuiltNames().size(), 5u);  // each built once
}

TEST(TypeTableDeathTest, ANameRegisteredTwiceStopsTheProgramAtTheFirstLookup) {
  TypeRecord records[] = {RecordOf<Shape>("Shape", kDescribeShape),
                          RecordOf<Tile>("Shape", kDescribeTile)};
  TypeTable table;
  for (TypeRecord& record : records)
    table.Enlist(record);
  EXPECT_DEATH(table.Find("Tile"), "type Shape registered twice");
}

// Taking the fields of a type nobody registered is a fault of the program, not of a scene file:
// the first lookup says so and the program stops.
TEST(TypeTableDeathTest, AMissingBaseStopsTheProgram) {
  TypeTable table;
  AddMosaic(table);
  EXPECT_DEATH(table.Find("Mosaic"), "Mosaic takes the fields of .*Tile, which is not registered");
}

}  // namespace
}  // namespace engine
