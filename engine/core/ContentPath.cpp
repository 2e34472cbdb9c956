// The content-path check shared by the readers of fonts, levels and templates.
#include "engine/core/ContentPath.h"

bool IsContentPath(std::u16string_view path) {
    if (path.empty() || path[0] == u'\\' || path[0] == u'/') return false;
    if (path.find(u':') != std::u16string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) end = path.size();
        if (path.substr(start, end - start) == u"..") return false;
        start = end + 1;
    }
    return true;
}
