// Mini-game board files as the tests write them: a board's fields in file
// order and the token text of "Template\Othello<n>.tpl". Cells are given as
// rows of characters: '.' an empty cell, a digit that symbol.
#pragma once

#include <string>
#include <vector>

namespace shoptest {

struct BoardFile {
    int columns = 4;
    int rows = 3;
    float originX = 300.0f;
    float originY = 200.0f;
    int titleId = 150;
    int displayNumber = 7;
    int rewardKind = 2;
    std::string rewardTemplate = "Template\\Reward.obj";
    std::string rewardPicture = "Resource\\reward.pic";
    std::string cellPicture = "Resource\\cell.pic";
    /// One text per row, one character per cell.
    std::vector<std::string> cells = {"....", ".10.", "...."};
};

/// The board's token text; the cells row by row, -1 for an empty cell.
inline std::string BoardText(const BoardFile& b) {
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    std::string t = "/ columns, rows, origin /\n" + std::to_string(b.columns) + " " + std::to_string(b.rows) + " " +
                    std::to_string(b.originX) + " " + std::to_string(b.originY) + "\n";
    t += "/ title, number, reward kind and template, reward picture, cell picture /\n";
    t += std::to_string(b.titleId) + " " + std::to_string(b.displayNumber) + " " + std::to_string(b.rewardKind) + " " +
         quoted(b.rewardTemplate) + " " + quoted(b.rewardPicture) + " " + quoted(b.cellPicture) + "\n";
    t += "/ cells /\n";
    for (const std::string& row : b.cells) {
        for (const char c : row) t += (c == '.' ? std::string("-1") : std::string(1, c)) + " ";
        t += "\n";
    }
    return t;
}

}  // namespace shoptest
