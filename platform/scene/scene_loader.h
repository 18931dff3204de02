#pragma once
// Builds a scene file into the world, in two phases: every object and
// component is created and its fields read, then references ("#id") are
// resolved and bindings checked (every operation a button names exists on
// its target). Only when the whole file is good are the objects kept and their
// components awoken; otherwise SceneError is thrown and nothing stays.
//
// File format:
//   {"objects": [ OBJECT, ... ]}
//   OBJECT: {"id": "grid", "name": "grid", "active": true,
//            "position": [x, y, z], "rotation": [0, 0, deg], "scale": [1, 1, 1],
//            "components": [{"type": "SpriteRenderer", "enabled": true, FIELD: VALUE, ...}],
//            "children": [ OBJECT, ... ]}
// Only "name" is required; "id" is needed to be referenced and is unique.
// In place of an object, {"prefab": "prefabs/audio_manager.json"} builds the
// objects of that file (relative to the scene's folder) there.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zb {

class Object;
class World;

class SceneLoader {
public:
    // Loads `path`; messages name the file by `path` (and a prefab by its
    // own path), and prefabs are looked up next to it. Returns the new root
    // objects.
    static std::vector<Object*> LoadFile(World& world, const std::string& path);
    // Loads the text of a scene file; messages name it `displayName`, and
    // prefabs are looked up in `prefabDir`.
    static std::vector<Object*> LoadText(World& world, const std::string& text,
                                         const std::string& displayName,
                                         const std::string& prefabDir);
    static std::vector<Object*> LoadJson(World& world, const nlohmann::json& doc,
                                         const std::string& displayName,
                                         const std::string& prefabDir = ".");
};

} // namespace zb
