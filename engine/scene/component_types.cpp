/*
 * Keeps one table of component types for the whole program, filled by Add and searched by name or
 * by C++ type. Invoke goes from a component to its type through Of, then to the operation by name.
 * Nothing here removes an entry, so pointers handed out stay valid as long as the table does.
 */
#include "engine/scene/component_types.h"

#include <map>
#include <unordered_map>

#include "engine/scene/field_json.h"

namespace korvel {

namespace {
struct Table {
    // Owns the entries; each is allocated separately, so the pointers in both maps survive growth
    // of the vector.
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};
Table& TheTable() {
    static Table t;
    return t;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

namespace ComponentTypes {

const ComponentType* Find(std::string_view name) {
    auto& t = TheTable();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const ComponentType* Find(const std::type_info& type) {
    auto& t = TheTable();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

const ComponentType* Of(const Component& c) {
    // Component is polymorphic, so typeid gives the most derived class, not Component.
    return Find(typeid(c));
}

void Add(ComponentType type) {
    auto& t = TheTable();
    // A clash on either key drops the whole registration: one class cannot be registered under two
    // names.
    if (t.byName.count(type.name) || t.byType.count(type.type)) return;
    t.types.push_back(std::make_unique<ComponentType>(std::move(type)));
    ComponentType* p = t.types.back().get();
    t.byName[p->name] = p;
    t.byType[p->type] = p;
}

std::vector<const ComponentType*> All() {
    std::vector<const ComponentType*> out;
    for (const auto& p : TheTable().types) out.push_back(p.get());
    return out;
}

bool Invoke(Component& c, std::string_view operation) {
    return Invoke(c, operation, Json(nullptr));
}

bool Invoke(Component& c, std::string_view operation, const Json& argument) {
    const ComponentType* t = Of(c);
    const OperationInfo* op = t ? t->FindOperation(operation) : nullptr;
    // Covers both an unregistered type and an unknown operation.
    if (!op) return false;
    op->call(c, argument);
    return true;
}

}  // namespace ComponentTypes
}  // namespace korvel
