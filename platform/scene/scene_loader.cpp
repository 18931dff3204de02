/*
 * Turns scene JSON into live objects, completely or not at all. The text is parsed first, then a
 * Builder walks the entries depth first, creating objects, attaching components and reading fields
 * through the registry. References wait until the whole tree exists, and checks run after them.
 * Any failure while building destroys the new roots and is thrown on; on success the roots are
 * awoken once loading has ended. The Builder's current file and place are kept up to date
 * throughout, because error messages and postponed work are labelled with them.
 */
#include "platform/scene/scene_loader.h"

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_error.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zb {

// Declared ahead because Builder calls it for prefabs.
Json ParseSceneFile(const std::string& path);

namespace {

// A place in a scene file for error messages; an empty part is left out of the text.
struct Where {
    std::string object, component, field;
};

// With all parts set this gives "a.json: object 'Root/Door', component Button, field 'size': ...";
// for a top-level key it gives "a.json: field 'x': ...".
std::string Describe(const std::string& file, const Where& w, const std::string& what) {
    std::string s = file;
    if (!w.object.empty()) s += ": object '" + w.object + "'";
    if (!w.component.empty()) s += ", component " + w.component;
    if (!w.field.empty()) s += (w.object.empty() ? ": field '" : ", field '") + w.field + "'";
    return s + ": " + what;
}

// The state of one load. It is also the LoadContext that field readers call back into to resolve
// references and postpone work.
class Builder : public LoadContext {
public:
    Builder(World& world, std::string file, std::string dir)
        : world_(world), file_(std::move(file)), dir_(std::move(dir)) {}

    // Finds only ids registered so far, so a reference to an object further down the file has to
    // be resolved from a deferred fixup. It throws FieldError without a place; the caller that
    // catches it adds the place.
    Object* ResolveRef(const Json& v) override {
        if (!v.is_string())
            throw FieldError(std::string("expected a reference, got ") + JsonKindName(v));
        std::string ref = v.get<std::string>();
        // The length test also refuses a lone "#", which would name an empty id.
        if (ref.size() < 2 || ref[0] != '#')
            throw FieldError("expected a reference like \"#id\", got \"" + ref + "\"");
        auto it = ids_.find(ref.substr(1));
        if (it == ids_.end()) throw FieldError("dangling reference '" + ref + "'");
        return it->second;
    }
    // Copies the current place and file, because both will have moved on when the fixup runs.
    void Defer(std::function<void()> fixup) override {
        deferred_.push_back({where_, file_, std::move(fixup)});
    }
    void Check(std::function<void()> check) override {
        checks_.push_back({where_, file_, std::move(check)});
    }

    void Build(const Json& doc) {
        try {
            BuildAll(doc);
        } catch (const nlohmann::json::exception& e) {
            // Every read is checked before it is made; this is the net under
            // them, so that no file can end the game.
            Fail(where_, e.what());
        }
    }

    const std::vector<Object*>& roots() const { return roots_; }

private:
    struct Deferred {
        Where where;
        std::string file;
        std::function<void()> fn;
    };

    // Builds the whole tree before running any postponed work, so references may point forwards,
    // backwards or into prefabs.
    void BuildAll(const Json& doc) {
        if (!doc.is_object()) Fail({}, "expected an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") Fail({"", "", it.key()}, "unknown top-level key");
        auto objs = doc.find("objects");
        if (objs == doc.end() || !objs->is_array()) Fail({}, "expected \"objects\": [ ... ]");
        for (size_t i = 0; i < objs->size(); ++i)
            BuildEntry((*objs)[i], nullptr, "objects[" + std::to_string(i) + "]", roots_);
        // References first, then the checks that read them.
        for (auto* list : {&deferred_, &checks_})
            for (auto& d : *list) {
                // Puts back the place where the work was registered, so that an error names that
                // field and not the last one built. A fixup may add checks, which are walked
                // later, but must not add to its own list during the walk.
                where_ = d.where;
                file_ = d.file;
                try {
                    d.fn();
                } catch (const FieldError& e) {
                    Fail(d.where, e.what());
                }
            }
    }

    // Names whatever `file_` holds at the moment, so `file_` must be right before this is called.
    [[noreturn]] void Fail(const Where& w, const std::string& what) {
        throw SceneError(Describe(file_, w, what));
    }

    // An entry is an object, or {"prefab": "prefabs/x.json"}: the objects of
    // that file (relative to the scenes folder) built in its place. Ids are
    // shared by the whole load, so scene and prefabs reference each other.
    void BuildEntry(const Json& j, Object* parent, const std::string& position,
                    std::vector<Object*>& built) {
        // An entry that is not an object falls through to BuildObject, which reports it.
        auto prefab = j.is_object() ? j.find("prefab") : j.end();
        if (j.is_object() && prefab != j.end()) {
            // The entry has no name of its own, so messages use its position, such as
            // "Menu/children[2]".
            std::string where = (parent ? parent->Path() + "/" : "") + position;
            if (j.size() != 1) Fail({where, "", "prefab"}, "a prefab entry holds only \"prefab\"");
            if (!prefab->is_string()) Fail({where, "", "prefab"}, "expected a file name");
            std::string rel = prefab->get<std::string>();
            // Refuses ".." anywhere in the path, so a name like "a..b.json" fails too.
            if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos)
                Fail({where, "", "prefab"}, "prefab paths stay inside the scenes folder");
            // Stops a prefab that includes itself. Eight levels of prefabs load; the ninth fails.
            if (depth_ >= 8) Fail({where, "", "prefab"}, "prefabs nested too deeply");
            // `dir_` never changes, so a path inside a prefab is relative to the same folder as
            // one in the scene. `doc` is gone when this branch returns, while fixups run later, so
            // a reader must copy what its fixup needs from the JSON.
            Json doc = ParseSceneFile(dir_ + "/" + rel);
            auto objs = doc.find("objects");
            if (!doc.is_object() || objs == doc.end() || !objs->is_array())
                Fail({where, "", "prefab"}, rel + ": expected {\"objects\": [ ... ]}");
            // Errors inside the prefab should name the prefab's file. If one is thrown, `file_`
            // stays as it is, which lets the catch in Build name the right file as well.
            std::string outer = file_;
            file_ = dir_ + "/" + rel;
            ++depth_;
            // Passes on the same parent and list, so the prefab's objects take this entry's place
            // in order; there may be none or several.
            for (size_t i = 0; i < objs->size(); ++i)
                BuildEntry((*objs)[i], parent, "objects[" + std::to_string(i) + "]", built);
            --depth_;
            file_ = outer;
            return;
        }
        built.push_back(&BuildObject(j, parent, position));
    }

    // Checks the keys and the name before creating anything, then reads the object's own fields,
    // its components and last its children.
    Object& BuildObject(const Json& j, Object* parent, const std::string& position) {
        std::string parentPath = parent ? parent->Path() + "/" : "";
        Where w{parentPath + position, "", ""};
        // Until the name is known the object is labelled by its position; its real path replaces
        // that after creation.
        where_ = w;
        if (!j.is_object()) Fail(w, std::string("expected an object, got ") + JsonKindName(j));
        // Scenes are a few levels deep; a bound keeps a broken file from
        // exhausting the stack.
        if (nesting_ >= kMaxNesting) Fail(w, "objects nested too deeply");
        static const char* const kKeys[] = {"id",       "name",  "active",     "position",
                                            "rotation", "scale", "components", "children"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys)
                known = known || it.key() == k;
            if (!known) Fail({w.object, "", it.key()}, "unknown key");
        }
        auto name = j.find("name");
        if (name == j.end() || !name->is_string())
            Fail({w.object, "", "name"}, "a name is required");
        // Created before the other fields are read, as they are set on the object itself. If a
        // later read fails, LoadJson removes it along with its root.
        Object& o = world_.CreateObject(name->get<std::string>(), parent);
        w.object = o.Path();
        where_ = w;
        ReadObjectField(j, "id", w, [&](const Json& v) {
            if (!v.is_string() || v.get<std::string>().empty())
                throw FieldError("expected a non-empty string");
            std::string id = v.get<std::string>();
            // emplace keeps the first entry and reports the clash. As ids are shared by the whole
            // load, a prefab that contains an id can be used only once in it.
            if (!ids_.emplace(id, &o).second) throw FieldError("duplicate id '" + id + "'");
        });
        ReadObjectField(j, "active", w, [&](const Json& v) {
            bool b = true;
            FieldCodec<bool>::Read(b, v, *this);
            o.SetActive(b);
        });
        ReadObjectField(j, "position", w, [&](const Json& v) {
            Vec3 p;
            FieldCodec<Vec3>::Read(p, v, *this);
            o.SetLocalPosition(p);
        });
        ReadObjectField(j, "rotation", w, [&](const Json& v) {
            Vec3 r;
            FieldCodec<Vec3>::Read(r, v, *this);
            o.SetLocalRotation(r);
        });
        ReadObjectField(j, "scale", w, [&](const Json& v) {
            Vec3 s;
            FieldCodec<Vec3>::Read(s, v, *this);
            o.SetLocalScale(s);
        });
        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) Fail({w.object, "", "components"}, "expected a list");
            for (const Json& c : *comps)
                BuildComponent(o, c);
        }
        if (auto kids = j.find("children"); kids != j.end()) {
            if (!kids->is_array()) Fail({w.object, "", "children"}, "expected a list");
            // Filled but not used further: children are reached through their parent, and only
            // top-level objects go into `roots_`.
            std::vector<Object*> built;
            // The count carries on through prefabs, so nesting spread over several files meets the
            // same bound.
            ++nesting_;
            for (size_t i = 0; i < kids->size(); ++i)
                BuildEntry((*kids)[i], &o, "children[" + std::to_string(i) + "]", built);
            --nesting_;
        }
        return o;
    }

    // Reads one optional key; when it is absent the object keeps what it was created with. Setting
    // `where_` first labels both the errors and any work the reader postpones, and a FieldError
    // becomes a SceneError with its place.
    template <class F>
    void ReadObjectField(const Json& j, const char* key, const Where& w, F read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        where_ = {w.object, "", key};
        try {
            read(*it);
        } catch (const FieldError& e) {
            Fail({w.object, "", key}, e.what());
        }
    }

    void BuildComponent(Object& o, const Json& c) {
        Where w{o.Path(), "", ""};
        if (!c.is_object()) Fail({w.object, "", "components"}, "expected an object per component");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
            Fail({w.object, "", "components"}, "a component needs a \"type\"");
        // The type name must match a registered one; the registry also supplies the factory and
        // the field readers.
        const TypeInfo* info = world_.registry().Find(type->get<std::string>());
        if (!info)
            Fail({w.object, "", "type"},
                 "unknown component type '" + type->get<std::string>() + "'");
        w.component = info->name;
        where_ = w;
        Component& comp = o.Attach(info->create());
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            // "type" and "enabled" are handled here before the field lookup, so a registered field
            // with either name would never be reached.
            if (key == "type") continue;
            w.field = key;
            where_ = w;
            if (key == "enabled") {
                if (!it->is_boolean())
                    Fail(w, std::string("expected a bool, got ") + JsonKindName(*it));
                comp.SetEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f) Fail(w, "unknown field");
            try {
                // The reader gets the component as an untyped pointer, so `info` must be the type
                // that created it.
                f->read(&comp, *it, *this);
            } catch (const FieldError& e) {
                Fail(w, e.what());
            }
        }
        // Looks at the JSON rather than the component, because a default value can't be told from
        // one that was set. An explicit null counts as not set.
        for (const FieldInfo& f : info->fields) {
            if (!f.required) continue;
            auto it = c.find(f.name);
            if (it == c.end() || it->is_null())
                Fail({w.object, info->name, f.name}, "required, but not set");
        }
    }

    World& world_;
    std::string file_;
    std::string dir_;
    int depth_ = 0;   // prefabs within prefabs
    int nesting_ = 0; // children within children
    // Top-level objects are at nesting 0, so 64 levels fit and the 65th fails.
    static constexpr int kMaxNesting = 64;
    std::map<std::string, Object*> ids_;
    std::vector<Deferred> deferred_;
    std::vector<Deferred> checks_;
    std::vector<Object*> roots_;
    // Has to be set before each read, because Defer and Check copy it.
    Where where_;
};

} // namespace

