// A mutator that knows JSON, for the targets whose inputs are JSON files
// (scenes, preferences, settings). Byte flips alone mostly break the syntax
// and stop at the parser; this one also changes the tree: drops keys and list
// entries, copies values and keys from elsewhere in the file, and puts in the
// values loaders get wrong (numbers past float or int range, references to
// nothing, empty lists). Built only with libFuzzer.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::ordered_json;
using Rng = std::minstd_rand;

struct Node {
    Json* value;
    Json* parent;
};

void Collect(Json& v, Json* parent, std::vector<Node>& out) {
    out.push_back({&v, parent});
    if (v.is_structured())
        for (auto& child : v)
            Collect(child, &v, out);
}

void Keys(const Json& v, std::vector<std::string>& out) {
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it)
            out.push_back(it.key());
    if (v.is_structured())
        for (const auto& child : v)
            Keys(child, out);
}

Json Interesting(Rng& rng, const std::vector<std::string>& ids) {
    switch (rng() % 20) {
    case 0:
        return 0;
    case 1:
        return -1;
    case 2:
        return 1e39;
    case 3:
        return -3.4028235e38;
    case 4:
        return 1e308;
    case 5:
        return INT_MAX;
    case 6:
        return static_cast<long long>(INT_MIN) - 1;
    case 7:
        return 18446744073709551615ull;
    case 8:
        return 0.5;
    case 9:
        return "";
    case 10:
        return "#";
    case 11:
        return "#nobody";
    case 12:
        return ids.empty() ? Json("#x") : Json("#" + ids[rng() % ids.size()]);
    case 13:
        return true;
    case 14:
        return nullptr;
    case 15:
        return Json::array();
    case 16:
        return Json::object();
    case 17:
        return "prefabs/audio_manager.json";
    case 18:
        return Json::array({1, 2});
    default:
        return static_cast<int>(rng() % 2001) - 1000;
    }
}

void Ids(const Json& v, std::vector<std::string>& out) {
    if (v.is_object()) {
        auto id = v.find("id");
        if (id != v.end() && id->is_string()) out.push_back(id->get<std::string>());
    }
    if (v.is_structured())
        for (const auto& child : v)
            Ids(child, out);
}

void MutateOnce(Json& doc, Rng& rng) {
    std::vector<Node> nodes;
    Collect(doc, nullptr, nodes);
    std::vector<std::string> keys, ids;
    Keys(doc, keys);
    Ids(doc, ids);
    Node& n = nodes[rng() % nodes.size()];
    Json& v = *n.value;
    switch (rng() % 6) {
    case 0: // drop a key or an entry
        if (v.is_object() && !v.empty()) {
            auto it = v.begin();
            std::advance(it, static_cast<long>(rng() % v.size()));
            v.erase(it);
        } else if (v.is_array() && !v.empty()) {
            v.erase(v.begin() + static_cast<long>(rng() % v.size()));
        }
        break;
    case 1: // a value loaders get wrong
        v = Interesting(rng, ids);
        break;
    case 2: { // a copy of another value (bounded, so files do not balloon)
        const Json& other = *nodes[rng() % nodes.size()].value;
        if (other.dump().size() < 4096) v = Json(other);
        break;
    }
    case 3: // a key seen elsewhere, with a value that may or may not fit it
        if (v.is_object() && !keys.empty()) v[keys[rng() % keys.size()]] = Interesting(rng, ids);
        break;
    case 4: // an entry repeated
        if (v.is_array() && !v.empty() && v.size() < 64) v.push_back(Json(v[rng() % v.size()]));
        break;
    default: // numbers nudged
        if (v.is_number()) v = v.get<double>() * (rng() % 2 ? -1.0 : 1e10);
        break;
    }
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    Rng rng(seed);
    if (rng() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
    for (unsigned i = 0, n = 1 + rng() % 3; i < n; ++i)
        MutateOnce(doc, rng);
    std::string out = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
