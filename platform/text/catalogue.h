#pragma once
// A compiled message catalogue: the .mo file GNU msgfmt writes from a .po
// file. It maps the English text of a label to its translation. Read by the
// game itself rather than through libintl, so that the desktop and the
// browser build read the same files the same way.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb {

class Catalogue {
public:
    // A catalogue is small (the game's texts); anything bigger is not one.
    static constexpr size_t kMaxBytes = 4u << 20;

    // Reads a .mo image. A malformed one leaves the catalogue empty and says
    // why in `error`.
    bool Parse(std::string_view bytes, std::string& error);
    // Reads the file at `path` (a regular file of at most kMaxBytes).
    bool Load(const std::string& path, std::string& error);

    // The translation of `id`, or nullptr when the catalogue has none. A
    // plural entry answers with its first form.
    const std::string* Find(std::string_view id) const;
    // The translation of `id`, or `id` itself.
    std::string_view Translate(std::string_view id) const;
    // A field of the catalogue's header ("Language", "X-Language-Name").
    std::string HeaderField(std::string_view name) const;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        header_.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> entries_; // sorted by id
    std::string header_;
};

} // namespace zb
