/*
 * Loads scenes from JSON text into an engine and checks the resulting objects, fields and
 * references, the error text of refused input, and the dump back to JSON. The fixture writes a
 * template and a material into a folder of its own and makes that the only resource root, so paths
 * such as Cars/Bot resolve there. Holder declares the kinds of field under test, and its counter
 * tells how often its creation callback ran. A refused load must leave the scene with just the
 * objects it had before.
 */
#include "engine/scene/scene_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/component_api.h"

using namespace korvel;

namespace {

enum class Mode { Off, Slow, Fast };
}  // namespace
namespace korvel {
// The names follow the order of the enumerators, so a file may write "Slow" or 1 for the same
// mode, and a dump writes "Slow" for either.
KORVEL_ENUM_NAMES(Mode, "Off", "Slow", "Fast");
}
namespace {

// A settings group held as a member; its fields are declared through member paths.
struct Tuning {
    float gain = 1;
    Ref<SceneObject> anchor;
};

class Holder : public Component {
  public:
    int count = 1;
    float speed = 0;
    bool on = false;
    std::string label;
    Mode mode = Mode::Off;
    Vector3 offset;
    Color tint;
    Ref<SceneObject> target;
    List<Ref<SceneObject>> targets;
    Ref<Material> material;
    Tuning tuning;
    // Describe does not declare this one, so a scene file cannot set it, and a value of 1 means
    // that OnCreate ran exactly once on this instance.
    int created = 0;
    void OnCreate() override { created++; }
    static void Describe(Fields<Holder>& f) {
        // Range applies to the field declared just before it, here speed, which is why -2.5 and
        // 1e300 are refused with "a number from 0 to 1000" while count is held only to the limits
        // of an int.
        f.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Range(0, 1000)
            .Field("on", &Holder::on);
        f.Field("label", &Holder::label)
            .Field("mode", &Holder::mode)
            .Field("offset", &Holder::offset);
        f.Field("tint", &Holder::tint)
            .Field("target", &Holder::target)
            .Field("targets", &Holder::targets);
        f.Field("material", &Holder::material);
        // The first pointer leads to the group and the second into it, yet the key stays flat: a
        // file writes "gain" beside "count" and not inside a "tuning" object.
        f.Field("gain", &Holder::tuning, &Tuning::gain)
            .Field("anchor", &Holder::tuning, &Tuning::anchor);
    }
};

// A new fixture is built for each test, so the scene starts empty, but component types and
// resources are reached through static calls and outlive it. SetUp and TearDown therefore have to
// bring the resources back to a known state.
class SceneFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentTypes::Register<Holder>("Holder");
        // The test's name is part of the folder name, so two different tests running side by side
        // do not overwrite or delete each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("korvel-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Cars");
        std::filesystem::create_directories(dir / "Materials");
        // Both references start with the template's own root name. They must still lead to the
        // right Body once a copy has another name, as Parked has below.
        Write("Cars/Bot.template.json", R"({"object": {"name": "Bot", "tag": "AICars",
            "components": [{"type": "Holder", "fields": {"count": 3, "target": "Bot/Body", "anchor": "Bot/Body"}}],
            "children": [{"name": "Body"}]}})");
        Write("Materials/Red.material.json", R"({"color": [1, 0, 0]})");
        // Assets loaded by an earlier test have to go before the root changes, or a path such as
        // Materials/Red could still give the asset from that test's folder.
        Resources::Clear();
        Resources::RegisterEngineKinds();
        Resources::SetRoots({dir});
    }
    void TearDown() override {
        Resources::Clear();
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is closed by the end of the statement and can be read
    // at once. ofstream makes no folders, which is why SetUp creates Cars and Materials first.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    // The last argument is the name that error messages begin with; no file of that name is
    // written.
    SceneFileResult Load(const std::string& text) {
        return LoadSceneText(engine.scene(), text, "test.scene.json");
    }

    Engine engine;
    std::filesystem::path dir;
};

