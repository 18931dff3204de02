/*
 * Turns JSON values into typed component fields and looks up registered types, fields and
 * operations by name. ReadRecordFields finds the field for each key and calls its reader, which
 * ends in a FieldCodec; a value that does not fit throws a FieldError, and the callers on the way
 * out put the entry or field name in front of it. References to objects and checks of bindings are
 * handed to the LoadContext as closures that keep addresses of the fields, so a record must stay
 * where it is until they have run.
 */
#include "platform/core/registry.h"

#include "platform/core/object.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>

namespace zb {

// The names carry their article because they are put straight after "got " in error messages. Only
// a fractional value is "a number" here, so 1.5 for an int field reads "expected an integer, got a
// number".
const char* JsonKindName(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

void FieldCodec<int>::Read(int& out, const Json& v, LoadContext&) {
    // is_number_integer() holds for unsigned values too, and those above
    // INT64_MAX would wrap to negatives when read as long long.
    const bool fits = v.is_number_unsigned()
                          ? v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                          : v.is_number_integer() && v.get<long long>() >= INT_MIN &&
                                v.get<long long>() <= INT_MAX;
    if (fits) {
        out = static_cast<int>(v.get<long long>());
        return;
    }
    // An integer that gets here failed only the range test, for example 2147483648, one above
    // INT_MAX. A value such as 3.0 is stored as a float and falls through to the type error, even
    // though it is whole.
    if (v.is_number_integer()) throw FieldError("integer " + v.dump() + " is out of range");
    throw FieldError(std::string("expected an integer, got ") + JsonKindName(v));
}

namespace {

// Scene numbers are floats: a value beyond float range would become infinite
// and spread NaN through every transform it touches.
float ToFloat(const Json& v) {
    // Integers pass as well, so 1 and 1.0 both give 1.0f; a bool or a numeric string does not.
    if (!v.is_number()) throw FieldError(std::string("expected a number, got ") + JsonKindName(v));
    double d = v.get<double>();
    if (!FitsFloat(d)) throw FieldError("number " + v.dump() + " is out of range");
    return static_cast<float>(d);
}

// Reads entry `i` and puts its index in front of any error, as in "entry 1: expected a number, got
// a string". The callers check the array's size first, since indexing a const Json past its end is
// undefined.
float Number(const Json& v, size_t i) {
    try {
        return ToFloat(v[i]);
    } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.what());
    }
}

// Reads the two hex digits at `at` and `at` + 1 as a share of 255: "80" is 8 * 16 + 0 = 128, about
// 0.502. The caller has already checked the length, so both positions exist.
float HexByte(const std::string& s, size_t at) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw FieldError("bad colour '" + s + "'");
    };
    return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
}

} // namespace

void FieldCodec<float>::Read(float& out, const Json& v, LoadContext&) {
    out = ToFloat(v);
}

void FieldCodec<Vec2>::Read(Vec2& out, const Json& v, LoadContext&) {
    if (!v.is_array() || v.size() != 2)
        throw FieldError(std::string("expected [x, y], got ") + JsonKindName(v));
    out = {Number(v, 0), Number(v, 1)};
}

void FieldCodec<Vec3>::Read(Vec3& out, const Json& v, LoadContext&) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3))
        throw FieldError(std::string("expected [x, y, z], got ") + JsonKindName(v));
    // Two entries are accepted for flat positions, with z set to 0 whatever `out` held before.
    out = {Number(v, 0), Number(v, 1), v.size() == 3 ? Number(v, 2) : 0.0f};
}

// Colours are [r, g, b(, a)] in 0..1 or "#rrggbb" / "#rrggbbaa".
void FieldCodec<Color>::Read(Color& out, const Json& v, LoadContext&) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // 7 is '#' and three pairs, 9 is '#' and four. "#ff8000" is read at offsets 1, 3 and 5 as
        // 1, 0.502 and 0, with alpha 1 because there is no fourth pair.
        if (s.size() != 7 && s.size() != 9) throw FieldError("bad colour '" + s + "'");
        if (s[0] != '#') throw FieldError("bad colour '" + s + "'");
        out = {HexByte(s, 1), HexByte(s, 3), HexByte(s, 5), s.size() == 9 ? HexByte(s, 7) : 1.0f};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw FieldError(std::string("expected a colour, got ") + JsonKindName(v));
    out = {Number(v, 0), Number(v, 1), Number(v, 2), v.size() == 4 ? Number(v, 3) : 1.0f};
}

void FieldCodec<Object*>::Read(Object*& out, const Json& v, LoadContext& ctx) {
    // Cleared first, so that a JSON null, or a reference not resolved yet, reads as nullptr.
    out = nullptr;
    if (v.is_null()) return;
    if (!v.is_string())
        throw FieldError(std::string("expected a reference, got ") + JsonKindName(v));
    Object** slot = &out;
    // The closure owns a copy of the reference and so does not depend on `v` outliving this call.
    // It does write through the address of `out` and uses `ctx`, so both must still be in place
    // when it runs.
    Json copy = v;
    ctx.Defer([slot, copy, &ctx] { *slot = ctx.ResolveRef(copy); });
}

