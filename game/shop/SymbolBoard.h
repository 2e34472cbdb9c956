// SymbolBoard: the board of the mini-game between levels. Square cells hold
// symbols; a symbol may be placed on an empty cell only where, in at least
// one of the eight directions, it closes off a run of other symbols, which
// then all become that symbol. The board starts with cells of the target
// symbol (symbol 0), which the player never places; it is solved when none
// is left. The board reads its file, answers placements and draws itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SymbolBoard {
public:
    /// The most columns and the most rows a board may have.
    static constexpr std::int32_t kMaxSide = 64;
    /// Reward kinds: the garment slots of a profile, 0 to kRewardKindCount - 1.
    static constexpr std::int32_t kRewardKindCount = 9;
    /// Capacity, in characters, of the reward template path (terminating 0 included).
    static constexpr std::size_t kPathLength = 512;

    /// No cells yet: columns, rows, cell size and the target image 0.
    SymbolBoard();
    ~SymbolBoard();
    SymbolBoard(const SymbolBoard&) = delete;
    SymbolBoard& operator=(const SymbolBoard&) = delete;

    /// Reads a board file (tokens: columns, rows, origin x and y, title text
    /// id, display number, reward kind, reward template, reward picture, cell
    /// background picture, then the cells row by row: negative empty, n >= 0
    /// the symbol whose picture is "Resource\item<n>.pic", 0 the target).
    /// A short file fails in the tokenizer; a board that cannot be played
    /// (columns or rows outside 1 to 64, an origin outside -100000 to 100000
    /// or not a number, no target cell, a reward kind outside 0 to 8, a
    /// reward template of 512 characters or more, a file name outside the
    /// content) throws an Exception before anything is kept.
    void Load(std::u16string_view file);
    /// Places symbol (an image index) on the cell under the virtual-screen
    /// point (x, y) when that cell is empty and the placement captures; true
    /// when placed. A refused placement changes nothing.
    bool Place(std::int32_t symbol, std::int32_t x, std::int32_t y);
    /// Walks the eight directions from (row, column) and turns every run of
    /// other symbols that symbol closes off into symbol; true when any was.
    bool Captures(std::int32_t symbol, std::int32_t row, std::int32_t column);
    /// True when no cell holds the target image.
    bool IsComplete() const;
    /// Every cell from the top-left: the cell background, then its symbol.
    void Draw() const;

    /// The image index in cell (column, row), -1 when empty or off the board.
    std::int32_t GetCell(std::int32_t column, std::int32_t row) const;

    std::unique_ptr<std::int32_t[]> m_lpSymbolPlatform;  ///< columns x rows image indices, row by row; -1 empty
    std::int32_t m_nColumns = 0;
    std::int32_t m_nRows = 0;
    std::int32_t m_nCellWidth = 0;   ///< size of the first symbol picture loaded
    std::int32_t m_nCellHeight = 0;
    float m_fOriginX = 0.0f;         ///< virtual-screen top-left of cell (0, 0)
    float m_fOriginY = 0.0f;
    std::int32_t m_nCellImage = -1;  ///< drawn under every cell
    std::int32_t m_nTargetImage = 0; ///< the image index of symbol 0
    std::u16string m_szTitle;        ///< the board's title text from the string table
    std::int32_t m_nDisplayNumber = 0;
    std::int32_t m_nRewardKind = 0;  ///< the garment slot the reward replaces
    char16_t m_szRewardTemplate[kPathLength] = {};
    std::int32_t m_nRewardImage = -1;

private:
    /// Whether (column, row) lies on the board.
    bool OnBoard(std::int32_t column, std::int32_t row) const;
    std::int32_t& Cell(std::int32_t column, std::int32_t row);
};
