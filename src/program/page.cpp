#include "program/page.h"

#include <utility>

namespace pixolo {

const std::string* Page::path_of(int k) const
{
    if (k < 0 || k >= static_cast<int>(cells.size()) || !cells[static_cast<std::size_t>(k)].path)
        return nullptr;
    return &*cells[static_cast<std::size_t>(k)].path;
}

std::vector<std::string> Page::page_paths() const
{
    std::vector<std::string> paths;
    for (const PageCell& cell : cells)
        if (cell.path)
            paths.push_back(*cell.path);
    return paths;
}

int Page::filled() const
{
    for (int k = static_cast<int>(cells.size()); k > 0; --k)
        if (path_of(k - 1))
            return k;
    return 0;
}

void Page::remove(int k)
{
    cells[static_cast<std::size_t>(k)].marked = false;
    for (auto cell = cells.begin() + k; cell + 1 != cells.end(); ++cell) {
        cell->caption = std::move((cell + 1)->caption);
        cell->picture = std::move((cell + 1)->picture);
        cell->path = std::move((cell + 1)->path);
    }
    PageCell emptied;
    emptied.marked = cells.back().marked;
    cells.back() = std::move(emptied);
}

}  // namespace pixolo
