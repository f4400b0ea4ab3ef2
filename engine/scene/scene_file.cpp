/*
 * Builds scene objects from JSON text and writes a scene out as JSON. Reading takes two passes
 * under one suspension: the first makes the objects and components and sets their placements, the
 * second fills the component fields, so a field may name an object that comes later in the text.
 * Any error is thrown up to Load, which removes what was built and returns one line with the
 * source, the place in the document and the reason. Callbacks can run only after both passes, when
 * the scene is resumed.
 */
#include "engine/scene/scene_file.h"

#include "engine/core/bounded_read.h"
#include "engine/core/layers.h"
#include "engine/resources/object_template.h"
#include "engine/resources/resources.h"
#include "engine/scene/component_types.h"
#include "engine/scene/field_json.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene.h"

namespace korvel {

namespace {

using nlohmann::json;

// Not derived from std::exception, so handlers for that type let it pass and Load needs a catch of
// its own for it.
struct LoadFailure {
    std::string path;
    std::string reason;
};

// path names the place as keys and list indexes joined by "/", such as
// "/objects/2/components/0/type". An empty path stands for the document as a whole.
[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw LoadFailure{path, reason};
}

json Parse(const std::string& text) {
    // Tested here as well as in ReadTextFile, because text can also come straight from a caller;
    // it comes before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxSceneFileBytes)
        Fail("", "the file is larger than the limit of " + ByteSizeText(kMaxSceneFileBytes));
    try {
        return ReadJson(text, kMaxSceneFileDepth);
    } catch (const JsonReadError& e) {
        Fail(e.path, e.reason);
    }
}

// Fields put aside by the first pass. fields points into the parsed document, which must stay
// alive and unchanged until ReadAllFields is done.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string path;
};

// Holds the state of one load: the roots made so far, the fields still to be read, and the reason
// for the last failed resource lookup.
class Reader {
  public:
    explicit Reader(Scene& scene) : scene_(scene) {}

    // Has to run before any object is read, because an object may give its layer by a name defined
    // here.
    void ReadLayers(const json& doc) {
        if (!doc.contains("layers")) return;
        const json& layers = doc["layers"];
        if (!layers.is_object()) Fail("/layers", "expected an object of layer names to numbers");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            const std::string at = "/layers/" + it.key();
            // The range is tested on the JSON value before it is converted, so a huge number is
            // refused and not cut down to an int.
            if (!JsonIntegerIn(*it, 0, 31)) Fail(at, "expected a layer number from 0 to 31");
            int n = it->get<int>();
            // A name already in place is left alone, so several files can list the same layer.
            if (Layers::LayerToName(n) == it.key()) continue;
            if (!Layers::SetName(n, it.key()))
                Fail(at, "layer " + std::to_string(n) + " cannot take this name");
        }
    }

