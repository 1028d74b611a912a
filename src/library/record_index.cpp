#include "library/record_index.h"

#include <functional>
#include <string_view>

namespace velmoray {

std::size_t RecordIndex::HashOf(const Bytes& record) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
}

void RecordIndex::rebuild(const std::vector<Bytes>& list) {
    byHash_.clear();
    byHash_.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) byHash_.emplace(HashOf(list[i]), i);
    stale_ = false;
}

bool RecordIndex::Holds(const std::vector<Bytes>& list, const Bytes& record) {
    if (stale_) rebuild(list);
    const auto [first, last] = byHash_.equal_range(HashOf(record));
    for (auto it = first; it != last; ++it)
        if (it->second < list.size() && list[it->second] == record) return true;
    return false;
}

void RecordIndex::Appended(const std::vector<Bytes>& list) {
    if (stale_ || list.empty()) return;
    byHash_.emplace(HashOf(list.back()), list.size() - 1);
}

void RecordIndex::Clear() {
    byHash_.clear();
    stale_ = false;
}

}  // namespace velmoray
