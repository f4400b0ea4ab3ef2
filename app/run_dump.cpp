/*
 * Builds the JSON document of a run from the engine's state. DumpRun starts from the scene's own
 * dump and adds further top-level keys, with helpers for the GUI, the fog and ambient light, the
 * sounds and the probes. A missing GUI or audio system comes out as null or an empty list instead
 * of failing the dump. RunKorvel calls it after the last frame, so the values are those left at
 * the end.
 */
#include "app/run_dump.h"

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/effects/reflection_probe.h"
#include "engine/gui/headless_gui.h"
#include "engine/render/render_settings.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_file.h"

namespace korvel {

namespace {

// The controls and boxes of a GUI pass; the HUD's own sprites and texts are the widgets'
// objects, dumped with their fields.
const char* KindName(GuiRecord::Kind kind) {
    // The switch has no default, so a compiler with enum warnings on can point out a new kind that
    // is not handled here. A null name tells GuiPass to leave the record out.
    switch (kind) {
        case GuiRecord::Kind::Label:
            return "label";
        case GuiRecord::Kind::Button:
            return "button";
        case GuiRecord::Kind::Toggle:
            return "toggle";
        case GuiRecord::Kind::FillRect:
            return "box";
        case GuiRecord::Kind::RectBorder:
            return "border";
        case GuiRecord::Kind::OverlaySprite:
        case GuiRecord::Kind::OverlayText:
            return nullptr;
    }
    return nullptr;
}

// A missing GUI gives JSON null, which differs from a GUI whose last pass drew nothing: that gives
// an object with an empty lastPass array.
Json GuiPass(const Gui* gui) {
    if (!gui) return nullptr;
    Json pass = Json::array();
    for (const GuiRecord& r : gui->lastPass()) {
        const char* kind = KindName(r.kind);
        if (!kind) continue;
        Json item = {
            {"kind", kind}, {"rect", FieldToJson(r.rect)}, {"color", FieldToJson(r.color)}};
        if (r.kind == GuiRecord::Kind::Label || r.kind == GuiRecord::Kind::Button ||
            r.kind == GuiRecord::Kind::Toggle)
            item["text"] = r.text;
        if (r.kind == GuiRecord::Kind::Button) item["clicked"] = r.value;
        if (r.kind == GuiRecord::Kind::Toggle) item["value"] = r.value;
        if (r.kind == GuiRecord::Kind::RectBorder) item["thickness"] = r.thickness;
        pass.push_back(std::move(item));
    }
    Json out = {{"lastPass", std::move(pass)}};
    // The pass count is read from HeadlessGui alone, so the passes key is absent with another GUI.
    if (const auto* headless = dynamic_cast<const HeadlessGui*>(gui))
        out["passes"] = headless->passCount();
    return out;
}

Json Render() {
    const RenderSettings& s = RenderSettings::Current();
    return {{"fog",
             {{"enabled", s.fog.enabled},
              {"mode", FieldToJson(s.fog.mode)},
              {"color", FieldToJson(s.fog.color)},
              {"density", FieldToJson(s.fog.density)},
              {"start", FieldToJson(s.fog.start)},
              {"end", FieldToJson(s.fog.end)}}},
            {"ambient", FieldToJson(s.ambient)}};
}

// Without an audio system the list is empty, as it is when no sound was started; the
// soundsNotListed key, set in DumpRun only when the system exists, tells the two apart.
Json Sounds(const Engine& engine) {
    Json sounds = Json::array();
    const AudioSystem* audio = engine.FindSystem<AudioSystem>();
    if (!audio) return sounds;
    for (const SoundStart& s : audio->soundStarts())
        sounds.push_back({{"frame", s.frame},
                          {"clip", s.clip},
                          {"source", s.source.empty() ? Json(nullptr) : Json(s.source)},
                          {"volume", FieldToJson(s.volume)},
                          {"pitch", FieldToJson(s.pitch)},
                          {"loop", s.loop},
                          {"mute", s.mute}});
    return sounds;
}

// A probe that never asked for a render gets null as its last frame. Otherwise the stored number
// is lowered by one: a request in frame 1 is written as 0.
Json Probes(const Scene& scene) {
    Json probes = Json::array();
    for (SceneObject* o : scene.objects())
        for (const auto& c : o->components())
            if (const auto* p = dynamic_cast<const ReflectionProbe*>(c.get()))
                probes.push_back(
                    {{"object", o->path()},
                     {"renderRequests", p->renderRequests()},
                     // numbered as timelines number frames, from 0
                     {"lastRequestFrame",
                      p->renderRequests() > 0 ? Json(p->lastRequestFrame() - 1) : Json(nullptr)}});
    return probes;
}

}  // namespace

Json DumpRun(const Engine& engine, const Gui* gui) {
    // The keys below are set on the document DumpScene returns, so a key of the same name there
    // would be overwritten.
    Json dump = DumpScene(engine.scene());
    dump["scene"] = engine.activeSceneName();
    dump["frames"] = Time::frameCount();
    dump["gui"] = GuiPass(gui);
    dump["render"] = Render();
    dump["sounds"] = Sounds(engine);
    if (const AudioSystem* audio = engine.FindSystem<AudioSystem>())
        dump["soundsNotListed"] = audio->soundStartsNotKept();
    dump["reflectionProbes"] = Probes(engine.scene());
    return dump;
}

}  // namespace korvel