TEST_F(SceneFiles, LoadsObjectsComponentsFieldsAndReferences) {
    auto r = Load(R"({
      // comments are allowed
      "objects": [
        {"name": "World", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
          {"name": "Car", "tag": "Player", "layer": "Water", "active": false}]},
        {"name": "Game", "components": [{"type": "Holder", "fields": {
          "count": 5, "speed": 2.5, "on": true, "label": "hi", "mode": "Fast", "offset": [1, 0, 0],
          "tint": [0, 1, 0], "target": "World/Car", "targets": ["World", "World/Car"],
          "material": "Materials/Red"}}]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject* world = engine.scene().FindByName("World");
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(ApproxEqual(world->placement().position(), {1, 2, 3}));
    EXPECT_NEAR(world->placement().eulerAngles().y, 90, 1e-3);
    // Car is inactive and a search by name would skip it, so it is looked up by its path.
    SceneObject* car = engine.scene().FindByPath("World/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(car->tag(), "Player");
    // The file has no "layers" table, so "Water" must be a name the engine already knows, with
    // number 4.
    EXPECT_EQ(car->layer(), 4);
    auto* h = engine.scene().FindByName("Game")->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 5);
    EXPECT_EQ(h->mode, Mode::Fast);
    EXPECT_EQ(h->target.get(), car);
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_EQ(h->targets[0].get(), world);
    ASSERT_TRUE(h->material);
    EXPECT_EQ(h->material->color, Color(1, 0, 0));
    EXPECT_EQ(h->created, 1);  // creation callbacks after the fields were set
}

TEST_F(SceneFiles, FaultsAreRefusedWithTheJsonPathAndNothingLoads) {
    // The expected text need only occur somewhere in the error, so some cases give the full JSON
    // path and others just its tail, such as "fields/mode:".
    struct Case {
        const char* text;
        const char* expected;
    };
    // The large whole numbers would become valid if they were cut to 32 bits: 4294967296 would
    // turn into 0, a good count and the mode Off, and 4294967304 into layer 8. So the range has to
    // be checked before narrowing. 1e300 fits a double but not a float, while 1e400 does not even
    // fit a double and gets a different message.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"cnt": 1}}]}]})",
         "/objects/0/components/0/fields/cnt: unknown field of Holder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": "x"}}]}]})",
         "/objects/0/components/0/fields/count: expected a whole number from -2147483648 to "
         "2147483647, not \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": 4294967296}}]}]})",
         "fields/count: expected a whole number from -2147483648 to 2147483647, not 4294967296"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"mode": 99}}]}]})",
         "fields/mode: expected one of Off, Slow, Fast (or 0 to 2), not 99"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"mode": 4294967296}}]}]})",
         "fields/mode: expected one of Off, Slow, Fast (or 0 to 2), not 4294967296"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"mode": -1}}]}]})",
         "fields/mode: expected one of"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"speed": 1e300}}]}]})",
         "fields/speed: expected a number from 0 to 1000, not a number too large"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"speed": -2.5}}]}]})",
         "fields/speed: expected a number from 0 to 1000, not -2.5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"target": "B/C"}}]}]})",
         "/objects/0/components/0/fields/target: no object at \"B/C\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"mode": "Medium"}}]}]})",
         "fields/mode: unknown value \"Medium\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour: unknown key"},
        {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "/objects/0/layer: unknown layer"},
        {R"({"objects": [{"name": "A", "template": "Cars/Missing"}]})", "no object template"},
        {R"({"objects": [)", "not valid JSON"},
        // A number no double holds, anywhere in the file, is a refusal and not an abort.
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"speed": 1e400}}]}]})",
         "/objects/0/components/0/fields/speed: the number 1e400 is too large"},
        {R"({"objects": [{"name": "A", "position": [0, -1e400, 0]}]})",
         "/objects/0/position/1: the number"},
        {R"({"objects": [{"name": "A", "name": "B"}]})",
         "/objects/0/name: the key \"name\" is given twice"},
        {R"({"objects": [{"name": "A/B"}]})",
         "/objects/0/name: an object name cannot contain \"/\""},
        {R"({"objects": [{"name": "A", "layer": 4294967304}]})",
         "/objects/0/layer: a layer is a number from 0 to 31"},
        {R"({"layers": {"Deep": 4294967304}, "objects": [{"name": "A"}]})",
         "/layers/Deep: expected a layer number"},
    };
    for (const Case& c : cases) {
        // This object stands for a scene already in use. A refused load may neither remove it nor
        // add A, so exactly one root has to remain.
        engine.scene().CreateObject("Before");
        auto r = Load(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        // Searching backwards from position 0 can match only at the first character, so this tests
        // for a prefix.
        EXPECT_EQ(r.error.rfind("test.scene.json: ", 0), 0u) << r.error;
        EXPECT_EQ(engine.scene().FindByName("A"), nullptr) << "half-loaded: " << c.text;
        EXPECT_EQ(engine.scene().roots().size(), 1u);
        // The next case counts the roots again; without this it would find two "Before" objects
        // instead of one.
        engine.scene().Clear(false);
    }
}

// The brackets are closed in matching order, so the text is valid JSON and only its depth can be
// refused. Each object adds two levels, its own braces and its list of children, which makes 202
// levels with the outer pair.
TEST_F(SceneFiles, DeepNestingIsRefused) {
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 100; ++i) deep += "]}";
    deep += "]}";
    auto r = Load(deep);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nesting is deeper than the limit"), std::string::npos) << r.error;
    EXPECT_TRUE(engine.scene().roots().empty());
}