    // Makes one object, applies the keys that are present, then its components and its children.
    // On a template copy, absent keys leave what the template gave, while listed components and
    // children are added to the template's own.
    SceneObject& ReadObject(const json& j, const std::string& at, SceneObject* parent) {
        static const char* const kKeys[] = {"name",     "tag",        "layer",   "active",
                                            "position", "rotation",   "scale",   "surviveLoads",
                                            "template", "components", "children"};
        if (!j.is_object()) Fail(at, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            // An unknown key is an error, so a misspelt "postion" is reported and not silently
            // ignored.
            if (!known) Fail(at + "/" + it.key(), "unknown key");
        }
        std::string name = String(j, "name", at, "Object");
        // Paths separate names by '/': such a name would give two objects one path.
        if (name.find('/') != std::string::npos)
            Fail(at + "/name", "an object name cannot contain \"/\"");
        SceneObject* o;
        if (j.contains("template")) {
            std::string t = String(j, "template", at, "");
            auto* templ = Resources::Load<ObjectTemplate>(t);
            // A missing template and one without a root object are refused alike; the resource
            // system's reason is added when there is one.
            if (!templ || !templ->root()) {
                std::string why = Resources::FailureReason(t, typeid(ObjectTemplate));
                Fail(at + "/template",
                     "no object template \"" + t + "\"" + (why.empty() ? "" : ": " + why));
            }
            // Load has already suspended the scene, so the resume inside Copy only lowers the
            // count and the copy gets no callbacks yet.
            o = &scene_.Copy(*templ->root(), parent);
            // Applied to the copy in any case, so without a "name" key it is called "Object" and
            // not what the template was called.
            o->SetName(name);
        } else {
            o = &scene_.CreateObject(name, parent);
        }
        // Only roots are kept: Abandon reaches children through them, and FindObject starts its
        // paths at them. This comes before the remaining keys, so a failure in one of them still
        // finds the root listed.
        if (!parent) created_.push_back(o);
        if (j.contains("tag")) o->SetTag(String(j, "tag", at, "Untagged"));
        if (j.contains("layer")) o->SetLayer(Layer(j["layer"], at + "/layer"));
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(at + "/active", "expected true or false");
            o->SetActive(j["active"].get<bool>());
        }
        if (j.contains("surviveLoads")) {
            if (!j["surviveLoads"].is_boolean())
                Fail(at + "/surviveLoads", "expected true or false");
            if (j["surviveLoads"].get<bool>()) o->MarkSurviveLoads();
        }
        Placement& p = o->placement();
        // The values are relative to the parent, so a child's position counts from its parent's
        // origin.
        if (j.contains("position"))
            p.SetLocalPosition(Value<Vector3>(j["position"], at + "/position"));
        if (j.contains("rotation"))
            p.SetLocalRotation(Value<Quaternion>(j["rotation"], at + "/rotation"));
        if (j.contains("scale")) p.SetLocalScale(Value<Vector3>(j["scale"], at + "/scale"));
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) Fail(at + "/components", "expected a list");
            for (std::size_t i = 0; i < comps.size(); ++i)
                ReadComponent(*o, comps[i], at + "/components/" + std::to_string(i));
        }
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) Fail(at + "/children", "expected a list");
            for (std::size_t i = 0; i < kids.size(); ++i)
                ReadObject(kids[i], at + "/children/" + std::to_string(i), o);
        }
        return *o;
    }

    // Second pass, run when all objects of the text exist. Fields are set in the order in which
    // their components were read, and the first failure ends the load.
    void ReadAllFields() {
        FieldReader reader;
        reader.findObject = [this](const std::string& path) { return FindObject(path); };
        reader.findAsset = [this](const std::string& path, const std::type_info& kind) {
            Asset* a = Resources::Load(path, kind);
            // A field reader learns only that the asset is absent; the reason is kept here for the
            // message built in the catch below.
            loadFailure_ = a ? "" : Resources::FailureReason(path, kind);
            return a;
        };
        for (const PendingFields& p : pending_) {
            const ComponentType* type = ComponentTypes::Of(*p.component);
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const std::string at = p.path + "/" + it.key();
                const FieldInfo* f = type->FindField(it.key());
                if (!f) Fail(at, "unknown field of " + type->name);
                // Cleared for each field, so the reason of an earlier lookup does not end up in
                // the message of a later one.
                loadFailure_.clear();
                try {
                    f->read(*p.component, *it, reader);
                } catch (const FieldError& e) {
                    Fail(at, e.what() + (loadFailure_.empty() ? "" : ": " + loadFailure_));
                } catch (const EngineError& e) {
                    Fail(at, e.what());
                } catch (const std::exception& e) {
                    Fail(at, e.what());
                }
            }
        }
    }

    // Destroys at once and not at the end of the frame, so nothing of a refused text is left in
    // the scene when Load returns. Components attached under the suspension were never created, so
    // they get neither OnDisabled nor OnDestroy.
    void Abandon() {
        for (SceneObject* o : created_) scene_.DestroyAtOnce(*o);
        created_.clear();
    }

  private:
    // Resolves the text of an object reference. With the prefix "template:" it means a template's
    // root object, otherwise a path from a root such as "Hall/Door". Returns null when nothing
    // matches.
    SceneObject* FindObject(const std::string& path) {
        static const std::string kTemplate = "template:";
        if (path.rfind(kTemplate, 0) == 0) {
            auto* t = Resources::Load<ObjectTemplate>(path.substr(kTemplate.size()));
            if (!t)
                loadFailure_ =
                    Resources::FailureReason(path.substr(kTemplate.size()), typeid(ObjectTemplate));
            return t ? t->root() : nullptr;
        }
        // Objects of this file first, then objects already in the scene (survivors).
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        // With these searched first, an object of this text wins over a survivor with the same
        // path. Roots may share a name, so a miss under one goes on to the next.
        for (SceneObject* r : created_) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (SceneObject* c = r->FindChild(path.substr(slash + 1))) return c;
        }
        return scene_.FindByPath(path);
    }

    void ReadComponent(SceneObject& o, const json& j, const std::string& at) {
        if (!j.is_object()) Fail(at, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fail(at + "/" + it.key(), "unknown key");
        std::string typeName = String(j, "type", at, "");
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (!type) Fail(at + "/type", "unknown component type \"" + typeName + "\"");
        // Attached while the scene is suspended, so OnCreate waits until the fields have been
        // read.
        Component& c = o.Attach(type->make());
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) Fail(at + "/enabled", "expected true or false");
            c.SetEnabled(j["enabled"].get<bool>());
        }
        if (j.contains("fields")) {
            if (!j["fields"].is_object()) Fail(at + "/fields", "expected an object");
            // Only the address is kept. The field values may refer to objects that have not been
            // made yet.
            pending_.push_back({&c, &j["fields"], at + "/fields"});
        }
    }

    // The fallback stands in for a missing key only; a value of another type is an error.
    static std::string String(const json& j, const char* key, const std::string& at,
                              const std::string& fallback) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_string()) Fail(at + "/" + key, "expected a string");
        return j[key].get<std::string>();
    }

    // Takes a number from 0 to 31 or a known layer name. 2.5 is neither an integer nor a string,
    // so it gets the second message.
    static int Layer(const json& j, const std::string& at) {
        if (j.is_number_integer()) {
            if (!JsonIntegerIn(j, 0, 31))
                Fail(at, "a layer is a number from 0 to 31, not " + j.dump());
            return j.get<int>();
        }
        if (!j.is_string()) Fail(at, "expected a layer name or number");
        int n = Layers::NameToLayer(j.get<std::string>());
        if (n < 0) Fail(at, "unknown layer \"" + j.get<std::string>() + "\"");
        return n;
    }

    // Reads a plain value with an empty FieldReader, which has no object or asset lookup; it is
    // meant for types that need neither. A field error becomes a load failure with its place.
    template <typename T>
    static T Value(const json& j, const std::string& at) {
        T v{};
        try {
            FieldCodec<T>::Read(v, j, FieldReader{});
        } catch (const FieldError& e) {
            Fail(at, e.what());
        }
        return v;
    }

    Scene& scene_;
    std::vector<SceneObject*> created_;
    std::vector<PendingFields> pending_;
    std::string loadFailure_;  // why the last referenced template or asset could not be loaded
};

