#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"

namespace kestil {

// A stable sort by `less_ignore_case` that lower-cases each name once, for lists that can be long.
template <typename T, typename NameOf>
void sort_ignoring_case(std::vector<T>& list, NameOf name_of) {
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        order.emplace_back(to_lower(std::invoke(name_of, list[i])), i);
    std::sort(order.begin(), order.end());

    std::vector<T> sorted;
    sorted.reserve(list.size());
    for (const auto& [name, index] : order) sorted.push_back(std::move(list[index]));
    list = std::move(sorted);
}

}  // namespace kestil
