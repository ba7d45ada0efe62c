#pragma once
// The saved rows of a store as text, for comparing the saves of two runs (a desktop's and a
// browser's): one line per row, sorted by key, "row<TAB>KEY<TAB>KIND<TAB>VALUE", with KIND int,
// float or string. A float is its shortest text that reads back as the same float; a backslash,
// tab, line break or other control character in a key or value is escaped (\\, \t, \n, \r,
// \xHH), so every row is one line.
#include <string>
#include <vector>

namespace eng {
class PrefStore;
}

namespace app {

std::vector<std::string> SavedRowLines(const eng::PrefStore& store);

}  // namespace app