// single chooses the form of the document: one "object", whose root is returned, or a list of
// "objects". Each form refuses the other's key.
SceneFileResult Load(Scene& scene, const std::string& text, const std::string& source,
                     bool single) {
    SceneFileResult result;
    // Declared outside the try block and filled before any object is read, because the pending
    // fields point into it.
    json doc;
    // Matched by the ResumeCallbacks at the end, which success and handled failures both reach. If
    // the caller has suspended the scene too, callbacks stay held until it resumes.
    scene.Suspend();
    Reader reader(scene);
    try {
        doc = Parse(text);
        if (!doc.is_object()) Fail("", "expected an object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "layers" && it.key() != (single ? "object" : "objects"))
                Fail("/" + it.key(), "unknown key");
        reader.ReadLayers(doc);
        if (single) {
            if (!doc.contains("object")) Fail("", "expected an \"object\"");
            result.root = &reader.ReadObject(doc["object"], "/object", nullptr);
        } else {
            if (!doc.contains("objects") || !doc["objects"].is_array())
                Fail("/objects", "expected a list of objects");
            const json& objects = doc["objects"];
            for (std::size_t i = 0; i < objects.size(); ++i)
                reader.ReadObject(objects[i], "/objects/" + std::to_string(i), nullptr);
        }
        reader.ReadAllFields();
        // Set after the last field, so a text counts as loaded only when all of it was accepted.
        result.ok = true;
    } catch (const LoadFailure& f) {
        reader.Abandon();
        // The root may have been stored before a field failed, and Abandon has just destroyed it.
        result.root = nullptr;
        // Gives a line such as "hall.json: /objects/0/layer: unknown layer "Water"".
        result.error = source + ": " + (f.path.empty() ? "/" : f.path) + ": " + f.reason;
    } catch (const EngineError& e) {
        reader.Abandon();
        result.root = nullptr;
        result.error = source + ": " + e.what();
    } catch (const std::exception& e) {
        // Whatever else goes wrong while reading (a library's range error, say) refuses the
        // file the same way instead of ending the game.
        reader.Abandon();
        result.root = nullptr;
        result.error = source + ": /: cannot be read: " + e.what();
    }
    // After a failure the handles noted for the abandoned components no longer resolve, so nothing
    // is delivered for them.
    scene.ResumeCallbacks();
    return result;
}

}  // namespace

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    return ReadBoundedFile(file, kMaxSceneFileBytes, text, error) == BoundedRead::Read;
}