// The cache entry of a template is stored only once it has loaded, so an include cycle must
// be caught while loading: it is refused with the chain, and nothing recurses without end.
TEST_F(SceneFiles, TemplatesThatIncludeThemselvesOrEachOtherAreRefusedWithTheChain) {
    Write("Cars/Self.template.json",
          R"({"object": {"name": "Self", "children": [{"template": "Cars/Self"}]}})");
    // Ping is built from Pong itself, while Pong only has Ping as a child, so the cycle passes
    // through two different uses of the "template" key.
    Write("Cars/Ping.template.json", R"({"object": {"name": "Ping", "template": "Cars/Pong"}})");
    Write("Cars/Pong.template.json",
          R"({"object": {"name": "Pong", "children": [{"template": "Cars/Ping"}]}})");
    LogCapture log;
    auto self = Load(R"({"objects": [{"name": "A", "template": "Cars/Self"}]})");
    EXPECT_FALSE(self.ok);
    EXPECT_NE(self.error.find("Cars/Self -> Cars/Self"), std::string::npos) << self.error;
    // This cycle is entered through a reference field and not through an object's "template" key,
    // so loading for a reference has to keep the chain as well.
    auto pair = Load(
        R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"target": "template:Cars/Ping"}}]}]})");
    EXPECT_FALSE(pair.ok);
    EXPECT_NE(pair.error.find("Cars/Ping -> Cars/Pong -> Cars/Ping"), std::string::npos)
        << pair.error;
    EXPECT_TRUE(engine.scene().roots().empty());
    // The streamed text is evaluated only when the check fails, and then the list has at least one
    // line, so index 0 is valid.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;  // the caller reports, once
}

TEST_F(SceneFiles, TemplatesAreCopiedWithTheirComponentsAndInnerReferences) {
    auto r = Load(R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Holder", "fields": {"target": "template:Cars/Bot"}}]},
        {"name": "Parked", "template": "Cars/Bot", "position": [5, 0, 0]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject* parked = engine.scene().FindByName("Parked");
    ASSERT_NE(parked, nullptr);
    // The entry gives no tag, so the template's tag stays, while the entry's own name replaces
    // "Bot".
    EXPECT_EQ(parked->tag(), "AICars");
    EXPECT_TRUE(ApproxEqual(parked->placement().position(), {5, 0, 0}));
    auto* h = parked->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->target.get(), parked->FindChild("Body"));
    EXPECT_EQ(h->tuning.anchor.get(), parked->FindChild("Body"));  // a member path is remapped too
    EXPECT_EQ(h->created, 1);

    // A template reference names the stored object; copying it makes a live one.
    auto* spawner = engine.scene().FindByName("Spawner")->GetComponent<Holder>();
    ASSERT_TRUE(spawner->target);
    EXPECT_EQ(engine.scene().FindByName("Bot"), nullptr);  // stored templates are never found
    // The copy keeps the stored object's name, so the search that found nothing just above now
    // finds the copy.
    SceneObject& copy =
        engine.scene().Copy(*spawner->target, nullptr, {0, 0, 9}, Quaternion::Identity());
    EXPECT_EQ(engine.scene().FindByName("Bot"), &copy);
    EXPECT_EQ(copy.GetComponent<Holder>()->created, 1);
}

TEST_F(SceneFiles, DumpWritesEveryObjectAndDeclaredField) {
    ASSERT_TRUE(
        Load(R"({"objects": [{"name": "G", "position": [1, 0, 0], "children": [{"name": "K"}],
        "components": [{"type": "Holder", "fields": {"label": "x", "target": "G/K", "mode": 1,
                                                     "gain": 2.5, "anchor": "G/K"}}]}]})")
            .ok);
    SceneObject* g0 = engine.scene().FindByName("G");
    const Holder* h = g0->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(h->tuning.gain, 2.5f);
    EXPECT_EQ(h->tuning.anchor.get(), g0->FindChild("K"));
    Json dump = DumpScene(engine.scene());
    // The dump is a flat list in which a child follows its parent as an entry of its own, so K is
    // told apart by the path "G/K" and not by nesting.
    ASSERT_EQ(dump["objects"].size(), 2u);
    const Json& g = dump["objects"][0];
    EXPECT_EQ(g["path"], "G");
    EXPECT_EQ(dump["objects"][1]["path"], "G/K");
    EXPECT_EQ(g["position"][0], 1.0);
    const Json& fields = g["components"][0]["fields"];
    EXPECT_EQ(fields["label"], "x");
    EXPECT_EQ(fields["target"], "G/K");
    EXPECT_EQ(fields["mode"], "Slow");
    // A reference that was not set is written as null and not left out, so the dump still shows
    // that the field exists.
    EXPECT_EQ(fields["material"], nullptr);
    // 2.5 is exact both as a float and as a double, so plain equality holds here; 0.1f would not
    // equal 0.1.
    EXPECT_EQ(fields["gain"], 2.5);
    EXPECT_EQ(fields["anchor"], "G/K");
}

TEST_F(SceneFiles, ResourcePathsCannotLeaveTheResourceFolders) {
    // The file exists and holds a valid material, so a null result below cannot be put down to a
    // missing or broken file.
    std::ofstream(dir.parent_path() / "Outside.material.json") << R"({"color": [0, 0, 1]})";
    EXPECT_EQ(Resources::Load<Material>("../Outside"), nullptr);
    EXPECT_EQ(Resources::Load<Material>((dir.parent_path() / "Outside").string()), nullptr);
    EXPECT_NE(Resources::Load<Material>("Materials/Red"), nullptr);
    EXPECT_TRUE(Resources::LoadAll<Material>("NoSuchFolder").empty());
    // The file lies beside the test's folder and not in it, so TearDown would not remove it.
    std::filesystem::remove(dir.parent_path() / "Outside.material.json");
}

}  // namespace
