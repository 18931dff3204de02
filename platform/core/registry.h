#pragma once
// The name-keyed registry of component types. Each type registers, next to
// its class, its type name, its fields (name -> how to read it from scene
// data) and its public operations (name -> call with no argument, an int or a
// bool). The scene loader fills fields through it; timed calls by name,
// message dispatch and interface buttons call operations through it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/services/messaging.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace zb {

using Json = nlohmann::json;
class Object;

// A field's value could not be read; the loader adds file, object and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What field readers may ask of the scene being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object a reference ("#id") names; throws FieldError when the value
    // is not a reference or names no object of the file.
    virtual Object* ResolveRef(const Json& value) = 0;
    // Runs `fixup` once every object of the file exists (references). A
    // FieldError thrown there is reported against the current field.
    virtual void Defer(std::function<void()> fixup) = 0;
    // Runs `check` once every reference of the file is resolved and every
    // field read; a FieldError thrown there is reported against the current
    // field.
    virtual void Check(std::function<void()> check) = 0;
};

// A binding (a button's call, a timed or sent call by name) names an
// operation of its target: once the file is read, `target` must carry a
// component with the operation `method`, which takes no argument or one of
// kind `arg`. Checked at load, so that a misspelt name is an error there
// and never a tap that silently does nothing. `target` and `method` are
// read when the check runs; both must outlive the load.
void CheckBinding(LoadContext& ctx, Object* const& target, const std::string& method,
                  std::function<MessageArg::Kind()> arg);

const char* JsonKindName(const Json& v);

// How a value of type M is read from scene data. Specialised below.
template <class M, class Enable = void> struct FieldCodec;

template <> struct FieldCodec<bool> {
    static void Read(bool& out, const Json& v, LoadContext&) {
        if (!v.is_boolean())
            throw FieldError(std::string("expected a bool, got ") + JsonKindName(v));
        out = v.get<bool>();
    }
};
template <> struct FieldCodec<int> { static void Read(int& out, const Json& v, LoadContext&); };
template <> struct FieldCodec<float> { static void Read(float& out, const Json& v, LoadContext&); };
template <> struct FieldCodec<std::string> {
    static void Read(std::string& out, const Json& v, LoadContext&) {
        if (!v.is_string())
            throw FieldError(std::string("expected a string, got ") + JsonKindName(v));
        out = v.get<std::string>();
    }
};
template <> struct FieldCodec<Vec2> { static void Read(Vec2& out, const Json& v, LoadContext&); };
template <> struct FieldCodec<Vec3> { static void Read(Vec3& out, const Json& v, LoadContext&); };
template <> struct FieldCodec<Color> { static void Read(Color& out, const Json& v, LoadContext&); };
template <> struct FieldCodec<Object*> {
    static void Read(Object*& out, const Json& v, LoadContext& ctx);
};
template <> struct FieldCodec<std::vector<Object*>> {
    static void Read(std::vector<Object*>& out, const Json& v, LoadContext& ctx);
};
template <> struct FieldCodec<std::vector<std::string>> {
    static void Read(std::vector<std::string>& out, const Json& v, LoadContext& ctx);
};

// A reference to a component: the object's id; the object must carry a
// component of that type. Written "#id" (the type comes from the field).
template <class C> struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(C*& out, const Json& v, LoadContext& ctx) {
        out = nullptr;
        if (v.is_null()) return;
        if (!v.is_string())
            throw FieldError(std::string("expected a reference, got ") + JsonKindName(v));
        C** slot = &out;
        Json copy = v;
        ctx.Defer([slot, copy, &ctx]() {
            Object* o = ctx.ResolveRef(copy);
            if (!o) return;
            *slot = ComponentOf(*o);
            if (!*slot)
                throw FieldError("object " + copy.get<std::string>() +
                                 " has no component of the referenced type");
        });
    }
    static C* ComponentOf(Object& o);
};

struct FieldInfo {
    std::string name;
    // Reads `value` into the owner (a component or a record) at `owner`.
    std::function<void(void* owner, const Json& value, LoadContext& ctx)> read;
    // A reference the component cannot work without: the loader refuses a
    // scene that leaves it out or sets it to null.
    bool required = false;
};

struct MethodInfo {
    std::string name;
    MessageArg::Kind param = MessageArg::Kind::None;
    std::function<void(Component&, const MessageArg&)> call;
};

class TypeInfo {
public:
    std::string name;
    std::string cppName; // the C++ class, for messages
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
};

