#pragma once
// Message dispatch by name: invokes the registered operation `method` on every
// component of an object that has one. An operation that takes no argument is
// called with or without an argument; one that needs an int or a bool is not
// called without one. No receiver at all is logged as an error.
#include <optional>
#include <string>

namespace zb {

class Object;
class World;

struct MessageArg {
    enum class Kind { None, Int, Bool };
    Kind kind = Kind::None;
    int intValue = 0;
    bool boolValue = false;
    static MessageArg None() { return {}; }
    static MessageArg Int(int v) { return {Kind::Int, v, false}; }
    static MessageArg Bool(bool v) { return {Kind::Bool, 0, v}; }
};

// Returns the number of operations run.
// A missing target is logged like a missing receiver.
int SendMessage(World& world, Object* target, const std::string& method,
                MessageArg arg = MessageArg::None());

} // namespace zb