namespace {

Json ParseSceneText(const std::string& text, const std::string& displayName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers beyond double range (out_of_range).
        throw SceneError(displayName + ": not valid JSON (" + e.what() + ")");
    }
}

} // namespace

Json ParseSceneFile(const std::string& path) {
    std::error_code ec;
    // Tested separately, as opening a folder as a stream succeeds on some platforms. With `ec` a
    // missing path gives false instead of throwing, and the open below reports it.
    if (std::filesystem::is_directory(path, ec))
        throw SceneError(path + ": is a folder, not a scene file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path + ": cannot open scene file");
    std::stringstream buf;
    buf << in.rdbuf();
    return ParseSceneText(buf.str(), path);
}

// Prefabs are looked up next to the scene: "scenes/main.json" gives "scenes", and a bare
// "main.json" gives ".". Parsing comes before the world is touched, so malformed JSON needs no
// rollback.
std::vector<Object*> SceneLoader::LoadFile(World& world, const std::string& path) {
    Json doc = ParseSceneFile(path);
    auto slash = path.find_last_of('/');
    return LoadJson(world, doc, path, slash == std::string::npos ? "." : path.substr(0, slash));
}

std::vector<Object*> SceneLoader::LoadText(World& world, const std::string& text,
                                           const std::string& displayName,
                                           const std::string& prefabDir) {
    return LoadJson(world, ParseSceneText(text, displayName), displayName, prefabDir);
}

std::vector<Object*> SceneLoader::LoadJson(World& world, const nlohmann::json& doc,
                                           const std::string& displayName,
                                           const std::string& prefabDir) {
    Builder builder(world, displayName, prefabDir);
    // Roots past this count belong to this load, which relies on new roots being added at the end.
    size_t rootsBefore = world.roots().size();
    world.BeginLoad();
    try {
        builder.Build(doc);
    } catch (...) {
        // Roll back everything this file created; none of it was awoken.
        std::vector<Object*> created(world.roots().begin() + static_cast<long>(rootsBefore),
                                     world.roots().end());
        // Walks a copy, because destroying a root may change the world's own list.
        for (Object* o : created)
            world.DestroyImmediate(*o);
        // BeginLoad is matched by EndLoad on this path too, before the original error goes on to
        // the caller.
        world.EndLoad();
        throw;
    }
    world.EndLoad();
    // Objects awake only now, with references set and checks passed, in the order the file lists
    // the roots.
    std::vector<Object*> roots = builder.roots();
    for (Object* r : roots)
        world.AwakeTree(*r);
    return roots;
}

} // namespace zb