// Describes the fields of a plain record kept in a list field (a sound
// catalogue entry, a button binding).
template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <class M> RecordBuilder& Field(const char* name, M R::*member) {
        fields_.push_back({name, [member](void* owner, const Json& v, LoadContext& ctx) {
                               FieldCodec<M>::Read(static_cast<R*>(owner)->*member, v, ctx);
                           }});
        return *this;
    }
    RecordBuilder& Custom(const char* name,
                          std::function<void(R&, const Json&, LoadContext&)> read) {
        fields_.push_back({name, [read](void* owner, const Json& v, LoadContext& ctx) {
                               read(*static_cast<R*>(owner), v, ctx);
                           }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

void ReadRecordFields(void* record, const std::vector<FieldInfo>& fields, const Json& v,
                      LoadContext& ctx);

template <class E> E ReadEnum(const Json& v, const std::vector<std::pair<std::string, E>>& names) {
    if (!v.is_string())
        throw FieldError(std::string("expected an enumeration name, got ") + JsonKindName(v));
    const std::string s = v.get<std::string>();
    for (const auto& [n, e] : names)
        if (n == s) return e;
    std::string all;
    for (const auto& p : names)
        all += (all.empty() ? "" : ", ") + p.first;
    throw FieldError("unknown value '" + s + "' (one of: " + all + ")");
}

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Members of T or of a base class of T.
    template <class M, class C> TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, [member](void* owner, const Json& v, LoadContext& ctx) {
                                    FieldCodec<M>::Read(static_cast<T*>(owner)->*member, v, ctx);
                                }});
        return *this;
    }
    template <class E, class C>
    TypeBuilder& Enum(const char* name, E C::*member,
                      std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, [member, names](void* owner, const Json& v, LoadContext&) {
                                    static_cast<T*>(owner)->*member = ReadEnum(v, names);
                                }});
        return *this;
    }
    template <class R>
    TypeBuilder& Records(const char* name, std::vector<R> T::*member,
                         const std::function<void(RecordBuilder<R>&)>& describe) {
        auto fields = std::make_shared<std::vector<FieldInfo>>();
        RecordBuilder<R> rb(*fields);
        describe(rb);
        info_.fields.push_back(
            {name, [member, fields](void* owner, const Json& v, LoadContext& ctx) {
                 if (!v.is_array())
                     throw FieldError(std::string("expected a list, got ") + JsonKindName(v));
                 auto& list = static_cast<T*>(owner)->*member;
                 list.clear();
                 list.resize(v.size()); // addresses stay put for deferred references
                 for (size_t i = 0; i < v.size(); ++i) {
                     try {
                         ReadRecordFields(&list[i], *fields, v[i], ctx);
                     } catch (const FieldError& e) {
                         throw FieldError("entry " + std::to_string(i) + ": " + e.what());
                     }
                 }
             }});
        return *this;
    }
    TypeBuilder& Custom(const char* name, std::function<void(T&, const Json&, LoadContext&)> read) {
        info_.fields.push_back({name, [read](void* owner, const Json& v, LoadContext& ctx) {
                                    read(*static_cast<T*>(owner), v, ctx);
                                }});
        return *this;
    }
    // Marks the field just added as required: the component dereferences it
    // without a check, so a scene must set it (a load error otherwise).
    TypeBuilder& Required() {
        if (info_.fields.empty())
            throw std::logic_error(info_.name + ": Required() before a field");
        info_.fields.back().required = true;
        return *this;
    }

    template <class C> TypeBuilder& Method(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods.push_back(
            {name, MessageArg::Kind::None,
             [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*fn)(int)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods.push_back(
            {name, MessageArg::Kind::Int,
             [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a.intValue); }});
        return *this;
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*fn)(bool)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods.push_back(
            {name, MessageArg::Kind::Bool,
             [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a.boolValue); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// A second registration under a name already taken.
struct RegistryError : std::logic_error {
    using std::logic_error::logic_error;
};

class Registry {
public:
    // Registers T under `name`. T must be default-constructible. A name is
    // taken once: a second registration under it throws RegistryError naming
    // both types, and leaves the first in place.
    template <class T> TypeBuilder<T> Add(const std::string& name) {
        const std::type_index type(typeid(T));
        Refuse(name, type);
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cppName = ReadableName(type);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeInfo& ref = *info;
        types_[name] = std::move(info);
        byType_.emplace(type, &ref); // a type under two names is found by the first
        return TypeBuilder<T>(ref);
    }
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* FindFor(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    void Refuse(const std::string& name, std::type_index type) const;
    static std::string ReadableName(std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

} // namespace zb

#include "platform/core/object.h"

template <class C>
C* zb::FieldCodec<C*, std::enable_if_t<std::is_base_of_v<zb::Component, C>>>::ComponentOf(
    Object& o) {
    return o.GetComponent<C>();
}