SceneFileResult LoadSceneFile(Scene& scene, const std::filesystem::path& file) {
    std::string text, error;
    // The scene has not been touched at this point, so there is nothing to undo.
    if (!ReadTextFile(file, text, error)) return {false, file.string() + ": /: " + error, nullptr};
    return Load(scene, text, file.string(), false);
}

SceneFileResult LoadSceneText(Scene& scene, const std::string& text, const std::string& source) {
    return Load(scene, text, source, false);
}

SceneFileResult LoadObjectText(Scene& scene, const std::string& text, const std::string& source) {
    return Load(scene, text, source, true);
}

// Writes a flat list, parents before children, with the hierarchy given by each "path". It is not
// a text that LoadSceneText takes back: ReadObject refuses keys such as "path" and
// "activeInHierarchy".
json DumpScene(const Scene& scene) {
    json objects = json::array();
    for (SceneObject* o : scene.objects()) {
        const Placement& p = o->placement();
        json comps = json::array();
        for (const auto& c : o->components()) {
            const ComponentType* type = ComponentTypes::Of(*c);
            json fields = json::object();
            // A component of an unregistered type is still listed, with an empty type name and no
            // fields.
            if (type)
                for (const FieldInfo& f : type->fields) f.write(*c, fields[f.name]);
            comps.push_back({{"type", type ? type->name : std::string("")},
                             {"enabled", c->enabled()},
                             {"fields", fields}});
        }
        // Position and rotation are world values, the scale is the object's own. A child at local
        // x 2 under an unrotated, unscaled parent at x 5 is written with x 7.
        Vector3 pos = p.position(), rot = p.eulerAngles(), scale = p.localScale();
        objects.push_back({{"path", o->path()},
                           {"tag", o->tag()},
                           {"layer", o->layer()},
                           {"active", o->activeSelf()},
                           {"activeInHierarchy", o->activeInHierarchy()},
                           {"position", {pos.x, pos.y, pos.z}},
                           {"rotation", {rot.x, rot.y, rot.z}},
                           {"scale", {scale.x, scale.y, scale.z}},
                           {"components", comps}});
    }
    return {{"objects", objects}};
}

}  // namespace korvel
