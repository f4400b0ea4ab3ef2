// The table of component types the scene files may name: type name, how to make one, how to
// copy one, its field declarations and operations. Each layer registers its types once at
// start-up (RegisterEngineComponents, RegisterGameComponents...).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
};

namespace ComponentTypes {

const ComponentType* Find(std::string_view name);
const ComponentType* Find(const std::type_info& type);
const ComponentType* Of(const Component& c);
void Add(ComponentType type);
std::vector<const ComponentType*> All();

// T needs a default constructor and a copy constructor; `static void Describe(Fields<T>&)`
// is optional. Registering a name twice keeps the first.
template <typename T>
void Register(std::string name) {
    ComponentType t;
    t.name = std::move(name);
    t.type = typeid(T);
    t.make = [] { return std::make_unique<T>(); };
    t.copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    if constexpr (requires(Fields<T> & f) { T::Describe(f); }) {
        Fields<T> f;
        T::Describe(f);
        t.fields = std::move(f.fields);
        t.operations = std::move(f.operations);
    }
    Add(std::move(t));
}

// Calls an operation by name with an argument (or null). False when there is none.
bool Invoke(Component& c, std::string_view operation);
bool Invoke(Component& c, std::string_view operation, const Json& argument);

}  // namespace ComponentTypes

}  // namespace korvel
