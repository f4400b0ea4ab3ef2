// Scene files and object templates from any bytes: a refusal with a reason or a load, never a
// crash, a hang or a sanitizer report. Loaded scenes are dumped, so every field is written too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/korvel_app.h"
#include "engine/component_api.h"
#include "engine/scene/scene_file.h"

using namespace korvel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    Resources::RegisterEngineKinds();
    Resources::SetRoots({KORVEL_ASSETS_DIR "/resources"});
    RegisterAllComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    SceneFileResult scene = LoadSceneText(engine.scene(), text, "fuzz.scene.json");
    if (scene.ok == !scene.error.empty()) __builtin_trap();  // a result is one or the other
    if (scene.ok) (void)DumpScene(engine.scene()).dump();
    engine.scene().Clear(false);
    SceneFileResult object = LoadObjectText(Resources::TemplateStore(), text, "fuzz.template.json");
    if (object.ok) Resources::TemplateStore().DestroyAtOnce(*object.root);
    return 0;
}