void FieldCodec<std::vector<Object*>>::Read(std::vector<Object*>& out, const Json& v,
                                            LoadContext& ctx) {
    if (!v.is_array()) throw FieldError(std::string("expected a list, got ") + JsonKindName(v));
    // Sized in full before anything is deferred, because each closure fills its own index later.
    // The list must not be shrunk in between. A null entry is refused here, unlike a null in a
    // single reference field.
    out.assign(v.size(), nullptr);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string())
            throw FieldError("entry " + std::to_string(i) + ": expected a reference, got " +
                             JsonKindName(v[i]));
        std::vector<Object*>* list = &out;
        Json copy = v[i];
        // Goes through the list and an index rather than an element's address, which a
        // reallocation would invalidate. The index is added to the error inside the closure
        // because this loop is over by the time it runs.
        ctx.Defer([list, i, copy, &ctx] {
            try {
                (*list)[i] = ctx.ResolveRef(copy);
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        });
    }
}

void FieldCodec<std::vector<std::string>>::Read(std::vector<std::string>& out, const Json& v,
                                                LoadContext&) {
    if (!v.is_array()) throw FieldError(std::string("expected a list, got ") + JsonKindName(v));
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string())
            throw FieldError("entry " + std::to_string(i) + ": expected a string, got " +
                             JsonKindName(v[i]));
        out.push_back(v[i].get<std::string>());
    }
}

// Walks the keys of `v`, not the fields, so a field that the JSON leaves out keeps the value it
// had, and a misspelt key is an error instead of being ignored. Nested errors read from the
// outside in: "field 'a': entry 1: expected a string, got null".
void ReadRecordFields(void* record, const std::vector<FieldInfo>& fields, const Json& v,
                      LoadContext& ctx) {
    if (!v.is_object()) throw FieldError(std::string("expected an object, got ") + JsonKindName(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        if (!f) throw FieldError("unknown field '" + it.key() + "'");
        try {
            f->read(record, it.value(), ctx);
        } catch (const FieldError& e) {
            throw FieldError("field '" + it.key() + "': " + e.what());
        }
    }
}

void CheckBinding(LoadContext& ctx, Object* const& target, const std::string& method,
                  std::function<MessageArg::Kind()> arg) {
    // Target and method are captured by reference and read when the check runs, so that a target
    // filled in by a deferred reference is seen. Both must outlive the check; `arg` is moved in
    // and is asked only then.
    ctx.Check([&target, &method, arg = std::move(arg)] {
        // An empty method name means that nothing is bound, so a missing target is no error
        // either.
        if (method.empty()) return;
        if (!target) throw FieldError("operation '" + method + "' has no target");
        const MessageArg::Kind given = arg ? arg() : MessageArg::Kind::None;
        std::string types;
        const MethodInfo* named = nullptr;
        for (const auto& c : target->components()) {
            const TypeInfo* t = c->type();
            if (!t) continue;
            if (!types.empty()) types += ", ";
            types += t->name;
            const MethodInfo* m = t->FindMethod(method);
            if (!m) continue;
            named = m;
            // An operation without a parameter accepts whatever argument is given; one with a
            // parameter needs the same kind. On a mismatch the search goes on, since another
            // component may have a fitting operation of that name, and `named` remembers the
            // misfit for the message.
            if (m->param == MessageArg::Kind::None || m->param == given) return;
        }
        // Appended piece by piece: GCC 12's -Wrestrict misreads a chain of
        // temporaries here in optimised builds.
        std::string on = "'";
        on += target->Path();
        on += "' (";
        on += types.empty() ? std::string("no components") : types;
        on += ")";
        if (named)
            throw FieldError("operation '" + method + "' of " + on + " needs " +
                             (named->param == MessageArg::Kind::Int ? "an int" : "a bool") +
                             " argument");
        throw FieldError("no operation '" + method + "' on " + on);
    });
}

// The result points into `fields`, so it is valid only while that list is not changed.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::FindFor(const Component& c) const {
    // typeid of a polymorphic reference gives the object's concrete class. The match is exact: a
    // class derived from a registered one, but not registered itself, gives nullptr.
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : it->second;
}

// Returns quietly when the name is free and throws when it is taken, even if `type` is the very
// class that holds it.
void Registry::Refuse(const std::string& name, std::type_index type) const {
    auto it = types_.find(name);
    if (it == types_.end()) return;
    throw RegistryError("component type name '" + name + "' is taken by " + it->second->cppName +
                        "; cannot register " + ReadableName(type) + " under it");
}

std::string Registry::ReadableName(std::type_index type) {
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : type.name();
    // The demangler allocates its result with malloc, so it is released with free once copied;
    // free accepts the nullptr of a failed call, where the raw type name is returned instead.
    std::free(plain);
    return out;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : types_)
        out.push_back(n);
    return out;
}

} // namespace zb
