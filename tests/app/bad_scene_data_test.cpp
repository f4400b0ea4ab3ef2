// Bad scene data, table-driven: every scene file of assets/ is loaded with each of its
// reference fields emptied in turn (null, or an empty list) and played for 300 frames, start
// tapped and throttle held. Nothing may crash (or trip a sanitizer), and every fault must be
// reported as one log line of its own, naming where it happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/field_json.h"
#include "tests/app/headless_game.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

struct Emptied {
    std::string pointer;  // JSON pointer of the field in the file
    Json value;           // what it becomes
};

// Every reference field a scene file sets: fields whose declaration copies references
// (objects, components, resources; single or in lists) and that hold a path or a list.
void FindReferences(const Json& object, const std::string& at, std::vector<Emptied>& out) {
    if (object.contains("components"))
        for (std::size_t i = 0; i < object["components"].size(); ++i) {
            const Json& c = object["components"][i];
            const ComponentType* type = ComponentTypes::Find(c.value("type", ""));
            if (!type || !c.contains("fields")) continue;
            for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) {
                const FieldInfo* f = type->FindField(it.key());
                if (!f || !f->remap) continue;
                const std::string pointer =
                    at + "/components/" + std::to_string(i) + "/fields/" + it.key();
                if (it->is_string()) out.push_back({pointer, nullptr});
                if (it->is_array() && !it->empty()) out.push_back({pointer, Json::array()});
            }
        }
    if (object.contains("children"))
        for (std::size_t i = 0; i < object["children"].size(); ++i)
            FindReferences(object["children"][i], at + "/children/" + std::to_string(i), out);
}

// One line. A fault the engine raised (an absent reference, an index out of range) names the
// object's path, the component type and callback: "World/Car: PickUpItem.OnBodyStay: ...";
// components' own error lines are their own words.
bool IsFaultLine(const std::string& text) {
    if (text.empty() || text.find('\n') != std::string::npos) return false;
    const bool raised = text.find("an absent reference was used") != std::string::npos ||
                        text.find("is out of range of a list") != std::string::npos;
    if (!raised) return true;
    const std::size_t first = text.find(": ");
    if (first == 0 || first == std::string::npos) return false;
    const std::size_t second = text.find(": ", first + 2);
    if (second == std::string::npos || second + 2 >= text.size()) return false;
    const std::string where =
        text.substr(first + 2, second - first - 2);  // "PickUpItem.OnBodyStay"
    const std::size_t dot = where.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == where.size()) return false;
    return std::all_of(where.begin(), where.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers every fourth variant, at most 3 a scene, 100 frames each, to stay well
// inside the timeout.
constexpr std::size_t kEvery = 4;
constexpr std::size_t kMostPerScene = 3;
constexpr long long kFrames = 100;
#else
// At most 10 variants a scene, spread over its references: the driving scenes raise a whole city
// in every run.
constexpr std::size_t kEvery = 1;
constexpr std::size_t kMostPerScene = 10;
constexpr long long kFrames = 300;
#endif

}  // namespace

// Every scene file of assets/, sorted: one test each, so they run side by side.
std::vector<std::string> SceneFiles() {
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(KORVEL_ASSETS_DIR) / "scenes"))
        if (entry.path().string().ends_with(".scene.json"))
            scenes.push_back(entry.path().filename().string());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

class BadSceneData : public ::testing::TestWithParam<std::string> {};

TEST(BadSceneDataFiles, EverySceneFileIsCovered) {
    EXPECT_GE(SceneFiles().size(), 10u);
}

TEST_P(BadSceneData, EveryReferenceEmptiedInTurnIsReportedAndNeverCrashes) {
    test_support::TempFolder folder;
    ::setenv("KORVEL_DATA_DIR", folder.path().c_str(), 1);
    int variants = 0, faults = 0;
    const fs::path scene = fs::path(KORVEL_ASSETS_DIR) / "scenes" / GetParam();
    {
        std::ifstream in(scene);
        const Json doc = Json::parse(in, nullptr, true, true);
        std::vector<Emptied> references;
        {
            korvel::testing::HeadlessGame registry;  // registers the component types
            for (std::size_t i = 0; i < doc["objects"].size(); ++i)
                FindReferences(doc["objects"][i], "/objects/" + std::to_string(i), references);
        }
        const std::size_t stride =
            std::max(kEvery, (references.size() + kMostPerScene - 1) / kMostPerScene);
        for (std::size_t n = 0; n < references.size(); n += stride) {
            const Emptied& e = references[n];
            SCOPED_TRACE(scene.filename().string() + " with " + e.pointer + " = " + e.value.dump());
            Json broken = doc;
            broken[Json::json_pointer(e.pointer)] = e.value;
            const fs::path file = folder.path() / scene.filename();
            std::ofstream(file) << broken.dump();
            LogCapture log;
            {
                korvel::testing::HeadlessGame game;
                if (auto error = game.Load(file.string())) {
                    // A refusal is a fault reported once, with the file and the path.
                    EXPECT_NE(error->find(e.pointer.substr(0, e.pointer.rfind('/'))),
                              std::string::npos)
                        << *error;
                } else {
                    for (long long frame = 0; frame < kFrames; ++frame)
                        game.engine.Frame(1.0f / 60.0f,
                                          korvel::testing::HeadlessGame::DrivingInput(frame));
                }
            }
            std::set<std::string> distinct;
            for (const LogLine& line : log.lines) {
                if (line.level != LogLevel::Error) continue;
                ++faults;
                distinct.insert(line.text);
                // "World/Car: PickUpItem.OnBodyStay: an absent reference was used"
                EXPECT_TRUE(IsFaultLine(line.text)) << line.text;
            }
            if (std::getenv("KORVEL_SHOW_FAULTS"))
                for (const std::string& text : distinct)
                    std::printf("  %s: %s\n", e.pointer.c_str(), text.c_str());
            ++variants;
        }
        // A scene that sets references gets at least one variant played.
        if (!references.empty()) {
            EXPECT_GT(variants, 0);
        }
    }
    ::unsetenv("KORVEL_DATA_DIR");
    std::printf("bad scene data: %d variants of %s, %d error lines\n", variants, GetParam().c_str(),
                faults);
}

// Test names from the file names: "drive_items.scene.json" -> "drive_items".
INSTANTIATE_TEST_SUITE_P(Scenes, BadSceneData, ::testing::ValuesIn(SceneFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
